/*
 * Starts the player, detached, on a saved album. launchPlayer checks the file, issues a launch
 * token and hands it to the player in an environment variable through a ProcessStarter.
 * QtProcessStarter does this with QProcess on top of the system environment. An empty returned
 * string means the player started; any other string is the message to show.
 */
#include "PlayerLauncher.h"

#include <platform/LaunchToken.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace picbook::designer {

bool QtProcessStarter::startDetached(const QString &program, const QStringList &arguments,
                                     const QStringList &extraEnvironment, QString *error) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each entry is split at its first '='. What follows it, including any later '=', becomes the
    // value.
    for (const QString &entry : extraEnvironment)
        environment.insert(entry.section(QLatin1Char('='), 0, 0),
                           entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    if (process.startDetached())
        return true;
    if (error)
        *error = process.errorString();
    return false;
}

QString defaultPlayProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/showcaster");
}

QString launchPlayer(const QString &albumPath, const QString &playProgram,
                     ProcessStarter &starter) {
    // A blank path, or one that is not an existing file, gets the save prompt before any token is
    // issued.
    if (albumPath.trimmed().isEmpty() || !QFileInfo(albumPath).isFile())
        return QStringLiteral("Please save your file first!");
    QString error;
    const QString token = LaunchToken::issue(albumPath, &error);
    if (token.isEmpty())
        return error;
    // The album path travels as a single argument, prefixed with "1,".
    if (!starter.startDetached(
            playProgram, {QStringLiteral("1,") + albumPath},
            {QString::fromLatin1(LaunchToken::EnvironmentVariable) + QLatin1Char('=') + token},
            &error)) {
        QFile::remove(token); // never handed over
        // The starter's own text is used when it gave one; otherwise a general message is
        // returned.
        return error.isEmpty() ? QStringLiteral("The player could not be started.") : error;
    }
    return {};
}

} // namespace picbook::designer
