#pragma once

#include <designer/app/designer_export.h>

#include <slide/TextOverlay.h>

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace picbook {
class Dialogs;
namespace db {
class Connection;
}
} // namespace picbook

namespace picbook::designer {

// How an overlay looks: everything but its name, text and place. "Apply it
// to all" copies exactly this.
struct DESIGNER_EXPORT OverlayLook {
    bool visible = false;
    QString fontName; // empty: the display's default font
    double fontSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    quint32 foreColor = 0; // 0x00BBGGRR
    friend bool operator==(const OverlayLook &, const OverlayLook &) = default;
};

// One box of the photo editor: a pic_Text row as the editor holds it, null
// columns read as their defaults. The position is kept as the stored per
// cents of the background area until the box is moved, so a box that is not
// moved is saved with exactly the value it had.
struct DESIGNER_EXPORT OverlayBox {
    QString name;
    QString text;
    double xPercent = 0;
    double yPercent = 0;
    OverlayLook look;
};

// The photo text editor without its window: the scale model of the screen
// (the background area as a work area of 8000 x 6000 twips), the boxes, and
// the one transaction of OK. User-interface thread only.
class DESIGNER_EXPORT PhotoDesign {
public:
    // The work area in twips; it has no border, so inner size = outer size.
    static constexpr double kWorkWidth = 8000;
    static constexpr double kWorkHeight = 6000;

    // screenPixels: the screen the album will play on; twipsPerPixel of
    // that screen (15 at 96 DPI).
    PhotoDesign(QSize screenPixels, double twipsPerPixel);

    // Reads the album colour, the picture-view percentages and the photo's
    // overlays (in the database's order). False with *error when the album
    // cannot be read; a photo without overlays is no error.
    bool load(db::Connection &album, qint64 picId, QString *error = nullptr);

    [[nodiscard]] qint64 picId() const { return m_picId; }
    [[nodiscard]] quint32 backColor() const { return m_backColor; }
    // The stored picture-view percentages as the player reads them.
    [[nodiscard]] const std::array<std::optional<double>, 4> &viewPercents() const {
        return m_view;
    }
    [[nodiscard]] QSize screenPixels() const { return m_screen; }

    // The picture view in the work area (twips), placed as the player places
    // it on the screen.
    [[nodiscard]] QRectF viewRectTwips() const;
    // Where a photo of photoPixels lands in the work area (twips, whole
    // numbers): the player's fitting at the model's scale, never enlarged
    // beyond its natural size. nullopt when nothing is painted.
    [[nodiscard]] std::optional<QRectF> photoRectTwips(QSize photoPixels) const;

    [[nodiscard]] const std::vector<OverlayBox> &boxes() const { return m_boxes; }
    [[nodiscard]] int count() const { return int(m_boxes.size()); }
    [[nodiscard]] const OverlayBox &box(int i) const { return m_boxes.at(size_t(i)); }
    // A box's top-left corner in the work area (twips).
    [[nodiscard]] QPointF boxTopLeftTwips(int i) const;
    // Moves box i so its top-left corner is at `topLeft` (twips; may lie
    // outside the work area).
    void moveBox(int i, QPointF topLeft);
    // Replaces name, text and look of box i (the overlay dialog's result).
    void updateBox(int i, const QString &name, const QString &text, const OverlayLook &look);
    // The names of all boxes but i, without surrounding blanks.
    [[nodiscard]] QStringList namesBut(int i) const;

    // Adds "NoName<largest + 1>" at the centre of the work area, visible,
    // empty, in the default look. Returns its index.
    int addText();
    // Deletes box i after asking; Title and Description are refused with a
    // message. True when the box was removed.
    bool deleteBox(int i, Dialogs &dialogs);

    // OK: in one transaction the photo's overlays are replaced by the boxes
    // (in order), and Title, Description and Date copied into the picture's
    // row. On failure nothing in the album has changed and *error says why.
    bool save(db::Connection &album, QString *error = nullptr) const;

    // The boxes as the slide painter takes them, exactly as the player will
    // read them back after save().
    [[nodiscard]] std::vector<slide::TextOverlay> overlays() const;

    // The question of Cancel and the close box; true on Yes.
    [[nodiscard]] static bool confirmDiscard(Dialogs &dialogs);

private:
    QSize m_screen;
    double m_twipsPerPixel;
    qint64 m_picId = -1;
    quint32 m_backColor = 0;
    std::array<std::optional<double>, 4> m_view{};
    std::vector<OverlayBox> m_boxes;
};

} // namespace picbook::designer
