#pragma once

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

namespace picbook::db {
class Connection;
}

namespace picbook::testing {

// The album database password of the installed default profile, which the
// programs in a fresh home read too.
[[nodiscard]] QString installedDatabasePassword();

// Builds an album file with the album store, for tests: a blank album, then
// pictures, play order, overlays and settings as the test needs them.
class AlbumMaker {
public:
    // Creates the album at path (which must not exist); see ok().
    explicit AlbumMaker(const QString &path,
                        const QString &databasePassword = installedDatabasePassword());
    ~AlbumMaker();

    [[nodiscard]] bool ok() const { return m_ok; }
    [[nodiscard]] const QString &path() const { return m_path; }

    // Adds a picture (encoded in `format`) and returns its pic_ID.
    qint64 addPicture(const QImage &image, const QString &title, const char *format = "PNG");
    // Adds a picture row with the given bytes as pictureBinary.
    qint64 addPictureBytes(const QByteArray &bytes, const QVariant &title);
    void addSequence(qint32 position, qint64 picId);
    // Adds a background sound with the given sound_ID and file bytes.
    void addSound(qint64 soundId, const QByteArray &bytes, const QString &fileName = QString());
    // Adds an overlay row; keys are pic_Text column names.
    void addText(qint64 picId, const QVariantMap &columns);
    // Sets one column of the setting row.
    void setSetting(const QString &column, const QVariant &value);
    // Deletes the setting row.
    void dropSetting();

    // Closes the album so that it can be copied.
    void close();

private:
    void exec(const QString &sql, const QVariantList &params = {});

    QString m_path;
    std::unique_ptr<db::Connection> m_connection;
    bool m_ok = false;
};

} // namespace picbook::testing
