/*
 * Tests the designer's start-up and main window through the DesignerWindows kit. One table drives
 * the command-line cases, and other tests cover exiting from the chooser, command enabling,
 * captions, shortcuts and toolbar order, the library and border toggles, Run, and closing with
 * unsaved work. Each test or case builds its own kit. Results are read from what the kit records:
 * password prompts, chooser and tip counts, dialog messages and player starts.
 */
#include "DesignerWindowsKit.h"

#include <albumstore/AlbumPassword.h>
#include <albumstore/Connection.h>

#include <QMenu>
#include <QToolBar>

namespace picbook::designer {
namespace {

using testkit::DesignerWindows;

// What start-up does with the command line: an existing file opens (edit
// password asked); anything else brings the tip of the day and the chooser.
TEST(DesignerStartup, CommandLineTable) {
    // answers are queued as password replies in order, with nullopt standing for Cancel. prompts
    // is the expected number of password prompts. choosers is the expected number of chooser
    // shows, and also of tip windows (see the check on tips below).
    const struct {
        const char *name;
        const char *argument; // "%album" is replaced by the album's path
        bool withPassword;
        std::vector<std::optional<QString>> answers;
        bool opens;
        int prompts;
        int choosers;
    } cases[] = {
        {"NoArgument", "", false, {}, false, 0, 1},
        {"ExistingAlbum", "%album", false, {}, true, 0, 0},
        {"MissingFile", "/no/such/album.pbk", false, {}, false, 0, 1},
        {"PasswordRight", "%album", true, {QStringLiteral("pw")}, true, 1, 0},
        {"PasswordWrongThenRight",
         "%album",
         true,
         {QStringLiteral("PW"), QStringLiteral("pw")},
         true,
         2,
         0},
        {"PasswordCancelled", "%album", true, {std::nullopt}, false, 1, 0},
    };
    // A fresh kit per case keeps the recorded counts at zero and the settings apart between rows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DesignerWindows d;
        const QString album =
            d.makeAlbum(QStringLiteral("trip.pbk"), QStringLiteral("Summer"),
                        c.withPassword ? hashAlbumPassword(QStringLiteral("pw")) : QString());
        for (const auto &answer : c.answers)
            d.passwords.push_back(answer);
        QString argument = QString::fromLatin1(c.argument);
        // Rows without the placeholder keep their argument: empty, or a path to no file.
        argument.replace(QStringLiteral("%album"), album);

        // start is expected to succeed in every row, including PasswordCancelled, which opens
        // nothing and shows no chooser; only an Exit in the chooser makes it fail.
        EXPECT_TRUE(d.app->start(argument));
        EXPECT_TRUE(d.window().isVisible());
        EXPECT_EQ(d.prompts.size(), c.prompts);
        EXPECT_EQ(d.choosers, c.choosers);
        // The tip of the day comes up exactly when the chooser does, so the same count serves
        // both.
        EXPECT_EQ(d.tips, c.choosers);
        EXPECT_EQ(d.app->albums().connection().isOpen(), c.opens);
        if (c.opens) {
            EXPECT_EQ(d.app->document().curMode(), AlbumDocument::HasFile);
            // With an album open, the caption is the file name, then the album's title in
            // brackets.
            EXPECT_EQ(d.window().windowTitle(),
                      QStringLiteral("trip.pbk [Summer] - Brightwing Album Designer"));
        } else {
            EXPECT_EQ(d.window().windowTitle(), QStringLiteral("Brightwing Picbook Designer"));
        }
        if (c.prompts > 1) {
            // "PW" differs from "pw" only in case and is refused; the second prompt names the
            // failure.
            EXPECT_EQ(d.prompts.last(), QStringLiteral("(Edit Password) incorrect"));
        }
    }
}

TEST(DesignerStartup, ExitInTheChooserEndsTheProgram) {
    DesignerWindows d;
    d.chooserAnswer = false;
    // Answering Exit in the chooser makes start return false.
    EXPECT_FALSE(d.app->start(QString()));
}

TEST(DesignerWindow, CommandsFollowTheAlbumConnectionAndTheSelection) {
    DesignerWindows d;
    const QString album = d.makeAlbum(QStringLiteral("trip.pbk"), QStringLiteral("Trip"));
    // These commands need an open album connection; the selection commands below also need a
    // selected photo.
    const QStringList albumCommands{
        QStringLiteral("save"),    QStringLiteral("saveas"),   QStringLiteral("property"),
        QStringLiteral("layout"),  QStringLiteral("password"), QStringLiteral("photoedit"),
        QStringLiteral("border"),  QStringLiteral("library"),  QStringLiteral("zoomin"),
        QStringLiteral("zoomout"), QStringLiteral("refresh"),  QStringLiteral("run")};
    const QStringList selectionCommands{QStringLiteral("move"), QStringLiteral("remove"),
                                        QStringLiteral("edit")};
    const auto expectAll = [&](const QStringList &keys, bool on) {
        for (const QString &key : keys)
            EXPECT_EQ(d.enabled(key), on) << key.toStdString();
    };
    // Before the first album.
    expectAll(albumCommands + selectionCommands, false);
    expectAll({QStringLiteral("new"), QStringLiteral("open"), QStringLiteral("exit"),
               QStringLiteral("contents"), QStringLiteral("tips"), QStringLiteral("about")},
              true);
    ASSERT_TRUE(d.app->document().OpenFile(album));
    expectAll(albumCommands, true);
    expectAll(selectionCommands, false);
    // The Edit menu itself follows the selection, as its commands do.
    EXPECT_FALSE(d.window().menu(QStringLiteral("mnu_Edit"))->menuAction()->isEnabled());
    // Sets the count directly, without clicking any photos.
    d.window().setSelectionCount(2);
    expectAll(selectionCommands, true);
    EXPECT_TRUE(d.window().menu(QStringLiteral("mnu_Edit"))->menuAction()->isEnabled());
    // The album connection closes (as in the middle of a save).
    d.app->albums().connection().close();
    expectAll(albumCommands + selectionCommands, false);
    EXPECT_TRUE(d.enabled(QStringLiteral("new")));
}

TEST(DesignerWindow, MenusButtonsKeysAndTooltipsAreTheSystemsOwn) {
    DesignerWindows d;
    frmAlbumDesign &w = d.window();
    const struct {
        const char *key;
        const char *caption;
        QKeySequence shortcut;
    } items[] = {
        {"new", "&New Snapfolio", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"open", "&Open Snapfolio...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"save", "&Save Snapfolio", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"saveas", "Save &As... ", {}},
        {"library", "Picture &Library", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"run", "Run Snapfolio", QKeySequence(Qt::Key_F5)},
        {"about", "&About", {}},
    };
    for (const auto &item : items) {
        QAction *a = w.action(QString::fromLatin1(item.key));
        ASSERT_NE(a, nullptr) << item.key;
        EXPECT_EQ(a->text(), QString::fromLatin1(item.caption));
        EXPECT_EQ(a->shortcut(), item.shortcut) << item.key;
    }
    const QStringList keys{QStringLiteral("new"),
                           QStringLiteral("open"),
                           QStringLiteral("save"),
                           QStringLiteral("property"),
                           QStringLiteral("layout"),
                           QStringLiteral("library"),
                           QStringLiteral("move"),
                           QStringLiteral("remove"),
                           QStringLiteral("edit"),
                           QStringLiteral("zoomin"),
                           QStringLiteral("zoomout"),
                           QStringLiteral("refresh"),
                           QString(),
                           QStringLiteral("run")};
    // A separator is recorded as an empty string, so its place between Refresh and Run is checked.
    QStringList order;
    for (QAction *a : w.findChild<QToolBar *>(QStringLiteral("Toolbar1"))->actions())
        order << (a->isSeparator() ? QString() : a->objectName());
    EXPECT_EQ(order, keys);
    EXPECT_EQ(w.button(QStringLiteral("run"))->toolTip(),
              QStringLiteral("Play your album, You must save album at first."));
    EXPECT_EQ(w.button(QStringLiteral("property"))->toolTip(),
              QStringLiteral("Set album title,backcolor, music"));
    EXPECT_EQ(w.statusText(1), QStringLiteral("Welcome"));

    // An unknown command key shows the message "Error" and runs nothing.
    w.run(QStringLiteral("nosuchkey"));
    EXPECT_EQ(d.dialogs.messageTexts(), QStringList{QStringLiteral("Error")});
}

TEST(DesignerWindow, LibraryAndBorderTogglesKeepTheirSettings) {
    DesignerWindows d;
    ASSERT_TRUE(d.app->document().OpenFile(
        d.makeAlbum(QStringLiteral("trip.pbk"), QStringLiteral("Trip"))));
    QAction *library = d.window().action(QStringLiteral("library"));
    // Library starts checked once an album is open.
    EXPECT_TRUE(library->isChecked());
    d.window().run(QStringLiteral("library"));
    EXPECT_FALSE(library->isChecked());
    EXPECT_EQ(d.app->settings().read(QStringLiteral("frmPictureLibraryShow"), QString()),
              QStringLiteral("0"));
    // The toolbar button triggers the same action, and the setting is stored as "1" or "0".
    d.window().button(QStringLiteral("library"))->trigger();
    EXPECT_TRUE(library->isChecked());
    EXPECT_EQ(d.app->settings().read(QStringLiteral("frmPictureLibraryShow"), QString()),
              QStringLiteral("1"));
    d.window().run(QStringLiteral("border"));
    // A single toggle gives "0", so Border was on before it.
    EXPECT_EQ(d.app->settings().read(QStringLiteral("Border"), QString()), QStringLiteral("0"));
    EXPECT_FALSE(d.window().action(QStringLiteral("border"))->isChecked());
}

TEST(DesignerWindow, RunStartsThePlayerNamedInTheSettings) {
    DesignerWindows d;
    d.window().run(QStringLiteral("new"));
    ASSERT_EQ(d.app->document().curMode(), AlbumDocument::NewAlbum);
    // A new album has no file yet, so Run refuses with a message and starts nothing.
    d.window().run(QStringLiteral("run"));
    EXPECT_EQ(d.dialogs.messageTexts(),
              QStringList{QStringLiteral("Please save your file first!")});
    EXPECT_TRUE(d.starter.calls.empty());

    const QString album = d.makeAlbum(QStringLiteral("my trip.pbk"), QStringLiteral("Trip"));
    ASSERT_TRUE(d.app->document().OpenFile(album));
    d.app->settings().write(QStringLiteral("PlayProgramName"), QStringLiteral("/opt/player/show"));
    d.window().run(QStringLiteral("run"));
    ASSERT_EQ(d.starter.calls.size(), 1u);
    EXPECT_EQ(d.starter.calls[0].program, QStringLiteral("/opt/player/show"));
    // The path is passed after "1," as a single argument, so the space in "my trip.pbk" does not
    // split it.
    EXPECT_EQ(d.starter.calls[0].arguments, QStringList{QStringLiteral("1,") + album});

    // When the starter fails, its error text is shown as the message.
    d.starter.succeed = false;
    d.dialogs.messages.clear();
    d.window().run(QStringLiteral("run"));
    EXPECT_EQ(d.dialogs.messageTexts(),
              QStringList{QStringLiteral("execve: No such file or directory")});
}

TEST(DesignerWindow, ClosingAsksAboutUnsavedWorkAndCleansUp) {
    DesignerWindows d;
    const QString album = d.makeAlbum(QStringLiteral("trip.pbk"), QStringLiteral("Trip"));
    ASSERT_TRUE(d.app->start(album));
    const QString copy = d.app->albums().workingCopyPath();
    ASSERT_TRUE(
        d.app->albums().connection().execute(QStringLiteral("update setting set Title='X'")));

    // Cancel at the save question refuses the close; the window and the working copy stay.
    d.dialogs.messageAnswers = {MsgResult::Cancel};
    EXPECT_FALSE(d.window().close());
    EXPECT_TRUE(d.window().isVisible());
    EXPECT_TRUE(QFile::exists(copy));

    d.dialogs.messageAnswers = {MsgResult::No};
    // No closes without saving, deletes the working copy and stores the window's geometry.
    EXPECT_TRUE(d.window().close());
    EXPECT_FALSE(QFile::exists(copy));
    // The question is asked once for each attempt to close, so it appears twice in all.
    EXPECT_EQ(d.dialogs.messageTexts(),
              (QStringList{QStringLiteral("Do you want to save the old file?"),
                           QStringLiteral("Do you want to save the old file?")}));
    EXPECT_TRUE(d.app->settings().windowGeometry().has_value());
}

} // namespace
} // namespace picbook::designer
