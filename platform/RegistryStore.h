#pragma once

#include <platform/platform_export.h>

#include <QString>
#include <QtGlobal>
#include <optional>

namespace picbook {

// Root hives, with the numeric values the registry interface has always used.
enum class RegRoot : quint32 {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
    PerformanceData = 0x80000004u,
    CurrentConfig = 0x80000005u,
    DynData = 0x80000006u,
};

// The registry stand-in: string values kept in one INI-like file, one section
// per hive and key path, for example
//     [HKEY_LOCAL_MACHINE\Software\Brightwing\Picbook]
//     AppSetupPath="/home/ann/.local/share/brightwing/picbook/"
// Hive, key path and value names match ignoring case, as registry names do.
// Values are stored in quotes so that leading and trailing blanks survive.
// The unnamed (default) value of a key is stored under the name "@".
// Values hold at most MaxValueLength characters: a longer text is refused on
// write, and a longer stored value (a hand-edited file) reads as absent
// rather than as a cut text that would name some other file.
// Every write replaces the file atomically. Not synchronised between
// processes: when two write at once, the last one wins.
class PLATFORM_EXPORT RegistryStore {
public:
    static constexpr int MaxValueLength = 255;

    // filePath: usually registryPath() of DataPaths.h.
    explicit RegistryStore(QString filePath);

    // The stored text, or nullopt when the file, key or value is missing.
    [[nodiscard]] std::optional<QString> readValue(RegRoot root, const QString &keyPath,
                                                   const QString &valueName) const;
    // Creates the file and key as needed. False with error when the file
    // cannot be replaced or the text cannot be stored.
    bool writeValue(RegRoot root, const QString &keyPath, const QString &valueName,
                    const QString &text, QString *error = nullptr);

    // "HKEY_LOCAL_MACHINE" and so on; "HKEY_0x..." for an unknown value.
    [[nodiscard]] static QString hiveName(RegRoot root);
    // The section that holds a key: hive name, '\', key path without leading,
    // trailing or doubled backslashes.
    [[nodiscard]] static QString sectionName(RegRoot root, const QString &keyPath);

    [[nodiscard]] const QString &filePath() const { return m_filePath; }

private:
    QString m_filePath;
};

} // namespace picbook
