/*
 * Builds the shared OK and Cancel push buttons, so each dialog that calls it gets the same object
 * names and the same Enter-key behaviour.
 */
#include "DialogButtons.h"

#include <QPushButton>

namespace picbook::designer {

std::pair<QPushButton *, QPushButton *> makeOkCancel(QWidget *parent, const QString &okCaption,
                                                     const QString &cancelCaption) {
    auto *ok = new QPushButton(okCaption, parent);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(cancelCaption, parent);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Without this, Cancel would become the default button while it has focus, and Enter would
    // then cancel.
    cancel->setAutoDefault(false);
    return {ok, cancel};
}

} // namespace picbook::designer
