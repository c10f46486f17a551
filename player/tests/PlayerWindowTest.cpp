/*
 * Drives the Player and its frmShowcaster window end to end on virtual time, with scripted dialogs
 * and password prompts in place of the user. PlayerRig builds the player from its services, hands
 * it the window, and leaves time to a VirtualPump over a VirtualClock, so waits pass at once and
 * scheduled actions fire at fixed virtual ticks. PlayerWindowTest adds app setup and a shown
 * window for tests of buttons, keys, the play-order list and the parameter dialog. The other
 * suites run Player::Main on a parsed command line and steer its modal windows from QTimer
 * callbacks.
 */
#include "FakeSlideshowHost.h"
#include <player/app/Player.h>
#include <player/showcaster/dlgParameter.h>
#include <player/showcaster/frmShowcaster.h>
#include <testsupport/AlbumMaker.h>
#include <testsupport/HermeticHome.h>
#include <testsupport/ScriptedPasswordPrompt.h>
#include <testsupport/TestImages.h>
#include <ui/SurfaceView.h>
#include <ui/frmOperatorSelect.h>

#include <platform/AppSetup.h>
#include <platform/Random.h>
#include <platform/TempDir.h>
#include <testsupport/ScriptedDialogs.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace picbook;
using namespace picbook::player;
using namespace picbook::testing;
using picbook::player::test::VirtualPump;

namespace {

// A player and its window on virtual time, wired as the program wires them;
// play passwords are asked from a script (empty: every prompt cancelled).
class PlayerRig : public ::testing::Test {
protected:
    // Members are built in declaration order, which this list relies on: home first so the fresh
    // environment is in place, the clock before the pump, every service before the player, and the
    // player before the window that takes it. setWindow then completes the link back from player
    // to window.
    PlayerRig()
        : pump(clock), player({dialogs, clock, random, pump,
                               ScriptedPasswordPrompt::factory(passwordScript, passwordLog)}),
          window(player) {
        player.setWindow(&window);
    }

    HermeticHome home;
    ScriptedDialogs dialogs;
    VirtualClock clock;
    // A fixed seed makes any random choice repeat on every run.
    SeededRandom random{1};
    VirtualPump pump;
    // The deque is shared with every prompt the factory makes; an empty deque cancels each prompt,
    // and the log counts the prompt dialogs shown.
    std::shared_ptr<std::deque<ScriptedPasswordPrompt::Answer>> passwordScript =
        std::make_shared<std::deque<ScriptedPasswordPrompt::Answer>>();
    std::shared_ptr<ScriptedPasswordPrompt::Log> passwordLog =
        std::make_shared<ScriptedPasswordPrompt::Log>();
    Player player;
    frmShowcaster window;
};

// The suites of the starts that end without the player window, or show it
// themselves.
using PlayerConfigure = PlayerRig;
using PlayerPlainStart = PlayerRig;
using PlayerChangePassword = PlayerRig;
using PlayerScreenSaver = PlayerRig;

class PlayerWindowTest : public PlayerRig {
protected:
    PlayerWindowTest() {
        AppSetup::run();
        player.component().setProcessKeyName(
            snapkit::Variant(QString::fromLatin1(Player::kProductKey)));
        window.showWindow();
    }

