/*
 * Tests AlbumSession against real album files in a hermetic home directory. A fixture wires one
 * session to shared state, a file component, scripted dialogs and the sequence list model. Its
 * password prompts come from a factory fed by a shared answer script and recorded in a shared log.
 * Tests fill the script before OpenAlbum and inspect the state, list, messages and log afterwards.
 * Covered are opening as a working copy, filling the list, rejecting bad files, play-password
 * retries, clean-up of temporary copies and reading a single setting.
 */
#include <player/app/AlbumSession.h>
#include <player/app/PlayerState.h>
#include <player/app/SequenceModel.h>
#include <testsupport/AlbumMaker.h>
#include <testsupport/HermeticHome.h>
#include <testsupport/ScriptedPasswordPrompt.h>
#include <testsupport/TestImages.h>

#include <albumstore/AlbumPassword.h>
#include <albumstore/Connection.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <testsupport/ScriptedDialogs.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace picbook;
using namespace picbook::player;
using namespace picbook::testing;
using Kind = ScriptedPasswordPrompt::Kind;

namespace {

// The session is declared last, so everything it takes by reference is constructed before it and
// destroyed after it.
class AlbumSessionTest : public ::testing::Test {
protected:
    // Each prompt the session creates draws its answers from script and records into log, both
    // shared with the test.
    AlbumSessionTest()
        : script(std::make_shared<std::deque<ScriptedPasswordPrompt::Answer>>()),
          log(std::make_shared<ScriptedPasswordPrompt::Log>()),
          session(state, component, dialogs, list, ScriptedPasswordPrompt::factory(script, log)) {
        // Albums made by AlbumMaker's default open with this password; the OtherDatabasePassword
        // case depends on a file made with a different one.
        session.setDatabasePassword(installedDatabasePassword());
    }

    // An album of `count` pictures titled p0.png, p1.png, ... in play order.
    QString makeAlbum(const QString &name, int count = 2,
                      const QVariant &playPassword = QString()) {
        // Picture i is an 8x8 solid image titled p<i>.png and placed at sequence number i. The
        // play password defaults to an empty string.
        const QString path = home.path(name);
        AlbumMaker album(path);
        for (int i = 0; i < count; ++i)
            album.addSequence(i, album.addPicture(solidImage({8, 8}, 0xFF0000FFu),
                                                  QStringLiteral("p%1.png").arg(i)));
        album.setSetting(QStringLiteral("PlayPassword"), playPassword);
        album.close();
        return path;
    }

    [[nodiscard]] QStringList listTexts() const {
        QStringList out;
        for (const auto &e : list.entries())
            out << e.text;
        return out;
    }

