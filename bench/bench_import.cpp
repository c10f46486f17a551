// Picture import throughput and memory, measured side by side with what the
// disk can do (cp + sync) and with a bare program that stores the same files
// as SQLite blobs. Run: bin/bench_import [--benchmark_filter=...]
// Environment: PICBOOK_BENCH_DIR (scratch folder on the disk to measure,
// default: the current directory), PICBOOK_BENCH_FILES (default 100),
// PICBOOK_BENCH_MB (photo size, default 4).
#include <albumstore/AlbumDatabaseBuilder.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <albumstore/ops/PictureImport.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// The same password creates and opens every album here, in this process and in the
// `--import-child` process alike, so the two must stay equal.
const QString kPassword = QStringLiteral("bench-password");

// Gives the fallback unless the variable parses as a positive int: unset, empty, non-numeric, zero
// or negative all count as absent, so `PICBOOK_BENCH_FILES=0` still means 100.
int envInt(const char *name, int fallback) {
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

// A JPEG of about `megabytes` MB: a real photo-like picture (header the
// importer measures), padded by noise so it does not compress away.
QByteArray makePhoto(int megabytes) {
    // Worked example for 4 MB: about 4.12e6 pixels, w = sqrt(4.12e6 * 4/3) ≈ 2345, h = 2345 * 3/4
    // = 1758, a 4:3 picture of roughly that many pixels.
    const double pixels = megabytes * 1.0e6 / 0.97; // noise JPEG at q92: ~0.97 byte/pixel
    const int w = int(std::sqrt(pixels * 4 / 3));
    const int h = w * 3 / 4;
    QImage image(w, h, QImage::Format_RGB32);
    auto *rng = QRandomGenerator::global();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = rng->generate() | 0xff000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 92);
    return bytes;
}

struct Corpus {
    explicit Corpus(const QString &base) : root(base + QStringLiteral("/picbook-bench-XXXXXX")) {}
    QTemporaryDir root;
    QStringList files;
    qint64 bytes = 0;
};

