#pragma once

#include <slide/slide_export.h>

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace picbook::db {
class Connection;
}

namespace picbook::slide {

// One text overlay of a photo (a pic_Text row) as the slide paints it. Album
// contents are outside input: a column that is null, of the wrong kind or
// unusable comes back as nullopt, which painting reads as "leave the
// surface's font or colour as it is".
struct SLIDE_EXPORT TextOverlay {
    QString name;
    QString text; // lines separated by "\r\n"; null reads as empty
    std::optional<bool> visible;
    std::optional<double> xPercent; // of the whole slide's width
    std::optional<double> yPercent; // of the whole slide's height
    std::optional<QString> fontName;
    std::optional<double> fontSize; // points
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> strikeout;
    std::optional<quint32> foreColor; // 0x00BBGGRR
};

// Texts of any length may come with an album; no more than this many
// characters of one overlay (and of its font name) are read into memory.
inline constexpr int kMaxOverlayTextRead = 65536;
inline constexpr int kMaxFontNameRead = 256;
// More overlays than this on one photo are not read (a damaged or hostile
// album could hold millions).
inline constexpr int kMaxOverlaysRead = 10000;

// The overlays of the photo at play-order position `position`, in the
// database's own order; empty when there is none or the query fails.
[[nodiscard]] SLIDE_EXPORT std::vector<TextOverlay> readOverlaysAtPosition(db::Connection &album,
                                                                           qint32 position);
// The overlays of picture picId, in the database's own order.
[[nodiscard]] SLIDE_EXPORT std::vector<TextOverlay> readOverlaysOfPicture(db::Connection &album,
                                                                          qint64 picId);

} // namespace picbook::slide
