#pragma once

#include <platform/DataPaths.h>
#include <platform/ProfileFile.h>

// Album and photo fixtures shared by the player benchmarks.

#include <albumstore/AlbumDatabaseBuilder.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace picbook::bench {

// The album database password of the installed default profile, which a
// program in a fresh home reads too.
inline const QString kDatabasePassword =
    ProfileFile::readValue(installedDataDir() + QStringLiteral("/picbook.ini"),
                           QStringLiteral("Album"), QStringLiteral("DatabasePassword"))
        .value_or(QString());

// A 6000 x 4000 (24-megapixel) camera-like JPEG: gradients, shapes and fine
// noise, so the decoder has real work to do. `seed` varies the picture.
inline QByteArray cameraJpeg(int seed, QSize size = QSize(6000, 4000)) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed) * 7919u + 1u);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int n = int(random.bounded(24));
            row[x] = qRgb((x * 255 / size.width() + n + seed * 40) & 0xFF,
                          (y * 255 / size.height() + n) & 0xFF, ((x + y) / 40 + n) & 0xFF);
        }
    }
    QPainter painter(&image);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate() | 0xFF000000u));
        painter.drawEllipse(
            QPoint(int(random.bounded(size.width())), int(random.bounded(size.height()))),
            int(random.bounded(800)) + 50, int(random.bounded(600)) + 50);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 88);
    return bytes;
}

// Makes an album at path whose play order holds `count` photos, cycling
// through `photos`; the view rectangle is the whole screen. Exits on failure.
inline void makeAlbum(const QString &path, const QList<QByteArray> &photos, int count) {
    QString error;
    if (!db::createBlankAlbum(path, kDatabasePassword, &error)) {
        std::fprintf(stderr, "cannot make the album: %s\n", qPrintable(error));
        std::exit(1);
    }
    db::Connection album;
    if (!album.open(db::albumConnectionString(path, kDatabasePassword), &error)) {
        std::fprintf(stderr, "cannot open the album: %s\n", qPrintable(error));
        std::exit(1);
    }
    album.execute(QStringLiteral("update setting set X_percent=0, Y_percent=0, W_percent=100, "
                                 "H_percent=100, BackgroundColor=0"));
    album.beginTrans();
    for (int i = 0; i < count; ++i) {
        const QByteArray &photo = photos.at(i % photos.size());
        album.execute(QStringLiteral("insert into pic_Library (pic_Title, pictureBinary, "
                                     "pic_FileSize) values (?, ?, ?)"),
                      {QStringLiteral("photo%1.jpg").arg(i), photo, qint64(photo.size())});
        album.execute(QStringLiteral("insert into pic_Sequance (pic_Sequance, pic_ID) "
                                     "values (?, (select max(pic_ID) from pic_Library))"),
                      {i});
        album.execute(QStringLiteral("insert into pic_Text (pic_ID, txt_Name, [Text], X_percent, "
                                     "Y_percent, Visible) values ((select max(pic_ID) from "
                                     "pic_Library), 'Title', ?, 0, 0, 1)"),
                      {QStringLiteral("photo%1.jpg").arg(i)});
    }
    album.commitTrans();
    album.close();
}

} // namespace picbook::bench
