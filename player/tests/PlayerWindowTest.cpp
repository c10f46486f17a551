#include "FakeSlideshowHost.h"
#include <player/app/Player.h>
#include <player/showcaster/frmShowcaster.h>
#include <testsupport/AlbumMaker.h>
#include <testsupport/HermeticHome.h>
#include <testsupport/TestImages.h>
#include <ui/SurfaceView.h>

#include <platform/AppSetup.h>
#include <platform/Random.h>
#include <testsupport/ScriptedDialogs.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace picbook;
using namespace picbook::player;
using namespace picbook::testing;
using picbook::player::test::VirtualPump;

namespace {

class PlayerWindowTest : public ::testing::Test {
protected:
    PlayerWindowTest() : pump(clock), player({dialogs, clock, random, pump, {}}), window(player) {
        player.setWindow(&window);
        AppSetup::run();
        player.component().setProcessKeyName(
            snapkit::Variant(QString::fromLatin1(Player::kProductKey)));
        window.showWindow();
    }

    [[nodiscard]] bool pressed(const char *key) const {
        return window.button(QString::fromLatin1(key))->isChecked();
    }
    [[nodiscard]] QString tooltip(const char *key) const {
        return window.button(QString::fromLatin1(key))->toolTip();
    }
    void click(const char *key) { window.button(QString::fromLatin1(key))->trigger(); }

    HermeticHome home;
    ScriptedDialogs dialogs;
    VirtualClock clock;
    SeededRandom random{1};
    VirtualPump pump;
    Player player;
    frmShowcaster window;
};

TEST_F(PlayerWindowTest, TogglesStartAsLoadedAndFollowTheirCommands) {
    EXPECT_TRUE(pressed("autoplay"));
    EXPECT_TRUE(pressed("effect"));
    EXPECT_FALSE(pressed("stretch"));
    EXPECT_TRUE(pressed("music")); // MusicOpen defaults to "1"
    EXPECT_EQ(tooltip("stretch"), QStringLiteral("Stretch photo to adapt whole screen, Closed"));

    click("stretch");
    EXPECT_TRUE(player.controls().bolStretch);
    EXPECT_TRUE(pressed("stretch"));
    EXPECT_EQ(tooltip("stretch"), QStringLiteral("Stretch photo to adapt whole screen, Opened"));

    click("autoplay");
    click("effect");
    click("music");
    EXPECT_EQ(tooltip("autoplay"), QStringLiteral("Autoplay closed"));
    EXPECT_EQ(tooltip("effect"), QStringLiteral("Picture transform effect, Closed"));
    EXPECT_EQ(tooltip("music"), QStringLiteral("Music closed"));
    EXPECT_FALSE(pressed("music"));
    EXPECT_EQ(player.component().getInfoFromIniFile(
                  QStringLiteral("Current"), QStringLiteral("MusicOpen"), QStringLiteral("1")),
              QStringLiteral("0"));
}

TEST_F(PlayerWindowTest, StartPictureIsShownFittedUntilTheFirstSlide) {
    // Any picture format will do behind the classic name.
    ASSERT_TRUE(solidImage({200, 100}, 0xFFFF0000u)
                    .save(player.appSetupPath() + QStringLiteral("cover2.gif"), "PNG"));
    player.windowLoaded(QSize(800, 600));
    const QImage &screen = player.surfaces().picView.image();
    EXPECT_EQ(paintedBox(screen, colorToRgb(PlayerSurfaces::kInitialViewColor)),
              QRect(300, 250, 200, 100));
}

TEST_F(PlayerWindowTest, CancellingTheOpenDialogChangesNothing) {
    click("open");
    EXPECT_TRUE(player.state().strAlbumFile.isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(tooltip("autoplay"), QStringLiteral("Autoplay Opened"));
}

TEST_F(PlayerWindowTest, ToolBarAppearsNearTheTopEdgeOnly) {
    QWidget *bar = window.toolContainer();
    const int h = bar->height();
    EXPECT_EQ(bar->y(), -h);
    window.pointerAt(0);
    EXPECT_EQ(bar->y(), 0);
    window.pointerAt(h);
    EXPECT_EQ(bar->y(), 0);
    window.pointerAt(h + 1);
    EXPECT_EQ(bar->y(), -h);
}

struct KeyCase {
    const char *name;
    int key;
    const char *command; // "" when the key does nothing
};

class KeyboardCommands : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyboardCommands, MapToTheButtons) {
    EXPECT_EQ(commandForKey(GetParam().key), QString::fromLatin1(GetParam().command));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardCommands,
                         ::testing::Values(KeyCase{"Escape", Qt::Key_Escape, "exit"},
                                           KeyCase{"Left", Qt::Key_Left, "back"},
                                           KeyCase{"PageUp", Qt::Key_PageUp, "back"},
                                           KeyCase{"Right", Qt::Key_Right, "forward"},
                                           KeyCase{"PageDown", Qt::Key_PageDown, "forward"},
                                           KeyCase{"Home", Qt::Key_Home, "firstpicture"},
                                           KeyCase{"End", Qt::Key_End, "lastpicture"},
                                           KeyCase{"Space", Qt::Key_Space, "autoplay"},
                                           KeyCase{"LetterA", Qt::Key_A, ""}),
                         [](const auto &tc) { return std::string(tc.param.name); });

TEST_F(PlayerWindowTest, KeysRunCommandsOnlyWhileTheToolBarIsEnabled) {
    window.setToolbarEnabled(false);
    QTest::keyClick(window.view(), Qt::Key_Space);
    EXPECT_TRUE(player.controls().isAutoPlay);
    window.setToolbarEnabled(true);
    QTest::keyClick(window.view(), Qt::Key_Space);
    EXPECT_FALSE(player.controls().isAutoPlay);
    EXPECT_FALSE(pressed("autoplay"));
    QTest::keyClick(window.view(), Qt::Key_Escape);
    EXPECT_TRUE(player.state().bolExit);
}

TEST_F(PlayerWindowTest, PlayOrderListMirrorsTheModelAndReportsChoices) {
    SequenceModel &model = player.sequence();
    model.addEntry(QStringLiteral("0. a.jpg"), 0);
    model.addEntry(QStringLiteral("1. b.jpg"), 1);
    model.addEntry(QStringLiteral("2. c.jpg"), 2);
    QComboBox *box = window.sequenceBox();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), QStringLiteral("2. c.jpg"));
    EXPECT_EQ(box->itemData(2).toInt(), 2);

    model.selectItemData(1);
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(player.state().lngNextSequence, 1);
    emit box->activated(2);
    EXPECT_EQ(player.state().lngNextSequence, 2);

    model.clear();
    EXPECT_EQ(box->count(), 0);
}

} // namespace
