// The thumbnail board on a large album: reading the play order, the first
// screen of thumbnails, every thumbnail with the memory they hold and the
// largest gap of a 10 ms timer on the user-interface thread meanwhile, and a
// move of photos followed by a rebuild (which must decode nothing). The
// references are a full and a bare 1/8 DCT decode of the same 24-megapixel
// photo.
// Run: bin/bench_designer_board
// Environment: PICBOOK_BENCH_DIR (scratch folder, default: current
// directory), PICBOOK_BENCH_PHOTOS (photos in the album, default 1000).
#include <designer/app/BoardModel.h>
#include <designer/app/ThumbnailLoader.h>

#include <albumstore/AlbumDatabaseBuilder.h>
#include <albumstore/AlbumDatabasePassword.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <albumstore/ops/PlayOrder.h>
#include <platform/BackgroundWork.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchMain.h"
#include "LargestGap.h"

#include <benchmark/benchmark.h>

using namespace picbook;
using namespace picbook::designer;

namespace {

QString g_password;
const QSize kBox(160, 120); // a default thumbnail at 96 DPI

// A 6000 x 4000 photo with detail enough to weigh what a camera's does.
QByteArray cameraPhoto() {
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 0xff, (x ^ y) & 0xff, (y * 3 + (x >> 3)) & 0xff);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

struct Scratch {
    Scratch()
        : root(qEnvironmentVariable("PICBOOK_BENCH_DIR", QDir::currentPath()) +
               QStringLiteral("/picbook-board-XXXXXX")) {
        album = root.filePath(QStringLiteral("board.pbk"));
        photos = qEnvironmentVariableIntValue("PICBOOK_BENCH_PHOTOS") > 0
                     ? qEnvironmentVariableIntValue("PICBOOK_BENCH_PHOTOS")
                     : 1000;
        photo = cameraPhoto();
        QString error;
        db::createBlankAlbum(album, g_password, &error);
        db::Connection cn;
        cn.open(db::albumConnectionString(album, g_password));
        cn.beginTrans();
        for (int i = 0; i < photos; ++i) {
            cn.execute(QStringLiteral("insert into pic_Library (pic_ID, pic_Title, pictureBinary, "
                                      "pic_FileSize) values (?, ?, ?, ?)"),
                       {i + 1, QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')), photo,
                        qint64(photo.size())});
            cn.execute(
                QStringLiteral("insert into pic_Sequance (pic_Sequance, pic_ID) values (?, ?)"),
                {i, i + 1});
        }
        cn.commitTrans();
    }
    QTemporaryDir root;
    QString album;
    int photos = 0;
    QByteArray photo;
};

Scratch &scratch() {
    static Scratch s;
    return s;
}

db::Connection &album() {
    static db::Connection cn;
    if (!cn.isOpen())
        cn.open(db::albumConnectionString(scratch().album, g_password));
    return cn;
}

// Runs the event loop, sleeping between events as a window's does, until the
// loader has made everything asked for; returns the largest stall of the
// event loop meanwhile (milliseconds).
double waitAll(ThumbnailLoader &loader) {
    return largestGap([&] {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (loader.pending() == 0)
                loop.quit();
        });
        poll.start();
        if (loader.pending() > 0)
            loop.exec();
        QCoreApplication::processEvents();
    });
}

std::vector<ThumbnailLoader::Request> requests(const BoardModel &model, int first, int count) {
    std::vector<ThumbnailLoader::Request> wanted;
    for (int k = first; k < std::min(model.count(), first + count); ++k)
        wanted.push_back({model.items()[size_t(k)].row.picId, kBox});
    return wanted;
}

