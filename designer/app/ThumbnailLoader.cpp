/*
 * Makes and caches thumbnails of album pictures on worker threads. want() fills a queue under one
 * mutex; each worker pops a request, reads and decodes the picture through its own connection
 * outside the lock, stores the result compressed, and posts ready() to the loader's thread.
 * thumbnail() answers from a list of recently used decoded images, or else expands the compressed
 * copy into that list. A generation number, raised whenever the album changes or everything is
 * forgotten, makes workers drop results they began before.
 */
#include "ThumbnailLoader.h"

#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <platform/PictureLoader.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace picbook::designer {

namespace {

using Key = std::pair<qint64, std::pair<int, int>>;

// Thumbnails are told apart by picture id and box size, so one picture at two sizes is two
// entries.
Key keyOf(qint64 picId, QSize size) {
    return {picId, {size.width(), size.height()}};
}

// The picture fitted into size, aspect kept, never enlarged.
QImage fitted(const QImage &image, QSize size) {
    if (image.isNull() || size.isEmpty())
        return {};
    if (image.width() <= size.width() && image.height() <= size.height())
        return image;
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QByteArray compress(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Photos keep well as JPEG at this size; pictures with transparency stay PNG.
    if (image.hasAlphaChannel())
        image.save(&buffer, "PNG");
    else
        image.save(&buffer, "JPEG", 90);
    return bytes;
}

QImage expand(const QByteArray &bytes) {
    QImage image;
    image.loadFromData(bytes);
    return image;
}

} // namespace

// The state shared by the loader and its workers; the queue, the caches, the counters and the
// album path and password are only touched with the mutex held.
struct ThumbnailLoader::Private {
    explicit Private(qint64 budget) : decodedBudget(budget) {}

    void work();
    // The thumbnail; a null image when the picture cannot be decoded;
    // nullopt when its bytes could not be read now (the album busy with an
    // import, say), which is tried again the next time it is wanted.
    std::optional<QImage> decode(db::Connection &album, QString &openPath, const Request &request);
    void storeDecoded(const Key &key, const QImage &image);
    // Forgets every thumbnail and what waits; work under way is dropped
    // when it ends. Called with the mutex held.
    void dropAll() {
        ++generation;
        queue.clear();
        compressed.clear();
        compressedBytes = 0;
        decoded.clear();
        decodedIndex.clear();
        decodedBytes = 0;
    }

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::thread> threads;
    bool stopping = false;

    QString path;
    QString password;
    // Raised by dropAll; a worker compares it with its value when the request was taken to tell
    // whether the result still belongs.
    quint64 generation = 0;
    std::deque<Request> queue;
    // How many workers are decoding each key right now; want() skips these keys so a picture in
    // progress is not queued twice.
    std::map<Key, int> inFlight;

