#pragma once

#include <player/app/EffectParameters.h>

#include <QDialog>
#include <vector>

class QLineEdit;

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook::player {

// "Effect Detail(<caption>)": one row per Item_<k> of the effect's section,
// the item's text as caption and key, its value in a digits-only box. OK
// writes all values at once.
class dlgDetail : public QDialog {
    Q_OBJECT
public:
    // lngEffectNum: the 1-based row of the effect in the Effect section.
    dlgDetail(snapkit::clsFileAndRegProcess &component, int lngEffectNum,
              QWidget *parent = nullptr);

    [[nodiscard]] int rowCount() const { return int(m_values.size()); }
    [[nodiscard]] QLineEdit *valueBox(int i) const { return m_values.at(std::size_t(i)); }

private:
    void accept() override;

    snapkit::clsFileAndRegProcess &m_component;
    DetailRows m_rows;
    std::vector<QLineEdit *> m_values;
};

} // namespace picbook::player
