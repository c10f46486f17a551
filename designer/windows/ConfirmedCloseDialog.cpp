/*
 * Gives every way out of the dialog one gate: m_closing, set by OK or by a confirmed Cancel or
 * close box, lets reject() and closeEvent() pass straight to QDialog without asking again.
 */
#include "ConfirmedCloseDialog.h"

#include <QCloseEvent>

namespace picbook::designer {

void ConfirmedCloseDialog::acceptAndClose() {
    m_closing = true;
    accept();
}

void ConfirmedCloseDialog::reject() {
    if (!m_closing) {
        if (!confirmCancel())
            return;
        cancelled();
        m_closing = true;
    }
    QDialog::reject();
}

void ConfirmedCloseDialog::closeEvent(QCloseEvent *event) {
    if (!m_closing) {
        if (!confirmCloseBox()) {
            event->ignore();
            return;
        }
        closedByBox();
        m_closing = true;
    }
    // Closes through reject(), which now asks nothing.
    QDialog::closeEvent(event);
}

} // namespace picbook::designer
