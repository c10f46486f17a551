#include "DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace picbook {

namespace {

QString homeDir() {
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QDir::homePath() : QDir::cleanPath(home);
}

// XDG base directories must be absolute paths; a relative value is ignored.
QString xdgDir(const char *variable, const QString &fallback) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return fallback;
}

// One line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures". Only
// "$HOME/..." and absolute paths are valid there.
QString picturesFromUserDirs(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine(4096)).trimmed();
        if (!line.startsWith(QLatin1String("XDG_PICTURES_DIR=")))
            continue;
        QString value = line.mid(int(qstrlen("XDG_PICTURES_DIR=")));
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        if (value.startsWith(QLatin1String("$HOME")))
            value = homeDir() + value.mid(5);
        if (QDir::isAbsolutePath(value))
            return QDir::cleanPath(value);
    }
    return {};
}

// The folder this library was loaded from.
QString libraryDir() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&installedDataDir), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

} // namespace

QString installedDataDir() {
    const QString fromEnv = qEnvironmentVariable("PICBOOK_DATA_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    // Installed files and the build tree have the same layout, so the data
    // lies at the same place relative to the program or to this library.
    if (QCoreApplication::instance()) {
        const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                               QStringLiteral("/" PICBOOK_BIN_TO_DATA));
        if (QFileInfo(beside).isDir())
            return beside;
    }
    return QDir::cleanPath(libraryDir() + QStringLiteral("/" PICBOOK_PRIVATE_LIB_TO_DATA));
}

QString configHome() {
    return xdgDir("XDG_CONFIG_HOME", homeDir() + QStringLiteral("/.config"));
}

QString dataHome() {
    return xdgDir("XDG_DATA_HOME", homeDir() + QStringLiteral("/.local/share"));
}

QString registryPath() {
    const QString fromEnv = qEnvironmentVariable("PICBOOK_REGISTRY");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return configHome() + QStringLiteral("/brightwing/registry.ini");
}

QString profilePath() {
    return configHome() + QStringLiteral("/brightwing/picbook.ini");
}

QString appDataDir() {
    return dataHome() + QStringLiteral("/brightwing/picbook/");
}

QString picturesDir() {
    const QString fromFile = picturesFromUserDirs(configHome() + QStringLiteral("/user-dirs.dirs"));
    return fromFile.isEmpty() ? homeDir() + QStringLiteral("/Pictures") : fromFile;
}

} // namespace picbook
