// The picture library of the designer: an import through the library's
// command path (progress window, events run between files, cancel asked
// before each file) against ImportPictureFiles alone, measured in the same
// run, with the largest gap of a 10 ms timer while the import runs; and the
// time the library list of a large album takes to fill on the UI thread.
// Run: bin/bench_library [--benchmark_filter=...]
// Environment: PICBOOK_BENCH_DIR (scratch folder on the disk to measure,
// default: the current directory), PICBOOK_BENCH_FILES (default 100),
// PICBOOK_BENCH_MB (photo size, default 4), PICBOOK_BENCH_LIBRARY (pictures
// in the listed album, default 10000).
#include <designer/app/LibraryModel.h>
#include <designer/app/PictureLibrary.h>
#include <designer/windows/frmProgress.h>

#include <albumstore/AlbumDatabaseBuilder.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <albumstore/Savepoint.h>
#include <albumstore/ops/PictureImport.h>
#include <platform/Clock.h>
#include <platform/QuietDialogs.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using namespace picbook;

const QString kPassword = QStringLiteral("bench-password");

int envInt(const char *name, int fallback) {
    bool ok = false;
    const int n = qgetenv(name).toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

QString benchDir() {
    return qEnvironmentVariable("PICBOOK_BENCH_DIR", QDir::currentPath());
}

// A camera-like JPEG of about `megabytes` MB (noise, so it does not
// compress away).
QByteArray makePhoto(int megabytes) {
    const double pixels = megabytes * 1.0e6 / 0.97;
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
    QTemporaryDir root{benchDir() + QStringLiteral("/picbook-bench-XXXXXX")};
    QStringList files;
    qint64 bytes = 0;
};

Corpus &corpus() {
    static std::unique_ptr<Corpus> c;
    if (!c) {
        c = std::make_unique<Corpus>();
        const QByteArray photo = makePhoto(envInt("PICBOOK_BENCH_MB", 4));
        const int count = envInt("PICBOOK_BENCH_FILES", 100);
        for (int i = 0; i < count; ++i) {
            const QString path =
                c->root.filePath(QStringLiteral("photo_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            QByteArray copy = photo;
            std::memcpy(copy.data() + copy.size() - 64, &i, sizeof i);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(copy);
            c->files << path;
            c->bytes += copy.size();
        }
    }
    return *c;
}

struct Album;
void warmUp();

// A blank album in the bench folder, opened.
struct Album {
    Album() {
        path = dir.filePath(QStringLiteral("bench.pbk"));
        if (!db::createBlankAlbum(path, kPassword) ||
            !cn.open(db::albumConnectionString(path, kPassword)))
            std::abort();
    }
    QTemporaryDir dir{benchDir() + QStringLiteral("/picbook-album-XXXXXX")};
    QString path;
    db::Connection cn;
};

// The largest gap between the ticks of a 10 ms timer, in ms.
struct Probe {
    Probe() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (last.isValid())
                largest = std::max(largest, last.nsecsElapsed() / 1e6);
            last.restart();
        });
        last.start();
        timer.start();
    }
    QTimer timer;
    QElapsedTimer last;
    double largest = 0;
};

// Dirty pages of earlier steps are written out before a measurement starts,
// so one import does not pay for the writing of another.
void settle() {
    QProcess::execute(QStringLiteral("sync"), {});
}

double g_aloneMBps = 0;

// The first import of a process pays for growing the heap and loading the
// image plugins; it runs once, unmeasured, so both measurements start alike.
void warmUp() {
    static bool done = false;
    if (done)
        return;
    done = true;
    Corpus &c = corpus();
    snapkit::clsFileAndRegProcess kit;
    Album album;
    (void)ImportPictureFiles(c.files.mid(0, 10), album.cn, kit, nullptr);
}

void BM_ImportPictureFilesAlone(benchmark::State &state) {
    Corpus &c = corpus();
    warmUp();
    snapkit::clsFileAndRegProcess kit;
    for (auto _ : state) {
        Album album;
        settle();
        QElapsedTimer t;
        t.start();
        const ImportResult r = ImportPictureFiles(c.files, album.cn, kit, nullptr);
        const double seconds = t.nsecsElapsed() / 1e9;
        if (r.imported != c.files.size())
            state.SkipWithError("import failed");
        state.SetIterationTime(seconds);
        g_aloneMBps = c.bytes / 1e6 / seconds;
        state.counters["MB_per_s"] = g_aloneMBps;
    }
}

void BM_ImportThroughLibrary(benchmark::State &state) {
    Corpus &c = corpus();
    warmUp();
    snapkit::clsFileAndRegProcess kit;
    QuietDialogs dialogs;
    SystemClock clock;
    for (auto _ : state) {
        Album album;
        designer::PictureLibrary library(album.cn, dialogs, kit);
        designer::frmProgress progress(clock);
        progress.setCancelHandler([] {});
        progress.show();
        settle();
        Probe probe;
        QElapsedTimer t;
        t.start();
        progress.setValue(0);
        const ImportResult r = library.importFiles(
            c.files, [&](double p) { progress.setValue(p); },
            [] {
                QCoreApplication::processEvents();
                return false;
            });
        const double seconds = t.nsecsElapsed() / 1e9;
        if (r.imported != c.files.size())
            state.SkipWithError("import failed");
        state.SetIterationTime(seconds);
        const double mbps = c.bytes / 1e6 / seconds;
        state.counters["MB_per_s"] = mbps;
        state.counters["ratio_to_alone"] = g_aloneMBps > 0 ? mbps / g_aloneMBps : 0;
        state.counters["largest_gap_ms"] = probe.largest;
    }
}

void BM_LibraryList(benchmark::State &state) {
    const int count = envInt("PICBOOK_BENCH_LIBRARY", 10000);
    Album album;
    {
        db::Savepoint all(album.cn);
        for (int i = 0; i < count; ++i) {
            album.cn.execute(
                QStringLiteral(
                    "insert into pic_Library (pic_Title, pic_Date, pic_Size, "
                    "pic_FileName, pic_FileSize, pictureBinary) values (?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("IMG_%1.JPG").arg(i * 7919 % count, 5, 10, QLatin1Char('0')),
                 QDateTime(QDate(2020, 1, 1).addDays(i % 2000), QTime(12, 0)),
                 QStringLiteral("6000 X 4000"), QStringLiteral("IMG.JPG"), 4'000'000,
                 QByteArray(64, 'x')});
            if (i % 3 == 0)
                album.cn.execute(
                    QStringLiteral("insert into pic_Sequance (pic_Sequance, pic_ID) values (?, ?)"),
                    {i / 3, i + 1});
        }
        all.release();
    }
    designer::LibraryModel model;
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setRootIsDecorated(false);
    view.setModel(&model);
    view.resize(440, 300);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        model.load(album.cn);
        const double loaded = t.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        state.counters["load_ms"] = loaded;
        QElapsedTimer s;
        s.start();
        model.headerClicked(designer::LibraryModel::DateColumn);
        QCoreApplication::processEvents();
        state.counters["sort_by_date_ms"] = s.nsecsElapsed() / 1e6;
        state.counters["rows"] = model.rowCount();
    }
}

} // namespace

BENCHMARK(BM_ImportPictureFilesAlone)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportThroughLibrary)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryList)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    runBenchmarks(argc, argv);
    return 0;
}
