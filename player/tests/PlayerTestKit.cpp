/*
 * Helpers for the player tests: an isolated home for the environment, an album builder over the
 * album database store, and two image helpers. HermeticHome redirects the XDG directories, HOME
 * and the registry file into a QTemporaryDir, so files a test writes stay inside it. AlbumMaker
 * creates an album from the schema file and keeps one connection open for its insert and update
 * helpers. Every failing step is reported to gtest with ADD_FAILURE instead of aborting, so the
 * test goes on and can check ok().
 */
#include "PlayerTestKit.h"

#include <AlbumDatabaseBuilder.h>
#include <Connection.h>
#include <ConnectionString.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace picbook::player::test {

HermeticHome::HermeticHome() {
    // Each variable points at a subdirectory of the temporary home; the loop below creates those
    // directories.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.filePath(QStringLiteral("runtime"))));
    qputenv("PICBOOK_REGISTRY", QFile::encodeName(m_home.filePath(QStringLiteral("registry.ini"))));
    qputenv("HOME", QFile::encodeName(m_home.filePath(QStringLiteral("home"))));
    for (const char *dir : {"config", "data", "runtime", "home"})
        QDir(m_home.path()).mkpath(QString::fromLatin1(dir));
    // The runtime directory is limited to owner read, write and execute, the mode the XDG base
    // directory rules ask of XDG_RUNTIME_DIR.
    QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

AlbumMaker::AlbumMaker(const QString &path, const QString &databasePassword)
    : m_path(path), m_connection(std::make_unique<db::Connection>()) {
    // PICBOOK_SCHEMA_SQL is a macro that names the schema file at compile time.
    QFile schemaFile(QStringLiteral(PICBOOK_SCHEMA_SQL));
    if (!schemaFile.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no album schema";
        return;
    }
    QString error;
    if (!db::createAlbumDatabase(path, QString::fromUtf8(schemaFile.readAll()), databasePassword,
                                 &error)) {
        ADD_FAILURE() << error.toStdString();
        return;
    }
    // Opens the connection only after the database was created; any earlier failure returns with
    // m_ok still false.
    m_ok = m_connection->open(db::albumConnectionString(path, databasePassword), &error);
    if (!m_ok)
        ADD_FAILURE() << error.toStdString();
}

AlbumMaker::~AlbumMaker() = default;

void AlbumMaker::exec(const QString &sql, const QVariantList &params) {
    QString error;
    if (!m_connection->execute(sql, params, &error))
        ADD_FAILURE() << sql.toStdString() << ": " << error.toStdString();
}

qint64 AlbumMaker::addPicture(const QImage &image, const QString &title, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG is saved at quality 90; -1 lets Qt use its default for other formats.
    image.save(&buffer, format, format == QByteArrayLiteral("JPEG") ? 90 : -1);
    return addPictureBytes(bytes, title);
}

qint64 AlbumMaker::addPictureBytes(const QByteArray &bytes, const QVariant &title) {
    exec(QStringLiteral("insert into pic_Library (pic_Title, pictureBinary, pic_FileSize) "
                        "values (?, ?, ?)"),
         {title, bytes, qint64(bytes.size())});
    // Reads back the new row's id as the largest pic_ID, or -1 when the query returns no value.
    const auto id = m_connection->scalar(QStringLiteral("select max(pic_ID) from pic_Library"));
    return id ? id->toLongLong() : -1;
}

void AlbumMaker::addSequence(qint32 position, qint64 picId) {
    exec(QStringLiteral("insert into pic_Sequance (pic_Sequance, pic_ID) values (?, ?)"),
         {position, picId});
}

void AlbumMaker::addText(qint64 picId, const QVariantMap &columns) {
    QStringList names{QStringLiteral("pic_ID")};
    QStringList marks{QStringLiteral("?")};
    QVariantList values{picId};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // The key "Text" goes into the column list bracket-quoted as [Text], and other keys go in
        // as given. Values are always bound in the same loop order, after pic_ID. Example:
        // {"Text": "hi"} runs insert into pic_Text (pic_ID,[Text]) values (?,?).
        names << (it.key() == QStringLiteral("Text") ? QStringLiteral("[Text]") : it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    exec(QStringLiteral("insert into pic_Text (%1) values (%2)")
             .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
         values);
}

void AlbumMaker::setSetting(const QString &column, const QVariant &value) {
    // The column name is spliced into the SQL text and only the value is bound; the statement has
    // no where clause, so every setting row changes.
    exec(QStringLiteral("update setting set %1=?").arg(column), {value});
}

void AlbumMaker::dropSetting() {
    exec(QStringLiteral("delete from setting"));
}

void AlbumMaker::close() {
    m_connection->close();
}

QImage solidImage(QSize size, QRgb color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Alpha is forced to 0xFF on both sides, so only a colour difference counts. Uniting 1x1 rects
// gives the bounding box, which is an empty QRect when no pixel differs. Example: a 200x100
// picture centred in 800x600 gives (300,250,200,100).
QRect paintedBox(const QImage &image, QRgb background) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] | 0xFF000000u) != (background | 0xFF000000u))
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

} // namespace picbook::player::test
