/*
 * Tests the private folders, the exclusive temp-file helpers and FileLock. privateTempDir puts
 * working files under the XDG state folder, or ~/.local/state when XDG_STATE_HOME is unset, and
 * privateRuntimeDir uses XDG_RUNTIME_DIR only when that folder exists; both must end up mode 0700.
 * createTempFileExclusive and createUniqueTempFile never open a name that already exists.
 * FileLock's shared locks must be seen both when held through another descriptor of this process
 * and when held by a forked child.
 */
#include <platform/FileLock.h>
#include <platform/TempDir.h>
#include <testsupport/EnvironmentGuard.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using picbook::FileLock;

namespace {

// lstat reports a symlink's own mode, not its target's; masking with 07777 keeps only the
// permission bits. If lstat fails, the zeroed struct gives 0.
mode_t modeOf(const QString &path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Creates or truncates an empty file; a failed ASSERT here leaves only touch, not the calling
// test.
void touch(const QString &path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

class PrivateTempDirTest : public ::testing::Test {
protected:
    picbook::testing::EnvironmentGuard env;
    QTemporaryDir home;
};

// Working copies live on disk under the state folder; only the runtime folder
// (a RAM disk) serves the short-lived private files.
TEST_F(PrivateTempDirTest, WorkingFilesLiveUnderTheStateFolder) {
    struct Case {
        const char *name;
        bool stateSet;
        bool runtimeExists;
        QString expectedTemp;
        QString expectedRuntime;
    };
    // Both variables set; the runtime folder missing, so runtime files fall back to the temp
    // folder; XDG_STATE_HOME unset, so state comes from HOME/.local/state.
    const Case cases[] = {
        {"StateAndRuntime", true, true, QStringLiteral("state/picbook/tmp/"),
         QStringLiteral("run/picbook/")},
        {"NoRuntimeFolder", true, false, QStringLiteral("state/picbook/tmp/"),
         QStringLiteral("state/picbook/tmp/")},
        {"StateFromHome", false, true, QStringLiteral("home/.local/state/picbook/tmp/"),
         QStringLiteral("run/picbook/")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        // XDG_RUNTIME_DIR always names "run", but the folder itself is only made when
        // runtimeExists.
        QDir(root.path()).mkpath(QStringLiteral("home"));
        if (c.runtimeExists)
            QDir(root.path()).mkpath(QStringLiteral("run"));
        env.set("HOME", root.filePath(QStringLiteral("home")));
        env.set("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("run")));
        if (c.stateSet)
            env.set("XDG_STATE_HOME", root.filePath(QStringLiteral("state")));
        else
            env.unset("XDG_STATE_HOME");

        const QString temp = picbook::privateTempDir();
        // Both returned folders end with '/'.
        EXPECT_EQ(temp, root.path() + QLatin1Char('/') + c.expectedTemp);
        EXPECT_EQ(modeOf(temp), mode_t(0700));
        // temp plus ".." is the picbook folder above tmp, which must be 0700 as well.
        EXPECT_EQ(modeOf(QFileInfo(temp + QStringLiteral("..")).absoluteFilePath()), mode_t(0700));
        const QString runtime = picbook::privateRuntimeDir();
        EXPECT_EQ(runtime, root.path() + QLatin1Char('/') + c.expectedRuntime);
        EXPECT_EQ(modeOf(runtime), mode_t(0700));
    }
}

TEST_F(PrivateTempDirTest, TightensAnOpenDirectoryAndRefusesASymlink) {
    env.set("XDG_STATE_HOME", home.path());
    const QString ours = home.filePath(QStringLiteral("picbook/tmp"));
    ASSERT_TRUE(QDir().mkpath(ours));
    ::chmod(QFile::encodeName(ours).constData(), 0777);
    EXPECT_EQ(picbook::privateTempDir(), ours + QLatin1Char('/'));
    EXPECT_EQ(modeOf(ours), mode_t(0700));

    ASSERT_TRUE(QDir(ours).removeRecursively());
    QDir(home.path()).mkpath(QStringLiteral("elsewhere"));
    // tmp replaced by a symlink to another folder; an empty result means it was refused.
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("elsewhere")), ours));
    EXPECT_TRUE(picbook::privateTempDir().isEmpty());
}

TEST(CreateTempFileExclusive, NeverReusesAnExistingName) {
    QTemporaryDir dir;
    QString error;
    // The new file is mode 0600; asking for the same name again, or for a name that climbs out
    // with "../", gives -1.
    const int fd = picbook::createTempFileExclusive(dir.path(), QStringLiteral("1.PB!!!"), &error);
    ASSERT_GE(fd, 0) << error.toStdString();
    ::close(fd);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("1.PB!!!"))), mode_t(0600));
    EXPECT_EQ(picbook::createTempFileExclusive(dir.path(), QStringLiteral("1.PB!!!"), &error), -1);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(picbook::createTempFileExclusive(dir.path(), QStringLiteral("../x"), &error), -1);
}

