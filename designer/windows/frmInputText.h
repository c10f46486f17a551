#pragma once

#include <designer/app/OverlayEdit.h>

#include "ConfirmedCloseDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace picbook {
class Dialogs;
namespace db {
class Connection;
}
} // namespace picbook

namespace picbook::designer {

// "Edit Text": one overlay's name, text, visibility, font and colour. The
// values come in through `values` and hold the edited ones after OK (the
// ones passed in after Cancel). "Apply it to all" writes the look to every
// overlay of that name in the album at once, outside the photo editor's
// transaction; when it fails the dialog says why, changes nothing and stays
// open. OK is not the default button: Enter makes a new line.
class frmInputText : public ConfirmedCloseDialog {
    Q_OBJECT
public:
    frmInputText(Dialogs &dialogs, db::Connection &cn, OverlayEdit values,
                 quint32 backColor = 0x00FFFFFFu, QWidget *parent = nullptr);

    OverlayEdit values;
    // True until OK succeeds.
    bool bolCancel = true;

    QLineEdit *txtName = nullptr;
    QTextEdit *txtInput = nullptr;
    QCheckBox *chkVisible = nullptr;
    QCheckBox *chkApplytoAll = nullptr;
    QPushButton *cmdFont = nullptr;
    QPushButton *cmdColor = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The buttons' work, callable from tests.
    void chooseFont();
    void chooseColor();
    void okClicked();

protected:
    bool confirmCancel() override;

private:
    void showLook();

    Dialogs &m_dialogs;
    db::Connection &m_cn;
    OverlayLook m_look;  // the look shown in txtInput
    QString m_shownText; // values.text as txtInput shows it
    quint32 m_backColor;
};

} // namespace picbook::designer
