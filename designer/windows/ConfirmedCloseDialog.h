#pragma once

#include <QDialog>

namespace picbook::designer {

// A dialog that asks before it is left without OK: Cancel (or Esc) and the
// close box each ask their question, and a confirmed leave closes at once,
// never asking a second time on the way out.
class ConfirmedCloseDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    // Cancel or Esc: true when the dialog may be left.
    virtual bool confirmCancel() = 0;
    // The close box; the same as Cancel unless a dialog says otherwise.
    virtual bool confirmCloseBox() { return confirmCancel(); }
    // After a confirmed Cancel, before the dialog closes.
    virtual void cancelled() {}
    // After a confirmed close box, before the dialog closes.
    virtual void closedByBox() { cancelled(); }
    // OK's work is done: closes with Accepted, asking nothing.
    void acceptAndClose();

    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};

} // namespace picbook::designer
