// The picture loader on arbitrary bytes, measured and decoded at a small
// target size as the player decodes a slide, and at full size as a
// thumbnail would be.
#include "FuzzHome.h"

#include <platform/PictureLoader.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    picbook::fuzz::ensureEnvironment();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        picbook::PictureLoader loader(bytes);
        const auto stored = loader.size();
        const auto image = loader.read(QSize(64, 48));
        if (image && !stored)
            picbook::fuzz::broken("a decoded picture has a size");
        if (image &&
            std::int64_t(image->width()) * image->height() > picbook::PictureLoader::MaxPixels)
            picbook::fuzz::broken("no picture beyond the pixel cap is decoded");
    }
    {
        // The header-only path of the import, on a file.
        const QString path = picbook::fuzz::writeFile(QStringLiteral("picture"), bytes);
        (void)picbook::PictureLoader::pictureSize(path);
    }
    (void)picbook::PictureLoader::jpegLooksComplete(bytes);
    return 0;
}