TEST(CreateUniqueTempFile, StepsOverTakenNamesAndGivesUpAfterItsAttempts) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    touch(folder + QStringLiteral("a"));
    QStringList names{QStringLiteral("a"), QStringLiteral("b")};
    // Hands out "a" and then "b"; "a" already exists, so the file must come out as "b".
    const auto next = [&names] { return names.takeFirst(); };
    QString error;
    const picbook::CreatedTempFile made = picbook::createUniqueTempFile(folder, next, 5, &error);
    ASSERT_GE(made.fd, 0) << error.toStdString();
    ::close(made.fd);
    EXPECT_EQ(made.path, folder + QStringLiteral("b"));

    // Every name taken: no file, and the reason names the folder.
    const picbook::CreatedTempFile none = picbook::createUniqueTempFile(
        folder, [] { return QStringLiteral("a"); }, 3, &error);
    EXPECT_EQ(none.fd, -1);
    EXPECT_TRUE(error.contains(folder));
}

TEST(FileLockTest, AHeldFileIsSeenAndSurvivesRemoval) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("work.PB!!!"));
    touch(path);
    EXPECT_FALSE(FileLock::isHeldByAnother(path));
    {
        // flock() locks belong to the open file description, so a lock held
        // through another descriptor of this process conflicts just like one
        // held by another program.
        FileLock lock(path);
        ASSERT_TRUE(lock.isLocked());
        // The lock is shared, so a second holder gets it while the first still holds it.
        FileLock second(path); // shared: several holders coexist
        EXPECT_TRUE(second.isLocked());
        EXPECT_TRUE(FileLock::isHeldByAnother(path));
        // While anyone holds the file, removeIfNotHeld leaves it in place and returns false.
        EXPECT_FALSE(FileLock::removeIfNotHeld(path));
        EXPECT_TRUE(QFile::exists(path));
    }
    EXPECT_FALSE(FileLock::isHeldByAnother(path));
    // Both locks ended with the block, so removal now succeeds; a missing file afterwards counts
    // as not held.
    EXPECT_TRUE(FileLock::removeIfNotHeld(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(FileLock::isHeldByAnother(path));
}

TEST(FileLockTest, ALockHeldByAnotherProcessIsSeen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sound.PB!!!"));
    touch(path);
    const QByteArray native = QFile::encodeName(path);
    // ready carries the child's one-byte report; the child then blocks reading release until the
    // parent closes its write end.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(release[1]);
        const int fd = ::open(native.constData(), O_RDONLY);
        // '0' when open or flock failed, so the parent's assertion fails instead of testing
        // without a lock.
        char c = (fd >= 0 && ::flock(fd, LOCK_SH) == 0) ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char state = 0;
    // Blocks until the child has tried its lock.
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, '1');
    EXPECT_TRUE(FileLock::isHeldByAnother(path));
    EXPECT_FALSE(FileLock::removeIfNotHeld(path));
    ::close(release[1]); // lets the child end, which drops its lock
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_FALSE(FileLock::isHeldByAnother(path));
    for (int fd : {ready[0], ready[1], release[0]})
        ::close(fd);
}
