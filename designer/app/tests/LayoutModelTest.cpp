/*
 * Tests the layout editor's model. It keeps four percent sliders, indexed as Left, Right, Top and
 * Bottom, each held to 0..100, and it pulls back an edge that would cross its opposite. load turns
 * the stored X, Y, W and H percentages into slider values. save writes X = Left, Y = Top, W =
 * Right - Left and H = Bottom - Top as integers, creating the setting row if it is missing. The
 * player test shows that the saved rectangle is where the composer draws the photo.
 */
#include "EditorKit.h"

#include <designer/app/LayoutModel.h>

#include <slide/SlideComposer.h>
#include <slide/Surface.h>

namespace picbook::designer {
namespace {

// Each step sets one edge; the one that moved is pulled back when it would
// cross its opposite edge, which stays.
TEST(LayoutSliders, PullBackTable) {
    const struct {
        const char *name;
        std::array<int, 4> start;
        int edge;
        int value;
        std::array<int, 4> expected;
    } cases[] = {
        {"LeftPastRightStopsAtRight", {20, 60, 0, 100}, LayoutModel::Left, 75, {60, 60, 0, 100}},
        {"RightBelowLeftStopsAtLeft", {20, 60, 0, 100}, LayoutModel::Right, 5, {20, 20, 0, 100}},
        {"TopPastBottomStopsAtBottom", {0, 100, 10, 40}, LayoutModel::Top, 90, {0, 100, 40, 40}},
        {"BottomAboveTopStopsAtTop", {0, 100, 10, 40}, LayoutModel::Bottom, 0, {0, 100, 10, 10}},
        {"InOrderMovesFreely", {20, 60, 10, 40}, LayoutModel::Left, 59, {59, 60, 10, 40}},
        {"MeetingIsAllowed", {20, 60, 10, 40}, LayoutModel::Bottom, 10, {20, 60, 10, 10}},
        {"BeyondTheRangeIsHeld", {20, 60, 10, 40}, LayoutModel::Right, 250, {20, 100, 10, 40}},
        {"BelowTheRangeIsHeld", {20, 60, 10, 40}, LayoutModel::Top, -7, {20, 60, 0, 40}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LayoutModel model;
        // Set up in an order that never pulls back.
        model.setValue(LayoutModel::Right, c.start[1]);
        model.setValue(LayoutModel::Left, c.start[0]);
        model.setValue(LayoutModel::Bottom, c.start[3]);
        model.setValue(LayoutModel::Top, c.start[2]);
        ASSERT_EQ(model.values(), c.start);
        // setValue returns the value actually kept. Left 75 against Right 60 returns 60.
        EXPECT_EQ(model.setValue(c.edge, c.value), c.expected[size_t(c.edge)]);
        EXPECT_EQ(model.values(), c.expected);
    }
}

TEST(LayoutSliders, ToolTipsAndModel) {
    LayoutModel model;
    EXPECT_EQ(model.toolTip(LayoutModel::Left), QStringLiteral("Left percent value: 0%"));
    EXPECT_EQ(model.toolTip(LayoutModel::Bottom), QStringLiteral("Bottom percent value: 100%"));
    model.setValue(LayoutModel::Left, 25);
    model.setValue(LayoutModel::Right, 75);
    model.setValue(LayoutModel::Top, 10);
    EXPECT_EQ(model.toolTip(LayoutModel::Left), QStringLiteral("Left percent value: 25%"));
    EXPECT_EQ(model.toolTip(LayoutModel::Right), QStringLiteral("Right percent value: 75%"));
    EXPECT_EQ(model.toolTip(LayoutModel::Top), QStringLiteral("Top percent value: 10%"));
    // The view rectangle is the slider percentages of an 8000 × 6000 twip area. So 25% and 75%
    // give left 2000 and width 4000, and 10% to 100% gives top 600 and height 5400.
    EXPECT_EQ(model.viewRectTwips(), QRectF(2000, 600, 4000, 5400));
}

class LayoutAlbum : public ::testing::Test, protected testkit::EditorAlbum {};

TEST_F(LayoutAlbum, LoadClampsWhatTheSlidersCannotShow) {
    const struct {
        const char *name;
        QVariant x, y, w, h;
        std::array<int, 4> sliders;
    } cases[] = {
        {"TwentySixty", 20, 10, 60, 80, {20, 80, 10, 90}},
        {"PastTheRightEdge", 70, 50, 60, 80, {70, 100, 50, 100}},
        {"OutOfRange", -20, 150, 300, -5, {0, 100, 100, 100}},
        {"NegativeWidth", 40, 30, -10, 20, {40, 40, 30, 50}},
        {"FractionsRoundHalfToEven", 10.5, 11.5, 20.5, 0.5, {10, 31, 12, 12}},
        {"NullsAsZero", QVariant(), 10, QVariant(), 50, {0, 0, 10, 60}},
        {"TextNotANumber", QStringLiteral("abc"), 10, 50, 50, {0, 50, 10, 60}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The album opens once, and each later case overwrites the same setting row.
        if (!cn.isOpen())
            open();
        ASSERT_TRUE(cn.execute(QStringLiteral("update setting set X_percent=?, Y_percent=?, "
                                              "W_percent=?, H_percent=?"),
                               {c.x, c.y, c.w, c.h}));
        LayoutModel model;
        ASSERT_TRUE(model.load(cn));
        EXPECT_EQ(model.values(), c.sliders);
    }
}

TEST_F(LayoutAlbum, MissingSettingRowKeepsTheInitialValues) {
    album.dropSetting();
    open();
    LayoutModel model;
    ASSERT_TRUE(model.load(cn));
    EXPECT_EQ(model.values(), (std::array<int, 4>{0, 100, 0, 100}));
    model.setValue(LayoutModel::Left, 30);
    // Saving makes the row instead of losing the layout.
    ASSERT_TRUE(model.save(cn));
    EXPECT_EQ(scalar(QStringLiteral("select X_percent || ',' || W_percent from setting")),
              QVariant(QStringLiteral("30,70")));
}

// What the layout editor stores is where the player shows the photo.
TEST_F(LayoutAlbum, SavedRectangleIsWhereThePlayerShowsThePhoto) {
    const qint64 picId =
        album.addPicture(testing::solidImage({4000, 3000}, 0xFFFF0000u), QStringLiteral("red.png"));
    album.addSequence(0, picId);
    album.setSetting(QStringLiteral("BackgroundColor"), 0);
    open();
    LayoutModel model;
    ASSERT_TRUE(model.load(cn));
    model.setValue(LayoutModel::Left, 10);
    model.setValue(LayoutModel::Right, 90);
    model.setValue(LayoutModel::Top, 5);
    model.setValue(LayoutModel::Bottom, 95);
    ASSERT_TRUE(model.save(cn));
    auto row = cn.prepare(
        QStringLiteral("select X_percent, Y_percent, W_percent, H_percent, typeof(W_percent) "
                       "from setting"));
    ASSERT_EQ(row->step(), db::Statement::StepResult::Row);
    EXPECT_EQ(row->value(0).toInt(), 10);
    EXPECT_EQ(row->value(1).toInt(), 5);
    EXPECT_EQ(row->value(2).toInt(), 80);
    EXPECT_EQ(row->value(3).toInt(), 90);
    // The width must be stored with integer type, not as a real or text.
    EXPECT_EQ(row->value(4).toString(), QStringLiteral("integer"));
    // Releases the statement before the composer reads through the same connection.
    row = {};

    Surface picLoadNew;
    Surface picProcess(QSize(1000, 800));
    slide::SlideComposer player(cn, kit, picLoadNew, picProcess);
    // On the 1000 × 800 surface, 10% and 5% give the offset (100, 40), and 80% and 90% give 800 ×
    // 720.
    EXPECT_EQ(player.albumViewRect(), QRect(100, 40, 800, 720));
    ASSERT_TRUE(player.LoadSlidePicture(0, false));
    player.ComposeSlide(false);
    // 4:3 in 800 x 720: 800 x 600, centred vertically.
    EXPECT_EQ(testing::paintedBox(picProcess.image(), 0xFF000000u), QRect(100, 100, 800, 600));
}

TEST(LayoutQuestions, CancelAndCloseBoxAsk) {
    testing::ScriptedDialogs dialogs;
    // The scripted answers are used in order: No makes confirmCancel false and Yes makes
    // confirmClose true. The two questions differ only in the capital E.
    dialogs.messageAnswers = {MsgResult::No, MsgResult::Yes};
    EXPECT_FALSE(LayoutModel::confirmCancel(dialogs));
    EXPECT_TRUE(LayoutModel::confirmClose(dialogs));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Are you sure to Exit?"));
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Are you sure to exit?"));
    for (const auto &m : dialogs.messages) {
        EXPECT_EQ(m.buttons, MsgButtons::YesNo);
        EXPECT_EQ(m.icon, MsgIcon::Information);
        EXPECT_EQ(m.defaultButton, MsgResult::Yes);
    }
}

} // namespace
} // namespace picbook::designer