void BM_ReferenceFullDecode(benchmark::State &state) {
    for (auto _ : state) {
        QImage image;
        image.loadFromData(scratch().photo);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["photo_KB"] = double(scratch().photo.size()) / 1024.0;
}

// The yardstick of the thumbnails: a bare DCT 1/8 decode of the photo.
void BM_ReferenceEighthDecode(benchmark::State &state) {
    for (auto _ : state) {
        QBuffer buffer(&scratch().photo);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setScaledSize(reader.size() / 8);
        const QImage image = reader.read();
        benchmark::DoNotOptimize(image.bits());
    }
}

// A rebuild after a move or a removal: the connection's cache is warm.
void BM_BoardLoad(benchmark::State &state) {
    // Opening the connection (with its checks) is not part of a rebuild.
    album();
    for (auto _ : state) {
        BoardModel model;
        model.load(album());
        benchmark::DoNotOptimize(model.count());
    }
    state.counters["photos"] = scratch().photos;
}

// The first fill after the album is opened: a fresh connection, whose cache
// holds none of the album's pages, reads the play order on a thread of its
// own while the event loop runs, as the window does.
void BM_BoardFirstFill(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        db::Connection cn;
        cn.open(db::albumConnectionString(scratch().album, g_password));
        BoardModel model;
        state.ResumeTiming();
        const double gap = largestGap([&] {
            model.load(cn, nullptr,
                       [](const std::function<void()> &work) { runInBackground(work); });
        });
        state.counters["max_gap_ms"] = gap;
        if (model.count() != scratch().photos)
            state.SkipWithError("board incomplete");
    }
}

// What a user waits for after opening the album: the thumbnails in view
// (60 at 160 x 120 in a 1728 x 972 window).
void BM_FirstScreen(benchmark::State &state) {
    BoardModel model;
    model.load(album());
    for (auto _ : state) {
        ThumbnailLoader loader;
        loader.setAlbum(scratch().album, g_password);
        QElapsedTimer t;
        t.start();
        loader.want(requests(model, 0, 60));
        waitAll(loader);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    state.counters["thumbnails"] = 60;
}

void BM_EveryThumbnail(benchmark::State &state) {
    BoardModel model;
    model.load(album());
    for (auto _ : state) {
        ThumbnailLoader loader;
        loader.setAlbum(scratch().album, g_password);
        QElapsedTimer t;
        t.start();
        loader.want(requests(model, 0, model.count()));
        const double gap = waitAll(loader);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        // Every thumbnail shown once, as scrolling through the board does.
        for (const auto &r : requests(model, 0, model.count()))
            benchmark::DoNotOptimize(loader.thumbnail(r.picId, r.size));
        state.counters["max_gap_ms"] = gap;
        state.counters["held_MB"] = double(loader.bytesHeld()) / 1e6;
        state.counters["per_thumbnail_ms"] = double(t.nsecsElapsed()) / 1e6 / model.count();
    }
}

// Ten photos moved to the front, the board rebuilt and its screen asked for
// again: positions change, pictures do not, so nothing is decoded.
void BM_MoveAndRebuild(benchmark::State &state) {
    BoardModel model;
    model.load(album());
    ThumbnailLoader loader;
    loader.setAlbum(scratch().album, g_password);
    loader.want(requests(model, 0, 60));
    waitAll(loader);
    const int before = loader.decodes();
    for (auto _ : state) {
        std::vector<PlayRow> moved;
        for (int k = 40; k < 50; ++k)
            moved.push_back(model.items()[size_t(k)].row);
        MoveSelectionBefore(album(), moved, 0);
        model.load(album());
        loader.want(requests(model, 0, 30));
        waitAll(loader);
    }
    state.counters["decodes"] = loader.decodes() - before;
}

} // namespace

// The first fill runs first, right after the album was written, as it does
// right after an open has copied the album: the system is still writing the
// new file back, and reading a page of each photo can take seconds.
BENCHMARK(BM_BoardFirstFill)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BoardLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReferenceFullDecode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReferenceEighthDecode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_EveryThumbnail)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_MoveAndRebuild)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    g_password = albumDatabasePassword();
    runBenchmarks(argc, argv);
    return 0;
}