    HermeticHome home;
    PlayerState state;
    snapkit::clsFileAndRegProcess component;
    ScriptedDialogs dialogs;
    SequenceModel list;
    std::shared_ptr<std::deque<ScriptedPasswordPrompt::Answer>> script;
    std::shared_ptr<ScriptedPasswordPrompt::Log> log;
    AlbumSession session;
};

// Opening copies the album to a working file ending in .PB!!!. Filling lists "<sequence>. <title>"
// with the sequence number as item data and resets lngNextSequence from 2 to 0.
TEST_F(AlbumSessionTest, OpensAWorkingCopyAndFillsTheList) {
    const QString path = makeAlbum(QStringLiteral("trip.pbk"), 3);
    state.lngNextSequence = 2;
    ASSERT_TRUE(session.OpenAlbum(path, true));
    EXPECT_EQ(log->dialogs, 0); // no play password, no prompt
    EXPECT_EQ(state.strAlbumFile, path);
    EXPECT_NE(session.cnAlbum().dataSource(), path);
    EXPECT_TRUE(session.cnAlbum().dataSource().endsWith(QStringLiteral(".PB!!!")));

    session.FillSequenceList();
    EXPECT_EQ(listTexts(), (QStringList{QStringLiteral("0. p0.png"), QStringLiteral("1. p1.png"),
                                        QStringLiteral("2. p2.png")}));
    EXPECT_EQ(list.entries().back().itemData, 2);
    EXPECT_EQ(state.lngNextSequence, 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

// Sequence 1 points at picture 9999, which does not exist, so it is left out. Sequence 3 has a
// null title and shows as "3. ", keeping its own number despite the gap at 2.
TEST_F(AlbumSessionTest, ListSkipsMissingPicturesAndShowsNullTitlesBare) {
    const QString path = home.path(QStringLiteral("gaps.pbk"));
    {
        AlbumMaker album(path);
        album.addSequence(
            0, album.addPicture(solidImage({4, 4}, 0xFF00FF00u), QStringLiteral("Beach.jpg")));
        album.addSequence(1, 9999); // no such picture
        album.addSequence(3, album.addPictureBytes(QByteArray("x"), QVariant()));
        album.close();
    }
    ASSERT_TRUE(session.OpenAlbum(path, false));
    session.FillSequenceList();
    EXPECT_EQ(listTexts(), (QStringList{QStringLiteral("0. Beach.jpg"), QStringLiteral("3. ")}));
}

// name becomes the test-name suffix; make creates the unusable file inside the home directory.
struct BadFile {
    const char *name;
    std::function<QString(HermeticHome &)> make;
};

class OpenAlbumFailure : public AlbumSessionTest, public ::testing::WithParamInterface<BadFile> {};

// A failed open shows "Error File Format!" and changes nothing. The file name, the open
// connection, its working copy and the two list entries of the good album all remain.
TEST_P(OpenAlbumFailure, ReportsAndKeepsThePreviousAlbumPlaying) {
    const QString good = makeAlbum(QStringLiteral("good.pbk"));
    ASSERT_TRUE(session.OpenAlbum(good, false));
    session.FillSequenceList();
    const QString copy = session.cnAlbum().dataSource();

    EXPECT_FALSE(session.OpenAlbum(GetParam().make(home), false));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Error File Format!")});
    EXPECT_EQ(state.strAlbumFile, good);
    EXPECT_TRUE(session.cnAlbum().isOpen());
    EXPECT_EQ(session.cnAlbum().dataSource(), copy);
    EXPECT_EQ(list.entries().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, OpenAlbumFailure,
    ::testing::Values(BadFile{"Missing",
                              [](HermeticHome &h) { return h.path(QStringLiteral("none.pbk")); }},
                      BadFile{"NotADatabase",
                              [](HermeticHome &h) {
                                  // A text file with the album extension but no database inside.
                                  const QString p = h.path(QStringLiteral("text.pbk"));
                                  QFile f(p);
                                  if (f.open(QIODevice::WriteOnly))
                                      f.write("just some text, not an album\n");
                                  return p;
                              }},
                      BadFile{"OtherDatabasePassword",
                              [](HermeticHome &h) {
                                  const QString p = h.path(QStringLiteral("foreign.pbk"));
                                  // A valid album whose database password differs from the one the
                                  // session holds.
                                  AlbumMaker(p, QStringLiteral("another password")).close();
                                  return p;
                              }}),
    [](const auto &tc) { return std::string(tc.param.name); });

// storedAsVerifier chooses a hashed or a plain-text stored password. answers are the scripted
// replies, opens is the expected result, and showings is how often the one prompt is displayed.
struct PasswordCase {
    const char *name;
    bool storedAsVerifier;
    std::vector<ScriptedPasswordPrompt::Answer> answers;
    bool opens;
    int showings;
};

class PlayPassword : public AlbumSessionTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(PlayPassword, AsksUntilRightOrCancelled) {
    const auto &c = GetParam();
    const QString stored =
        c.storedAsVerifier ? hashAlbumPassword(QStringLiteral("Secret")) : QStringLiteral("Secret");
    ASSERT_FALSE(stored.isEmpty());
    const QString path = makeAlbum(QStringLiteral("locked.pbk"), 1, stored);
    script->assign(c.answers.begin(), c.answers.end());

    EXPECT_EQ(session.OpenAlbum(path, true), c.opens);
    // The same dialog is shown again after a wrong answer, rather than a new one being created.
    EXPECT_EQ(log->dialogs, 1); // one fresh dialog per check
    ASSERT_EQ(int(log->modes.size()), c.showings);
    for (int i = 0; i < c.showings; ++i) {
        EXPECT_EQ(log->modes[std::size_t(i)], QStringLiteral("(Play Password)"));
        // The incorrect-password notice appears from the second showing onward.
        EXPECT_EQ(log->incorrectShown[std::size_t(i)], i > 0);
    }
    // No album was open before, so a refused open leaves the file name empty.
    EXPECT_EQ(state.strAlbumFile, c.opens ? path : QString());
    EXPECT_TRUE(dialogs.messages.empty());
}

// Other case then cancel shows the comparison is case sensitive. The close box counts as a wrong
// answer that asks again, not as a cancel.
INSTANTIATE_TEST_SUITE_P(
    Answers, PlayPassword,
    ::testing::Values(
        PasswordCase{"Right", true, {{Kind::Ok, QStringLiteral("Secret")}}, true, 1},
        PasswordCase{"WrongThenRight",
                     true,
                     {{Kind::Ok, QStringLiteral("wrong")}, {Kind::Ok, QStringLiteral("Secret")}},
                     true,
                     2},
        PasswordCase{"OtherCaseThenCancel",
                     true,
                     {{Kind::Ok, QStringLiteral("secret")}, {Kind::Cancel, QString()}},
                     false,
                     2},
        PasswordCase{"Cancel", true, {{Kind::Cancel, QString()}}, false, 1},
        PasswordCase{"CloseBoxCountsAsWrong",
                     true,
                     {{Kind::Close, QString()}, {Kind::Ok, QStringLiteral("Secret")}},
                     true,
                     2},
        PasswordCase{
            "OlderAlbumPlainText", false, {{Kind::Ok, QStringLiteral("Secret")}}, true, 1}),
    [](const auto &tc) { return std::string(tc.param.name); });

// A refused second album keeps the first one's file name and open connection.
TEST_F(AlbumSessionTest, CancelledPasswordLeavesThePlayingAlbum) {
    const QString first = makeAlbum(QStringLiteral("first.pbk"));
    ASSERT_TRUE(session.OpenAlbum(first, true));
    const QString locked = makeAlbum(QStringLiteral("locked.pbk"), 1, QStringLiteral("pw"));
    script->push_back({Kind::Cancel, QString()});
    EXPECT_FALSE(session.OpenAlbum(locked, true));
    EXPECT_EQ(state.strAlbumFile, first);
    EXPECT_TRUE(session.cnAlbum().isOpen());
}

// With no setting row the open shows "Error" and leaves no connection open.
TEST_F(AlbumSessionTest, AlbumWithoutSettingRowIsRefusedWithError) {
    const QString path = home.path(QStringLiteral("nosetting.pbk"));
    {
        AlbumMaker album(path);
        album.dropSetting();
        album.close();
    }
    EXPECT_FALSE(session.OpenAlbum(path, true));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Error")});
    EXPECT_FALSE(session.cnAlbum().isOpen());
}

// Filling the list with no album open shows "Error" instead of listing nothing.
TEST_F(AlbumSessionTest, FillWithoutAlbumSaysError) {
    session.FillSequenceList();
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Error")});
}

// Each open leaves its own working copy behind until ClearTempFiles removes them all and closes
// the connection. A matching file locked by FileLock in the same directory is left in place.
TEST_F(AlbumSessionTest, WorkingCopiesStayUntilClearTempFiles) {
    ASSERT_TRUE(session.OpenAlbum(makeAlbum(QStringLiteral("a.pbk")), false));
    ASSERT_TRUE(session.OpenAlbum(makeAlbum(QStringLiteral("b.pbk")), false));
    const auto copies = session.workingCopies();
    ASSERT_EQ(copies.size(), 2u);
    for (const QString &copy : copies)
        EXPECT_TRUE(QFile::exists(copy));
    // A file another program holds survives the clean-up.
    const QString held = component.getTempDir() + QStringLiteral("held.PB!!!");
    QFile(held).open(QIODevice::WriteOnly);
    FileLock other(held);

    session.ClearTempFiles(component.getTempDir());
    for (const QString &copy : copies)
        EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(QFile::exists(held));
    EXPECT_FALSE(session.cnAlbum().isOpen());
}

// ReadAlbumSetting reads the file without a working copy. An empty value and a missing file both
// give an empty string silently, while an unknown setting name gives an empty string and an
// "Error" message.
TEST_F(AlbumSessionTest, ReadAlbumSettingReadsTheFileInPlace) {
    const QString path = home.path(QStringLiteral("titled.pbk"));
    {
        AlbumMaker album(path);
        album.setSetting(QStringLiteral("Title"), QStringLiteral("Summer"));
        album.close();
    }
    EXPECT_EQ(session.ReadAlbumSetting(path, QStringLiteral("Title")), QStringLiteral("Summer"));
    EXPECT_EQ(session.ReadAlbumSetting(path, QStringLiteral("PlayPassword")), QString());
    EXPECT_EQ(
        session.ReadAlbumSetting(home.path(QStringLiteral("none.pbk")), QStringLiteral("Title")),
        QString());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(session.ReadAlbumSetting(path, QStringLiteral("Colour")), QString());
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Error")});
}

} // namespace
