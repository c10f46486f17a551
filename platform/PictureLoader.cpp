#include "PictureLoader.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>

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
// admits MaxPixels at 32 bits per pixel, the depth pictures are painted in,
// and nothing more. It is the backstop behind the header checks for what a
// decoder allocates on its own account (an icon's embedded PNG, frames).
void ensureAllocationLimit() {
    static const bool done = [] {
        QImageReader::setAllocationLimit(int((PictureLoader::MaxPixels * 4) >> 20) + 1);
        return true;
    }();
    (void)done;
}

bool beyondCap(QSize size) {
    return std::int64_t(size.width()) * size.height() > PictureLoader::MaxPixels;
}

quint32 le16(const unsigned char *p) {
    return quint32(p[0]) | (quint32(p[1]) << 8);
}

quint32 le32(const unsigned char *p) {
    return le16(p) | (le16(p + 2) << 16);
}

quint32 be32(const unsigned char *p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// The larger of two sizes in pixels.
QSize larger(QSize a, QSize b) {
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return std::int64_t(a.width()) * a.height() >= std::int64_t(b.width()) * b.height() ? a : b;
}

// The size an icon directory entry's image really has: an embedded PNG's
// header, or a bitmap's info header (whose height counts the mask too).
QSize iconImageSize(const unsigned char *p, qsizetype n, quint32 offset) {
    if (offset >= quint64(n))
        return {};
    const unsigned char *image = p + offset;
    const qsizetype left = n - qsizetype(offset);
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (left >= 24 && std::memcmp(image, png, 8) == 0) {
        const quint32 w = be32(image + 16);
        const quint32 h = be32(image + 20);
        return QSize(int(std::min<quint32>(w, INT_MAX)), int(std::min<quint32>(h, INT_MAX)));
    }
    if (left >= 12 && le32(image) >= 12) {
        const auto w = qint32(le32(image + 4));
        const auto h = qint32(le32(image + 8));
        const qint64 width = std::abs(qint64(w));
        const qint64 height = std::abs(qint64(h)) / 2;
        return QSize(int(std::min<qint64>(width, INT_MAX)), int(std::min<qint64>(height, INT_MAX)));
    }
    return {};
}

bool isGzip(const QByteArray &data) {
    return data.size() >= 2 && uchar(data[0]) == 0x1F && uchar(data[1]) == 0x8B;
}

// Start tags of an XML text: '<' followed by a name character.
int countElements(const QByteArray &text, int stopAfter) {
    int count = 0;
    const char *p = text.constData();
    const char *end = p + text.size();
    while ((p = static_cast<const char *>(std::memchr(p, '<', size_t(end - p)))) != nullptr) {
        ++p;
        if (p < end && (std::isalpha(uchar(*p)) || *p == '_' || uchar(*p) >= 0x80) &&
            ++count > stopAfter)
            break;
    }
    return count;
}

bool rotatesQuarter(QImageIOHandler::Transformations t) {
    return t.testFlag(QImageIOHandler::TransformationRotate90);
}

QSize oriented(QSize size, QImageIOHandler::Transformations t) {
    return rotatesQuarter(t) ? size.transposed() : size;
}

// Checks what the reader found in the header (and, for the formats whose
// header understates what decoding allocates, the bytes themselves); returns
// an error text or "".
// bytes gives the whole encoded picture; only the formats named here need it.
QString checkHeader(QImageReader &reader, const std::function<QByteArray()> &bytes, QSize *stored) {
    if (!reader.canRead())
        return notAPicture();
    const QByteArray format = reader.format();
    const bool svg = format == "svg" || format == "svgz";
    const bool understated = format == "gif" || format == "ico" || format == "cur";
    const QByteArray whole = svg || understated ? bytes() : QByteArray();
    if (svg) {
        if (QString why = PictureLoader::svgRefusal(whole); !why.isEmpty())
            return why;
    }
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return notAPicture();
    if (beyondCap(size))
        return tooLarge(size);
    if (const QSize hidden = PictureLoader::hiddenDecodeSize(whole); beyondCap(hidden))
        return tooLarge(hidden);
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
    const QString error = checkHeader(
        m_reader, [this] { return m_data; }, &m_storedSize);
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
    // A cut-off JPEG still shows what it holds; the caller learns of it.
    m_incomplete = m_reader.format() == "jpeg" && !jpegLooksComplete(m_data);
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
    // Decoders that size their output themselves must not slip past the cap.
    if (beyondCap(image.size())) {
        fail(tooLarge(image.size()));
        return std::nullopt;
    }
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
        const auto whole = [&path] {
            QFile again(path);
            return again.open(QIODevice::ReadOnly) && again.size() <= MaxEncodedBytes
                       ? again.readAll()
                       : QByteArray();
        };
        message = checkHeader(reader, whole, &stored);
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

QSize PictureLoader::hiddenDecodeSize(const QByteArray &data) {
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const qsizetype n = data.size();
    if (n >= 10 && (data.startsWith("GIF87a") || data.startsWith("GIF89a")))
        return QSize(int(le16(p + 6)), int(le16(p + 8)));
    // ICONDIR: reserved 0, type 1 (icon) or 2 (cursor), count; 16-byte entries.
    if (n < 6 || le16(p) != 0 || (le16(p + 2) != 1 && le16(p + 2) != 2))
        return {};
    const quint32 count = le16(p + 4);
    QSize biggest;
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype entry = 6 + qsizetype(i) * 16;
        if (entry + 16 > n)
            break;
        // Width and height 0 stand for 256.
        const int w = p[entry] ? p[entry] : 256;
        const int h = p[entry + 1] ? p[entry + 1] : 256;
        biggest = larger(biggest, QSize(w, h));
        biggest = larger(biggest, iconImageSize(p, n, le32(p + entry + 12)));
    }
    return biggest;
}

QString PictureLoader::svgRefusal(const QByteArray &data) {
    // Compressed drawings would have to be inflated to be bounded; they are
    // rare enough as photos to be refused.
    if (isGzip(data))
        return QStringLiteral("Compressed SVG drawings are not supported.");
    if (data.size() > MaxSvgBytes || countElements(data, MaxSvgElements) > MaxSvgElements)
        return QStringLiteral(
                   "The drawing is too complex to show (more than %1 elements or %2 MB).")
            .arg(MaxSvgElements)
            .arg(MaxSvgBytes >> 20);
    return {};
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
