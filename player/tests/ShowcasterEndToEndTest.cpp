/*
 * Launches the built showcaster as a child process with the offscreen platform in a hermetic home,
 * and judges it only by the text it writes to standard error and by the *.PB!!! working copies in
 * the private temp directory. A test first lets SetUp write the profile, builds an album with
 * makeAlbum, then calls start, then waits on trace lines and ends the child with a signal. The
 * trace string gathers all standard error for the whole test and is never cleared, so every check
 * sees everything read so far.
 */
#include <platform/LaunchToken.h>
#include <testsupport/AlbumMaker.h>
#include <testsupport/HermeticHome.h>
#include <testsupport/TestImages.h>

#include <platform/AppSetup.h>
#include <platform/DataPaths.h>
#include <platform/ProfileFile.h>
#include <platform/TempDir.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>

#include <csignal>
#include <gtest/gtest.h>

using namespace picbook;
using namespace picbook::testing;

namespace {

// Starts the real showcaster in a hermetic home and watches its trace.
class ShowcasterProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT failing inside SetUp makes gtest skip the test body, so no child is started
        // without setup and profile.
        ASSERT_TRUE(AppSetup::run());
        // No transitions and a 3-second pause keep the run short.
        ASSERT_TRUE(ProfileFile::writeValue(profilePath(), QStringLiteral("Effect"),
                                            QStringLiteral("EffectNumber"), QStringLiteral("0")));
        // With these values a slide shows about every three seconds, which fits easily inside the
        // 30-second waits below.
        ASSERT_TRUE(ProfileFile::writeValue(profilePath(), QStringLiteral("Stop"),
                                            QStringLiteral("StopTime"), QStringLiteral("0")));
        // workingCopies() lists this directory; an empty path would make QDir list the current
        // directory instead.
        tempDir = privateTempDir();
        ASSERT_FALSE(tempDir.isEmpty());
    }

    QString makeAlbum(const QVariant &playPassword = QString()) {
        const QString path = home.path(QStringLiteral("holiday.pbk"));
        AlbumMaker album(path);
        const QRgb colors[] = {0xFFC04020u, 0xFF2080C0u, 0xFF40A040u};
        for (int i = 0; i < 3; ++i)
            album.addSequence(i, album.addPicture(solidImage({640, 480}, colors[i]),
                                                  QStringLiteral("photo%1.jpg").arg(i), "JPEG"));
        album.setSetting(QStringLiteral("PlayPassword"), playPassword);
        album.close();
        return path;
    }

    // An empty token removes the variable, so a token left in the test runner's own environment
    // cannot reach the child.
    void start(const QString &argument, const QString &token = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PICBOOK_TRACE"), QStringLiteral("1"));
        // Removed so the child gets no session bus address from the runner's environment.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        if (token.isEmpty())
            env.remove(QString::fromLatin1(LaunchToken::EnvironmentVariable));
        else
            env.insert(QString::fromLatin1(LaunchToken::EnvironmentVariable), token);
        process.setProcessEnvironment(env);
        process.setProgram(QStringLiteral(SHOWCASTER_PATH));
        process.setArguments({argument});
        process.start();
        // ASSERT in a void helper returns only from start(); the test body goes on, and its
        // waitForLine calls then fail because the process is not Running.
        ASSERT_TRUE(process.waitForStarted(10'000));
    }

    // Reads the trace until `line` appears or the process ends or time runs out.
    bool waitForLine(const QString &line, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        // The trace is searched before reading more, so a line read in an earlier wait matches at
        // once; waiting for "slide 0" and then "slide 1" therefore works in order.
        while (!trace.contains(line)) {
            if (process.state() != QProcess::Running || timer.elapsed() > timeoutMs)
                return false;
            // Each round blocks at most 200 ms, so a timeout is overshot by about one poll at
            // most.
            process.waitForReadyRead(200);
            trace += QString::fromUtf8(process.readAllStandardError());
        }
        return true;
    }

    // Sends SIGTERM and returns the exit code only for a normal exit; a death by signal gives -1,
    // so EXPECT_EQ(terminate(), 0) fails for a crash as well as for a non-zero code.
    int terminate() {
        ::kill(pid_t(process.processId()), SIGTERM);
        EXPECT_TRUE(process.waitForFinished(20'000));
        // Reading the rest of standard error here lets later checks on the trace cover the whole
        // run.
        trace += QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The tests expect exactly one such file while an album is open and none after the child
    // exits.
    [[nodiscard]] QStringList workingCopies() const {
        return QDir(tempDir).entryList({QStringLiteral("*.PB!!!")}, QDir::Files);
    }

    HermeticHome home;
    QString tempDir;
    QProcess process;
    QString trace;
};

TEST_F(ShowcasterProcess, DesignerLaunchWithTokenPlaysAndEndsInOrderOnSigterm) {
    const QString album = makeAlbum();
    // The token is a file path: the check below that it no longer exists shows the child consumed
    // it.
    const QString token = LaunchToken::issue(album);
    ASSERT_FALSE(token.isEmpty());
    start(QStringLiteral("1,") + album, token);

    EXPECT_TRUE(waitForLine(QStringLiteral("showcaster: slide 0"), 30'000)) << trace.toStdString();
    EXPECT_TRUE(waitForLine(QStringLiteral("showcaster: slide 1"), 30'000)) << trace.toStdString();
    // While slides play, the showcaster holds exactly one working copy of the album.
    EXPECT_EQ(workingCopies().size(), 1);
    EXPECT_FALSE(QFile::exists(token)); // used up

    // SIGTERM must give an orderly exit with code 0, and the working copy must be removed before
    // exit.
    EXPECT_EQ(terminate(), 0);
    EXPECT_TRUE(workingCopies().isEmpty());
}

TEST_F(ShowcasterProcess, LaunchWithoutPasswordNeedsTheToken) {
    // Without a token "1," asks for the play password like "-1," does; nobody
    // answers, so no slide may appear.
    start(QStringLiteral("1,") + makeAlbum(QStringLiteral("secret")));
    ASSERT_TRUE(waitForLine(QStringLiteral("showcaster: play password asked"), 30'000))
        << trace.toStdString();
    EXPECT_EQ(terminate(), 0) << trace.toStdString();
    // terminate() already read the last of standard error, so this covers everything the child
    // ever printed.
    EXPECT_FALSE(trace.contains(QStringLiteral("showcaster: slide")));
    EXPECT_TRUE(workingCopies().isEmpty());
}

// A file manager passes the album's bare path: it plays, after its password.
TEST_F(ShowcasterProcess, ABarePathAsksThePlayPasswordAndAClosedTerminalCleansUp) {
    start(makeAlbum(QStringLiteral("secret")));
    ASSERT_TRUE(waitForLine(QStringLiteral("showcaster: play password asked"), 30'000))
        << trace.toStdString();
    // The working copy already exists while the password prompt is still open.
    EXPECT_EQ(workingCopies().size(), 1);
    ::kill(pid_t(process.processId()), SIGHUP);
    EXPECT_TRUE(process.waitForFinished(20'000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(workingCopies().isEmpty());
}

} // namespace
