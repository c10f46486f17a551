#pragma once

#include "BlobField.h"
#include "PictureTarget.h"
#include "SnapkitError.h"
#include "Variant.h"
#include <snapkit/snapkit_export.h>

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

namespace picbook {
class Clock;
class Random;
} // namespace picbook

namespace snapkit {

// Root hives of the settings store, with the values the interface has always used.
enum class RegRootKey : quint32 {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
    HKEY_PERFORMANCE_DATA = 0x80000004u,
    HKEY_CURRENT_CONFIG = 0x80000005u,
    HKEY_DYN_DATA = 0x80000006u,
};

// Booleans cross the component interface as -1 (True) and 0 (False).
inline constexpr int ComTrue = -1;
inline constexpr int ComFalse = 0;

// Registry and INI settings, temporary files, file tests, blob transfer and the
// file-type association: the services both programs reach through one instance.
// Called on the user-interface thread only.
class SNAPKIT_EXPORT clsFileAndRegProcess {
public:
    clsFileAndRegProcess();
    ~clsFileAndRegProcess();
    clsFileAndRegProcess(const clsFileAndRegProcess &) = delete;
    clsFileAndRegProcess &operator=(const clsFileAndRegProcess &) = delete;

    // --- Settings store -------------------------------------------------------
    // The product key. Reading it while empty fails with 9999 "Must input keyname".
    void setProcessKeyName(const Variant &value);
    [[nodiscard]] QString ProcessKeyName(SnapkitError *error = nullptr) const;

    // Reads (bolIsWrite false) or writes one registry string value. Always true.
    // Subkey "DefaultSubKey" stands for ProcessKeyName. Writes always go to
    // HKEY_LOCAL_MACHINE; a missing value reads as 255 blanks.
    bool OpenZhuCeBiao(bool &bolIsWrite, QString &Info, const QString &Keyname,
                       const QString &Subkey = QStringLiteral("DefaultSubKey"),
                       RegRootKey RootKey = RegRootKey::HKEY_LOCAL_MACHINE);

    // INI profile named by the registry value ProfileName. A missing key reads
    // as lpDefault and the default is written back. At most 254 characters.
    QString getInfoFromIniFile(const QString &lpApplicationName, const QString &lpKeyName,
                               const QString &lpDefault, const QString &Subkey = QString());
    void WriteInfoToIniFile(const QString &lpApplicationName, const QString &lpKeyName,
                            const QString &lpString, const QString &Subkey = QString());
    // Several keys of one section in one replace of the profile (a change
    // that spans keys is written whole or not at all). False on failure.
    bool WriteInfosToIniFile(const QString &lpApplicationName,
                             const QList<QPair<QString, QString>> &values,
                             const QString &Subkey = QString());

    // --- File and path helpers ------------------------------------------------
    // The private temporary directory, with a trailing '/'.
    [[nodiscard]] QString getTempDir() const;
    // Bare names of the regular, non-hidden files of path matching *.<ExtFileName>
    // (case-insensitive), as an array with lower bound 0; one empty element when none.
    [[nodiscard]] QStringList
    getFilesByPointExtraFileNameInArray(const QString &path,
                                        const QString &ExtFileName = QStringLiteral("*")) const;
    // "HHMMSS" + "12" + seconds without leading zero + random 1..100000 + "." + marker.
    [[nodiscard]] QString getTempFileNameWithoutPath(const QString &strPointExtraFilename) const;
    [[nodiscard]] bool FileExists(const QString &FileName) const;
    // Deletes strTempDir + each matching entry; skips files held (locked) by a
    // running program of ours. Returns "".
    QString ClearFile(const QString &strTempDir, const QString &strExtraFileName);
    [[nodiscard]] bool isValidateDirectory(const QString &strDirectory) const;
    // Creation (birth) date, else modification date; 1601-01-01 when missing.
    [[nodiscard]] QDate getFileDate(const QString &strFileName) const;
    [[nodiscard]] Variant ValueIfNull(const Variant &inputValue,
                                      const Variant &changeValue = Variant(QString())) const;
    [[nodiscard]] QString changeSql(const QString &strSql) const;
    [[nodiscard]] QString getTxtFileContent(const QString &strFileName) const;

    // --- Field blob transfer --------------------------------------------------
    // Errors 1001 "Field doesn't support the GetChunk method." and 53 "File not
    // found" are returned; later failures are skipped as the interface requires.
    SnapkitError FileToBlob(BlobField &fld, const QString &strFileName, int ChunkSize = 8192);
    SnapkitError BlobToFile(BlobField &fld, const QString &strFileName, int ChunkSize = 8192);
    void LoadPictureFromField(BlobField &field, PictureTarget &obj);

    // --- File type association ------------------------------------------------
    void Associate(const QString &EXT, const QString &FileType, const QString &FileName,
                   const QString &FileDesc);

    // The generator behind temporary names (defaults to the process generator).
    void setRandom(picbook::Random *random);
    // The clock behind temporary names (defaults to the system clock).
    void setClock(picbook::Clock *clock);

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

} // namespace snapkit
