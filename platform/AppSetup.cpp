#include "AppSetup.h"

#include "DataPaths.h"
#include "RegistryStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace picbook {

namespace {

// Also true for a dangling symbolic link: its name is taken.
bool nameTaken(const QString &path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Copies one installed file unless the user's copy is already there. The copy
// is made writable for its owner even when the installed file is read-only.
bool copyIfMissing(const QString &from, const QString &to, QStringList *errors) {
    if (nameTaken(to))
        return true;
    if (!QFileInfo(from).isFile()) {
        errors->append(QStringLiteral("The installed file %1 is missing").arg(from));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, to)) {
        errors->append(QStringLiteral("Cannot copy %1 to %2").arg(from, to));
        return false;
    }
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner |
                                  QFileDevice::ReadOwner);
    return true;
}

void copyTreeIfMissing(const QString &from, const QString &to, QStringList *errors) {
    const QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        copyIfMissing(file, to + u'/' + source.relativeFilePath(file), errors);
    }
}

bool isSet(const std::optional<QString> &value) {
    return value && !value->trimmed().isEmpty();
}

} // namespace

AppSetup::Paths AppSetup::Paths::fromEnvironment() {
    return {picbook::installedDataDir(), picbook::appDataDir(), picbook::profilePath(),
            picbook::picturesDir(), picbook::registryPath()};
}

QString AppSetup::productKey() {
    return QStringLiteral("Software\\Brightwing\\Picbook");
}
QString AppSetup::albumFolderName() {
    return QStringLiteral("My Picbook");
}
QString AppSetup::defaultProfileName() {
    return QStringLiteral("picbook.ini");
}

bool AppSetup::run(QString *error) {
    return run(Paths::fromEnvironment(), error);
}

bool AppSetup::run(const Paths &paths, QString *error) {
    RegistryStore registry(paths.registryPath);
    const QString key = productKey();
    if (isSet(registry.readValue(RegRoot::LocalMachine, key, QStringLiteral("AppSetupPath")))) {
        // A deleted profile would otherwise come back key by key with the
        // readers' defaults, and those switch the effects off.
        const auto profile =
            registry.readValue(RegRoot::LocalMachine, key, QStringLiteral("ProfileName"));
        QStringList errors;
        if (isSet(profile) && QDir::isAbsolutePath(*profile) && !nameTaken(*profile))
            copyIfMissing(QDir::cleanPath(paths.installedDataDir) + u'/' + defaultProfileName(),
                          *profile, &errors);
        if (error && !errors.isEmpty())
            *error = errors.join(u'\n');
        return errors.isEmpty();
    }

    QStringList errors;
    const QString data = QDir::cleanPath(paths.installedDataDir);
    QString app = QDir::cleanPath(paths.appDataDir) + u'/';
    if (!QFileInfo(data).isDir()) {
        errors.append(QStringLiteral("The installed data folder %1 is missing").arg(data));
    } else if (!QDir().mkpath(app)) {
        errors.append(QStringLiteral("Cannot create the application folder %1").arg(app));
    } else {
        // The blank album template is the one file the programs cannot do without.
        copyIfMissing(data + QStringLiteral("/SysPic.Dll"), app + QStringLiteral("SysPic.Dll"),
                      &errors);
        for (const QString &optional : {QStringLiteral("TIPOFDAY.TXT"), QStringLiteral("cover.gif"),
                                        QStringLiteral("cover2.gif")}) {
            if (QFileInfo::exists(data + u'/' + optional))
                copyIfMissing(data + u'/' + optional, app + optional, &errors);
        }
        for (const QString &folder : {QStringLiteral("help"), QStringLiteral("samples")})
            copyTreeIfMissing(data + u'/' + folder, app + folder, &errors);

        const QString albums = app + albumFolderName();
        if (!QDir().mkpath(albums))
            errors.append(QStringLiteral("Cannot create the album folder %1").arg(albums));
        // The link only helps the user find the albums; without it all still works.
        const QString link = QDir::cleanPath(paths.picturesDir) + u'/' + albumFolderName();
        if (!nameTaken(link) && QDir().mkpath(paths.picturesDir))
            QFile::link(albums, link);
    }

    // A profile the user already has (under the registered name or the
    // default one) is never replaced.
    const auto registered =
        registry.readValue(RegRoot::LocalMachine, key, QStringLiteral("ProfileName"));
    const bool keepRegistered = isSet(registered) && QDir::isAbsolutePath(*registered);
    const QString profile = keepRegistered ? *registered : paths.profilePath;
    if (!nameTaken(profile)) {
        copyIfMissing(data + u'/' + defaultProfileName(), profile, &errors);
    }

    QString writeError;
    if (errors.isEmpty() && !keepRegistered &&
        !registry.writeValue(RegRoot::LocalMachine, key, QStringLiteral("ProfileName"), profile,
                             &writeError))
        errors.append(writeError);
    if (errors.isEmpty() && !registry.writeValue(RegRoot::LocalMachine, key,
                                                 QStringLiteral("AppSetupPath"), app, &writeError))
        errors.append(writeError);

    if (!errors.isEmpty()) {
        if (error)
            *error = errors.join(u'\n');
        return false;
    }
    return true;
}

} // namespace picbook
