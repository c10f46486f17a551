#pragma once

#include <DataPaths.h>
#include <ProfileFile.h>

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

namespace picbook::db {
class Connection;
}

namespace picbook::player::test {

// The album database password the player uses by default.
// The album database password of the installed default profile, which a
// program in a fresh home reads too.
inline const QString kDatabasePassword =
    ProfileFile::readValue(installedDataDir() + QStringLiteral("/picbook.ini"),
                           QStringLiteral("Album"), QStringLiteral("DatabasePassword"))
        .value_or(QString());

// Points XDG_*, the registry and the temporary directory at a fresh home for
// the lifetime of the object.
class HermeticHome {
public:
    HermeticHome();
    [[nodiscard]] QString path(const QString &name) const { return m_home.filePath(name); }

private:
    QTemporaryDir m_home;
};

// Builds an album file from the album schema with the album store, for tests.
class AlbumMaker {
public:
    // Creates the album at path (which must not exist); see ok().
    explicit AlbumMaker(const QString &path, const QString &databasePassword = kDatabasePassword);
    ~AlbumMaker();

    [[nodiscard]] bool ok() const { return m_ok; }
    [[nodiscard]] const QString &path() const { return m_path; }

    // Adds a picture (encoded in `format`) and returns its pic_ID.
    qint64 addPicture(const QImage &image, const QString &title, const char *format = "PNG");
    // Adds a picture row with the given bytes as pictureBinary.
    qint64 addPictureBytes(const QByteArray &bytes, const QVariant &title);
    void addSequence(qint32 position, qint64 picId);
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

// A picture of one colour.
[[nodiscard]] QImage solidImage(QSize size, QRgb color);
// The bounding box of the pixels of `image` that differ from `background`.
[[nodiscard]] QRect paintedBox(const QImage &image, QRgb background);

} // namespace picbook::player::test
