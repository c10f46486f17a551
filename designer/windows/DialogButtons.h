#pragma once

#include <QString>
#include <utility>

class QPushButton;
class QWidget;

namespace picbook::designer {

// A dialog's OK and Cancel ("cmdOK", "cmdCancel"), in that order: OK is the
// default button and Cancel never takes that role, so Enter in any box
// means OK.
[[nodiscard]] std::pair<QPushButton *, QPushButton *>
makeOkCancel(QWidget *parent, const QString &okCaption, const QString &cancelCaption);

} // namespace picbook::designer
