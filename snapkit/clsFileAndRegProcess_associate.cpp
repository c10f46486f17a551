#include "FreedesktopAssociation.h"
#include "clsFileAndRegProcess_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace snapkit {

namespace {

// An XDG base directory: the variable when it holds an absolute path, else the
// documented default under the home directory.
QString xdgHome(const char *variable, const QString &fallbackUnderHome) {
    const QString value = QFile::decodeName(qgetenv(variable));
    if (value.startsWith(QLatin1Char('/')))
        return value;
    return QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
}

// Atomic replace, and no write at all when nothing changes.
void writeIfChanged(const QString &path, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return;
    current.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}

QString readText(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Programs carry no embedded icon here: a picture beside the program named
// after it is used by path, otherwise the program's name is looked up in the
// icon theme.
QString iconFor(const QString &program) {
    const QFileInfo info(program);
    for (const char *suffix : {".svg", ".png"}) {
        const QString candidate = info.absoluteFilePath() + QLatin1String(suffix);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
}

// The desktop caches are refreshed where their tools exist; the argument list
// goes to the program directly, never through a shell.
void refreshCache(const QString &tool, const QString &directory) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {directory});
    if (process.waitForStarted())
        process.waitForFinished(30000);
}

} // namespace

void clsFileAndRegProcess::Associate(const QString &EXT, const QString &FileType,
                                     const QString &FileName, const QString &FileDesc) {
    namespace fd = freedesktop;
    const QString subtype = fd::sanitiseMimeSubtype(FileType);
    const QString ext = fd::globExtension(EXT);
    if (subtype.isEmpty() || ext.isEmpty() || FileName.isEmpty())
        return;
    const QString mimeType = QStringLiteral("application/x-") + subtype;
    const QString desktopId = QStringLiteral("snapkit-") + subtype + QStringLiteral(".desktop");
    const QString icon = iconFor(FileName);
    const bool iconIsName = !icon.contains(QLatin1Char('/'));

    const QString dataHome = xdgHome("XDG_DATA_HOME", QStringLiteral(".local/share"));
    const QString configHome = xdgHome("XDG_CONFIG_HOME", QStringLiteral(".config"));
    const QString mimeDir = dataHome + QStringLiteral("/mime");
    const QString appsDir = dataHome + QStringLiteral("/applications");

    writeIfChanged(mimeDir + QStringLiteral("/packages/snapkit-") + subtype +
                       QStringLiteral(".xml"),
                   fd::mimePackageXml(mimeType, ext, FileDesc, iconIsName ? icon : QString()));
    writeIfChanged(appsDir + QLatin1Char('/') + desktopId,
                   fd::desktopEntryText(FileName, mimeType, FileDesc, icon));
    const QString mimeApps = configHome + QStringLiteral("/mimeapps.list");
    writeIfChanged(mimeApps, fd::setDefaultApplication(readText(mimeApps), mimeType, desktopId));

    refreshCache(QStringLiteral("update-mime-database"), mimeDir);
    refreshCache(QStringLiteral("update-desktop-database"), appsDir);
}

} // namespace snapkit
