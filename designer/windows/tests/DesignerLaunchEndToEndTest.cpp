// F5 in the designer starts the real player on a real X display (Xvfb): the
// album plays without its play password, because the designer handed over a
// launch token for it.
#include "DesignerWindowsKit.h"

#include <albumstore/AlbumPassword.h>
#include <testsupport/TestImages.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

namespace picbook::designer {
namespace {

// An X server of its own for the player, on the first free display.
class VirtualDisplay {
public:
    VirtualDisplay() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_server.setProgram(xvfb);
        // -displayfd: the server picks a free display and writes its number.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                               QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.start();
        if (!m_server.waitForStarted(10'000))
            return;
        QElapsedTimer timer;
        timer.start();
        while (!m_output.contains('\n') && timer.elapsed() < 20'000 &&
               m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(200);
            m_output += m_server.readAllStandardOutput();
        }
        const QByteArray number = m_output.trimmed();
        if (!number.isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~VirtualDisplay() {
        m_server.terminate();
        m_server.waitForFinished(5'000);
    }
    [[nodiscard]] const QString &display() const { return m_display; }

private:
    QProcess m_server;
    QByteArray m_output;
    QString m_display;
};

QString readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(DesignerLaunch, F5PlaysTheSavedAlbumWithoutItsPlayPassword) {
    VirtualDisplay x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb is needed (tools/deps.sh installs it)";
    testkit::DesignerWindows d;
    const QString album = d.home.path(QStringLiteral("My Trip, 2026.pbk"));
    {
        testing::AlbumMaker maker(album);
        maker.addSequence(0, maker.addPicture(testing::solidImage({320, 240}, 0xFF3080C0u),
                                              QStringLiteral("sea"), "JPEG"));
        maker.setSetting(QStringLiteral("PlayPassword"), hashAlbumPassword(QStringLiteral("pw")));
        maker.close();
    }
    // The player, started through a small wrapper that keeps its trace. On
    // X11 the keyboard library (libxkbcommon-x11) strndup()s names that are
    // bounded but not terminated, which strict string checks take for an
    // overflow: they are off for the player here.
    const QString trace = d.home.path(QStringLiteral("player.log"));
    const QString pidFile = d.home.path(QStringLiteral("player.pid"));
    const QString wrapper = d.home.path(QStringLiteral("player.sh"));
    {
        QFile f(wrapper);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\n"
                               "[ -n \"$ASAN_OPTIONS\" ] && "
                               "export ASAN_OPTIONS=\"$ASAN_OPTIONS:strict_string_checks=0\"\n"
                               "DISPLAY=%2 QT_QPA_PLATFORM=xcb PICBOOK_TRACE=1 exec '%3' \"$@\" "
                               "2> '%4'\n")
                    .arg(pidFile, x.display(), QStringLiteral(SHOWCASTER_PATH), trace)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ASSERT_TRUE(d.app->start(album));
    d.app->settings().write(QStringLiteral("PlayProgramName"), wrapper);
    QtProcessStarter real;
    const QString message = launchPlayer(d.app->document().OpenedFilePathName(),
                                         d.app->settings().playProgramName(QString()), real);
    ASSERT_EQ(message, QString());

    QElapsedTimer timer;
    timer.start();
    while (!readAll(trace).contains(QStringLiteral("showcaster: slide 0")) &&
           timer.elapsed() < 60'000)
        QThread::msleep(100);
    const QString log = readAll(trace);
    EXPECT_TRUE(log.contains(QStringLiteral("showcaster: slide 0")))
        << "trace: " << log.toStdString() << " pid: " << readAll(pidFile).toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("play password asked"))) << log.toStdString();
    const pid_t pid = pid_t(readAll(pidFile).trimmed().toInt());
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i)
            QThread::msleep(100);
    }
}

} // namespace
} // namespace picbook::designer
