// The thumbnail board in the main window: mouse selection and drags, Move
// Photo To, Remove Photo, zoom and border, on a real album.
#include "DesignerWindowsKit.h"

#include <designer/app/PlayOrderCommands.h>
#include <designer/windows/BoardView.h>

#include <albumstore/Connection.h>
#include <albumstore/ops/PlayOrder.h>
#include <platform/BackgroundWork.h>

#include <QImage>
#include <QTest>

using namespace picbook;
using namespace picbook::designer;
using picbook::designer::testkit::DesignerWindows;

namespace {

class DesignerBoard : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = d.home.path(QStringLiteral("board.pbk"));
        {
            picbook::testing::AlbumMaker album(path);
            for (int i = 0; i < 5; ++i) {
                QImage image(320, 240, QImage::Format_RGB32);
                image.fill(qRgb(50 * i, 100, 200 - 30 * i));
                ids.push_back(album.addPicture(image, QStringLiteral("P%1").arg(i), "JPEG"));
                album.addSequence(i, ids.back());
            }
            album.close();
        }
        d.window().resize(900, 700);
        d.window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.window()));
        ASSERT_TRUE(d.app->document().OpenFile(path));
        QCoreApplication::processEvents();
        ASSERT_EQ(board().model().count(), 5);
        albumPath = path;
    }
    BoardView &board() { return *d.window().board(); }
    // The pictures in play order.
    std::vector<qint64> order() {
        std::vector<qint64> pics;
        for (const PlayRow &row : readPlayOrder(d.app->albums().connection()))
            pics.push_back(row.picId);
        return pics;
    }
    std::vector<qint64> picsAt(std::initializer_list<int> positions) {
        std::vector<qint64> pics;
        for (int p : positions)
            pics.push_back(ids[size_t(p)]);
        return pics;
    }
    void click(int k, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(&board(), Qt::LeftButton, keys, board().thumbnailCentre(k));
    }
    void drag(int from, QPoint to) {
        const QPoint start = board().thumbnailCentre(from);
        QTest::mousePress(&board(), Qt::LeftButton, {}, start);
        // Moves with the button held, as a hand would make them.
        for (int step = 1; step <= 4; ++step) {
            QMouseEvent move(QEvent::MouseMove, start + (to - start) * step / 4,
                             board().mapToGlobal(start + (to - start) * step / 4), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&board(), &move);
        }
        QTest::mouseRelease(&board(), Qt::LeftButton, {}, to);
    }
    QString status() { return d.window().statusText(1); }

    DesignerWindows d;
    std::vector<qint64> ids;
    QString albumPath;
};

TEST_F(DesignerBoard, ClicksSelectAndTheStatusBarCounts) {
    EXPECT_EQ(status(), QStringLiteral("Selected 0 Pictures."));
    EXPECT_FALSE(d.enabled(QStringLiteral("move")));
    click(3);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Selected 1 Pictures ")));
    EXPECT_TRUE(d.enabled(QStringLiteral("move")));
    click(1, Qt::ShiftModifier);
    click(4, Qt::ControlModifier);
    EXPECT_EQ(d.app->selection(),
              (std::vector<std::pair<qint32, qint64>>{{1, ids[1]}, {3, ids[3]}, {4, ids[4]}}));
    click(0); // without a key only the clicked one stays
    EXPECT_EQ(d.app->selection(), (std::vector<std::pair<qint32, qint64>>{{0, ids[0]}}));
}

TEST_F(DesignerBoard, DraggingMovesTheSelectionAndAShakyClickDoesNot) {
    click(4);
    // Pressed on the selected last photo, released on the second one.
    drag(4, board().thumbnailCentre(1));
    EXPECT_EQ(order(), picsAt({0, 4, 1, 2, 3}));
    EXPECT_TRUE(d.app->document().isChanged());
    // What now stands where the drag began is selected.
    EXPECT_EQ(d.app->selection(), (std::vector<std::pair<qint32, qint64>>{{4, ids[3]}}));

    // A hand that shakes by a pixel clicks; it never moves photos.
    click(0);
    drag(0, board().thumbnailCentre(0) + QPoint(1, 1));
    EXPECT_EQ(order(), picsAt({0, 4, 1, 2, 3}));
    EXPECT_EQ(d.app->selection(), (std::vector<std::pair<qint32, qint64>>{{0, ids[0]}}));

    // Below and right of the last one's top: to the end.
    drag(0, board().thumbnailPixels(4).bottomRight() + QPoint(300, 0));
    EXPECT_EQ(order(), picsAt({4, 1, 2, 3, 0}));
}

TEST_F(DesignerBoard, MovePhotoToAsksForAPlaceInScope) {
    d.app->command(QStringLiteral("move"));
    ASSERT_EQ(d.dialogs.messages.size(), 1u);
    EXPECT_EQ(d.dialogs.messages[0].text, playorder::kSelectToMove);

    click(2);
    click(3, Qt::ControlModifier);
    struct Step {
        std::optional<QString> answer;
        bool outOfScope;
    };
    // Cancel, beyond the last, below 0 and not a number change nothing.
    for (const Step &s : {Step{std::nullopt, false}, Step{QStringLiteral("6"), true},
                          Step{QStringLiteral("-1"), true}, Step{QStringLiteral("front"), true}}) {
        d.dialogs.messages.clear();
        d.dialogs.inputAnswers.push_back(s.answer);
        d.app->command(QStringLiteral("move"));
        EXPECT_EQ(order(), picsAt({0, 1, 2, 3, 4}));
        EXPECT_EQ(d.dialogs.messages.size(), s.outOfScope ? 1u : 0u);
        if (s.outOfScope && !d.dialogs.messages.empty()) {
            EXPECT_EQ(d.dialogs.messages[0].text, playorder::kOutOfScope);
        }
    }
    EXPECT_TRUE(d.dialogs.inputPrompts.back().endsWith(QStringLiteral("scope number is 0 to 5")));
    d.dialogs.inputAnswers.push_back(QStringLiteral("0"));
    d.app->command(QStringLiteral("move"));
    EXPECT_EQ(order(), picsAt({2, 3, 0, 1, 4}));
    EXPECT_EQ(d.app->selection().size(), 0u); // the rebuild deselected
}

