/*
 * Exercises LaunchToken, which issues a token file tied to one album and later consumes it,
 * reporting a Result. The fixture points XDG_RUNTIME_DIR at a temporary directory and creates two
 * empty album files, so issued tokens land under that directory's picbook folder. One VirtualClock
 * is shared by issue and consume, which lets tests age a token without waiting. The parameterized
 * cases tamper with a freshly issued token, then check which refusal consume reports and whether
 * the file is still there afterwards.
 */
#include <platform/Clock.h>
#include <platform/LaunchToken.h>
#include <platform/TempDir.h>

#include <QFile>
#include <QTemporaryDir>

#include <testsupport/EnvironmentGuard.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace picbook;
using Result = LaunchToken::Result;

namespace {

class LaunchTokenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        // Must be set before any token is issued, so the private runtime directory resolves inside
        // the temporary home.
        m_env.set("XDG_RUNTIME_DIR", m_home.path());
        album = m_home.filePath(QStringLiteral("trip.pbk"));
        other = m_home.filePath(QStringLiteral("other.pbk"));
        // Opening WriteOnly creates each album as an empty file. The file is closed when f leaves
        // the loop body.
        for (const QString &path : {album, other}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }

    QString issue(const QString &forAlbum) {
        QString error;
        // issue returns an empty string on failure and puts the reason in error. The EXPECT
        // reports that reason without stopping the test.
        const QString value = LaunchToken::issue(forAlbum, clock, &error);
        EXPECT_FALSE(value.isEmpty()) << qPrintable(error);
        return value;
    }

    QTemporaryDir m_home;
    picbook::testing::EnvironmentGuard m_env;
    VirtualClock clock;
    QString album;
    QString other;
};

TEST_F(LaunchTokenTest, IssuedTokenIsPrivateAndWorksOnceForItsAlbum) {
    const QString token = issue(album);
    // Tokens live in a picbook subdirectory of the runtime directory.
    EXPECT_TRUE(token.startsWith(m_home.path() + QStringLiteral("/picbook/")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(token).constData(), &st), 0);
    // The 07777 mask keeps the permission bits plus setuid, setgid and sticky. The result must be
    // exactly owner read/write and nothing else.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // A token is single use. The first consume succeeds and deletes the file, so the second finds
    // nothing.
    EXPECT_EQ(LaunchToken::consume(token, album, clock), Result::Valid);
    EXPECT_FALSE(QFile::exists(token));
    EXPECT_EQ(LaunchToken::consume(token, album, clock), Result::Missing);
}

// What a tampering step may touch.
struct Tamper {
    QString token;
    // Held by reference, so the Stale case advances the fixture's own clock, which consume then
    // reads.
    VirtualClock &clock;
    QString home;
};

struct RefusedCase {
    const char *name;
    std::function<QString(Tamper &)> tamper; // returns the environment value to hand over
    Result expected;
    bool stillThere; // a file that is not ours is left alone
};

class LaunchTokenRefused : public LaunchTokenTest,
                           public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(LaunchTokenRefused, FallsBackToThePasswordCheck) {
    // The token is always issued for album. The tamper step returns the path that consume will
    // receive.
    Tamper t{issue(album), clock, m_home.path()};
    const QString value = GetParam().tamper(t);
    EXPECT_EQ(LaunchToken::consume(value, album, clock), GetParam().expected);
    // stillThere tells whether consume removed the file it was handed.
    EXPECT_EQ(QFile::exists(value), GetParam().stillThere);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LaunchTokenRefused,
    ::testing::Values(RefusedCase{"NoVariable", [](Tamper &) { return QString(); }, Result::Missing,
                                  false},
                      RefusedCase{"FileGone",
                                  [](Tamper &tm) {
                                      // With the file deleted before consume, the result is
                                      // Missing.
                                      QFile::remove(tm.token);
                                      return tm.token;
                                  },
                                  Result::Missing, false},
                      RefusedCase{"ReadableByOthers",
                                  [](Tamper &tm) {
                                      ::chmod(QFile::encodeName(tm.token).constData(), 0644);
                                      // A token readable by group and others is refused as
                                      // NotPrivate and still removed.
                                      return tm.token;
                                  },
                                  Result::NotPrivate, false},
                      RefusedCase{"Stale",
                                  [](Tamper &tm) {
                                      // One millisecond past the maximum age is enough to be
                                      // Stale.
                                      tm.clock.advance(LaunchToken::MaxAgeMs + 1);
                                      return tm.token;
                                  },
                                  Result::Stale, false},
                      RefusedCase{"OutsideThePrivateDirectory",
                                  [](Tamper &tm) {
                                      // The copy sits in the home directory, outside the private
                                      // picbook directory. It is refused and left in place,
                                      // because it is not in the token directory.
                                      const QString copy =
                                          tm.home + QStringLiteral("/launch-x.token");
                                      QFile::copy(tm.token, copy);
                                      return copy;
                                  },
                                  Result::NotPrivate, true},
                      RefusedCase{"Malformed",
                                  [](Tamper &tm) {
                                      // The content is overwritten in the same file, keeping its
                                      // path and permissions, so only the format check can fail.
                                      QFile f(tm.token);
                                      if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                                          f.write("not a token\n");
                                      return tm.token;
                                  },
                                  Result::Malformed, false}),
    [](const auto &tc) { return std::string(tc.param.name); });

TEST_F(LaunchTokenTest, TokenForAnotherAlbumIsRefusedAndUsedUp) {
    const QString token = issue(other);
    // A token for another album is refused and also consumed, so presenting it afterwards for the
    // right album finds nothing.
    EXPECT_EQ(LaunchToken::consume(token, album, clock), Result::OtherAlbum);
    EXPECT_EQ(LaunchToken::consume(token, other, clock), Result::Missing);
}

TEST_F(LaunchTokenTest, SymbolicLinkInPlaceOfTheTokenIsRefused) {
    const QString token = issue(album);
    // The file name is joined without a separator, so privateRuntimeDir() is taken to end in one.
    const QString planted = privateRuntimeDir() + QStringLiteral("launch-planted.token");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(token).constData(), QFile::encodeName(planted).constData()), 0);
    // A symbolic link is refused even though it points at a valid token. The target token stays in
    // place.
    EXPECT_EQ(LaunchToken::consume(planted, album, clock), Result::NotPrivate);
    EXPECT_TRUE(QFile::exists(token));
}

TEST_F(LaunchTokenTest, TokenOwnedBySomeoneElseIsRefused) {
    // chown to another user needs root, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "changing a file's owner needs root";
    const QString token = issue(album);
    // Hands the token to a different user and group id.
    ASSERT_EQ(::chown(QFile::encodeName(token).constData(), 65534, 65534), 0);
    EXPECT_EQ(LaunchToken::consume(token, album, clock), Result::NotPrivate);
    // A file owned by someone else is not deleted.
    EXPECT_TRUE(QFile::exists(token));
}

} // namespace
