/*
 * Keeps the play-order entries and the selected index without a widget, and reports each change
 * through onChanged; a selection, by choose or by item data, also runs onChosen with that entry's
 * item data.
 */
#include "SequenceModel.h"

namespace picbook::player {

void SequenceModel::clear() {
    m_entries.clear();
    m_current = -1;
    changed();
}

void SequenceModel::addEntry(const QString &text, qint32 itemData) {
    m_entries.push_back({text, itemData});
    changed();
}

void SequenceModel::selectItemData(qint32 itemData) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].itemData == itemData) {
            choose(int(i));
            return;
        }
    }
}

void SequenceModel::choose(int index) {
    // An index out of range, including -1, changes nothing and runs no handler.
    if (index < 0 || std::size_t(index) >= m_entries.size())
        return;
    m_current = index;
    changed();
    if (onChosen)
        onChosen(m_entries[std::size_t(index)].itemData);
}

} // namespace picbook::player
