/*
 * Tests AlbumStore, which opens an album through a locked working copy in the temporary folder,
 * asks for edit or play passwords through scripted dialogs, makes new albums from a template,
 * saves the working copy back and clears leftover working files. The fixture gives every test a
 * hermetic home, a seeded random source shared with clsFileAndRegProcess, the test database
 * password and one album, first.pbk, titled First. Most tests first open first.pbk and change its
 * working copy to Edited. Later checks can then tell whether a failed call left that open album
 * and its edit in place. The BadOpens table runs every kind of refused file through one shared set
 * of such checks.
 */
#include <testsupport/HermeticHome.h>
#include <testsupport/TestFiles.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <albumstore/AlbumPassword.h>
#include <albumstore/AlbumStore.h>
#include <albumstore/Connection.h>
#include <gtest/gtest.h>
#include <platform/FileLock.h>
#include <platform/Random.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <sqlite3.h>
#include <testsupport/ScriptedDialogs.h>

using namespace picbook;
using namespace picbook::testing;
using namespace Qt::StringLiterals;

namespace {

class AlbumStoreTest : public ::testing::Test {
public:
    // The store opens albums with TestDatabasePassword; the OtherDatabasePassword case shows that
    // a file made with another password is refused.
    void SetUp() override {
        // With the seed 7 source handed to files, whatever files draws from it repeats from run to
        // run.
        files.setRandom(&random);
        store.setDatabasePassword(TestDatabasePassword);
        firstPath = makeAlbum(dir, u"first.pbk"_s);
        // The title First tells the album's own content apart from an edited working copy (Edited)
        // and from a new album (New).
        edit(firstPath, u"update setting set Title='First'"_s);
    }

