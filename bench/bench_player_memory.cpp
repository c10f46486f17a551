// Peak memory of the slideshow engine playing a whole album of 24-megapixel
// JPEGs at 1920 x 1080, against the number of photos: it must stay flat, since
// each photo is decoded at the size shown and every frame is reused.
// The albums hold 25 and 200 photos (cycling through four distinct camera
// pictures, about 4-5 MB each); virtual time, effects off, so only loading,
// decoding and composing count.

#include "PlayerBenchAlbum.h"

#include <platform/Clock.h>
#include <platform/QuietDialogs.h>
#include <platform/Random.h>
#include <player/app/AlbumSession.h>
#include <player/app/EventPump.h>
#include <player/app/PlayerHost.h>
#include <player/app/PlayerState.h>
#include <player/app/PlayerSurfaces.h>
#include <player/app/SequenceModel.h>
#include <player/app/ShowControls.h>
#include <player/app/SlideshowEngine.h>
#include <player/effects/SnapkitEffectSettings.h>
#include <slide/SlideComposer.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <map>

using namespace picbook;
using namespace picbook::player;

namespace {

// Idle pauses pass in virtual time.
class VirtualPump final : public EventPump {
public:
    explicit VirtualPump(VirtualClock &clock) : m_clock(clock) {}
    void processEvents() override {}
    // Advances the virtual clock by the pause instead of waiting, so the engine's timed waits
    // between slides end at once; processEvents and wake do nothing.
    void idle(int ms) override { m_clock.advance(ms); }
    void wake() override {}

private:
    VirtualClock &m_clock;
};

// Peak resident set size in MiB since the last reset.
double peakRssMiB() {
    // Reads VmHWM, which the status file gives in kB, and divides by 1024: a line "VmHWM:   204800
    // kB" gives 200 MiB. mid(6) drops the six characters of the key, and 0 comes back when the
    // file cannot be opened or has no such line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void resetPeakRss() {
    // Writing 5 here resets the peak to the present size, so the next peakRssMiB() sees only what
    // grows after this call; if the file cannot be opened nothing is reset.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Albums {
    Albums() {
        // Points the state, config and registry locations into the temporary folder before
        // anything reads them. The four pictures are then cycled into a 25-photo and a 200-photo
        // album, keyed by count in paths.
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        qputenv("PICBOOK_REGISTRY", QFile::encodeName(dir.filePath(QStringLiteral("reg.ini"))));
        QList<QByteArray> photos;
        for (int i = 0; i < 4; ++i)
            photos << bench::cameraJpeg(i);
        for (int count : {25, 200}) {
            const QString path = dir.filePath(QStringLiteral("album%1.pbk").arg(count));
            bench::makeAlbum(path, photos, count);
            paths[count] = path;
        }
    }
    QTemporaryDir dir{QStringLiteral("/var/tmp/picbook-bench-XXXXXX")};
    std::map<int, QString> paths;
};

Albums &albums() {
    // Built once, on first call, and kept to program exit, so both runs share the albums; the
    // temporary folder goes when it is destroyed.
    static Albums a;
    return a;
}

void BM_EnginePeakMemory(benchmark::State &state) {
    const int count = int(state.range(0));
    // at() throws for a count with no album, so only 25 and 200 can be registered.
    const QString path = albums().paths.at(count);
    double peak = 0;
    for (auto _ : state) {
        VirtualClock clock;
        SeededRandom random(1);
        VirtualPump pump(clock);
        QuietDialogs dialogs;
        PlayerState playerState;
        ShowControls controls;
        controls.bolEffect = false;
        snapkit::clsFileAndRegProcess component;
        SnapkitEffectSettings settings(component);
        EffectContext effects{settings, clock, random, dialogs, [] {}};
        PlayerSurfaces surfaces;
        surfaces.resize(QSize(1920, 1080));
        SequenceModel list;
        AlbumSession session(playerState, component, dialogs, list, {});
        session.setDatabasePassword(bench::kDatabasePassword);
        slide::SlideComposer composer(session.cnAlbum(), component, surfaces.picLoadNew,
                                      surfaces.picProcess);
        PlayerHost host(
            {playerState, controls, session, composer, surfaces, list, component, effects});
        SlideshowEngine engine(playerState, controls, host, pump, clock);
        list.onChosen = [&engine](qint32 n) { engine.chooseSequence(n); };
        if (!session.OpenAlbum(path, false)) {
            state.SkipWithError("the album does not open");
            return;
        }
        session.FillSequenceList();

        // Reset after opening and listing, so the peak covers showing all count photos on top of
        // what set-up holds; an album that fails to open skips the run with no counters set.
        resetPeakRss();
        for (int shown = 0; shown < count; ++shown)
            engine.ShowNextSlide();
        peak = peakRssMiB();
        session.ClearTempFiles(component.getTempDir());
    }
    state.counters["photos"] = count;
    state.counters["peak_rss_MiB"] = peak;
}
BENCHMARK(BM_EnginePeakMemory)->Arg(25)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv) {
    // Set before the application object exists, so QGuiApplication runs with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    runBenchmarks(argc, argv);
    return 0;
}
