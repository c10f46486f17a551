/*
 * Tests AlbumDocument's commands against a test Designer whose dialogs answer from scripted lists
 * and record every message shown. Each test opens or makes albums in the fixture and scripts the
 * answers to the save, open, password and property dialogs. It then checks the mode, the opened
 * path, the window title, the working copies and the album files.
 */
#include "DesignerTestKit.h"

#include <albumstore/AlbumPassword.h>

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace picbook::designer {
namespace {

using testkit::Designer;

// The exact prompt texts the document must show before closing, New and Open.
const QString kSaveOld = QStringLiteral("Do you want to save the old file?");
const QString kSaveBeforeNew =
    QStringLiteral("Do you want to save the old file before openning a new file?");
const QString kSaveBeforeOpen =
    QStringLiteral("Do you want to save the old file before openning a file?");

class AlbumDocumentTest : public ::testing::Test {
protected:
    // Each test starts from a fresh Designer with trip.pbk saved under the title Summer.
    void SetUp() override {
        trip = d.makeAlbum(QStringLiteral("trip.pbk"), QStringLiteral("Summer"));
    }
    AlbumDocument &doc() { return *d.document; }
    // Opens trip.pbk and changes its working copy.
    void openTripAndEdit() {
        // The edit goes straight through the album connection, so it changes the working copy, not
        // trip.pbk.
        ASSERT_TRUE(doc().OpenFile(trip));
        ASSERT_TRUE(
            d.albums.connection().execute(QStringLiteral("update setting set Title='Edited'")));
        ASSERT_TRUE(doc().isChanged());
    }
    static QByteArray bytes(const QString &path) { return testing::readFile(path); }

    Designer d;
    QString trip;
};

// A fresh document has no album and the initial caption; opening gives the HasFile mode, the
// file's title, no change and no message.
TEST_F(AlbumDocumentTest, OpeningAFileGivesStateTwoAndItsTitle) {
    EXPECT_EQ(doc().curMode(), AlbumDocument::NoAlbum);
    EXPECT_EQ(doc().windowTitle(), QStringLiteral("Brightwing Picbook Designer"));
    ASSERT_TRUE(doc().OpenFile(trip));
    EXPECT_EQ(doc().curMode(), AlbumDocument::HasFile);
    EXPECT_EQ(doc().OpenedFilePathName(), trip);
    EXPECT_EQ(doc().windowTitle(), QStringLiteral("trip.pbk [Summer] - Brightwing Album Designer"));
    EXPECT_FALSE(doc().isChanged());
    EXPECT_TRUE(d.dialogs.messages.empty());
}

// Even without changes, New asks with Yes, No and Cancel; No goes on, and the new album takes its
// title from the property dialog.
TEST_F(AlbumDocumentTest, NewAlwaysAsksAboutTheOldAlbumAndStartsUntitled) {
    ASSERT_TRUE(doc().OpenFile(trip));
    d.dialogs.messageAnswers = {MsgResult::No};
    d.propertyTitle = QStringLiteral("Fresh");
    ASSERT_TRUE(doc().New());
    EXPECT_EQ(d.dialogs.messageTexts(), QStringList{kSaveBeforeNew});
    EXPECT_EQ(d.dialogs.messages[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(doc().curMode(), AlbumDocument::NewAlbum);
    EXPECT_EQ(doc().OpenedFilePathName(), QString());
    EXPECT_EQ(doc().windowTitle(), QStringLiteral("Brightwing Album Designer"));
    EXPECT_EQ(d.workingTitle(), QStringLiteral("Fresh"));
    // The copy of the album left behind is gone.
    EXPECT_EQ(d.workingCopies().size(), 1);
}

// Cancelling the property dialog of a new album must leave the album that was
// open as the album: a later Save must never write a blank album over it.
TEST_F(AlbumDocumentTest, NewCancelledKeepsThePreviousAlbumOpenAndItsFileSafe) {
    openTripAndEdit();
    const QByteArray before = bytes(trip);
    d.dialogs.messageAnswers = {MsgResult::No};
    d.propertyOutcome = DialogOutcome::Cancelled;
    d.propertyTitle = QStringLiteral("Blank");
    EXPECT_FALSE(doc().New());
    EXPECT_EQ(doc().curMode(), AlbumDocument::HasFile);
    EXPECT_EQ(doc().OpenedFilePathName(), trip);
    EXPECT_EQ(d.workingTitle(), QStringLiteral("Edited"));
    EXPECT_EQ(bytes(trip), before);
    EXPECT_EQ(d.workingCopies().size(), 1);

    // Save then writes the kept edit to trip.pbk, which shows the old album is still the one open.
    ASSERT_TRUE(doc().Save());
    EXPECT_EQ(d.albums.ReadAlbumSetting(trip, QStringLiteral("Title")), QStringLiteral("Edited"));

    // With no album open, a cancelled New leaves no album.
    Designer fresh;
    fresh.propertyOutcome = DialogOutcome::Cancelled;
    EXPECT_FALSE(fresh.document->New());
    EXPECT_FALSE(fresh.albums.connection().isOpen());
    EXPECT_EQ(fresh.document->curMode(), AlbumDocument::NoAlbum);
    EXPECT_TRUE(fresh.workingCopies().isEmpty());
}

// Yes to "save the old file?" followed by a Save that does not happen (its
// dialog cancelled) ends the command: the unsaved work stays.
TEST_F(AlbumDocumentTest, AnUnfinishedSaveEndsNewOpenAndClosing) {
    d.propertyTitle = QStringLiteral("Unsaved");
    ASSERT_TRUE(doc().New());
    ASSERT_TRUE(d.albums.connection().execute(QStringLiteral("update setting set Title='Work'")));
    const QString copy = d.albums.workingCopyPath();

    // Three Yes answers and three cancelled save dialogs: New, Open and closing each stop after
    // their save fails to happen.
    d.dialogs.messageAnswers = {MsgResult::Yes, MsgResult::Yes, MsgResult::Yes};
    d.dialogs.saveAnswers = {std::nullopt};
    EXPECT_FALSE(doc().New());
    d.dialogs.saveAnswers = {std::nullopt};
    EXPECT_FALSE(doc().Open());
    EXPECT_TRUE(d.dialogs.openAnswers.empty()); // the open dialog never came
    d.dialogs.saveAnswers = {std::nullopt};
    EXPECT_FALSE(doc().mayClose());

    EXPECT_EQ(d.dialogs.messageTexts(), (QStringList{kSaveBeforeNew, kSaveBeforeOpen, kSaveOld}));
    EXPECT_EQ(d.albums.workingCopyPath(), copy);
    EXPECT_EQ(d.workingTitle(), QStringLiteral("Work"));
    EXPECT_EQ(doc().curMode(), AlbumDocument::NewAlbum);
}

TEST_F(AlbumDocumentTest, ExitPromptFollowsTheChangedFlag) {
    EXPECT_TRUE(doc().mayClose()); // nothing open: no question
    ASSERT_TRUE(doc().OpenFile(trip));
    EXPECT_TRUE(doc().mayClose()); // nothing changed yet
    ASSERT_TRUE(d.albums.connection().execute(QStringLiteral("update setting set Title='X'")));
    // The cases run in order on one document: Cancel keeps the window, No closes without saving so
    // the document stays changed, and Yes then asks again and saves, which is why the file holds X
    // and nothing is changed afterwards.
    const struct {
        MsgResult answer;
        bool closes;
    } cases[] = {{MsgResult::Cancel, false}, {MsgResult::No, true}, {MsgResult::Yes, true}};
    for (const auto &c : cases) {
        d.dialogs.messageAnswers = {c.answer};
        EXPECT_EQ(doc().mayClose(), c.closes);
    }
    EXPECT_EQ(d.albums.ReadAlbumSetting(trip, QStringLiteral("Title")), QStringLiteral("X"));
    EXPECT_FALSE(doc().isChanged());
}

TEST_F(AlbumDocumentTest, SavingANewAlbumAddsTheSuffixAndReadsTheTitleBack) {
    d.propertyTitle = QStringLiteral("Winter");
    ASSERT_TRUE(doc().New());
    QSignalSpy titles(&doc(), &AlbumDocument::titleChanged);
    // The answer has no suffix; the saved file gets .pbk.
    d.dialogs.saveAnswers = {d.home.path(QStringLiteral("winter"))};
    ASSERT_TRUE(doc().Save());
    const QString saved = d.home.path(QStringLiteral("winter.pbk"));
    EXPECT_TRUE(QFileInfo(saved).isFile());
    EXPECT_EQ(doc().OpenedFilePathName(), saved);
    EXPECT_EQ(doc().curMode(), AlbumDocument::HasFile);
    EXPECT_FALSE(doc().isChanged());
    EXPECT_EQ(doc().windowTitle(),
              QStringLiteral("winter.pbk [Winter] - Brightwing Album Designer"));
    // The settings remember the saved file's path.
    EXPECT_EQ(d.settings.directory(), saved);

    // A save in state 2 keeps the title bar as it was.
    ASSERT_TRUE(d.albums.connection().execute(QStringLiteral("update setting set Title='Later'")));
    const int before = int(titles.count());
    ASSERT_TRUE(doc().Save());
    EXPECT_EQ(titles.count(), before);
    EXPECT_EQ(d.albums.ReadAlbumSetting(saved, QStringLiteral("Title")), QStringLiteral("Later"));
}

TEST_F(AlbumDocumentTest, SaveAsReplacesOnlyWhenTheCopyWorked) {
    openTripAndEdit();
    const QString other = d.makeAlbum(QStringLiteral("other.pbk"), QStringLiteral("Other"));
    // Onto an existing file: replaced whole.
    d.dialogs.saveAnswers = {other};
    ASSERT_TRUE(doc().SaveAs());
    EXPECT_EQ(doc().OpenedFilePathName(), other);
    EXPECT_EQ(d.albums.ReadAlbumSetting(other, QStringLiteral("Title")), QStringLiteral("Edited"));
    EXPECT_EQ(d.albums.ReadAlbumSetting(trip, QStringLiteral("Title")), QStringLiteral("Summer"));

    // Into a folder that does not exist: the system's reason, nothing changes.
    d.dialogs.saveAnswers = {d.home.path(QStringLiteral("no/such/folder/x.pbk"))};
    EXPECT_FALSE(doc().SaveAs());
    // Exactly one message, and it is not the format error, so the failure shown is the system's
    // reason.
    ASSERT_EQ(d.dialogs.messages.size(), 1u);
    EXPECT_NE(d.dialogs.messages[0].text, QStringLiteral("Error File Format!"));
    EXPECT_EQ(doc().OpenedFilePathName(), other);
    EXPECT_EQ(doc().curMode(), AlbumDocument::HasFile);
}

TEST_F(AlbumDocumentTest, OpenAsksOnlyWithChangesAndKeepsTheAlbumWhenRefused) {
    ASSERT_TRUE(doc().OpenFile(trip));
    const QString locked = d.makeAlbum(QStringLiteral("locked.pbk"), QStringLiteral("Locked"),
                                       hashAlbumPassword(QStringLiteral("pw")));
    d.dialogs.openAnswers = {{locked}};
    // A wrong password is asked again, and a cancelled prompt ends Open: two prompts and no
    // message.
    d.dialogs.passwordAnswers = {QStringLiteral("wrong"), std::nullopt};
    EXPECT_FALSE(doc().Open());
    EXPECT_TRUE(d.dialogs.messages.empty()); // unchanged: no question
    EXPECT_EQ(d.dialogs.passwordPrompts.size(), 2u);
    EXPECT_EQ(doc().OpenedFilePathName(), trip);
    EXPECT_EQ(d.workingCopies().size(), 1); // the refused copy is gone

    d.dialogs.openAnswers = {{locked}};
    d.dialogs.passwordAnswers = {QStringLiteral("pw")};
    ASSERT_TRUE(doc().Open());
    EXPECT_EQ(doc().OpenedFilePathName(), locked);
    EXPECT_EQ(doc().windowTitle(),
              QStringLiteral("locked.pbk [Locked] - Brightwing Album Designer"));

    // A file that is not an album: "Error File Format!", the album stays.
    const QString junk = d.home.path(QStringLiteral("junk.pbk"));
    // Opening for writing creates an empty file, which is not an album.
    QFile(junk).open(QIODevice::WriteOnly);
    d.dialogs.openAnswers = {{junk}};
    ASSERT_TRUE(d.albums.connection().execute(QStringLiteral("update setting set Title='Y'")));
    // The working copy is changed first so that Open asks to save; No keeps the edit, which
    // survives the failed open.
    d.dialogs.messageAnswers = {MsgResult::No};
    EXPECT_FALSE(doc().Open());
    EXPECT_EQ(d.dialogs.messageTexts(),
              (QStringList{kSaveBeforeOpen, QStringLiteral("Error File Format!")}));
    EXPECT_EQ(doc().OpenedFilePathName(), locked);
    EXPECT_EQ(d.workingTitle(), QStringLiteral("Y"));
}

TEST_F(AlbumDocumentTest, LongWorkMarksTheDocumentBusy) {
    std::vector<bool> seen;
    // The hook records isBusy each time long work is handed to it, then runs the work in place.
    doc().setLongWork([&](const std::function<void()> &work) {
        seen.push_back(doc().isBusy());
        work();
    });
    QSignalSpy busy(&doc(), &AlbumDocument::busyChanged);
    ASSERT_TRUE(doc().OpenFile(trip));
    ASSERT_TRUE(doc().Save());
    EXPECT_FALSE(seen.empty());
    for (bool b : seen)
        EXPECT_TRUE(b);
    EXPECT_FALSE(doc().isBusy());
    // Busy signals come in on and off pairs, so their count is even.
    EXPECT_EQ(busy.count() % 2, 0);
}

TEST_F(AlbumDocumentTest, WorkRunHereStaysBusyUntilTheOutermostEnds) {
    QSignalSpy busy(&doc(), &AlbumDocument::busyChanged);
    std::vector<bool> inside;
    // Nested runBusy keeps the document busy inside and emits busyChanged only on the outermost
    // entry and exit.
    doc().runBusy([&] {
        inside.push_back(doc().isBusy());
        doc().runBusy([&] { inside.push_back(doc().isBusy()); });
        inside.push_back(doc().isBusy());
    });
    EXPECT_EQ(inside, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(doc().isBusy());
    ASSERT_EQ(busy.count(), 2);
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    EXPECT_FALSE(busy.at(1).at(0).toBool());
}

} // namespace
} // namespace picbook::designer
