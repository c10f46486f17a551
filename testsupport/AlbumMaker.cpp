/*
 * Implements AlbumMaker, which creates a blank album, opens a connection to it and fills its
 * tables through SQL statements with bound values. Every statement goes through exec, which turns
 * a failure into a non-fatal gtest failure naming the statement. A test therefore keeps running
 * and reports every bad step.
 */
#include "AlbumMaker.h"

#include <albumstore/AlbumDatabaseBuilder.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <platform/DataPaths.h>
#include <platform/ProfileFile.h>

#include <QBuffer>

#include <gtest/gtest.h>

namespace picbook::testing {

QString installedDatabasePassword() {
    // Yields an empty password when the installed profile has no such entry.
    return ProfileFile::readValue(installedDataDir() + QStringLiteral("/picbook.ini"),
                                  QStringLiteral("Album"), QStringLiteral("DatabasePassword"))
        .value_or(QString());
}

// The connection object exists even when creation fails, so later calls have an object to use;
// m_ok then stays false through the early return.
AlbumMaker::AlbumMaker(const QString &path, const QString &databasePassword)
    : m_path(path), m_connection(std::make_unique<db::Connection>()) {
    QString error;
    if (!db::createBlankAlbum(path, databasePassword, &error)) {
        ADD_FAILURE() << error.toStdString();
        return;
    }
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
    // JPEG is saved at quality 90, while other formats get -1, Qt's default.
    image.save(&buffer, format, format == QByteArrayLiteral("JPEG") ? 90 : -1);
    return addPictureBytes(bytes, title);
}

qint64 AlbumMaker::addPictureBytes(const QByteArray &bytes, const QVariant &title) {
    exec(QStringLiteral("insert into pic_Library (pic_Title, pictureBinary, pic_FileSize) "
                        "values (?, ?, ?)"),
         {title, bytes, qint64(bytes.size())});
    // The new row's pic_ID is taken as the largest one in the table, and -1 is returned when the
    // query yields no value.
    const auto id = m_connection->scalar(QStringLiteral("select max(pic_ID) from pic_Library"));
    return id ? id->toLongLong() : -1;
}

void AlbumMaker::addSequence(qint32 position, qint64 picId) {
    exec(QStringLiteral("insert into pic_Sequance (pic_Sequance, pic_ID) values (?, ?)"),
         {position, picId});
}

void AlbumMaker::addSound(qint64 soundId, const QByteArray &bytes, const QString &fileName) {
    exec(QStringLiteral("insert into sound (sound_ID, FileName, sound) values (?, ?, ?)"),
         {soundId, fileName, bytes});
}

void AlbumMaker::addText(qint64 picId, const QVariantMap &columns) {
    QStringList names{QStringLiteral("pic_ID")};
    QStringList marks{QStringLiteral("?")};
    QVariantList values{picId};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // Column names come from the map's keys, in key order, and go straight into the statement
        // text, with Text wrapped in brackets; the values are bound as parameters.
        names << (it.key() == QStringLiteral("Text") ? QStringLiteral("[Text]") : it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    exec(QStringLiteral("insert into pic_Text (%1) values (%2)")
             .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
         values);
}

void AlbumMaker::setSetting(const QString &column, const QVariant &value) {
    // The column name is placed in the statement text, and with no where clause every setting row
    // is updated.
    exec(QStringLiteral("update setting set %1=?").arg(column), {value});
}

void AlbumMaker::dropSetting() {
    exec(QStringLiteral("delete from setting"));
}

void AlbumMaker::close() {
    m_connection->close();
}

} // namespace picbook::testing