    std::map<Key, QByteArray> compressed; // every thumbnail made
    qint64 compressedBytes = 0;
    // Decoded thumbnails, least recently used first.
    std::list<std::pair<Key, QImage>> decoded;
    std::map<Key, std::list<std::pair<Key, QImage>>::iterator> decodedIndex;
    qint64 decodedBytes = 0;
    qint64 decodedBudget;
    int decodes = 0;
    ThumbnailLoader *owner = nullptr;
};

// Moves a known key to the most recently used end, or appends it and evicts from the front until
// the total is within budget; the newest entry always stays, even if it alone exceeds the budget.
void ThumbnailLoader::Private::storeDecoded(const Key &key, const QImage &image) {
    if (auto found = decodedIndex.find(key); found != decodedIndex.end()) {
        decoded.splice(decoded.end(), decoded, found->second);
        return;
    }
    decoded.emplace_back(key, image);
    decodedIndex[key] = std::prev(decoded.end());
    decodedBytes += image.sizeInBytes();
    while (decodedBytes > decodedBudget && decoded.size() > 1) {
        decodedBytes -= decoded.front().second.sizeInBytes();
        decodedIndex.erase(decoded.front().first);
        decoded.pop_front();
    }
}

std::optional<QImage> ThumbnailLoader::Private::decode(db::Connection &album, QString &openPath,
                                                       const Request &request) {
    // Path and password are copied under the lock so that opening and reading the album run
    // without it.
    QString wantedPath;
    QString wantedPassword;
    {
        std::lock_guard lock(mutex);
        wantedPath = path;
        wantedPassword = password;
    }
    // The connection is reopened only when the album changed or it is closed; an empty path or a
    // failed open gives nullopt, so the request is retried once the album can be read.
    if (openPath != wantedPath || !album.isOpen()) {
        album.close();
        openPath = wantedPath;
        if (wantedPath.isEmpty() ||
            !album.openForReading(db::albumConnectionString(wantedPath, wantedPassword))) {
            album.close();
            return std::nullopt;
        }
    }
    QByteArray bytes;
    {
        auto statement =
            album.prepare(QStringLiteral("select pictureBinary from pic_Library where pic_ID=?"));
        if (!statement || !statement->bind({request.picId}))
            return std::nullopt;
        const db::Statement::StepResult step = statement->step();
        if (step == db::Statement::StepResult::Done)
            return QImage(); // no such picture: nothing to show
        if (step != db::Statement::StepResult::Row)
            return std::nullopt;
        bytes = statement->value(0).toByteArray();
    }
    if (bytes.isEmpty())
        return QImage();
    PictureLoader loader(bytes);
    const auto image = loader.read(request.size);
    // fitted then shrinks only what is still larger than the box, keeping its proportions.
    return image ? fitted(*image, request.size) : QImage();
}

void ThumbnailLoader::Private::work() {
    // Each worker reads through a connection of its own, so the album
    // connection never leaves the user-interface thread.
    db::Connection album;
    QString openPath;
    for (;;) {
        Request request;
        quint64 startedIn = 0;
        {
            std::unique_lock lock(mutex);
            // Sleeps until there is work or the loader is being destroyed; stopping wins over a
            // waiting queue.
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            request = queue.front();
            queue.pop_front();
            startedIn = generation;
            // Counted before the lock is released, so want() cannot queue the same key while it is
            // being decoded.
            ++inFlight[keyOf(request.picId, request.size)];
        }
        const std::optional<QImage> image = decode(album, openPath, request);
        // Both nullopt and a null image give empty bytes, but only the null image is stored, as
        // nothing to show.
        const QByteArray small = !image || image->isNull() ? QByteArray() : compress(*image);
        const Key key = keyOf(request.picId, request.size);
        {
            std::lock_guard lock(mutex);
            if (--inFlight[key] == 0)
                inFlight.erase(key);
            ++decodes;
            // A thumbnail of an album that was left meanwhile is dropped.
            if (startedIn != generation || stopping)
                continue;
            // A key already made by another worker keeps its first bytes; nullopt results are left
            // out so a later want() queues them again.
            if (image && compressed.find(key) == compressed.end()) {
                compressed[key] = small;
                compressedBytes += small.size();
            }
        }
        // Queued to the loader's thread; it fires for nullopt results too, when thumbnail() still
        // returns a null image.
        QMetaObject::invokeMethod(
            owner, [o = owner, request] { emit o->ready(request.picId, request.size); },
            Qt::QueuedConnection);
    }
}

ThumbnailLoader::ThumbnailLoader(int threads, qint64 decodedBudgetBytes, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(decodedBudgetBytes)) {
    d->owner = this;
    // At least one worker is started, even for threads of zero or less.
    for (int i = 0; i < std::max(1, threads); ++i)
        d->threads.emplace_back([p = d.get()] { p->work(); });
}

// The workers are joined before d is destroyed, since each holds a raw pointer to it; a worker in
// the middle of a decode finishes it, finds stopping set and returns.
ThumbnailLoader::~ThumbnailLoader() {
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
        d->queue.clear();
    }
    d->wake.notify_all();
    for (std::thread &t : d->threads)
        t.join();
}

void ThumbnailLoader::setAlbum(const QString &workingCopy, const QString &databasePassword) {
    std::lock_guard lock(d->mutex);
    // The same path and password keep every thumbnail; any change drops them all.
    if (workingCopy == d->path && databasePassword == d->password)
        return;
    d->path = workingCopy;
    d->password = databasePassword;
    d->dropAll();
}

QImage ThumbnailLoader::thumbnail(qint64 picId, QSize size) {
    const Key key = keyOf(picId, size);
    std::lock_guard lock(d->mutex);
    if (auto found = d->decodedIndex.find(key); found != d->decodedIndex.end()) {
        d->decoded.splice(d->decoded.end(), d->decoded, found->second);
        return found->second->second;
    }
    auto small = d->compressed.find(key);
    if (small == d->compressed.end())
        return {};
    // A picture that could not be decoded is remembered as nothing to show.
    QImage image = small->second.isEmpty() ? QImage() : expand(small->second);
    if (!image.isNull())
        d->storeDecoded(key, image);
    return image;
}

void ThumbnailLoader::want(const std::vector<Request> &requests) {
    {
        std::lock_guard lock(d->mutex);
        // The old queue is dropped whole; keys already made, being decoded, or repeated in
        // requests are skipped, and the rest keep their order.
        d->queue.clear();
        std::set<Key> queued;
        for (const Request &r : requests) {
            const Key key = keyOf(r.picId, r.size);
            if (d->compressed.count(key) || d->inFlight.count(key) || !queued.insert(key).second)
                continue;
            d->queue.push_back(r);
        }
    }
    d->wake.notify_all();
}

void ThumbnailLoader::forget() {
    std::lock_guard lock(d->mutex);
    d->dropAll();
}

int ThumbnailLoader::decodes() const {
    std::lock_guard lock(d->mutex);
    return d->decodes;
}

int ThumbnailLoader::pending() const {
    std::lock_guard lock(d->mutex);
    // Counts distinct keys in flight, not workers: two workers on one key count once.
    return int(d->queue.size() + d->inFlight.size());
}

qint64 ThumbnailLoader::bytesHeld() const {
    std::lock_guard lock(d->mutex);
    return d->decodedBytes + d->compressedBytes;
}

} // namespace picbook::designer
