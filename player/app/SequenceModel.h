#pragma once

#include <player/app/player_export.h>

#include "SequenceList.h"

#include <QString>
#include <functional>
#include <vector>

namespace picbook::player {

// The contents of the play-order list without a widget: the entries, the
// selected one, and the choice handler that a selection runs. The window's
// combo box mirrors it (onChanged) and reports the user's choices (choose).
class PLAYER_EXPORT SequenceModel final : public SequenceList {
public:
    struct Entry {
        QString text;
        qint32 itemData = 0;
    };

    void clear() override;
    void addEntry(const QString &text, qint32 itemData) override;
    void selectItemData(qint32 itemData) override;
    // The user chose entry `index` (0-based): select it and run the handler.
    void choose(int index);

    [[nodiscard]] const std::vector<Entry> &entries() const { return m_entries; }
    // -1 when nothing is selected.
    [[nodiscard]] int currentIndex() const { return m_current; }

    // Called after every change of the entries or the selection.
    std::function<void()> onChanged;
    // The list's choice handler; receives the chosen entry's item data.
    std::function<void(qint32)> onChosen;

private:
    void changed() {
        if (onChanged)
            onChanged();
    }

    std::vector<Entry> m_entries;
    int m_current = -1;
};

} // namespace picbook::player
