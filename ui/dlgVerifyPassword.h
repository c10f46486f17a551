#pragma once

#include <ui/ui_export.h>

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace picbook {

// The password prompt of both programs: caption "Verify User Password", the
// label "Please input password of the Picbook :", the mode label lblMode (for
// example "(Play Password)"), the password box txtPassword, and the red
// "Incorrect password !" label lblIncorrect, hidden at first. OK (default)
// keeps the typed text in strInputPassword with CancelMode false; Cancel (also
// Esc) sets CancelMode. Closing the window changes neither value, so the
// caller counts it as one more wrong attempt and shows the dialog again.
// The typed text stays in the box between showings. Make a fresh dialog for
// each password check.
class UI_EXPORT dlgVerifyPassword : public QDialog {
    Q_OBJECT
public:
    explicit dlgVerifyPassword(QWidget *parent = nullptr);

    bool CancelMode = false;
    QString strInputPassword;

    QLabel *lblMode = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLabel *lblIncorrect = nullptr;

    // Shows or hides "Incorrect password !"; the dialog grows or shrinks to
    // fit, so the box and the buttons keep their height.
    void setIncorrectVisible(bool visible);
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    // Esc is Cancel; the close box (reject without a button) changes nothing.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void okClicked();
    void cancelClicked();
};

} // namespace picbook
