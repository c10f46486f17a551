/*
 * Moves bytes between files and blob fields that support chunked access, and decodes a field's
 * bytes straight into a picture target. Each transfer first checks the field's long-data
 * attribute, then works through the data in steps of a positive chunk size, ignoring the per-chunk
 * error text the field reports. Only a missing attribute and, for FileToBlob, a missing file come
 * back as errors; a file that cannot be opened returns no error.
 */
#include "clsFileAndRegProcess_p.h"

#include <platform/PictureLoader.h>

#include <QFile>

namespace snapkit {

namespace {

constexpr int DefaultChunkSize = 8192;

SnapkitError noChunkSupport() {
    return {1001, QStringLiteral("Field doesn't support the GetChunk method.")};
}

bool supportsChunks(const BlobField &fld) {
    return (fld.Attributes() & BlobField::LongDataAttribute) != 0;
}

// The transfer loops need a positive step to make progress.
std::int64_t chunkSizeOrDefault(int chunkSize) {
    // Example: ChunkSize 0 or -5 gives 8192, while 100 stays 100.
    return chunkSize < 1 ? DefaultChunkSize : chunkSize;
}

} // namespace

SnapkitError clsFileAndRegProcess::FileToBlob(BlobField &fld, const QString &strFileName,
                                              int ChunkSize) {
    if (!supportsChunks(fld))
        return noChunkSupport();
    // FileExists goes through the file search, so a hidden or dot-named file also reports 53.
    if (!FileExists(strFileName))
        return {53, QStringLiteral("File not found")};
    QFile file(strFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::int64_t step = chunkSizeOrDefault(ChunkSize);
    std::int64_t remaining = file.size();
    fld.ExpectAppend(remaining);
    QByteArray chunk;
    while (remaining > 0) {
        const std::int64_t n = std::min(remaining, step);
        chunk.resize(qsizetype(n));
        const qint64 got = file.read(chunk.data(), n);
        if (got <= 0) // the file shrank or failed under us: keep what moved
            break;
        chunk.resize(qsizetype(got));
        QString ignored;
        fld.AppendChunk(chunk, &ignored);
        remaining -= got;
    }
    return {};
}

SnapkitError clsFileAndRegProcess::BlobToFile(BlobField &fld, const QString &strFileName,
                                              int ChunkSize) {
    if (!supportsChunks(fld))
        return noChunkSupport();
    if (FileExists(strFileName))
        QFile::remove(strFileName);
    // Truncating as well: a file the search does not see (hidden) must not
    // keep its old trailing bytes either.
    QFile file(strFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    const std::int64_t step = chunkSizeOrDefault(ChunkSize);
    std::int64_t remaining = fld.ActualSize();
    while (remaining > 0) {
        const std::int64_t n = std::min(remaining, step);
        QString ignored;
        const QByteArray chunk = fld.GetChunk(n, &ignored);
        if (!chunk.isEmpty())
            file.write(chunk);
        // The count drops by the requested size even when a chunk comes back short or empty, so
        // the loop always ends: 20000 bytes in steps of 8192 take 8192, 8192 and 3616.
        remaining -= n;
    }
    return {};
}

void clsFileAndRegProcess::LoadPictureFromField(BlobField &field, PictureTarget &obj) {
    // A Null field returns before clearPicture, so the target keeps its current picture; every
    // later failure leaves it cleared.
    if (field.IsNull())
        return;
    obj.clearPicture();
    // Decoded straight from the field's bytes: no temporary picture file is
    // needed, so none can be left behind.
    const std::int64_t size = field.ActualSize();
    if (!supportsChunks(field) || size <= 0 || size > picbook::PictureLoader::MaxEncodedBytes)
        return;
    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    for (std::int64_t remaining = size; remaining > 0;) {
        const std::int64_t n = std::min<std::int64_t>(remaining, DefaultChunkSize);
        QString ignored;
        bytes += field.GetChunk(n, &ignored);
        remaining -= n;
    }
    picbook::PictureLoader loader(bytes);
    const std::optional<QSize> stored = loader.size();
    if (!stored)
        return;
    // The target chooses the decoded size from the stored one, and nothing is set when decoding
    // fails.
    if (const std::optional<QImage> image = loader.read(obj.decodeSize(*stored)))
        obj.setPicture(*image);
}

} // namespace snapkit