    // Changes an album file in place.
    void edit(const QString &path, const QString &sql, const QVariantList &params = {}) {
        // This opens the album file itself, not the store's working copy, so it changes what the
        // next OpenAlbumFile copies; an ASSERT failure here leaves only this helper, and the
        // calling test goes on.
        db::Connection c;
        ASSERT_TRUE(c.open(testConnectionString(path)));
        ASSERT_TRUE(c.execute(sql, params));
    }
    QString title() {
        // value_or turns a missing scalar into an empty QVariant, so a closed connection or a
        // missing row reads as an empty title.
        return store.connection()
            .scalar(u"select Title from setting"_s)
            .value_or(QVariant())
            .toString();
    }
    // The working copies (and their journals) in the temporary folder.
    QStringList workingCopies() const {
        // The trailing star also matches journals such as w.PB!!!-journal; sorting by name keeps
        // list comparisons stable.
        return QDir(files.getTempDir()).entryList({u"*.PB!!!*"_s}, QDir::Files, QDir::Name);
    }
    // Opens the first album and edits its working copy.
    void openFirstAndEdit() {
        ASSERT_TRUE(store.OpenAlbumFile(dir.path(), u"first.pbk"_s, true));
        ASSERT_TRUE(store.connection().execute(u"update setting set Title='Edited'"_s));
    }

protected:
    // Members are built in declaration order, and store takes references to files and dialogs, so
    // it must stay declared after both.
    HermeticHome home;
    QTemporaryDir dir;
    SeededRandom random{7};
    snapkit::clsFileAndRegProcess files;
    // dialogs records every message and password prompt and hands out queued passwordAnswers in
    // order; a nullopt answer acts as cancel, as the EditPasswordCancelled case uses it.
    ScriptedDialogs dialogs;
    AlbumStore store{files, dialogs};
    QString firstPath;
};

// make builds the bad file in the given folder and returns its name relative to that folder;
// passwordAnswers are queued before the open; messages are the message texts expected, in order.
struct BadOpenCase {
    const char *name;
    QString (*make)(AlbumStoreTest &t, const QTemporaryDir &dir);
    std::vector<std::optional<QString>> passwordAnswers;
    QStringList messages;
};

// Every case expects the single text Error File Format! except two: a cancelled edit password
// shows no message, and an album without a setting row shows Error.
const BadOpenCase BadOpens[] = {
    {"Missing",
     [](AlbumStoreTest &, const QTemporaryDir &) { return u"none.pbk"_s; },
     {},
     {u"Error File Format!"_s}},
    {"RandomBytes",
     [](AlbumStoreTest &, const QTemporaryDir &d) {
         // 70000 bytes of 'x' have no SQLite header at all.
         writeFile(d, u"random.pbk"_s, QByteArray(70000, 'x'));
         return u"random.pbk"_s;
     },
     {},
     {u"Error File Format!"_s}},
    {"Truncated",
     [](AlbumStoreTest &, const QTemporaryDir &d) {
         QFile file(makeAlbum(d, u"cut.pbk"_s));
         // Halving a real album's size cuts off part of its pages while keeping a valid header.
         file.resize(file.size() / 2);
         return u"cut.pbk"_s;
     },
     {},
     {u"Error File Format!"_s}},
    {"SqliteWithoutAlbumTables",
     [](AlbumStoreTest &, const QTemporaryDir &d) {
         sqlite3 *db = nullptr;
         sqlite3_open(QFile::encodeName(d.filePath(u"plain.pbk"_s)).constData(), &db);
         sqlite3_exec(db, "create table t(x); insert into t values (1)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return u"plain.pbk"_s;
     },
     {},
     {u"Error File Format!"_s}},
    {"OtherDatabasePassword",
     [](AlbumStoreTest &, const QTemporaryDir &d) {
         // Same album layout, but written under another database password.
         makeAlbum(d, u"other.pbk"_s, u"not ours"_s);
         return u"other.pbk"_s;
     },
     {},
     {u"Error File Format!"_s}},
    {"EditPasswordCancelled",
     [](AlbumStoreTest &t, const QTemporaryDir &d) {
         const QString path = makeAlbum(d, u"locked.pbk"_s);
         // A hashed edit password pw is stored; the answers wrong and then cancel produce exactly
         // two prompts.
         t.edit(path, u"update setting set Password=?"_s, {hashAlbumPassword(u"pw"_s)});
         return u"locked.pbk"_s;
     },
     {u"wrong"_s, std::nullopt},
     {}},
    {"NoSettingRow",
     [](AlbumStoreTest &t, const QTemporaryDir &d) {
         // The album tables are all there, but setting has no row to read.
         t.edit(makeAlbum(d, u"norow.pbk"_s), u"delete from setting"_s);
         return u"norow.pbk"_s;
     },
     {},
     {u"Error"_s}},
};

class AlbumStoreBadOpen : public AlbumStoreTest,
                          public ::testing::WithParamInterface<BadOpenCase> {};

TEST_P(AlbumStoreBadOpen, ShowsItsMessageAndKeepsTheOpenAlbum) {
    openFirstAndEdit();
    const QString before = store.workingCopyPath();
    const QStringList copiesBefore = workingCopies();
    // make runs after openFirstAndEdit, so the bad file is written while first.pbk's working copy
    // is open and edited.
    const QString name = GetParam().make(*this, dir);
    for (const auto &answer : GetParam().passwordAnswers)
        dialogs.passwordAnswers.push_back(answer);

    // The folder is passed with a trailing separator; OpensAWorkingCopyHeldWhileOpen checks that
    // both forms of the folder work.
    EXPECT_FALSE(store.OpenAlbumFile(dir.path() + u'/', name, true));
    EXPECT_EQ(dialogs.messageTexts(), GetParam().messages);
    // One prompt per queued answer shows that each answer is used exactly once and no extra prompt
    // follows.
    EXPECT_EQ(dialogs.passwordPrompts.size(), GetParam().passwordAnswers.size());
    ASSERT_TRUE(store.connection().isOpen());
    EXPECT_EQ(store.workingCopyPath(), before);
    EXPECT_EQ(title(), u"Edited"_s);
    // The copy made for the refused file is gone at once.
    EXPECT_EQ(workingCopies(), copiesBefore);
}

// The name generator makes test names such as
// AlbumStore/AlbumStoreBadOpen.ShowsItsMessageAndKeepsTheOpenAlbum/Missing, so each case name must
// be a valid identifier.
INSTANTIATE_TEST_SUITE_P(AlbumStore, AlbumStoreBadOpen, ::testing::ValuesIn(BadOpens),
                         [](const auto &param) { return std::string(param.param.name); });

TEST_F(AlbumStoreTest, OpensAWorkingCopyHeldWhileOpen) {
    QString previous;
    // The folder is tried without and with a trailing separator; the second open must give a new
    // copy path, and the first copy must then be gone, leaving one.
    for (const QString &folder : {dir.path(), dir.path() + u'/'}) {
        ASSERT_TRUE(store.OpenAlbumFile(folder, u"first.pbk"_s, true));
        const QString copy = store.workingCopyPath();
        // Once the album connection has left a copy, it is deleted.
        EXPECT_EQ(workingCopies(), QStringList{QFileInfo(copy).fileName()});
        EXPECT_NE(copy, previous);
        previous = copy;
        EXPECT_TRUE(copy.startsWith(files.getTempDir())) << copy.toStdString();
        EXPECT_TRUE(copy.endsWith(u".PB!!!"_s));
        // The store keeps a FileLock on the copy while it is open, so from the test's side the
        // lock is held by another.
        EXPECT_TRUE(FileLock::isHeldByAnother(copy));
        EXPECT_EQ(title(), u"First"_s);
        EXPECT_EQ(AlbumStore::DataSourceOf(store.connection().connectionString()), copy);
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.passwordPrompts.empty()) << "no edit password set";
    // The left copies are deleted in the background; by exit nothing is left.
    store.ClearWorkingFiles();
    // After ClearWorkingFiles the temporary folder holds no files at all, copies and journals
    // included.
    EXPECT_EQ(QDir(files.getTempDir()).entryList(QDir::Files), QStringList());
}

TEST_F(AlbumStoreTest, CopiesInAFolderOfTheirOwnAreDeletedThereToo) {
    // The temporary folder path is concatenated directly with a name here and below, which relies
    // on getTempDir ending with a separator.
    const QString copies = files.getTempDir() + u"own"_s;
    store.setWorkingCopyFolder(copies);
    ASSERT_TRUE(store.OpenAlbumFile(dir.path(), u"first.pbk"_s, false));
    // Opening twice leaves the first open's copy behind in the own folder, so ClearWorkingFiles
    // has a left copy to remove there.
    ASSERT_TRUE(store.OpenAlbumFile(dir.path(), u"first.pbk"_s, false));
    // What a crash in the middle of deleting a left copy leaves.
    QFile(copies + u"/crashed.gone"_s).open(QIODevice::WriteOnly);
    store.ClearWorkingFiles();
    EXPECT_EQ(QDir(copies).entryList(QDir::Files), QStringList());
}

TEST_F(AlbumStoreTest, PasswordPromptsRepeatUntilTheExactPassword) {
    const struct {
        QString stored;
        std::vector<std::optional<QString>> answers;
    } cases[] = {{hashAlbumPassword(u"Secret"_s), {u"secret"_s, u"Secret "_s, u"Secret"_s}},
                 {u"plain"_s, {u"Plain"_s, u"plain"_s}}};
    for (const auto &c : cases) {
        // Each round changes first.pbk itself and clears the prompts, so the open copies the new
        // password and the counts start from zero.
        edit(firstPath, u"update setting set Password=?"_s, {c.stored});
        dialogs.passwordPrompts.clear();
        for (const auto &answer : c.answers)
            dialogs.passwordAnswers.push_back(answer);
        EXPECT_TRUE(store.OpenAlbumFile(dir.path(), u"first.pbk"_s, true));
        ASSERT_EQ(dialogs.passwordPrompts.size(), c.answers.size());
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_TRUE(dialogs.passwordPrompts[i].contains(u"(Edit Password)"_s));
            // The first prompt of each round is plain; every later one adds Incorrect password !,
            // which the i > 0 comparison checks.
            EXPECT_EQ(dialogs.passwordPrompts[i].contains(u"Incorrect password !"_s), i > 0);
        }
    }
}

TEST_F(AlbumStoreTest, ThePlayerAsksForThePlayPasswordOnly) {
    edit(firstPath, u"update setting set Password='edit', PlayPassword=?"_s,
         {hashAlbumPassword(u"play"_s)});
    dialogs.passwordAnswers.push_back(u"play"_s);
    // With true, one prompt naming the play password appears, and the stored edit password is
    // never asked for.
    EXPECT_TRUE(store.OpenAlbum(firstPath, true));
    ASSERT_EQ(dialogs.passwordPrompts.size(), 1u);
    EXPECT_TRUE(dialogs.passwordPrompts[0].contains(u"(Play Password)"_s));
    // With false, the same album opens with no prompt at all, so the count stays at one.
    EXPECT_TRUE(store.OpenAlbum(firstPath, false));
    EXPECT_EQ(dialogs.passwordPrompts.size(), 1u);
}

TEST_F(AlbumStoreTest, NewAlbumComesFromTheTemplateAndItsDialog) {
    QTemporaryDir programDir;
    // The template is a normal album named SysPic.Dll in the folder passed to
    // NewAlbumFromTemplate.
    makeAlbum(programDir, u"SysPic.Dll"_s);
    for (DialogOutcome outcome : {DialogOutcome::Confirmed, DialogOutcome::Cancelled}) {
        openFirstAndEdit();
        const QString before = store.workingCopyPath();
        const QByteArray file = readFile(firstPath);
        bool dialogSawNewAlbum = false;
        // The callback runs during NewAlbumFromTemplate and gets a separate connection to the new
        // album; its outcome decides whether the store switches to it.
        store.setPropertyDialog([&](db::Connection &album) {
            // The dialog edits the new album; the album connection has not
            // moved yet.
            dialogSawNewAlbum = album.isOpen() && &album != &store.connection() &&
                                store.workingCopyPath() == before;
            album.execute(u"update setting set Title='New'"_s);
            return outcome;
        });
        const bool confirmed = outcome == DialogOutcome::Confirmed;
        EXPECT_EQ(store.NewAlbumFromTemplate(programDir.path()), confirmed);
        EXPECT_TRUE(dialogSawNewAlbum);
        ASSERT_TRUE(store.connection().isOpen());
        // Cancelled, the previous album is still the album, untouched.
        EXPECT_EQ(title(), confirmed ? u"New"_s : u"Edited"_s);
        // Confirmed, the store moves to a new working copy with the title New; cancelled, it keeps
        // the old copy and Edited.
        EXPECT_EQ(store.workingCopyPath() == before, !confirmed);
        // Either way exactly one working copy remains, so the copy not kept is removed at once.
        EXPECT_EQ(workingCopies().size(), 1);
        // first.pbk's bytes never change, so the new album is built from the template, not from
        // the open album.
        EXPECT_EQ(readFile(firstPath), file);
    }
    openFirstAndEdit();
    QTemporaryDir empty;
    // An empty program folder has no template, so the call fails with one message naming
    // SysPic.Dll and keeps the edited album.
    EXPECT_FALSE(store.NewAlbumFromTemplate(empty.path()));
    EXPECT_EQ(workingCopies().size(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(u"SysPic.Dll"_s));
    EXPECT_EQ(title(), u"Edited"_s);
}

TEST_F(AlbumStoreTest, SavingOverTheOpenedFileReplacesItWhole) {
    openFirstAndEdit();
    QStringList events;
    QObject::connect(&store.connection(), &db::Connection::disconnected,
                     [&] { events << u"disconnect"_s; });
    QObject::connect(&store.connection(), &db::Connection::connectComplete,
                     [&] { events << u"connect"_s; });

    ASSERT_TRUE(store.SaveWorkingCopyTo(firstPath));
    // The store closes its connection before replacing the opened file and opens it again
    // afterwards, giving one disconnect and then one connect.
    EXPECT_EQ(events, (QStringList{u"disconnect"_s, u"connect"_s}));
    EXPECT_EQ(readFile(firstPath), readFile(store.workingCopyPath()));
    // Listing with QDir::Hidden also catches a hidden temporary file written beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"first.pbk"_s})
        << "no temporary file left beside it";
    // Reading the saved file in place finds the working copy's edit.
    EXPECT_EQ(store.ReadAlbumSetting(firstPath, u"Title"_s), u"Edited"_s);
    // The reopened connection still accepts writes.
    EXPECT_TRUE(store.connection().execute(u"update setting set Title='Later'"_s));
}

TEST_F(AlbumStoreTest, SavingWhereNothingCanBeWrittenKeepsEverything) {
    openFirstAndEdit();
    const QByteArray original = readFile(firstPath);
    writeFile(dir, u"plainfile"_s, "not a folder");
    // One target is in a missing folder and one is under a plain file, so neither can be written.
    for (const QString &target :
         {dir.filePath(u"missing/album.pbk"_s), dir.filePath(u"plainfile/album.pbk"_s)}) {
        dialogs.messages.clear();
        EXPECT_FALSE(store.SaveWorkingCopyTo(target));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // Each refusal shows exactly one non-empty message while the open album and its edit stay
        // as they were.
        EXPECT_FALSE(dialogs.messages[0].text.isEmpty());
        EXPECT_TRUE(store.connection().isOpen());
        EXPECT_EQ(title(), u"Edited"_s);
    }
    // A failed save to another path leaves the opened file byte for byte as it was.
    EXPECT_EQ(readFile(firstPath), original);
}

TEST_F(AlbumStoreTest, ReadsSettingsInPlace) {
    const QString verifier = hashAlbumPassword(u"pw"_s);
    edit(firstPath, u"update setting set Title='My Title', Password=?, PlayPassword='legacy'"_s,
         {verifier});
    const QString garbage = writeFile(dir, u"garbage.pbk"_s, "garbage");
    const struct {
        QString path;
        QString column;
        QString value;
        QStringList messages;
    } cases[] = {{firstPath, u"Title"_s, u"My Title"_s, {}},
                 {firstPath, u"title"_s, u"My Title"_s, {}},
                 {firstPath, u"Password"_s, verifier, {}},
                 {firstPath, u"PlayPassword"_s, u"legacy"_s, {}},
                 {firstPath, u"BackgroundColor"_s, QString(), {u"Error"_s}},
                 {garbage, u"Title"_s, QString(), {}},
                 {dir.filePath(u"none.pbk"_s), u"Title"_s, QString(), {}}};
    for (const auto &c : cases) {
        dialogs.messages.clear();
        EXPECT_EQ(store.ReadAlbumSetting(c.path, c.column), c.value) << c.column.toStdString();
        EXPECT_EQ(dialogs.messageTexts(), c.messages);
    }
    // ReadAlbumSetting returns the stored verifier unchanged, so checkAlbumPassword can still
    // check pw against it.
    EXPECT_TRUE(checkAlbumPassword(store.ReadAlbumSetting(firstPath, u"Password"_s), u"pw"_s));
    // A freshly made album reads back an empty Title.
    EXPECT_EQ(store.ReadAlbumSetting(makeAlbum(dir, u"blank.pbk"_s), u"Title"_s), QString());
}

TEST_F(AlbumStoreTest, ClearingWorkingFilesSparesHeldFiles) {
    openFirstAndEdit();
    const QString working = store.workingCopyPath();
    const QString temp = files.getTempDir();
    // Every name here is deleted except keep.txt, which matches no working-file pattern, and
    // held.PB!!!, which the test locks.
    for (const QString &name : {u"other.PB!!!"_s, u"held.PB!!!"_s, u"x.ldb"_s, u"w.PB!!!-journal"_s,
                                u"left.gone"_s, u"keep.txt"_s})
        QFile(temp + name).open(QIODevice::WriteOnly);
    // held lives until the test ends, so the lock is still taken while ClearWorkingFiles runs.
    FileLock held(temp + u"held.PB!!!"_s);

    store.ClearWorkingFiles();
    // Clearing also closes the album connection and deletes its own working copy.
    EXPECT_FALSE(store.connection().isOpen());
    QStringList left = QDir(temp).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{u"held.PB!!!"_s, u"keep.txt"_s}));
    EXPECT_FALSE(QFile::exists(working));
}

} // namespace