// Corpora are cached per (megabytes, count) pair for the life of the process, so benchmarks with
// the same settings share one set of files and later calls, even inside a timing loop, cost only a
// map lookup; the static map keeps each QTemporaryDir, and so its files, until exit.
Corpus &corpus(int megabytes, int count) {
    static std::map<std::pair<int, int>, std::unique_ptr<Corpus>> cache;
    auto &slot = cache[{megabytes, count}];
    if (!slot) {
        slot = std::make_unique<Corpus>(
            qEnvironmentVariable("PICBOOK_BENCH_DIR", QDir::currentPath()));
        const QByteArray photo = makePhoto(megabytes);
        QDir().mkpath(slot->root.filePath(QStringLiteral("src")));
        for (int i = 0; i < count; ++i) {
            const QString path = slot->root.filePath(
                QStringLiteral("src/photo_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            QByteArray copy = photo;
            // Every file differs so nothing can be deduplicated along the way.
            std::memcpy(copy.data() + copy.size() - 64, &i, sizeof i);
            f.write(copy);
            slot->files << path;
            slot->bytes += copy.size();
        }
    }
    return *slot;
}

// Rates use decimal megabytes: 100 files of 4 MB (400e6 bytes) in 2 s give MB_per_s = 200 and MB =
// 400.
void reportRate(benchmark::State &state, qint64 bytes, double seconds) {
    state.SetIterationTime(seconds);
    state.counters["MB_per_s"] = bytes / 1.0e6 / seconds;
    state.counters["MB"] = bytes / 1.0e6;
}

// Any nonzero result, including failure to start, ends the whole run with exit code 1 rather than
// reporting a rate for a copy that did not happen.
void runOrDie(const QString &program, const QStringList &args) {
    if (QProcess::execute(program, args) != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
}

void BM_CpSync(benchmark::State &state) {
    Corpus &c = corpus(envInt("PICBOOK_BENCH_MB", 4), envInt("PICBOOK_BENCH_FILES", 100));
    for (auto _ : state) {
        const QString dst = c.root.filePath(QStringLiteral("cp-copy"));
        QDir(dst).removeRecursively();
        // Flushes the corpus writes and any earlier run's deletions before the clock starts, so
        // they are not charged to this copy.
        runOrDie(QStringLiteral("sync"), {});
        QElapsedTimer t;
        t.start();
        runOrDie(QStringLiteral("cp"),
                 {QStringLiteral("-r"), c.root.filePath(QStringLiteral("src")), dst});
        // The second sync is inside the timed span, so the figure covers data reaching the disk,
        // not only the page cache.
        runOrDie(QStringLiteral("sync"), {});
        reportRate(state, c.bytes, t.nsecsElapsed() / 1e9);
        QDir(dst).removeRecursively();
    }
}

// The same files as 8 KiB-chunked blobs (zeroblob + incremental writes) in one
// transaction, 64 KiB pages, rollback journal: what SQLite itself can do.
void BM_BareSqliteBlobs(benchmark::State &state) {
    Corpus &c = corpus(envInt("PICBOOK_BENCH_MB", 4), envInt("PICBOOK_BENCH_FILES", 100));
    for (auto _ : state) {
        const QByteArray path = c.root.filePath(QStringLiteral("bare.db")).toUtf8();
        QFile::remove(QString::fromUtf8(path));
        runOrDie(QStringLiteral("sync"), {});
        QElapsedTimer t;
        t.start();
        sqlite3 *db = nullptr;
        sqlite3_open(path.constData(), &db);
        sqlite3_exec(db,
                     "PRAGMA page_size=65536; CREATE TABLE p(id INTEGER PRIMARY KEY, b BLOB);"
                     "BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        // zeroblob reserves a blob of the file's exact size, because incremental blob writes can
        // fill a blob but never grow it.
        sqlite3_prepare_v2(db, "INSERT INTO p(b) VALUES (zeroblob(?))", -1, &insert, nullptr);
        std::vector<char> chunk(8192);
        for (const QString &file : c.files) {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            const qint64 size = in.size();
            sqlite3_bind_int64(insert, 1, size);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            sqlite3_blob *blob = nullptr;
            // Opens the row just inserted, found by its rowid, with the write flag set.
            sqlite3_blob_open(db, "main", "p", "b", sqlite3_last_insert_rowid(db), 1, &blob);
            // Stops at the recorded size or at the first read that returns nothing or fails.
            for (qint64 off = 0; off < size;) {
                const qint64 n = in.read(chunk.data(), qint64(chunk.size()));
                if (n <= 0)
                    break;
                sqlite3_blob_write(blob, chunk.data(), int(n), int(off));
                off += n;
            }
            sqlite3_blob_close(blob);
        }
        sqlite3_finalize(insert);
        // All files go in under the one BEGIN, so there is a single commit, and it falls inside
        // the timed span.
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        reportRate(state, c.bytes, t.nsecsElapsed() / 1e9);
        QFile::remove(QString::fromUtf8(path));
    }
}

void BM_ImportPictureFiles(benchmark::State &state) {
    Corpus &c = corpus(envInt("PICBOOK_BENCH_MB", 4), envInt("PICBOOK_BENCH_FILES", 100));
    snapkit::clsFileAndRegProcess kit;
    for (auto _ : state) {
        const QString path = c.root.filePath(QStringLiteral("album.pbk"));
        QFile::remove(path);
        QString error;
        // Album creation and the sync after it happen before timing; the timed span covers
        // opening, importing and closing.
        if (!picbook::db::createBlankAlbum(path, kPassword, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        runOrDie(QStringLiteral("sync"), {});
        QElapsedTimer t;
        t.start();
        picbook::db::Connection cn;
        cn.open(picbook::db::albumConnectionString(path, kPassword));
        const auto result = picbook::ImportPictureFiles(c.files, cn, kit, nullptr);
        cn.close();
        reportRate(state, c.bytes, t.nsecsElapsed() / 1e9);
        // A partial import still reports its rate, but the run is marked skipped with the
        // importer's message.
        if (result.imported != c.files.size())
            state.SkipWithError(qPrintable(result.error));
        QFile::remove(path);
    }
}

// Peak resident memory of a separate process importing `count` photos of
// `megabytes` MB: it must not follow the photo size.
void BM_ImportPeakRss(benchmark::State &state) {
    const int megabytes = int(state.range(0));
    const int count = int(state.range(1));
    for (auto _ : state) {
        // The photos are made here, so the child's memory holds only the import.
        const Corpus &c = corpus(megabytes, count);
        QProcess child;
        // The child is this same executable; main sees `--import-child` and runs only the import,
        // so its memory holds none of the benchmark's state.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--import-child"), c.root.filePath(QStringLiteral("src"))});
        child.waitForFinished(-1);
        // The child prints two numbers in KiB, peak then baseline; dividing by 1024 gives MiB.
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || out.size() != 2) {
            state.SkipWithError("child failed");
            return;
        }
        // A fixed one second is set because this benchmark measures memory, not time.
        state.SetIterationTime(1);
        state.counters["peak_rss_MB"] = out[0].toDouble() / 1024.0;
        state.counters["baseline_rss_MB"] = out[1].toDouble() / 1024.0;
    }
}

// Peak resident set of this process image (VmHWM starts afresh at exec,
// unlike getrusage's ru_maxrss, which keeps the forking parent's peak).
long maxRssKiB() {
    // Returns -1 if the file cannot be read or has no VmHWM line; a line such as `VmHWM:   123456
    // kB` yields 123456.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

int importChild(const QString &sourceDir) {
    QStringList files;
    for (const QString &name : QDir(sourceDir).entryList({QStringLiteral("*.jpg")}, QDir::Files))
        files << sourceDir + QLatin1Char('/') + name;
    // The album sits in the corpus root beside `src`, so the listing above, taken first, holds
    // only the photos.
    const QString path = sourceDir + QStringLiteral("/../rss.pbk");
    QFile::remove(path);
    QString error;
    if (!picbook::db::createBlankAlbum(path, kPassword, &error))
        return 1;
    snapkit::clsFileAndRegProcess kit;
    picbook::db::Connection cn;
    if (!cn.open(picbook::db::albumConnectionString(path, kPassword)))
        return 1;
    // Baseline: everything loaded and the album open, nothing imported yet.
    const long baseline = maxRssKiB();
    const auto result = picbook::ImportPictureFiles(files, cn, kit, nullptr);
    cn.close();
    QFile::remove(path);
    // Peak first, then baseline, the order the parent splits on; the exit code is 1 unless every
    // listed file was imported.
    std::printf("%ld %ld\n", maxRssKiB(), baseline);
    return result.imported == files.size() ? 0 : 1;
}

} // namespace

BENCHMARK(BM_CpSync)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqliteBlobs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPictureFiles)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// Both cases import 8 photos and differ only in photo size, 1 MB against 64 MB, so similar peaks
// show memory not following photo size; these corpora are separate from the one the environment
// sizes.
BENCHMARK(BM_ImportPeakRss)->Args({1, 8})->Args({64, 8})->UseManualTime()->Iterations(1);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // The child mode is checked before the benchmark library sees the arguments, so
    // `--import-child` never reaches its flag parsing.
    if (argc == 3 && std::strcmp(argv[1], "--import-child") == 0)
        return importChild(QString::fromLocal8Bit(argv[2]));
    runBenchmarks(argc, argv);
    return 0;
}
