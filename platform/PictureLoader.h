#pragma once

#include <platform/platform_export.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace picbook {

// The one picture decoder of both programs, over Qt's image readers (BMP, JPEG,
// GIF, PNG, ICO, CUR and whatever the format plugins add). EXIF orientation is
// applied. The header is read first, so a picture beyond MaxPixels is refused
// before a single pixel is allocated; for GIF and icons, whose decoders
// allocate more than the header tells (the GIF's whole screen, the real size
// of an icon's embedded PNG), those sizes are checked too, and the decoders'
// allocation limit only admits what MaxPixels allows. SVG drawings are
// bounded in size and in the number of elements, so that none can keep the
// caller busy for long. Opaque results come as
// QImage::Format_RGB32 (the painting fast path), pictures with real
// transparency as Format_ARGB32_Premultiplied. Call from one thread at a time.
class PLATFORM_EXPORT PictureLoader {
public:
    // Camera photos up to about 100 megapixels (the largest sensors) load.
    static constexpr std::int64_t MaxPixels = 120'000'000;
    // An encoded picture larger than this is not even read.
    static constexpr std::int64_t MaxEncodedBytes = std::int64_t(512) << 20;
    // An SVG drawing is painted element by element; beyond these it is refused.
    static constexpr std::int64_t MaxSvgBytes = std::int64_t(2) << 20;
    static constexpr int MaxSvgElements = 10'000;

    // Reads the picture file at path (its whole encoded bytes).
    explicit PictureLoader(const QString &path);
    // Decodes from bytes already in memory, such as a database field's value.
    explicit PictureLoader(const QByteArray &data);
    PictureLoader(const PictureLoader &) = delete;
    PictureLoader &operator=(const PictureLoader &) = delete;

    // The picture's size in pixels as shown (orientation applied), from the
    // header alone. nullopt when the picture cannot be loaded; see errorString().
    [[nodiscard]] std::optional<QSize> size();
    // Decodes the picture. With a non-empty target (pixels, as shown) a larger
    // picture is decoded scaled down, keeping its aspect, to the smallest size
    // that still covers target; JPEGs then decode at a reduced DCT scale.
    // Never enlarges. A JPEG that ends early decodes as far as it goes (the
    // rest grey) and sets incomplete(). Call once.
    [[nodiscard]] std::optional<QImage> read(QSize target = {});
    [[nodiscard]] QString errorString() const { return m_error; }
    // True after read() of a JPEG that ends before its end-of-image marker.
    [[nodiscard]] bool incomplete() const { return m_incomplete; }

    [[nodiscard]] static std::optional<QImage> load(const QString &path, QSize target = {},
                                                    QString *error = nullptr);
    [[nodiscard]] static std::optional<QImage> load(const QByteArray &data, QSize target = {},
                                                    QString *error = nullptr);
    // Header-only measurement of a picture file (orientation applied); fails,
    // like loading would, for files that are no picture or are too large.
    [[nodiscard]] static std::optional<QSize> pictureSize(const QString &path,
                                                          QString *error = nullptr);

    // The size to hand the decoder for a stored picture and a wanted target:
    // stored scaled to cover target with its aspect kept, or an invalid size
    // when no reduction is wanted or possible.
    [[nodiscard]] static QSize scaledDecodeSize(QSize stored, QSize target);
    // False when JPEG data ends before its end-of-image marker (a cut-off file,
    // which the decoder would otherwise fill with grey). Non-JPEG data: true.
    [[nodiscard]] static bool jpegLooksComplete(const QByteArray &data);
    // The largest picture the decoder of data will allocate, where the
    // header's size may understate it: a GIF's logical screen, the real
    // size of each image an ICO or CUR directory holds. Invalid when the data
    // is none of these or tells nothing more.
    [[nodiscard]] static QSize hiddenDecodeSize(const QByteArray &data);
    // Whether data is an SVG drawing (plain or compressed) small enough to be
    // painted: "" when it is, else the reason it is refused.
    [[nodiscard]] static QString svgRefusal(const QByteArray &data);

private:
    void openBuffer();
    bool readHeader();
    bool fail(const QString &message);

    QByteArray m_data;
    QBuffer m_buffer;
    QImageReader m_reader;
    QString m_error;
    bool m_failed = false;
    bool m_headerRead = false;
    bool m_spent = false;
    bool m_incomplete = false;
    QSize m_storedSize; // as encoded, before orientation
    QImageIOHandler::Transformations m_transform = QImageIOHandler::TransformationNone;
};

} // namespace picbook
