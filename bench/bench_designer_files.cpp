// The designer's album files: opening and saving a large album against cp and
// cp + sync of the same file timed in each run, with the largest gap of a
// 10 ms timer while the work runs (the window must keep painting); the
// chooser listing a folder of large albums; the time from starting
// snapfolio-designer to its window.
// Run: bin/bench_designer_files
// Environment: PICBOOK_BENCH_DIR (scratch folder, default: current
// directory), PICBOOK_BENCH_ALBUM_MB (album size, default 500).
#include <designer/app/AlbumDocument.h>
#include <designer/app/DesignerSettings.h>

#include <albumstore/AlbumDatabaseBuilder.h>
#include <albumstore/AlbumDatabasePassword.h>
#include <albumstore/AlbumStore.h>
#include <albumstore/AlbumTitles.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <platform/BackgroundWork.h>
#include <platform/Random.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <testsupport/ScriptedDialogs.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchMain.h"
#include "LargestGap.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <unistd.h>

using namespace picbook;

namespace {

QString g_password;

struct Scratch {
    Scratch()
        : root(qEnvironmentVariable("PICBOOK_BENCH_DIR", QDir::currentPath()) +
               QStringLiteral("/picbook-designer-XXXXXX")) {
        for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qputenv(v, QFile::encodeName(root.filePath(QString::fromLatin1(v))));
        qputenv("PICBOOK_REGISTRY", QFile::encodeName(root.filePath(QStringLiteral("reg.ini"))));
        album = root.filePath(QStringLiteral("big.pbk"));
        const int megabytes = qEnvironmentVariableIntValue("PICBOOK_BENCH_ALBUM_MB") > 0
                                  ? qEnvironmentVariableIntValue("PICBOOK_BENCH_ALBUM_MB")
                                  : 500;
        QString error;
        db::createBlankAlbum(album, g_password, &error);
        db::Connection cn;
        cn.open(db::albumConnectionString(album, g_password));
        std::mt19937_64 rng(42);
        QByteArray photo(4 << 20, Qt::Uninitialized);
        cn.beginTrans();
        for (int i = 0; i < megabytes / 4; ++i) {
            for (qsizetype k = 0; k + 8 <= photo.size(); k += 8) {
                const quint64 v = rng();
                std::memcpy(photo.data() + k, &v, 8);
            }
            cn.execute(
                QStringLiteral("insert into pic_Library (pic_Title, pictureBinary) values (?, ?)"),
                {QStringLiteral("p%1").arg(i), photo});
        }
        cn.execute(QStringLiteral("update setting set Title='Big album'"));
        cn.commitTrans();
        cn.close();
        bytes = QFileInfo(album).size();
    }
    QTemporaryDir root;
    QString album;
    qint64 bytes = 0;
};

Scratch &scratch() {
    static Scratch s;
    return s;
}

void syncAll() {
    ::sync();
}

struct Designer {
    Designer() {
        store.setRandom(&random);
        albums.setDatabasePassword(g_password);
        albums.setWorkingCopyFolder(scratch().root.filePath(QStringLiteral("copies")));
        document.setLongWork([](const std::function<void()> &work) { runInBackground(work); });
    }
    SeededRandom random{3};
    snapkit::clsFileAndRegProcess store;
    testing::ScriptedDialogs dialogs;
    AlbumStore albums{store, dialogs};
    designer::DesignerSettings settings{store};
    designer::AlbumDocument document{albums, dialogs, settings, scratch().root.path(), nullptr};
};

void report(benchmark::State &state, qint64 ns, double gapMs = -1) {
    state.SetIterationTime(ns / 1e9);
    state.counters["MB_per_s"] = scratch().bytes / 1.0e6 / (ns / 1e9);
    if (gapMs >= 0)
        state.counters["max_gap_ms"] = gapMs;
}

// The reference: cp of the album to a new file, with a sync after it for a
// save; the copy is removed afterwards, so the memory it held is free for
// the designer's run as the designer's is for the next cp. Nanoseconds.
qint64 timedCp(const QString &copy, bool withSync) {
    syncAll();
    QElapsedTimer t;
    t.start();
    QProcess::execute(QStringLiteral("cp"), {scratch().album, copy});
    if (withSync)
        syncAll();
    const qint64 ns = t.nsecsElapsed();
    QFile::remove(copy);
    return ns;
}

// Each run times the reference right before the designer, so both meet the
// disk in the same state: a virtual disk writes fresh blocks several times
// slower than reused ones, and which a run gets is not up to it.
void reportAgainst(benchmark::State &state, qint64 ns, qint64 referenceNs, double gapMs) {
    report(state, ns, gapMs);
    state.counters["reference_ms"] = referenceNs / 1e6;
    state.counters["vs_reference"] = double(ns) / double(referenceNs);
}

void BM_DesignerOpen(benchmark::State &state) {
    Designer d;
    // Every timed open replaces an album, as a user's next open does.
    if (!d.document.OpenFile(scratch().album)) {
        state.SkipWithError("open failed");
        return;
    }
    const QString reference = scratch().root.filePath(QStringLiteral("cp.pbk"));
    for (auto _ : state) {
        const qint64 cpNs = timedCp(reference, false);
        syncAll();
        QElapsedTimer t;
        t.start();
        bool ok = false;
        const double gap = largestGap([&] { ok = d.document.OpenFile(scratch().album); });
        reportAgainst(state, t.nsecsElapsed(), cpNs, gap);
        if (!ok)
            state.SkipWithError("open failed");
    }
    d.document.closeAlbum();
    QFile::remove(reference);
}

void BM_DesignerSave(benchmark::State &state) {
    Designer d;
    if (!d.document.OpenFile(scratch().album)) {
        state.SkipWithError("open failed");
        return;
    }
    const QString reference = scratch().root.filePath(QStringLiteral("cpsync.pbk"));
    const QString target = scratch().root.filePath(QStringLiteral("saved.pbk"));
    for (auto _ : state) {
        const qint64 cpSyncNs = timedCp(reference, true);
        QFile::remove(target);
        syncAll();
        d.dialogs.saveAnswers = {target};
        QElapsedTimer t;
        t.start();
        bool ok = false;
        const double gap = largestGap([&] { ok = d.document.SaveAs(); });
        reportAgainst(state, t.nsecsElapsed(), cpSyncNs, gap);
        if (!ok)
            state.SkipWithError("save failed");
    }
    d.document.closeAlbum();
    QFile::remove(target);
    QFile::remove(reference);
}

// Ten large albums in one folder (links of the same file: each a path of its
// own, as the chooser sees them).
QString albumFolder() {
    const QString folder = scratch().root.filePath(QStringLiteral("ten"));
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        for (int i = 0; i < 10; ++i)
            ::link(QFile::encodeName(scratch().album).constData(),
                   QFile::encodeName(folder + QStringLiteral("/album%1.pbk").arg(i)).constData());
    }
    return folder;
}

