#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace picbook::testing {

// Sets environment variables for the lifetime of the object and puts back
// what was there before (a value, or no variable at all).
class EnvironmentGuard {
public:
    EnvironmentGuard() = default;
    EnvironmentGuard(const char *name, const QString &value) { set(name, value); }
    ~EnvironmentGuard();
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

    // Remembers the variable's old state the first time it is touched.
    void set(const char *name, const QString &value);
    void unset(const char *name);

private:
    void remember(const char *name);

    struct Saved {
        QByteArray name;
        bool had;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

} // namespace picbook::testing
