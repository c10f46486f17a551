#pragma once

#include <platform/platform_export.h>

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace picbook {

// Reader and writer of INI profile files with the semantics of the classic
// private-profile services: section and key names match ignoring case, a key
// is everything up to the first '=' (blanks, parentheses and '?' included),
// values come back trimmed, without one pair of enclosing quotes and cut to
// 254 characters. Writing creates the folder, file, section and key as needed,
// keeps every other line byte for byte and replaces the file atomically
// (temporary file in the same folder, then rename). Files are UTF-8.
// Profiles larger than 16 MiB are refused rather than read into memory; a
// read takes only the memory the file's bytes need.
// Not synchronised: two processes writing at once, the last rename wins.
class PLATFORM_EXPORT ProfileFile {
public:
    static constexpr int MaxValueLength = 254;
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    // The value of key in section, or nullopt when the file, section or key is
    // missing or the file cannot be read.
    [[nodiscard]] static std::optional<QString>
    readValue(const QString &path, const QString &section, const QString &key);
    // False when the file cannot be read or replaced, or when a name or the
    // value could not be stored as one line (line breaks, '=' in a key, empty
    // names).
    static bool writeValue(const QString &path, const QString &section, const QString &key,
                           const QString &value);
    static bool writeValue(const QString &path, const QString &section, const QString &key,
                           const QString &value, QString *error);
    // Several keys of one section in one replace of the file: all or none.
    static bool writeValues(const QString &path, const QString &section,
                            const QList<QPair<QString, QString>> &values, QString *error = nullptr);

    // Every key of the section in file order with its value as readValue gives
    // it; nullopt when the file cannot be read, empty when the section is absent.
    [[nodiscard]] static std::optional<QList<QPair<QString, QString>>>
    readSection(const QString &path, const QString &section);

    // What a read makes of a stored value: one pair of enclosing quotes
    // removed, then cut to MaxValueLength characters.
    [[nodiscard]] static QString readableValue(const QString &stored);
};

} // namespace picbook
