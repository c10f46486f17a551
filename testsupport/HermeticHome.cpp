/*
 * Points HOME, the XDG variables and PICBOOK_REGISTRY at folders and a file inside one temporary
 * directory, using the guard so each variable is restored afterwards. environment() builds the
 * same assignments from the same table, so a child process gets exactly what this process was
 * given.
 */
#include "HermeticHome.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace picbook::testing {

namespace {

struct Folder {
    const char *variable;
    const char *name;
};

// Each entry pairs a variable with the subfolder of the temporary root it is set to.
const Folder kFolders[] = {
    {"HOME", "home"},
    {"XDG_CONFIG_HOME", "config"},
    {"XDG_DATA_HOME", "data"},
    {"XDG_STATE_HOME", "state"},
    {"XDG_CACHE_HOME", "cache"},
    {"XDG_RUNTIME_DIR", "runtime"},
};

} // namespace

HermeticHome::HermeticHome() {
    for (const Folder &f : kFolders) {
        const QString dir = path(QString::fromLatin1(f.name));
        // Every folder is made before any variable points at it.
        QDir().mkpath(dir);
        m_env.set(f.variable, dir);
    }
    // The runtime folder must be private, as the session manager makes it.
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Only the path is set; the registry file itself is not created here.
    m_env.set("PICBOOK_REGISTRY", registry());
}

QStringList HermeticHome::environment() const {
    QStringList out;
    // Example: the second entry gives "XDG_CONFIG_HOME=<root>/config".
    for (const Folder &f : kFolders)
        out << QString::fromLatin1(f.variable) + QLatin1Char('=') +
                   path(QString::fromLatin1(f.name));
    out << QStringLiteral("PICBOOK_REGISTRY=") + registry();
    return out;
}

} // namespace picbook::testing
