#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace picbook::testing {

// Points the XDG directories and the registry at a fresh temporary home for
// the lifetime of the object, so nothing touches the real user's files.
class HermeticHome {
public:
    HermeticHome() {
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_home.filePath(QStringLiteral("runtime")).toUtf8());
        qputenv("PICBOOK_REGISTRY", m_home.filePath(QStringLiteral("registry.ini")).toUtf8());
        // A runtime directory that does not exist makes the programs fall back
        // to the shared /tmp folder, where parallel tests would meet.
        QDir(m_home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
    }
    [[nodiscard]] QString path(const QString &name) const { return m_home.filePath(name); }

private:
    QTemporaryDir m_home;
};

} // namespace picbook::testing
