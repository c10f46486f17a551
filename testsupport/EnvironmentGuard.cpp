/*
 * Records the state of each environment variable the first time set or unset touches it. The
 * destructor then restores every recorded variable to that first state: it puts back the old
 * value, or removes a variable that was absent at the start.
 */
#include "EnvironmentGuard.h"

#include <QFile>
#include <algorithm>

namespace picbook::testing {

EnvironmentGuard::~EnvironmentGuard() {
    // Newest first, so a variable touched twice ends as it was at the start.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        // had keeps apart a variable that was set to an empty value and one that was not set at
        // all, since qgetenv returns an empty array for both.
        if (it->had)
            qputenv(it->name.constData(), it->value);
        else
            qunsetenv(it->name.constData());
    }
}

void EnvironmentGuard::remember(const char *name) {
    // Only the first touch is recorded; later touches of the same name add nothing, so the saved
    // entry always holds the state from before the guard.
    const bool known =
        std::any_of(m_saved.begin(), m_saved.end(), [&](const Saved &s) { return s.name == name; });
    if (!known)
        m_saved.push_back({QByteArray(name), qEnvironmentVariableIsSet(name), qgetenv(name)});
}

void EnvironmentGuard::set(const char *name, const QString &value) {
    remember(name);
    // encodeName turns the text into the local 8-bit file-name encoding, the form that path
    // variables take.
    qputenv(name, QFile::encodeName(value));
}

void EnvironmentGuard::unset(const char *name) {
    remember(name);
    qunsetenv(name);
}

} // namespace picbook::testing