    // Buttons are looked up by key name, such as "autoplay"; pressed means the action is checked.
    [[nodiscard]] bool pressed(const char *key) const {
        return window.button(QString::fromLatin1(key))->isChecked();
    }
    [[nodiscard]] QString tooltip(const char *key) const {
        return window.button(QString::fromLatin1(key))->toolTip();
    }
    void click(const char *key) { window.button(QString::fromLatin1(key))->trigger(); }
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
    // Turning music off is stored at once as MusicOpen "0" in the Current section.
    EXPECT_EQ(player.component().getInfoFromIniFile(
                  QStringLiteral("Current"), QStringLiteral("MusicOpen"), QStringLiteral("1")),
              QStringLiteral("0"));
}

TEST_F(PlayerWindowTest, StartPictureIsShownFittedUntilTheFirstSlide) {
    // Any picture format will do behind the classic name.
    ASSERT_TRUE(solidImage({200, 100}, 0xFFFF0000u)
                    .save(player.appSetupPath() + QStringLiteral("cover2.gif"), "PNG"));
    // The 200x100 picture is not scaled in the 800x600 view but centred: x is (800-200)/2 = 300
    // and y is (600-100)/2 = 250.
    player.windowLoaded(QSize(800, 600));
    const QImage &screen = player.surfaces().picView.image();
    EXPECT_EQ(paintedBox(screen, colorToRgb(PlayerSurfaces::kInitialViewColor)),
              QRect(300, 250, 200, 100));
}

TEST_F(PlayerWindowTest, CancellingTheOpenDialogChangesNothing) {
    // No file answer is scripted, so the open dialog comes back cancelled: no message, no album,
    // and only the autoplay tooltip takes its text after a command.
    click("open");
    EXPECT_TRUE(player.state().strAlbumFile.isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(tooltip("autoplay"), QStringLiteral("Autoplay Opened"));
}

TEST_F(PlayerWindowTest, ToolBarAppearsNearTheTopEdgeOnly) {
    QWidget *bar = window.toolContainer();
    const int h = bar->height();
    // The bar is parked above the view at -h. pointerAt(y) shows it for y from 0 through h, and
    // h+1 hides it again.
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
    // Keys with no command, such as A, map to an empty string.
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
    // While the toolbar is disabled, Space leaves autoplay on. Once enabled, Space turns it off
    // and unpresses its button, and Escape runs exit, which sets bolExit.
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

    // Choosing from the model moves the combo and sets lngNextSequence; a user pick through
    // activated reports that entry's data, 2, as the next sequence.
    model.selectItemData(1);
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(player.state().lngNextSequence, 1);
    emit box->activated(2);
    EXPECT_EQ(player.state().lngNextSequence, 2);

    model.clear();
    EXPECT_EQ(box->count(), 0);
}

TEST_F(PlayerWindowTest, TooltipsRightAfterStartAreTheDesignOnes) {
    // Only the pressed states follow the switches at load; the tooltips
    // change with the first command.
    // The autoplay button has none of its own (Qt shows the button's name).
    EXPECT_EQ(tooltip("autoplay"), QStringLiteral("autoplay"));
    EXPECT_EQ(tooltip("music"), QStringLiteral("Open music or close music"));
    EXPECT_EQ(tooltip("stretch"), QStringLiteral("Stretch photo to adapt whole screen, Closed"));
    EXPECT_EQ(tooltip("effect"), QStringLiteral("Picture transform effect, Opened"));
    EXPECT_TRUE(window.button(QStringLiteral("parameter"))->isEnabled());
}

TEST_F(PlayerWindowTest, ParameterSlidersFollowTheWeightRuleAndWriteAtOnce) {
    // With all eight SlideValue keys at 0 and three effects declared, the dialog opens with three
    // sliders at 0.
    for (int n = 1; n <= 8; ++n)
        player.component().WriteInfoToIniFile(
            QStringLiteral("Effect"), QStringLiteral("SlideValue_%1").arg(n), QStringLiteral("0"));
    player.component().WriteInfoToIniFile(QStringLiteral("Effect"), QStringLiteral("EffectNumber"),
                                          QStringLiteral("3"));
    dlgParameter dialog(player, &window);
    ASSERT_EQ(dialog.rowCount(), 3);
    dialog.slider(0)->setValue(1);
    dialog.slider(1)->setValue(1);
    dialog.slider(2)->setValue(2);
    EXPECT_EQ(dialog.percentLabel(0)->text(), QStringLiteral("25%"));
    EXPECT_EQ(dialog.percentLabel(2)->text(), QStringLiteral("50%"));
    // The percent is in the profile before any OK, so each slider move writes at once.
    EXPECT_EQ(player.component().getInfoFromIniFile(QStringLiteral("Effect"),
                                                    QStringLiteral("Percent_3"), QString()),
              QStringLiteral("50"));
    // The only non-zero slider moved to 0 comes back to 1.
    dialog.slider(0)->setValue(0);
    dialog.slider(1)->setValue(0);
    dialog.slider(2)->setValue(0);
    // After the first two moves, slider 2 is the only non-zero one; moved to 0, it comes back to 1
    // and takes 100%.
    EXPECT_EQ(dialog.slider(2)->value(), 1);
    EXPECT_EQ(dialog.percentLabel(2)->text(), QStringLiteral("100%"));
}

TEST_F(PlayerWindowTest, NumberBoxesRefuseLettersTypedOrPastedAndLongNumbers) {
    dlgParameter dialog(player, &window);
    QLineEdit *seconds = dialog.secondsBox();
    seconds->clear();
    // Letters typed key by key are dropped ("1a2" gives "12"), while a paste holding a letter is
    // refused whole, so the text stays "12".
    QTest::keyClicks(seconds, QStringLiteral("1a2"));
    EXPECT_EQ(seconds->text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("3x4"));
    seconds->paste();
    EXPECT_EQ(seconds->text(), QStringLiteral("12"));
    seconds->clear();
    // Of twelve digits typed, only kMaxParameterDigits are kept; the stored "123456789" shows that
    // limit to be nine.
    QTest::keyClicks(seconds, QStringLiteral("123456789012"));
    EXPECT_EQ(seconds->text().size(), kMaxParameterDigits);
    // OK writes what the box holds; the pause it gives fits a 32-bit number.
    dialog.accept();
    EXPECT_EQ(player.component().getInfoFromIniFile(QStringLiteral("Stop"),
                                                    QStringLiteral("StopTime"), QString()),
              QStringLiteral("123456789"));
    EXPECT_TRUE(SlideshowEngine::pauseSeconds(QStringLiteral("123456789")).has_value());
}

TEST_F(PlayerConfigure, SlashCShowsTheDialogWithoutTheSaverBoxAndEndsWhenItCloses) {
    bool boxHidden = false;
    bool seen = false;
    // The zero-delay timer fires once the dialog's own event loop runs inside Main. It records
    // whether the saver box is hidden and closes the dialog, so Main can return.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<dlgParameter *>(w); d && d->isVisible()) {
                seen = true;
                boxHidden = d->screenSaverBox()->isHidden();
                d->close();
            }
        }
    });
    EXPECT_EQ(player.Main(parseCommandLine(QStringLiteral("/c"))), 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(boxHidden);
    EXPECT_TRUE(player.state().bolScreenSaver);
    EXPECT_FALSE(window.isVisible()); // the player window never showed
}

