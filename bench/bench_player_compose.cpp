// Composing one slide from a 24-megapixel JPEG stored in an album, into a
// 1920 x 1080 slide, against decoding the same bytes alone: DCT-scaled to the
// size shown, and at full size.

#include "PlayerBenchAlbum.h"

#include <platform/PictureLoader.h>
#include <slide/SlideComposer.h>
#include <slide/SlideGeometry.h>
#include <slide/Surface.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

using namespace picbook;

namespace {

constexpr QSize kScreen(1920, 1080);

// One album holding one camera JPEG. shown is that photo's stored size fitted into the 1920 x 1080
// screen, which is the target size for BM_DecodeScaled. picProcess gets the screen's geometry
// before any composing.
struct Fixture {
    Fixture() {
        photo = bench::cameraJpeg(1);
        albumPath = dir.filePath(QStringLiteral("one.pbk"));
        bench::makeAlbum(albumPath, {photo}, 1);
        album.open(db::albumConnectionString(albumPath, bench::kDatabasePassword));
        picProcess.setGeometry(QRect(QPoint(0, 0), kScreen));
        const QSize stored = *PictureLoader(photo).size();
        shown = slide::fitRect(stored, QRect(QPoint(0, 0), kScreen), false)->size();
    }
    QTemporaryDir dir;
    QByteArray photo;
    QString albumPath;
    db::Connection album;
    snapkit::clsFileAndRegProcess component;
    Surface picLoadNew;
    Surface picProcess;
    QSize shown;
};

// Built on first use and shared by the three benchmarks, so they all read the same bytes and
// album.
Fixture &fixture() {
    static Fixture f;
    return f;
}

// Each iteration loads picture 0 from the album, composes it, and then calls emptyLoaded, so the
// next iteration loads it again. DoNotOptimize keeps the composed pixels in use.
void BM_ComposeSlide(benchmark::State &state) {
    Fixture &f = fixture();
    slide::SlideComposer composer(f.album, f.component, f.picLoadNew, f.picProcess);
    for (auto _ : state) {
        composer.LoadSlidePicture(0, false);
        composer.ComposeSlide(false);
        composer.emptyLoaded();
        benchmark::DoNotOptimize(f.picProcess.image().constBits());
    }
    // photo_MB is in units of 2^20 bytes.
    state.counters["photo_MB"] = double(f.photo.size()) / (1 << 20);
}
BENCHMARK(BM_ComposeSlide)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Decodes the same bytes but asks PictureLoader for the fitted size shown.
void BM_DecodeScaled(benchmark::State &state) {
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureLoader::load(f.photo, f.shown));
}
BENCHMARK(BM_DecodeScaled)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_DecodeFullSize(benchmark::State &state) {
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureLoader::load(f.photo));
}
BENCHMARK(BM_DecodeFullSize)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

// Offscreen is forced here. QGuiApplication suffices because this file creates no widgets.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    runBenchmarks(argc, argv);
    return 0;
}
