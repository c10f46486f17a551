#include "clsFileAndRegProcess_p.h"

#include <platform/DataPaths.h>
#include <platform/ProfileFile.h>
#include <platform/RegistryStore.h>

#include <QDir>

namespace snapkit {

namespace {

const QString DefaultSubKey = QStringLiteral("DefaultSubKey");
// Handed to every profile read as its default, so that a missing key can be
// told apart from a present one.
const QString MissingKeyMarker = QStringLiteral("Tovani-100");
// What a registry read yields when the value is missing: the untouched
// 256-blank buffer without its last character.
constexpr int MissingValueBlanks = 255;

picbook::RegRoot toRoot(RegRootKey root) {
    return picbook::RegRoot(quint32(root));
}

} // namespace

void clsFileAndRegProcess::setProcessKeyName(const Variant &value) {
    d->processKeyName = value.toString();
}

QString clsFileAndRegProcess::ProcessKeyName(SnapkitError *error) const {
    if (d->processKeyName.isEmpty()) {
        if (error)
            *error = SnapkitError{9999, QStringLiteral("Must input keyname")};
        return {};
    }
    return d->processKeyName;
}

bool clsFileAndRegProcess::OpenZhuCeBiao(bool &bolIsWrite, QString &Info, const QString &Keyname,
                                         const QString &Subkey, RegRootKey RootKey) {
    QString keyPath = Subkey;
    if (keyPath == DefaultSubKey) {
        // Without a product key the literal text stays the key path.
        SnapkitError error;
        const QString product = ProcessKeyName(&error);
        if (!error)
            keyPath = product;
    }
    // The registry file is located afresh on every call, like the registry itself.
    picbook::RegistryStore store(picbook::registryPath());
    if (bolIsWrite) {
        // Writes always land under HKEY_LOCAL_MACHINE, whatever root is passed.
        // A failed write is not reported.
        (void)store.writeValue(picbook::RegRoot::LocalMachine, keyPath, Keyname, Info);
    } else {
        const auto value = store.readValue(toRoot(RootKey), keyPath, Keyname);
        Info = value ? *value : QString(MissingValueBlanks, u' ');
    }
    return true;
}

namespace {

// The profile named by ProfileName, or an empty text when there is none to
// use. A missing value reads as blanks and a relative path would resolve
// against the current directory; neither may lead to a file being written,
// so both count as "no profile": reads give the caller's default and writes
// are dropped.
QString profilePath(clsFileAndRegProcess &self, const QString &Subkey) {
    QString keyPath = Subkey;
    if (keyPath.isEmpty()) {
        SnapkitError error;
        keyPath = self.ProcessKeyName(&error);
        if (error)
            keyPath = DefaultSubKey;
    }
    bool isWrite = false;
    QString path;
    self.OpenZhuCeBiao(isWrite, path, QStringLiteral("ProfileName"), keyPath,
                       RegRootKey::HKEY_LOCAL_MACHINE);
    if (path.trimmed().isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    return path;
}

} // namespace

QString clsFileAndRegProcess::getInfoFromIniFile(const QString &lpApplicationName,
                                                 const QString &lpKeyName, const QString &lpDefault,
                                                 const QString &Subkey) {
    const QString path = profilePath(*this, Subkey);
    if (path.isEmpty())
        return lpDefault;
    QString result = picbook::ProfileFile::readValue(path, lpApplicationName, lpKeyName)
                         .value_or(MissingKeyMarker);
    if (result == MissingKeyMarker) {
        // The first read of a key populates the profile with the default.
        picbook::ProfileFile::writeValue(path, lpApplicationName, lpKeyName, lpDefault);
        result = lpDefault;
    }
    // A present but blank key gives the default and stays blank in the file.
    if (result.trimmed().isEmpty())
        result = lpDefault;
    return result;
}

void clsFileAndRegProcess::WriteInfoToIniFile(const QString &lpApplicationName,
                                              const QString &lpKeyName, const QString &lpString,
                                              const QString &Subkey) {
    const QString path = profilePath(*this, Subkey);
    if (path.isEmpty())
        return;
    picbook::ProfileFile::writeValue(path, lpApplicationName, lpKeyName, lpString);
}

bool clsFileAndRegProcess::WriteInfosToIniFile(const QString &lpApplicationName,
                                               const QList<QPair<QString, QString>> &values,
                                               const QString &Subkey) {
    const QString path = profilePath(*this, Subkey);
    if (path.isEmpty())
        return false;
    return picbook::ProfileFile::writeValues(path, lpApplicationName, values);
}

} // namespace snapkit
