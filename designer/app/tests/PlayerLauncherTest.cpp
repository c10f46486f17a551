/*
 * Tests launchPlayer with a shell script standing in for the player. The script records its
 * argument count, its first argument and the PICBOOK_LAUNCH_TOKEN environment value. The first
 * test reads these back and checks that the token is valid for the album. The second test checks
 * the messages for an unsaved or missing album and for a missing player.
 */
#include "DesignerTestKit.h"

#include <designer/app/PlayerLauncher.h>

#include <platform/LaunchToken.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace picbook::designer {
namespace {

// A player stand-in: a script that writes its arguments, one per line, and
// the launch token variable into a file.
QString recordingPlayer(const testing::HermeticHome &home, const QString &record) {
    const QString script = home.path(QStringLiteral("fake player"));
    QFile f(script);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The record is written under a .part name and then moved into place, so waitForLines, which
    // only waits for the file to exist, never reads it half written.
    f.write(QStringLiteral(
                "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" \"$PICBOOK_LAUNCH_TOKEN\" > '%1.part'\n"
                "mv '%1.part' '%1'\n")
                .arg(record)
                .toUtf8());
    f.close();
    // The owner gets read, write and execute rights; the execute bit is what lets the launcher run
    // it as a program.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

QStringList waitForLines(const QString &path) {
    QElapsedTimer timer;
    timer.start();
    // Polls every 20 ms for up to 20 seconds; if the file never appears, the open below fails and
    // an empty list comes back, which the size assertion then reports.
    while (!QFile::exists(path) && timer.elapsed() < 20'000)
        QThread::msleep(20);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(PlayerLauncher, StartsThePlayerOnTheSavedFileWithAOneTimeToken) {
    testkit::Designer d;
    // A name with a comma and blanks checks that the path reaches the player as a single argument.
    const QString album =
        d.makeAlbum(QStringLiteral("Paris, 2019 trip.pbk"), QStringLiteral("Trip"));
    const QString record = d.home.path(QStringLiteral("record.txt"));
    QtProcessStarter starter;
    EXPECT_EQ(launchPlayer(album, recordingPlayer(d.home, record), starter), QString());

    const QStringList lines = waitForLines(record);
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("1")); // one argument, blanks and all
    EXPECT_EQ(lines[1], QStringLiteral("1,") + album);
    // The recorded token must check out against this very album.
    EXPECT_EQ(LaunchToken::consume(lines[2], album), LaunchToken::Result::Valid);
}

TEST(PlayerLauncher, AnUnsavedAlbumOrAMissingPlayerIsSaidSo) {
    testkit::Designer d;
    QtProcessStarter starter;
    EXPECT_EQ(launchPlayer(QString(), QStringLiteral("/bin/true"), starter),
              QStringLiteral("Please save your file first!"));
    EXPECT_EQ(
        launchPlayer(d.home.path(QStringLiteral("gone.pbk")), QStringLiteral("/bin/true"), starter),
        QStringLiteral("Please save your file first!"));
    const QString album = d.makeAlbum(QStringLiteral("trip.pbk"), QStringLiteral("Trip"));
    const QString message =
        launchPlayer(album, d.home.path(QStringLiteral("no-such-player")), starter);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_NE(message, QStringLiteral("Please save your file first!"));
    // The token that could not be handed over is not left lying about.
    EXPECT_TRUE(
        QDir(privateRuntimeDir()).entryList({QStringLiteral("launch-*")}, QDir::Files).isEmpty());
}

} // namespace
} // namespace picbook::designer
