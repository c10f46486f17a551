#pragma once

#include "EnvironmentGuard.h"

#include <QString>
#include <QTemporaryDir>

namespace picbook::testing {

// A fresh temporary home for the lifetime of the object: HOME, the XDG
// directories (config, data, state, cache and a private runtime folder) and
// the registry file point into it, so nothing touches the real user's files
// and parallel tests never meet. The environment is restored afterwards.
class HermeticHome {
public:
    HermeticHome();
    [[nodiscard]] bool isValid() const { return m_home.isValid(); }
    // root + "/" + name.
    [[nodiscard]] QString path(const QString &name) const { return m_home.filePath(name); }
    [[nodiscard]] QString root() const { return m_home.path(); }
    // The registry file the settings store uses.
    [[nodiscard]] QString registry() const { return path(QStringLiteral("registry.ini")); }
    // The variables a child process needs to live in the same home.
    [[nodiscard]] QStringList environment() const;

private:
    QTemporaryDir m_home;
    EnvironmentGuard m_env;
};

} // namespace picbook::testing