// A plain start: splash, then the shared chooser without New, listing
// albums named in either case; a cancelled play password brings it back, and
// the album chosen then plays.
TEST_F(PlayerPlainStart, ChooserWithoutNewOpensTheChosenAlbumAfterItsPassword) {
    AppSetup::run();
    // One Cancel answer: B.PBK's play-password prompt is cancelled, and with the script then empty
    // any later prompt would cancel too; a.pbk has no password.
    passwordScript->push_back({ScriptedPasswordPrompt::Kind::Cancel, {}});
    player.component().setProcessKeyName(
        snapkit::Variant(QString::fromLatin1(Player::kProductKey)));
    const QString folder = player.albumFolder();
    QDir().mkpath(folder);
    // The two albums differ in the case of their suffix, so the chooser has to list both .pbk and
    // .PBK files.
    for (const auto &[name, title, password] :
         {std::tuple{"a.pbk", "Alpha", ""}, {"B.PBK", "Bravo", "secret"}}) {
        AlbumMaker album(folder + QLatin1Char('/') + QString::fromLatin1(name));
        album.addSequence(0,
                          album.addPicture(solidImage({8, 8}, 0xFF0000FFu), QStringLiteral("p")));
        album.setSetting(QStringLiteral("Title"), QString::fromLatin1(title));
        album.setSetting(QStringLiteral("PlayPassword"), QString::fromLatin1(password));
        album.close();
    }

    QStringList listed;
    bool newShown = true;
    int showings = 0;
    QTimer driver;
    driver.setInterval(20);
    // The chooser is modal inside Main, so a 20 ms timer polls for it. On each visible showing it
    // records the listed name=title rows and whether New is visible, selects the wanted album and
    // presses OK.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto *chooser = qobject_cast<frmOperatorSelect *>(window.chooser());
        if (!chooser || !chooser->isVisible())
            return;
        ++showings;
        QTreeWidget *list = chooser->lstFileTitle;
        listed.clear();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed << list->topLevelItem(i)->text(0) + QLatin1Char('=') +
                          list->topLevelItem(i)->text(1);
        newShown = chooser->cmdNewPicbook->isVisible();
        // First B.PBK (its password is cancelled), then a.pbk.
        const QString wanted = showings == 1 ? QStringLiteral("B.PBK") : QStringLiteral("a.pbk");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == wanted)
                list->setCurrentItem(list->topLevelItem(i));
        chooser->OKButton->click();
    });
    driver.start();
    // At 60 s of virtual time the engine is asked to exit, ending a.pbk's slideshow so that Main
    // returns.
    pump.at(60'000, [&] { player.engine().RequestExit(); });
    EXPECT_EQ(player.Main(parseCommandLine(QString())), 0);

    EXPECT_EQ(showings, 2);
    // Sorted first because the listing order is not part of the expectation.
    listed.sort(Qt::CaseInsensitive);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("a.pbk=Alpha"), QStringLiteral("B.PBK=Bravo")}));
    EXPECT_FALSE(newShown);
    EXPECT_EQ(passwordLog->dialogs, 1); // B.PBK's password, cancelled
    EXPECT_EQ(player.state().strAlbumFile, folder + QStringLiteral("/a.pbk"));
    EXPECT_EQ(player.component().getInfoFromIniFile(QStringLiteral("Current"),
                                                    QStringLiteral("Directory"), QString()),
              folder);
}

