#include "PictureLoader.h"

#include <QFile>

#include <cstring>

namespace picbook {

namespace {

const QString &notAPicture() {
    static const QString text = QStringLiteral("The file is not a picture in a supported format.");
    return text;
}

QString tooLarge(QSize size) {
    return QStringLiteral("The picture is too large to load (%1 x %2).")
        .arg(size.width())
        .arg(size.height());
}

// Qt's own default (128 MB) refuses ordinary 50-megapixel photos; this limit
// admits MaxPixels even when a decoder works in 64 bits per pixel, and stays
// a backstop behind the header check.
void ensureAllocationLimit() {
    static const bool done = [] {
        QImageReader::setAllocationLimit(int((PictureLoader::MaxPixels * 8) >> 20) + 1);
        return true;
    }();
    (void)done;
}

bool rotatesQuarter(QImageIOHandler::Transformations t) {
    return t.testFlag(QImageIOHandler::TransformationRotate90);
}

QSize oriented(QSize size, QImageIOHandler::Transformations t) {
    return rotatesQuarter(t) ? size.transposed() : size;
}

// Checks what the reader found in the header; returns an error text or "".
QString checkHeader(QImageReader &reader, QSize *stored) {
    if (!reader.canRead())
        return notAPicture();
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return notAPicture();
    if (std::int64_t(size.width()) * size.height() > PictureLoader::MaxPixels)
        return tooLarge(size);
    *stored = size;
    return {};
}

bool allOpaque(const QImage &argb) {
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

// Formats with an alpha channel often carry only opaque pixels (most PNGs);
// those are painted much faster as RGB32.
QImage paintingFormat(QImage image) {
    if (image.format() == QImage::Format_RGB32)
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    image.convertTo(QImage::Format_ARGB32);
    if (allOpaque(image))
        return image.convertToFormat(QImage::Format_RGB32);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

PictureLoader::PictureLoader(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("The picture file cannot be opened: %1").arg(file.errorString()));
        return;
    }
    const qint64 length = file.size();
    if (length > MaxEncodedBytes) {
        fail(QStringLiteral("The picture file is too large to load."));
        return;
    }
    m_data = file.read(length);
    if (m_data.size() != length) {
        fail(QStringLiteral("The picture file cannot be read: %1").arg(file.errorString()));
        return;
    }
    openBuffer();
}

PictureLoader::PictureLoader(const QByteArray &data) : m_data(data) {
    if (m_data.size() > MaxEncodedBytes) {
        fail(QStringLiteral("The picture file is too large to load."));
        return;
    }
    openBuffer();
}

void PictureLoader::openBuffer() {
    if (m_data.isEmpty()) {
        fail(QStringLiteral("The picture file is empty."));
        return;
    }
    ensureAllocationLimit();
    m_buffer.setBuffer(&m_data);
    m_buffer.open(QIODevice::ReadOnly);
    m_reader.setDevice(&m_buffer);
    m_reader.setDecideFormatFromContent(true);
    m_reader.setAutoTransform(true);
}

bool PictureLoader::fail(const QString &message) {
    m_failed = true;
    m_error = message;
    return false;
}

bool PictureLoader::readHeader() {
    if (m_failed)
        return false;
    if (m_headerRead)
        return true;
    const QString error = checkHeader(m_reader, &m_storedSize);
    if (!error.isEmpty())
        return fail(error);
    m_transform = m_reader.transformation();
    m_headerRead = true;
    return true;
}

std::optional<QSize> PictureLoader::size() {
    if (!readHeader())
        return std::nullopt;
    return oriented(m_storedSize, m_transform);
}

std::optional<QImage> PictureLoader::read(QSize target) {
    if (m_spent) {
        m_error = QStringLiteral("The picture has already been read.");
        return std::nullopt;
    }
    if (!readHeader())
        return std::nullopt;
    if (m_reader.format() == "jpeg" && !jpegLooksComplete(m_data)) {
        fail(QStringLiteral("The picture file is damaged or incomplete."));
        return std::nullopt;
    }
    // The decoder scales before it applies the orientation.
    const QSize scaled = scaledDecodeSize(m_storedSize, oriented(target, m_transform));
    if (scaled.isValid())
        m_reader.setScaledSize(scaled);
    QImage image;
    if (!m_reader.read(&image) || image.isNull()) {
        fail(QStringLiteral("The picture cannot be decoded (%1).").arg(m_reader.errorString()));
        return std::nullopt;
    }
    m_spent = true;
    return paintingFormat(std::move(image));
}

std::optional<QImage> PictureLoader::load(const QString &path, QSize target, QString *error) {
    PictureLoader loader(path);
    auto image = loader.read(target);
    if (!image && error)
        *error = loader.errorString();
    return image;
}

std::optional<QImage> PictureLoader::load(const QByteArray &data, QSize target, QString *error) {
    PictureLoader loader(data);
    auto image = loader.read(target);
    if (!image && error)
        *error = loader.errorString();
    return image;
}

std::optional<QSize> PictureLoader::pictureSize(const QString &path, QString *error) {
    ensureAllocationLimit();
    QFile file(path);
    QString message;
    QSize stored;
    if (!file.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("The picture file cannot be opened: %1").arg(file.errorString());
    } else if (file.size() == 0) {
        message = QStringLiteral("The picture file is empty.");
    } else {
        QImageReader reader(&file);
        reader.setDecideFormatFromContent(true);
        reader.setAutoTransform(true);
        message = checkHeader(reader, &stored);
        if (message.isEmpty())
            return oriented(stored, reader.transformation());
    }
    if (error)
        *error = message;
    return std::nullopt;
}

QSize PictureLoader::scaledDecodeSize(QSize stored, QSize target) {
    if (stored.isEmpty() || target.isEmpty())
        return {};
    const QSize cover = stored.scaled(target, Qt::KeepAspectRatioByExpanding);
    if (cover.width() >= stored.width() || cover.height() >= stored.height())
        return {};
    return cover;
}

bool PictureLoader::jpegLooksComplete(const QByteArray &data) {
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const qsizetype n = data.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return true;
    qsizetype pos = 2;
    while (pos + 1 < n) {
        if (p[pos] != 0xFF) { // stray bytes between segments: the decoder skips them
            ++pos;
            continue;
        }
        const unsigned char marker = p[pos + 1];
        if (marker == 0xD9)
            return true;
        if (marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7) ||
            marker == 0x00) {
            pos += (marker == 0xFF) ? 1 : 2;
            continue;
        }
        if (pos + 3 >= n)
            return false;
        const int length = (p[pos + 2] << 8) | p[pos + 3];
        if (length < 2 || pos + 2 + length > n)
            return false;
        pos += 2 + length;
        if (marker != 0xDA)
            continue;
        // Entropy-coded data: 0xFF is followed by a stuffed 0x00, a restart
        // marker or fill bytes; anything else is the next marker.
        for (;;) {
            const void *hit = std::memchr(p + pos, 0xFF, size_t(n - pos));
            if (!hit)
                return false;
            pos = reinterpret_cast<const unsigned char *>(hit) - p;
            if (pos + 1 >= n)
                return false;
            const unsigned char next = p[pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                pos += (next == 0xFF) ? 1 : 2;
                continue;
            }
            break;
        }
    }
    return false;
}

} // namespace picbook
