#pragma once

#include <designer/app/designer_export.h>

#include <QRectF>
#include <QString>
#include <array>

namespace picbook {
class Dialogs;
namespace db {
class Connection;
}
} // namespace picbook

namespace picbook::designer {

// The layout editor without its window: four edges of the picture view in
// whole per cents of the background area (left, right, top, bottom), kept
// in order by pulling back the edge that moved, and the model of the
// background area (8000 x 6000 twips) with the view in it.
class DESIGNER_EXPORT LayoutModel {
public:
    enum Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    static constexpr double kWorkWidth = 8000;
    static constexpr double kWorkHeight = 6000;

    [[nodiscard]] int value(int edge) const { return m_values.at(size_t(edge)); }
    [[nodiscard]] const std::array<int, 4> &values() const { return m_values; }

    // Sets edge k (held to 0..100) and pulls it back to the opposite edge
    // when the two would cross; the other edge stays. Returns k's value.
    int setValue(int edge, int value);
    // "Left percent value: 25%" and so on.
    [[nodiscard]] QString toolTip(int edge) const;
    // The picture view in the model (twips).
    [[nodiscard]] QRectF viewRectTwips() const;

    // Reads the setting row: left = X, right = X + W, top = Y, bottom = Y + H,
    // each rounded to a whole number (halves to even) and set in that order,
    // so values outside 0..100 or a rectangle past the edge come back
    // clamped. A missing row keeps the initial 0 / 100 / 0 / 100. Also reads
    // the album colour (0 when null). False with *error when unreadable.
    bool load(db::Connection &album, QString *error = nullptr);
    [[nodiscard]] quint32 backColor() const { return m_backColor; }

    // OK: one update of the setting row with X, Y, W, H as whole numbers.
    bool save(db::Connection &album, QString *error = nullptr) const;

    // The questions of Cancel and of the close box; true on Yes.
    [[nodiscard]] static bool confirmCancel(Dialogs &dialogs);
    [[nodiscard]] static bool confirmClose(Dialogs &dialogs);

private:
    std::array<int, 4> m_values{0, 100, 0, 100};
    quint32 m_backColor = 0;
};

} // namespace picbook::designer
