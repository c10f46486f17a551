// The photo editor and the layout editor: opening the photo editor on a
// 100-megapixel JPEG (against decoding that photo at full size, measured in
// the same run), with the size of the image it keeps; and the largest gap of
// a 10 ms timer while a text box or a layout slider is dragged (every move
// followed by the repaint it causes).
// Run: bin/bench_photo_editor (offscreen unless QT_QPA_PLATFORM says
// otherwise). Environment: PICBOOK_BENCH_DIR (scratch folder, default:
// current directory).
#include <designer/windows/frmLayout.h>
#include <designer/windows/frmPhotoDesign.h>

#include <albumstore/AlbumDatabaseBuilder.h>
#include <albumstore/AlbumDatabasePassword.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <platform/PictureLoader.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <testsupport/ScriptedDialogs.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchMain.h"
#include "LargestGap.h"

#include <benchmark/benchmark.h>

using namespace picbook;

namespace {

// Screen size handed to every editor this file opens; each editor also gets the number 15.0 and
// the shared album connection.
const QSize kScreen(1920, 1080);
const QSize kPhoto(12000, 8400); // 100.8 megapixels

// Holds one album in its own scratch folder. It contains a single large photo and three text rows
// for that photo. scratch() builds it once, and every benchmark below reads the same connection,
// JPEG bytes and picture id.
struct Scratch {
    Scratch()
        : root(qEnvironmentVariable("PICBOOK_BENCH_DIR", QDir::currentPath()) +
               QStringLiteral("/picbook-editor-XXXXXX")) {
        album = root.filePath(QStringLiteral("editor.pbk"));
        // The same password creates the album file and later opens it, so the two calls must stay
        // in step.
        const QString password = albumDatabasePassword();
        QString error;
        db::createBlankAlbum(album, password, &error);
        {
            // A photo with detail everywhere, so the JPEG is of a real size.
            QImage photo(kPhoto, QImage::Format_RGB32);
            QPainter p(&photo);
            QLinearGradient g(0, 0, kPhoto.width(), kPhoto.height());
            g.setColorAt(0, QColor(20, 90, 160));
            g.setColorAt(1, QColor(230, 180, 60));
            p.fillRect(photo.rect(), g);
            // Translucent white stripes every 37 pixels, each 9 pixels tall, give about 228 sharp
            // edges down the 8400 rows on top of the gradient, so the JPEG does not shrink to a
            // trivial size.
            for (int y = 0; y < kPhoto.height(); y += 37)
                p.fillRect(0, y, kPhoto.width(), 9, QColor(255, 255, 255, 60));
            // The painter is ended before the image is saved, so every stripe is in the encoded
            // bytes.
            p.end();
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            photo.save(&buffer, "JPEG", 85);
        }
        // The connection opens only after the album file has been created above.
        cn.open(db::albumConnectionString(album, password));
        cn.execute(QStringLiteral("insert into pic_Library (pic_Title, pictureBinary) "
                                  "values ('big', ?)"),
                   {jpeg});
        // The largest pic_ID is taken as the photo's id. That holds while the row just inserted is
        // the one with the largest id.
        picId = cn.scalar(QStringLiteral("select max(pic_ID) from pic_Library"))->toLongLong();
        // Three text rows for the photo, at percent positions: Title at the top left, Description
        // near the bottom (Y 95), Date near the right (X 90). BM_DragTextBox later drags the
        // editor's first text box.
        for (const auto &[name, x, y] :
             {std::tuple{"Title", 0, 0}, std::tuple{"Description", 0, 95},
              std::tuple{"Date", 90, 0}})
            cn.execute(QStringLiteral("insert into pic_Text (pic_ID, txt_Name, [Text], X_percent, "
                                      "Y_percent, Visible) values (?, ?, 'text', ?, ?, 1)"),
                       {picId, QString::fromLatin1(name), x, y});
    }
    QTemporaryDir root;
    QString album;
    QByteArray jpeg;
    db::Connection cn;
    qint64 picId = -1;
};

// A function-local static, so the scratch album and photo are built on the first call and reused
// for the rest of the process.
Scratch &scratch() {
    static Scratch s;
    return s;
}

// The baseline for BM_OpenPhotoEditor: decodes the stored JPEG at full size. held_MB gives the
// decoded image's bytes, or 0 when load returns nothing.
void BM_DecodeFullSize(benchmark::State &state) {
    for (auto _ : state) {
        const auto image = PictureLoader::load(scratch().jpeg);
        benchmark::DoNotOptimize(image);
        state.counters["held_MB"] = image ? image->sizeInBytes() / 1.0e6 : 0;
    }
    state.counters["jpeg_MB"] = scratch().jpeg.size() / 1.0e6;
}
BENCHMARK(BM_DecodeFullSize)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each iteration constructs and shows a new editor, then runs pending events. held_width, read
// against the photo's 12000-pixel width, shows whether the editor keeps the picture at full size.
void BM_OpenPhotoEditor(benchmark::State &state) {
    testing::ScriptedDialogs dialogs;
    snapkit::clsFileAndRegProcess kit;
    for (auto _ : state) {
        designer::frmPhotoDesign editor({dialogs, kit, scratch().cn, kScreen, 15.0},
                                        scratch().picId);
        editor.show();
        QApplication::processEvents();
        // The counters are read with timing paused, so copying the held picture is not added to
        // the opening time.
        state.PauseTiming();
        const QImage held = editor.photo().picture();
        state.counters["held_MB"] = held.sizeInBytes() / 1.0e6;
        state.counters["held_width"] = held.width();
        state.counters["loaded"] = editor.loaded() ? 1 : 0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPhotoEditor)->Unit(benchmark::kMillisecond)->Iterations(5);

// Follows the Qt convention: button is the button that changed (LeftButton for press and release,
// none for a move), and buttons is the set held down during the event.
void sendMouse(QWidget *widget, QEvent::Type type, QPointF local, Qt::MouseButtons buttons) {
    QMouseEvent event(type, local, widget->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void BM_DragTextBox(benchmark::State &state) {
    testing::ScriptedDialogs dialogs;
    snapkit::clsFileAndRegProcess kit;
    designer::frmPhotoDesign editor({dialogs, kit, scratch().cn, kScreen, 15.0}, scratch().picId);
    editor.show();
    QApplication::processEvents();
    QWidget *box = editor.txtName.at(0);
    for (auto _ : state) {
        const double gap = largestGap([&] {
            sendMouse(box, QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton);
            // Three hundred moves spread over the work area. For example, move 100 aims at (700,
            // 500), wrapped by the work area's width and height. Subtracting the box's current
            // position turns that target into a point relative to the box.
            for (int i = 0; i < 300; ++i) {
                const QPointF target((i * 7) % editor.picWorkarea->width(),
                                     (i * 5) % editor.picWorkarea->height());
                sendMouse(box, QEvent::MouseMove, target - QPointF(box->pos()), Qt::LeftButton);
                // Events run after every move, so the repaint that each move causes falls inside
                // the measured span.
                QApplication::processEvents();
            }
            sendMouse(box, QEvent::MouseButtonRelease, QPointF(2, 2), Qt::NoButton);
        });
        state.counters["max_gap_ms"] = gap;
    }
}
BENCHMARK(BM_DragTextBox)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DragLayoutSlider(benchmark::State &state) {
    testing::ScriptedDialogs dialogs;
    designer::frmLayout layout(dialogs, scratch().cn);
    layout.show();
    QApplication::processEvents();
    for (auto _ : state) {
        const double gap = largestGap([&] {
            for (int i = 0; i < 300; ++i) {
                // Cycles through the four sliders with values from 0 to 100. For example, i = 5
                // sets slider 1 to 65, and i = 6 sets slider 2 to 78.
                layout.sldAdjust[size_t(i % 4)]->setValue((i * 13) % 101);
                QApplication::processEvents();
            }
        });
        state.counters["max_gap_ms"] = gap;
    }
}
BENCHMARK(BM_DragLayoutSlider)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Widgets need a QApplication. When no platform is named, the offscreen one lets the benchmark run
// without a display.
int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    runBenchmarks(argc, argv);
    return 0;
}