void listWithTitles(AlbumTitleCache &cache, const QString &folder, benchmark::State &state) {
    int titled = 0;
    for (const QString &name : listAlbumFiles(folder))
        titled += cache.title(folder + QLatin1Char('/') + name).isEmpty() ? 0 : 1;
    if (titled != 10)
        state.SkipWithError("titles missing");
}

void BM_ChooserListCold(benchmark::State &state) {
    const QString folder = albumFolder();
    for (auto _ : state) {
        AlbumTitleCache cache(g_password);
        QElapsedTimer t;
        t.start();
        listWithTitles(cache, folder, state);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}

void BM_ChooserListWarm(benchmark::State &state) {
    const QString folder = albumFolder();
    AlbumTitleCache cache(g_password);
    listWithTitles(cache, folder, state);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        listWithTitles(cache, folder, state);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}

// From starting the program (on an album, so no chooser waits for the user)
// to its main window shown.
void BM_StartToWindow(benchmark::State &state) {
    const QString program =
        QCoreApplication::applicationDirPath() + QStringLiteral("/snapfolio-designer");
    const QString small = scratch().root.filePath(QStringLiteral("small.pbk"));
    if (!QFile::exists(small)) {
        QString error;
        db::createBlankAlbum(small, g_password, &error);
    }
    for (auto _ : state) {
        QProcess designer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PICBOOK_TRACE"), QStringLiteral("1"));
        designer.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        designer.start(program, {small});
        QByteArray out;
        while (!out.contains("window shown") && designer.state() != QProcess::NotRunning &&
               t.elapsed() < 30'000) {
            designer.waitForReadyRead(50);
            out += designer.readAllStandardError();
        }
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        designer.kill();
        designer.waitForFinished();
        if (!out.contains("window shown"))
            state.SkipWithError("no window");
    }
}

} // namespace

// One disk flush of other work can double a single copy's time: each figure
// is the median of five runs, and vs_reference the median of their ratios.
#define PICBOOK_FILE_BENCH(name)                                                                   \
    BENCHMARK(name)                                                                                \
        ->UseManualTime()                                                                          \
        ->Iterations(1)                                                                            \
        ->Repetitions(5)                                                                           \
        ->DisplayAggregatesOnly(true)                                                              \
        ->Unit(benchmark::kMillisecond)
PICBOOK_FILE_BENCH(BM_DesignerOpen);
PICBOOK_FILE_BENCH(BM_DesignerSave);
BENCHMARK(BM_ChooserListCold)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserListWarm)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // The programs' own password, so the designer started here opens the album.
    g_password = albumDatabasePassword();
    runBenchmarks(argc, argv);
    return 0;
}