namespace {

TEST_F(AlbumStoreTest, ACopyThatCannotBeMadeSaysWhyNotFileFormat) {
    openFirstAndEdit();
    // A folder that cannot be made, as a full or broken disk would refuse it.
    const QString blocker = writeFile(dir, u"blocker"_s, "a file, not a folder");
    // The copy folder lies below a regular file, so it can never be created.
    store.setWorkingCopyFolder(blocker + u"/copies"_s);
    EXPECT_FALSE(store.OpenAlbumFile(dir.path(), u"first.pbk"_s, false));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // A copy that cannot be made must give a message of its own, not the format error, and the
    // edited album stays open.
    EXPECT_NE(dialogs.messages[0].text, u"Error File Format!"_s);
    EXPECT_EQ(title(), u"Edited"_s);
}

TEST_F(AlbumStoreTest, AnAdoptedWorkingCopyIsCheckedAndKeptWhenRefused) {
    edit(firstPath, u"update setting set Password=?"_s, {hashAlbumPassword(u"pw"_s)});
    // A copy of first.pbk, now holding an edit password, stands for a working copy left in the
    // temporary folder.
    const QString left = files.getTempDir() + u"left.PB!!!"_s;
    ASSERT_TRUE(QFile::copy(firstPath, left));

    // Assigning replaces the whole answer queue; nullopt cancels the one prompt.
    dialogs.passwordAnswers = {std::nullopt};
    EXPECT_FALSE(store.AdoptWorkingCopy(left, true));
    // A refused adoption neither deletes the file nor keeps a lock on it.
    EXPECT_TRUE(QFile::exists(left));
    EXPECT_FALSE(FileLock::isHeldByAnother(left));

    dialogs.passwordAnswers = {u"pw"_s};
    ASSERT_TRUE(store.AdoptWorkingCopy(left, true));
    // An accepted adoption uses the file at its own path instead of making a new copy, and locks
    // it.
    EXPECT_EQ(store.workingCopyPath(), left);
    EXPECT_TRUE(FileLock::isHeldByAnother(left));
    EXPECT_EQ(title(), u"First"_s);
}

} // namespace
