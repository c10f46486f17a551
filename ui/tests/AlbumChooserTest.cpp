/*
 * Tests the album chooser against a temporary folder of albums, with scripted dialogs answering
 * messages and directory requests. Because choose runs a modal loop, clicks are queued on timers
 * that fire inside it. The open action records each path and takes its answer from openAnswers.
 */
#include <ui/frmOperatorSelect.h>

#include <albumstore/Connection.h>
#include <testsupport/ScriptedDialogs.h>
#include <testsupport/TestFiles.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace picbook;
using namespace picbook::testing;

namespace {

class AlbumChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two albums with the extension in different letter cases, one .pbk file that is not an
        // album, and one other file.
        const QString a = makeAlbum(dir, QStringLiteral("a.pbk"));
        setTitle(a, QStringLiteral("Summer"));
        const QString b = makeAlbum(dir, QStringLiteral("B.PBK"));
        setTitle(b, QStringLiteral("Winter"));
        writeFile(dir, QStringLiteral("broken.pbk"), "not an album");
        writeFile(dir, QStringLiteral("notes.txt"), "x");
    }
    static void setTitle(const QString &path, const QString &title) {
        db::Connection c;
        ASSERT_TRUE(c.open(testConnectionString(path)));
        ASSERT_TRUE(c.execute(QStringLiteral("update setting set Title=?"), {title}));
    }
    frmOperatorSelect::Actions actions() {
        frmOperatorSelect::Actions a;
        // Answers are consumed in order; once openAnswers is empty every open succeeds.
        a.open = [this](const QString &path) {
            opened << path;
            return openAnswers.empty() ? true : openAnswers.takeFirst();
        };
        a.folderListed = [this](const QString &folder) { listed << folder; };
        return a;
    }
    // Each row becomes "name|title", for example "a.pbk|Summer".
    static QStringList rows(const frmOperatorSelect &chooser) {
        QStringList out;
        for (int i = 0; i < chooser.lstFileTitle->topLevelItemCount(); ++i)
            out << chooser.lstFileTitle->topLevelItem(i)->text(0) + QLatin1Char('|') +
                       chooser.lstFileTitle->topLevelItem(i)->text(1);
        return out;
    }
    // Runs the steps one after another while the chooser's modal loop runs.
    static void during(frmOperatorSelect &chooser, std::vector<std::function<void()>> steps) {
        // Delays grow by 10 ms per step, so three steps fire at 10, 20 and 30 ms. The chooser is
        // the timers' context, so pending steps are dropped if it is destroyed first.
        int delay = 0;
        for (auto &step : steps)
            QTimer::singleShot(delay += 10, &chooser, step);
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    QStringList opened;
    QStringList listed;
    QList<bool> openAnswers;
};

TEST_F(AlbumChooserTest, ListsTheAlbumsOfTheFolderWithTheirTitles) {
    // The same folder serves as start and fallback.
    frmOperatorSelect chooser(dialogs, TestDatabasePassword, actions(), dir.path(), dir.path());
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Please Select Picbook"));
    // broken.pbk is listed without a title and notes.txt is left out.
    EXPECT_EQ(rows(chooser),
              (QStringList{QStringLiteral("a.pbk|Summer"), QStringLiteral("B.PBK|Winter"),
                           QStringLiteral("broken.pbk|")}));
    EXPECT_FALSE(chooser.OKButton->isEnabled());
    EXPECT_TRUE(chooser.OKButton->isDefault());
    EXPECT_TRUE(chooser.cmdNewPicbook->isHidden()); // no New action given
    EXPECT_FALSE(chooser.windowFlags() & Qt::WindowCloseButtonHint);
    // The constructor's setText listed the folder once.
    EXPECT_EQ(listed, QStringList{dir.path()});

    // Typing: nothing while the text names no folder, the list once it does.
    chooser.txtCurrentDirectory->setText(dir.path() + QStringLiteral("/nowhere"));
    EXPECT_TRUE(rows(chooser).isEmpty());
    chooser.txtCurrentDirectory->setText(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(rows(chooser).size(), 3);
    // The missing folder was never reported; the trailing-slash text is reported as typed.
    EXPECT_EQ(listed, (QStringList{dir.path(), dir.path() + QLatin1Char('/')}));
}

TEST_F(AlbumChooserTest, ARefusedAlbumBringsTheChooserBack) {
    openAnswers = {false, true}; // password cancelled, then the right one
    frmOperatorSelect chooser(dialogs, TestDatabasePassword, actions(), dir.path(), dir.path());
    const auto pick = [&] {
        // Row 1 is B.PBK, following the listing order checked in the first test.
        chooser.lstFileTitle->setCurrentItem(chooser.lstFileTitle->topLevelItem(1));
        ASSERT_TRUE(chooser.OKButton->isEnabled());
        chooser.OKButton->click();
    };
    during(chooser, {pick});
    // The second showing is a new modal loop: script it once the first ended.
    QTimer::singleShot(100, &chooser, pick);
    // The first open is refused, so choose runs exec again and the 100 ms step picks the same row;
    // the second open succeeds.
    EXPECT_EQ(chooser.choose(), frmOperatorSelect::Outcome::Opened);
    // The path joined from folder and file name matches QDir::filePath.
    EXPECT_EQ(opened, (QStringList{dir.filePath(QStringLiteral("B.PBK")),
                                   dir.filePath(QStringLiteral("B.PBK"))}));
}

TEST_F(AlbumChooserTest, ExitAsksFirstAndNewIsOffered) {
    bool made = false;
    auto a = actions();
    a.newAlbum = [&] { return made = true; };
    frmOperatorSelect chooser(dialogs, TestDatabasePassword, a, dir.path(), dir.path());
    EXPECT_FALSE(chooser.cmdNewPicbook->isHidden());
    // The first Exit question is answered No, the second Yes.
    dialogs.messageAnswers = {MsgResult::No, MsgResult::Yes};
    during(chooser, {[&] { chooser.CancelButton->click(); },
                     [&] {
                         EXPECT_TRUE(chooser.isVisible()); // No: still here
                         chooser.CancelButton->click();
                     }});
    EXPECT_EQ(chooser.choose(), frmOperatorSelect::Outcome::Exited);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Are you sure to exit?"));
    EXPECT_EQ(dialogs.messages[0].defaultButton, MsgResult::No);
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);

    // The same chooser runs a second time; choose resets its outcome, and New ends it as Created.
    during(chooser, {[&] { chooser.cmdNewPicbook->click(); }});
    EXPECT_EQ(chooser.choose(), frmOperatorSelect::Outcome::Created);
    EXPECT_TRUE(made);
}

TEST_F(AlbumChooserTest, ChangeDirectoryAsksBeforeGivingUp) {
    QTemporaryDir other;
    makeAlbum(other, QStringLiteral("c.pbk"));
    // The start folder does not exist, so Change Directory starts from the fallback.
    frmOperatorSelect chooser(dialogs, TestDatabasePassword, actions(),
                              dir.path() + QStringLiteral("/missing"), other.path());
    // Cancelled, "No" to giving up, then a folder chosen.
    dialogs.directoryAnswers = {std::nullopt, other.path() + QStringLiteral("  ")};
    dialogs.messageAnswers = {MsgResult::No};
    chooser.cmdChangeDirectory->click();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Are you sure to cancel?")});
    // The trailing spaces of the chosen path are trimmed before it goes in the box.
    EXPECT_EQ(chooser.txtCurrentDirectory->text(), other.path());
    // c.pbk has no title set here, so its title column is empty.
    EXPECT_EQ(rows(chooser), QStringList{QStringLiteral("c.pbk|")});
}

} // namespace
