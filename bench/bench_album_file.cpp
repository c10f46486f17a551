// Opening and saving a large album (the working-copy copies) against cp of
// the same file. Run: bin/bench_album_file
// Environment: PICBOOK_BENCH_DIR (scratch folder, default: current directory),
// PICBOOK_BENCH_ALBUM_MB (album size, default 500).
#include <albumstore/AlbumDatabaseBuilder.h>
#include <albumstore/AlbumStore.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <testsupport/ScriptedDialogs.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <random>

namespace {

// Every album in this benchmark is created and opened with this password.
const QString kPassword = QStringLiteral("bench-password");

// root is a uniquely named temporary folder under the scratch folder, deleted together with this
// object. path and bytes are filled in by bigAlbum.
struct BigAlbum {
    explicit BigAlbum(const QString &base) : root(base + QStringLiteral("/picbook-album-XXXXXX")) {}
    QTemporaryDir root;
    QString path;
    qint64 bytes = 0;
};

// An album of about `megabytes` MB: 4 MB pictures of incompressible bytes,
// written straight through SQLite (how they got there does not matter here).
BigAlbum &bigAlbum() {
    static std::unique_ptr<BigAlbum> album;
    if (album)
        return *album;
    album =
        std::make_unique<BigAlbum>(qEnvironmentVariable("PICBOOK_BENCH_DIR", QDir::currentPath()));
    const int megabytes = qEnvironmentVariableIntValue("PICBOOK_BENCH_ALBUM_MB") > 0
                              ? qEnvironmentVariableIntValue("PICBOOK_BENCH_ALBUM_MB")
                              : 500;
    album->path = album->root.filePath(QStringLiteral("big.pbk"));
    QString error;
    picbook::db::createBlankAlbum(album->path, kPassword, &error);
    picbook::db::Connection cn;
    cn.open(picbook::db::albumConnectionString(album->path, kPassword));
    std::mt19937_64 rng(42);
    // 4 << 20 is 4194304 bytes, a multiple of 8, so the fill loop covers every byte.
    QByteArray photo(4 << 20, Qt::Uninitialized);
    cn.beginTrans();
    for (int i = 0; i < megabytes / 4; ++i) {
        // Fresh 64-bit random words for each picture, so no page repeats and nothing compresses.
        for (qsizetype k = 0; k + 8 <= photo.size(); k += 8) {
            const quint64 v = rng();
            std::memcpy(photo.data() + k, &v, 8);
        }
        cn.execute(
            QStringLiteral("insert into pic_Library (pic_Title, pictureBinary) values (?, ?)"),
            {QStringLiteral("p%1").arg(i), photo});
    }
    // One transaction around all inserts, so building the album is not dominated by a commit per
    // row.
    cn.commitTrans();
    cn.close();
    // The real file size, page overhead included, is what every measurement reports.
    album->bytes = QFileInfo(album->path).size();
    return *album;
}

void dropFile(const QString &path) {
    QFile::remove(path);
}

// Flushes earlier writes to disk before timing starts, so their cost does not land in the measured
// copy.
void syncAll() {
    QProcess::execute(QStringLiteral("sync"), {});
}

// Manual time in seconds. MB_per_s is millions of bytes per second: for example, 524288000 bytes
// in 2 s gives 262.1.
void report(benchmark::State &state, qint64 bytes, qint64 ns) {
    state.SetIterationTime(ns / 1e9);
    state.counters["MB_per_s"] = bytes / 1.0e6 / (ns / 1e9);
    state.counters["MB"] = bytes / 1.0e6;
}

void BM_CpAlbum(benchmark::State &state) {
    BigAlbum &a = bigAlbum();
    const QString copy = a.root.filePath(QStringLiteral("cp.pbk"));
    // The old copy is removed before each run, so cp always writes a new file.
    for (auto _ : state) {
        dropFile(copy);
        syncAll();
        QElapsedTimer t;
        t.start();
        QProcess::execute(QStringLiteral("cp"), {a.path, copy});
        report(state, a.bytes, t.nsecsElapsed());
    }
    dropFile(copy);
}

void BM_OpenAlbumFile(benchmark::State &state) {
    BigAlbum &a = bigAlbum();
    snapkit::clsFileAndRegProcess kit;
    picbook::testing::ScriptedDialogs dialogs;
    for (auto _ : state) {
        // A new store for each iteration, so each open starts from nothing.
        picbook::AlbumStore store(kit, dialogs);
        store.setDatabasePassword(kPassword);
        syncAll();
        QElapsedTimer t;
        t.start();
        const bool ok = store.OpenAlbumFile(a.root.path(), QStringLiteral("big.pbk"), false);
        report(state, a.bytes, t.nsecsElapsed());
        if (!ok)
            state.SkipWithError("open failed");
        // Removes the working files this open made, before the next iteration opens again.
        store.ClearWorkingFiles();
    }
}

void BM_SaveWorkingCopyTo(benchmark::State &state) {
    BigAlbum &a = bigAlbum();
    snapkit::clsFileAndRegProcess kit;
    picbook::testing::ScriptedDialogs dialogs;
    picbook::AlbumStore store(kit, dialogs);
    store.setDatabasePassword(kPassword);
    // Opened once, outside the timed loop; each iteration measures only the save to target.
    if (!store.OpenAlbumFile(a.root.path(), QStringLiteral("big.pbk"), false)) {
        state.SkipWithError("open failed");
        return;
    }
    const QString target = a.root.filePath(QStringLiteral("saved.pbk"));
    for (auto _ : state) {
        dropFile(target);
        syncAll();
        QElapsedTimer t;
        t.start();
        const bool ok = store.SaveWorkingCopyTo(target);
        report(state, a.bytes, t.nsecsElapsed());
        if (!ok)
            state.SkipWithError("save failed");
    }
    store.ClearWorkingFiles();
    dropFile(target);
}

// cp followed by sync: the saved album is on disk for sure, as a save makes it.
void BM_CpSyncAlbum(benchmark::State &state) {
    BigAlbum &a = bigAlbum();
    const QString copy = a.root.filePath(QStringLiteral("cpsync.pbk"));
    for (auto _ : state) {
        dropFile(copy);
        syncAll();
        QElapsedTimer t;
        t.start();
        QProcess::execute(QStringLiteral("cp"), {a.path, copy});
        // This second sync falls inside the timed region.
        syncAll();
        report(state, a.bytes, t.nsecsElapsed());
    }
    dropFile(copy);
}

} // namespace

// UseManualTime makes the library use the time passed to SetIterationTime. Each benchmark runs
// exactly 3 times and reports in milliseconds.
BENCHMARK(BM_CpAlbum)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAlbumFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpSyncAlbum)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWorkingCopyTo)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // Created before any benchmark runs Qt file and process code.
    QCoreApplication app(argc, argv);
    // The working copies go to a private temporary folder under the scratch folder.
    const QString scratch = qEnvironmentVariable("PICBOOK_BENCH_DIR", QDir::currentPath());
    // Set before the benchmarks start, so every store made by them uses this folder.
    qputenv("XDG_STATE_HOME", QFile::encodeName(scratch + QStringLiteral("/picbook-bench-state")));

    runBenchmarks(argc, argv);
    // Removes the state folder once all benchmarks have finished.
    QDir(scratch + QStringLiteral("/picbook-bench-state")).removeRecursively();
    return 0;
}
