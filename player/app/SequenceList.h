#pragma once

#include <player/app/player_export.h>

#include <QString>
#include <QtGlobal>

namespace picbook::player {

// The play-order list (cboSequance) as the player's logic fills and moves it.
class PLAYER_EXPORT SequenceList {
public:
    virtual ~SequenceList() = default;
    virtual void clear() = 0;
    // Appends an entry with its item data (the play-order number).
    virtual void addEntry(const QString &text, qint32 itemData) = 0;
    // Selects the first entry whose item data is itemData, as a click would
    // (the choice handler runs). Nothing happens when there is none.
    virtual void selectItemData(qint32 itemData) = 0;
};

} // namespace picbook::player
