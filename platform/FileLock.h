#pragma once

#include <platform/platform_export.h>

#include <QString>

namespace picbook {

// An advisory lock (flock) that a program holds on every temporary file it
// keeps using (working copies, sound files), so that the clean-up of another
// program, or of a later run, leaves the file alone. Released when the object
// goes away. Locks are shared: several holders may keep the same file.
class PLATFORM_EXPORT FileLock {
public:
    FileLock() = default;
    // Opens path and locks it; see isLocked().
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Locks path (dropping any lock held before). False with *error set when
    // the file cannot be opened or locked.
    bool lock(const QString &path, QString *error = nullptr);
    void unlock();
    [[nodiscard]] bool isLocked() const { return m_fd >= 0; }
    [[nodiscard]] QString path() const { return m_path; }

    // True when some open file description, in this process or another, holds
    // a lock on path: an exclusive probe on a fresh descriptor would block.
    // A file that cannot be opened is not held.
    [[nodiscard]] static bool isHeldByAnother(const QString &path);
    // Deletes path unless it is held, keeping the probe lock across the
    // unlink so no holder can slip in between. True when the file was deleted.
    static bool removeIfNotHeld(const QString &path);

private:
    int m_fd = -1;
    QString m_path;
};

} // namespace picbook