TEST_F(DesignerBoard, RemovePhotoAsksAndKeepsThePicturesInTheLibrary) {
    d.app->command(QStringLiteral("remove"));
    ASSERT_EQ(d.dialogs.messages.size(), 1u);
    EXPECT_EQ(d.dialogs.messages[0].text, playorder::kSelectToRemove);

    click(1);
    click(3, Qt::ControlModifier);
    d.dialogs.messageAnswers.push_back(MsgResult::No);
    d.app->command(QStringLiteral("remove"));
    EXPECT_EQ(d.dialogs.messages.back().text, playorder::kRemoveQuestion);
    EXPECT_EQ(d.dialogs.messages.back().defaultButton, MsgResult::No);
    EXPECT_EQ(order(), picsAt({0, 1, 2, 3, 4}));

    d.dialogs.messageAnswers.push_back(MsgResult::Yes);
    d.app->command(QStringLiteral("remove"));
    EXPECT_EQ(order(), picsAt({0, 2, 4}));
    const auto rows = readPlayOrder(d.app->albums().connection());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].sequence, 2); // renumbered without gaps
    EXPECT_EQ(board().model().count(), 3);
    db::Connection &cn = d.app->albums().connection();
    auto count = cn.prepare(QStringLiteral("select count(*) from pic_Library"));
    ASSERT_TRUE(count && count->step() == db::Statement::StepResult::Row);
    EXPECT_EQ(count->value(0).toInt(), 5);
}

TEST_F(DesignerBoard, ZoomAndBorderAreKeptInTheSettings) {
    d.app->command(QStringLiteral("zoomout"));
    EXPECT_EQ(board().thumbnailSize(), QSize(2300, 1725));
    EXPECT_EQ(d.app->settings().pictureWidthTwips(), 2300);
    EXPECT_EQ(d.app->settings().pictureHeightTwips(), 1725);
    for (int i = 0; i < 30; ++i)
        d.app->command(QStringLiteral("zoomout"));
    EXPECT_EQ(board().thumbnailSize(), QSize(200, 150));
    d.app->command(QStringLiteral("zoomin"));
    EXPECT_EQ(d.app->settings().pictureWidthTwips(), 300);
    // The narrowest window follows the thumbnail width.
    const int narrow = d.window().minimumWidth();
    d.app->command(QStringLiteral("zoomin"));
    EXPECT_GT(d.window().minimumWidth(), narrow);
    EXPECT_EQ(d.window().minimumWidth(), d.window().minimumWindowWidth());

    const bool border = d.app->settings().pictureBorder();
    d.app->command(QStringLiteral("border"));
    EXPECT_EQ(d.app->settings().pictureBorder(), !border);
}

TEST_F(DesignerBoard, ThumbnailsAppearAndRefreshDrawsThemAgain) {
    BoardView &view = board();
    for (int i = 0; i < 300 && view.loader().pending() > 0; ++i)
        QTest::qWait(10);
    ASSERT_EQ(view.loader().pending(), 0);
    const int decodes = view.loader().decodes();
    EXPECT_GE(decodes, 5);
    // The painted board shows the first photo's colour in its box.
    const QImage shot = view.grab().toImage();
    const QPoint centre = view.thumbnailCentre(0);
    EXPECT_NEAR(qBlue(shot.pixel(centre)), 200, 8);
    d.app->command(QStringLiteral("refresh"));
    for (int i = 0; i < 300 && view.loader().pending() > 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(view.loader().decodes(), decodes + 5);
}

// Long work runs on a thread of its own while the window's events run: the
// first fill of an album just opened reads its play order that way, and input
// arriving meanwhile must not write to the album.
TEST_F(DesignerBoard, LongWorkRunsAsideAndADropMeanwhileMovesNothing) {
    struct Seen {
        bool busy;
        int items;
        bool albumOpen;
    };
    std::vector<Seen> seen;
    d.app->document().setLongWork([&](const std::function<void()> &work) {
        seen.push_back({d.app->document().isBusy(), board().model().count(),
                        d.app->albums().connection().isOpen()});
        // A drop of the selection on the first thumbnail, as the mouse would.
        board().onMoveBefore(0);
        runInBackground(work);
    });

    click(4);
    d.dialogs.saveAnswers = {d.home.path(QStringLiteral("copy.pbk"))};
    ASSERT_TRUE(d.app->document().SaveAs());
    EXPECT_EQ(order(), picsAt({0, 1, 2, 3, 4}));
    EXPECT_TRUE(d.dialogs.messages.empty());

    seen.clear();
    ASSERT_TRUE(d.app->document().OpenFile(albumPath));
    ASSERT_FALSE(seen.empty());
    // The last long work of the open is the board's first fill: the board
    // shows nothing of the album it held before meanwhile.
    EXPECT_TRUE(seen.back().albumOpen);
    EXPECT_EQ(seen.back().items, 0);
    for (const Seen &s : seen)
        EXPECT_TRUE(s.busy);
    EXPECT_EQ(board().model().count(), 5);
    EXPECT_EQ(order(), picsAt({0, 1, 2, 3, 4}));
    EXPECT_TRUE(d.dialogs.messages.empty());
}

} // namespace