TEST_F(PlayerPlainStart, ExitInTheChooserAsksAndEndsTheProgram) {
    AppSetup::run();
    // The first exit question is answered No and the second Yes.
    dialogs.messageAnswers = {MsgResult::No, MsgResult::Yes};
    int clicks = 0;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto *chooser = qobject_cast<frmOperatorSelect *>(window.chooser());
        // The clicks < 2 guard stops the timer from clicking again after the second answer ends
        // the program.
        if (chooser && chooser->isVisible() && clicks < 2) {
            ++clicks;
            chooser->CancelButton->click();
        }
    });
    driver.start();
    EXPECT_EQ(player.Main(parseCommandLine(QString())), 0);
    EXPECT_EQ(clicks, 2); // No keeps the chooser, Yes ends
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{QStringLiteral("Are you sure to exit?"),
                                                   QStringLiteral("Are you sure to exit?")}));
    EXPECT_TRUE(player.state().bolExit);
}

TEST_F(PlayerChangePassword, SlashAEndsAtOnceWithoutAWindow) {
    // With no window handle used, /A returns 0 at once, shows no window and shows no message.
    EXPECT_EQ(player.Main(parseCommandLine(QStringLiteral("/A 1234"))), 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PlayerWindowTest, TheOpenDialogAddsTheAlbumSuffix) {
    click("open"); // cancelled: nothing changes
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    const FileDialogRequest &request = dialogs.openRequests.front();
    EXPECT_EQ(request.title, QStringLiteral("Open Snapfolio"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("pbk"));
    EXPECT_EQ(request.selectedFilter, 2);
    EXPECT_TRUE(player.state().strAlbumFile.isEmpty());
}

// "/S" in its own window: the desktop as it was is the first picture (kept in
// memory, never written to a file), the album plays, and a key ends the saver
// with the fade back to the desktop.
TEST_F(PlayerScreenSaver, OwnWindowStartsFromTheDesktopAndEndsOnAKey) {
    AppSetup::run();
    player.component().setProcessKeyName(
        snapkit::Variant(QString::fromLatin1(Player::kProductKey)));
    const QString album = home.path(QStringLiteral("saver.pbk"));
    {
        AlbumMaker maker(album);
        maker.addSequence(0,
                          maker.addPicture(solidImage({16, 16}, 0xFF00FF00u), QStringLiteral("p")));
        maker.close();
    }
    bool write = true;
    QString value = album;
    // Stores the album under ScreenSavePbkFile, which the /s start reads as the saver's album.
    player.component().OpenZhuCeBiao(write, value, QStringLiteral("ScreenSavePbkFile"));
    int shownSlides = 0;
    pump.at(5'000, [&] {
        // By 5 s of virtual time the first slide, position 0, should be on screen.
        shownSlides = player.state().lngShownSequence == 0 ? 1 : 0;
        // The first movement is only recorded; a key ends the saver.
        player.screenSaverMouseMove(QPointF(5, 5));
        EXPECT_FALSE(player.state().bolExit);
        player.screenSaverKey();
    });
    EXPECT_EQ(player.Main(parseCommandLine(QStringLiteral("/s"))), 0);
    EXPECT_EQ(shownSlides, 1);
    EXPECT_TRUE(player.isOwnScreenSaver());
    EXPECT_FALSE(player.desktopCover().isNull());
    EXPECT_TRUE(player.state().strAlbumFile == album);
    // No picture of the desktop on disk.
    EXPECT_FALSE(QFile::exists(player.appSetupPath() + QStringLiteral("cover.gif")));
    // No temporary file matching that name pattern is left in the private temp directory either.
    EXPECT_TRUE(
        QDir(privateTempDir()).entryList({QStringLiteral("*PB!!!")}, QDir::Files).isEmpty());
}

TEST_F(PlayerScreenSaver, SlashSWithoutItsAlbumEndsWithoutAWindow) {
    // The fresh home has no saver album stored, so /S returns without showing the window or any
    // message.
    EXPECT_EQ(player.Main(parseCommandLine(QStringLiteral("/S"))), 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
