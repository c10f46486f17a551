#pragma once

#include <designer/app/designer_export.h>

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

namespace picbook::designer {

// Thumbnails of an album's pictures, decoded from the picture bytes in the
// album on worker threads (each with its own read-only connection to the
// working copy), at the size they are shown (JPEGs at a reduced DCT scale),
// the wanted ones first. Every thumbnail made is kept, small and compressed,
// for the whole album; the ones shown lately are kept decoded as well, within
// a fixed budget, so memory does not grow with the size of the photos and
// hardly with their number. Thumbnails are known by picture and size, so
// moving or removing photos decodes nothing. thumbnail(), want() and the
// ready() signal belong to the user-interface thread.
class DESIGNER_EXPORT ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    struct Request {
        qint64 picId = 0;
        QSize size; // the box the thumbnail is fitted into (pixels)
    };

    explicit ThumbnailLoader(int threads = 2, qint64 decodedBudgetBytes = qint64(16) << 20,
                             QObject *parent = nullptr);
    ~ThumbnailLoader() override;

    // The album whose pictures are read: its working copy and the database
    // password. A different album drops everything known.
    void setAlbum(const QString &workingCopy, const QString &databasePassword);
    // The thumbnail, fitted into size (never enlarged), when it is ready; a
    // null image otherwise (then want it).
    [[nodiscard]] QImage thumbnail(qint64 picId, QSize size);
    // What the board wants made, most wanted first: replaces what was waiting.
    void want(const std::vector<Request> &requests);
    // Forgets every thumbnail (Refresh draws all again).
    void forget();

    // Pictures decoded so far (for tests and benchmarks).
    [[nodiscard]] int decodes() const;
    // Requests waiting or being decoded.
    [[nodiscard]] int pending() const;
    // Bytes held: decoded and compressed thumbnails.
    [[nodiscard]] qint64 bytesHeld() const;

signals:
    void ready(qint64 picId, QSize size);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace picbook::designer
