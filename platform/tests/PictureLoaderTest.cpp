/*
 * Tests PictureLoader, which decodes picture bytes or files into a QImage, optionally scaled
 * toward a target size, and reports failures as text. Helpers build inputs in memory: encode()
 * writes a QImage through QImageWriter, while the PNG, BMP, GIF, ICO and SVG builders forge small
 * inputs that claim large dimensions or heavy content. That lets the size and complexity limits be
 * hit without large files. Other tests cover output formats, cover-style scaling that never
 * enlarges, EXIF orientation, measuring before decoding, and partial decoding of a cut JPEG.
 * near() allows for the colour drift of lossy JPEG.
 */
#include <platform/PictureLoader.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <random>

using picbook::PictureLoader;

namespace {

// Left half red, right half blue: shows both scaling and rotation.
QImage twoColour(int w, int h) {
    // Fills blue first, then paints the left w / 2 columns red. For an odd width the middle column
    // stays blue: with w = 5, columns 0 and 1 are red and 2 to 4 are blue.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// Encodes into an in-memory buffer. The writer's return value is not checked, so the result is
// whatever it produced. Quality and progressive scan only matter to formats that use them.
QByteArray encode(const QImage &image, const char *format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// The smallest GIF: 1 x 1, its one pixel transparent.
QByteArray transparentGif() {
    static const unsigned char gif[] = {
        'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0xff,
        0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    // Copies the static bytes into a QByteArray, so callers such as gifWithScreen can change their
    // own copy.
    return QByteArray(reinterpret_cast<const char *>(gif), sizeof gif);
}

quint32 crc32(const QByteArray &data) {
    // Bitwise CRC-32 in its reflected form, the checksum PNG chunks carry. It starts from all ones
    // and is inverted at the end.
    quint32 crc = 0xffffffffu;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray be32(quint32 v) {
    QByteArray out(4, Qt::Uninitialized);
    // Big-endian, the byte order of PNG lengths, dimensions and CRCs.
    qToBigEndian(v, out.data());
    return out;
}

QByteArray le32(quint32 v) {
    QByteArray out(4, Qt::Uninitialized);
    // Little-endian, the byte order used by the BMP and ICO builders.
    qToLittleEndian(v, out.data());
    return out;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data) {
    const QByteArray body = type + data;
    // Each chunk is the data length (excluding the type), then type and data, then a CRC computed
    // over type and data together.
    return be32(quint32(data.size())) + body + be32(crc32(body));
}

// Headers that claim hundreds of megapixels with almost no data behind them.
QByteArray giantPng() {
    // Claims 60000 x 60000, about 3.6 billion pixels, behind a tiny data chunk. The loader must
    // refuse from the header alone.
    return QByteArrayLiteral("\x89PNG\r\n\x1a\n") +
           pngChunk("IHDR", be32(60000) + be32(60000) + QByteArray("\x08\x02\x00\x00\x00", 5)) +
           pngChunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
           pngChunk("IEND", QByteArray());
}

// Qt's BMP reader itself stops at 16384 x 16384, so stay below that.
QByteArray giantBmp() {
    // The message this is tested against names it 16000 x 16000, about 256 million pixels, and no
    // pixel data follows the header.
    return QByteArrayLiteral("BM") + le32(54) + le32(0) + le32(54) + le32(40) + le32(16000) +
           le32(16000) + QByteArray("\x01\x00\x18\x00", 4) + le32(0) + le32(0) + le32(2835) +
           le32(2835) + le32(0) + le32(0) + QByteArray(16, '\0');
}

// Inserts an EXIF block with the given orientation right after SOI.
QByteArray withOrientation(const QByteArray &jpeg, quint16 orientation) {
    QByteArray tiff = QByteArrayLiteral("MM\x00\x2a") + be32(8);
    tiff += QByteArray("\x00\x01", 2);                   // one entry
    tiff += QByteArray("\x01\x12\x00\x03", 4) + be32(1); // Orientation, SHORT, count 1
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xff);
    tiff += QByteArray(2, '\0');
    tiff += be32(0); // no next IFD
    const QByteArray payload = QByteArrayLiteral("Exif\x00\x00") + tiff;
    // A JPEG segment length counts its own two length bytes but not the marker, hence the + 2. It
    // is written high byte first.
    const int length = int(payload.size()) + 2;
    QByteArray app1("\xff\xe1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xff);
    // The new segment goes after the first two bytes, and the rest of the original JPEG follows
    // unchanged.
    return jpeg.left(2) + app1 + payload + jpeg.mid(2);
}

// Each channel may differ by at most 39, which absorbs JPEG and scaling artefacts.
bool near(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) < 40 && qAbs(qGreen(a) - qGreen(b)) < 40 &&
           qAbs(qBlue(a) - qBlue(b)) < 40;
}

} // namespace

TEST(PictureLoaderTest, DecodesTheCommonFormats) {
    struct Case {
        const char *name;
        QByteArray bytes;
        QSize size;
        QImage::Format format;
        bool redAndBlue;
    };
    // A 6 x 4 half-transparent green picture, used for the translucent PNG case.
    QImage withAlpha(6, 4, QImage::Format_ARGB32);
    withAlpha.fill(qRgba(0, 255, 0, 128));
    const QImage picture = twoColour(40, 30);
    // Opaque inputs must come out as RGB32, even a PNG that carries a fully opaque alpha channel.
    // Translucent ones come out as premultiplied ARGB. The grey JPEG skips the colour check
    // because red and blue become greys.
    const Case cases[] = {
        {"jpeg", encode(picture, "JPEG"), {40, 30}, QImage::Format_RGB32, true},
        {"progressive jpeg", encode(picture, "JPEG", true), {40, 30}, QImage::Format_RGB32, true},
        {"grey jpeg",
         encode(picture.convertToFormat(QImage::Format_Grayscale8), "JPEG"),
         {40, 30},
         QImage::Format_RGB32,
         false},
        {"png", encode(picture, "PNG"), {40, 30}, QImage::Format_RGB32, true},
        {"opaque png with alpha channel",
         encode(picture.convertToFormat(QImage::Format_ARGB32), "PNG"),
         {40, 30},
         QImage::Format_RGB32,
         true},
        {"translucent png",
         encode(withAlpha, "PNG"),
         {6, 4},
         QImage::Format_ARGB32_Premultiplied,
         false},
        {"bmp", encode(picture, "BMP"), {40, 30}, QImage::Format_RGB32, true},
        {"gif", transparentGif(), {1, 1}, QImage::Format_ARGB32_Premultiplied, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // The empty target means no scaling. Any error text is kept to explain a failed assert.
        const auto image = PictureLoader::load(c.bytes, {}, &error);
        ASSERT_TRUE(image) << error.toStdString();
        EXPECT_EQ(image->size(), c.size);
        EXPECT_EQ(image->format(), c.format);
        if (c.redAndBlue) {
            // On the 40 x 30 picture, (2, 15) lies in the red left half and (37, 15) in the blue
            // right half.
            EXPECT_TRUE(near(image->pixel(2, 15), qRgb(255, 0, 0)));
            EXPECT_TRUE(near(image->pixel(37, 15), qRgb(0, 0, 255)));
        }
    }
}

TEST(PictureLoaderTest, ScaledDecodeCoversTheTargetKeepingAspect) {
    struct Case {
        const char *format;
        QSize target;
        QSize expected;
    };
    // The source is 800 x 600. A target of 200 x 150 is an exact quarter. For 200 x 100 the scale
    // is max(200/800, 100/600) = 0.25, giving 200 x 150, which covers the target without
    // distortion. For 1600 x 1200 the picture stays 800 x 600, and an empty target also gives full
    // size.
    const Case cases[] = {
        {"JPEG", {200, 150}, {200, 150}},   // DCT-scaled, then exact
        {"JPEG", {200, 100}, {200, 150}},   // other aspect: covered, not distorted
        {"JPEG", {1600, 1200}, {800, 600}}, // never enlarged
        {"PNG", {100, 75}, {100, 75}},      {"JPEG", {}, {800, 600}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        SCOPED_TRACE(c.target.width());
        const auto image = PictureLoader::load(encode(twoColour(800, 600), c.format), c.target);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), c.expected);
        // One eighth of the width always lies in the red left half, whatever the scaled size.
        EXPECT_TRUE(near(image->pixel(image->width() / 8, image->height() / 2), qRgb(255, 0, 0)));
    }
}

TEST(PictureLoaderTest, BadInputFailsWithAMessage) {
    const QByteArray jpeg = encode(twoColour(400, 300), "JPEG");
    // The fixed seed makes the noise identical on every run.
    std::mt19937 gen(7);
    QByteArray noise(4096, Qt::Uninitialized);
    for (char &ch : noise)
        ch = char(gen());
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *message;
    };
    // An empty expected message matches any text, so the cut-header case only requires some
    // non-empty error.
    const Case cases[] = {
        {"empty", QByteArray(), "empty"},
        {"random bytes", noise, "not a picture"},
        {"jpeg cut in its header", jpeg.left(40), ""},
        {"giant png header", giantPng(), "too large to load (60000 x 60000)"},
        {"giant bmp header", giantBmp(), "too large to load (16000 x 16000)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(PictureLoader::load(c.bytes, {}, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    }
}

TEST(PictureLoaderTest, FilesAreMeasuredAndLoadedWithTheirOrientation) {
    // The file is written and closed inside the inner block before anything reads it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(withOrientation(encode(twoColour(80, 40), "JPEG"), 6));
    }
    // The size is reported as shown. The 80 x 40 stored picture turned by orientation 6 measures
    // 40 x 80.
    EXPECT_EQ(PictureLoader::pictureSize(path), QSize(40, 80));

    // Orientation 6 turns the picture a quarter clockwise: the left half
    // (red) becomes the top.
    const auto image = PictureLoader::load(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(40, 80));
    // In the turned 40 x 80 image, (20, 10) lies near the top, which must be red, and (20, 70)
    // near the bottom, which must be blue.
    EXPECT_TRUE(near(image->pixel(20, 10), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(image->pixel(20, 70), qRgb(0, 0, 255)));

    // A target given as shown is turned back for the decoder.
    const auto scaled = PictureLoader::load(path, QSize(20, 40));
    ASSERT_TRUE(scaled);
    // The shown target 20 x 40 is the stored 80 x 40 halved as 40 x 20 and then turned, so the
    // result matches the target exactly.
    EXPECT_EQ(scaled->size(), QSize(20, 40));

    QString error;
    // A missing file yields no size and an error text.
    EXPECT_FALSE(PictureLoader::pictureSize(dir.filePath(QStringLiteral("missing.jpg")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PictureLoaderTest, SizeComesFromTheHeaderBeforeDecoding) {
    // The loader is built on bytes. size() must come from the PNG header, and read() then decodes
    // at the requested size.
    PictureLoader loader(encode(twoColour(64, 48), "PNG"));
    EXPECT_EQ(loader.size(), QSize(64, 48));
    const auto image = loader.read(QSize(32, 24));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(32, 24));
    // A second read() on the same loader returns nothing.
    EXPECT_FALSE(loader.read());
}

namespace {

// Little-endian 16-bit fields, as the GIF and ICO builders write them.
QByteArray le16(quint16 v) {
    QByteArray out(2, Qt::Uninitialized);
    qToLittleEndian(v, out.data());
    return out;
}

// A GIF whose one frame is 1 x 1 on a logical screen of w x h: the decoder
// paints the frame onto a canvas of the whole screen.
QByteArray gifWithScreen(quint16 w, quint16 h) {
    QByteArray gif = transparentGif();
    // Overwrites the four bytes after the six-character signature with the new width and height.
    // The GIF itself stays otherwise the same.
    gif.replace(6, 4, le16(w) + le16(h));
    return gif;
}

// An icon whose directory entry says 16 x 16 but whose image is a PNG of
// the given size (only its header; the check comes before any decoding).
QByteArray iconHoldingPng(quint32 w, quint32 h) {
    const QByteArray png =
        QByteArrayLiteral("\x89PNG\r\n\x1a\n") +
        pngChunk("IHDR", be32(w) + be32(h) + QByteArray("\x08\x02\x00\x00\x00", 5)) +
        pngChunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
        pngChunk("IEND", QByteArray());
    // The final le32(22) is where the PNG starts: the 6-byte header plus one 16-byte directory
    // entry.
    QByteArray ico = le16(0) + le16(1) + le16(1);
    ico += QByteArray("\x10\x10\x00\x00", 4) + le16(1) + le16(32) + le32(quint32(png.size())) +
           le32(22);
    return ico + png;
}

QByteArray svgWithShapes(int shapes) {
    // A fixed 400 x 300 canvas. Rectangle x positions wrap with i % 400, so any number of shapes
    // stays on the canvas.
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\">";
    for (int i = 0; i < shapes; ++i)
        svg += "<rect x=\"" + QByteArray::number(i % 400) + "\" y=\"1\" width=\"2\" height=\"2\"/>";
    return svg + "</svg>";
}

TEST(PictureLoaderTest, DecodersThatAllocateBeyondTheHeaderAreHeldToTheCap) {
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *message;
    };
    // A 15000 x 15000 canvas is 225 million pixels. The icon claims 16 x 16 but holds a PNG of
    // that size, and the SVG is refused for its element count rather than its dimensions.
    const Case cases[] = {
        {"gif screen 15000 x 15000", gifWithScreen(15000, 15000), "(15000 x 15000)"},
        {"icon entry 16 x 16 holding a 15000 x 15000 png", iconHoldingPng(15000, 15000),
         "(15000 x 15000)"},
        {"svg of 200000 shapes", svgWithShapes(200'000), "too complex"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // The load is refused even with a small 64 x 48 target. The measured loader reports no
        // size either, so these limits apply before a size is given out.
        EXPECT_FALSE(PictureLoader::load(c.bytes, {64, 48}, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
        PictureLoader measured(c.bytes);
        EXPECT_FALSE(measured.size());
    }
    // Their small relatives still load.
    EXPECT_EQ(PictureLoader::load(gifWithScreen(3, 2))->size(), QSize(3, 2));
    EXPECT_EQ(PictureLoader::load(svgWithShapes(50))->size(), QSize(400, 300));
    // Reports the size the embedded PNG would decode to, 40 x 30, rather than the 16 x 16 in the
    // icon directory.
    EXPECT_EQ(PictureLoader::hiddenDecodeSize(iconHoldingPng(40, 30)), QSize(40, 30));
}

TEST(PictureLoaderTest, ACutOffJpegShowsWhatItHolds) {
    const QByteArray jpeg = encode(twoColour(400, 300), "JPEG");
    PictureLoader whole(jpeg);
    ASSERT_TRUE(whole.read());
    // A full JPEG decodes without being flagged incomplete.
    EXPECT_FALSE(whole.incomplete());

    // Keeps two thirds of the bytes, so the data ends partway through the scan.
    PictureLoader cut(jpeg.left(jpeg.size() * 2 / 3));
    const auto image = cut.read();
    ASSERT_TRUE(image) << cut.errorString().toStdString();
    EXPECT_TRUE(cut.incomplete());
    // The cut image keeps the full 400 x 300 size and is flagged incomplete.
    EXPECT_EQ(image->size(), QSize(400, 300));
    // The top rows came before the cut.
    EXPECT_TRUE(near(image->pixel(10, 5), qRgb(255, 0, 0)));
}

} // namespace
