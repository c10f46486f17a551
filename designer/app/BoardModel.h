#pragma once

#include <designer/app/designer_export.h>

#include <albumstore/ops/PlayOrder.h>
#include <platform/BackgroundWork.h>

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace picbook::db {
class Connection;
}

namespace picbook::designer {

// What the thumbnail board shows: one item per play-order row, in order, and
// which of them are selected. Selection follows clicks the way the board's
// captions do: a plain click selects only the clicked thumbnail, Ctrl or
// Shift adds or takes it away (no range selection). Every rebuild deselects.
class DESIGNER_EXPORT BoardModel {
public:
    struct Item {
        PlayRow row;         // the stored position and the picture
        QString title;       // pic_Title ("" when null)
        QString description; // pic_Description ("" when null), the tooltip
        qint64 bytes = 0;    // the stored picture's length
        bool selected = false;
        // "3. Beach.jpg": the board position, a dot and the title.
        [[nodiscard]] QString caption(int position) const;
    };

    // Reads the play order with each picture's title, description and size
    // in one query; false with *error set (the items are then empty). The
    // query runs through longWork when given (on a fresh connection it reads
    // a page of every picture, which takes a while for a large album); the
    // model itself changes on this thread only, once the query has ended.
    bool load(db::Connection &album, QString *error = nullptr, const LongWork &longWork = {});
    // The album's background colour (0x00BBGGRR; 0 when unreadable).
    [[nodiscard]] quint32 backColor() const { return m_backColor; }
    void clear();

    [[nodiscard]] const std::vector<Item> &items() const { return m_items; }
    [[nodiscard]] int count() const { return int(m_items.size()); }

    // A click on thumbnail k; with Ctrl or Shift held it toggles k alone.
    void click(int k, bool ctrlOrShift);
    void selectNone();
    // The selected rows, in position order; empty when none.
    [[nodiscard]] std::vector<PlayRow> selection() const;
    // The board positions of the selected thumbnails.
    [[nodiscard]] std::vector<int> selectedPositions() const;
    [[nodiscard]] int selectedCount() const;

    // The status bar: "Selected 2 Pictures 1,048,576 Bytes", or right after
    // a rebuild "Selected 0 Pictures.".
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] static QString rebuiltStatusText() {
        return QStringLiteral("Selected 0 Pictures.");
    }

private:
    static bool readItems(db::Connection &album, std::vector<Item> &items, QString *error);

    std::vector<Item> m_items;
    quint32 m_backColor = 0;
};

} // namespace picbook::designer
