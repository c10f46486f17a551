/*
 * Builds the password dialog by hand and records the user's answer in CancelMode and
 * strInputPassword. OK and Cancel set these fields before closing. Esc is routed through the
 * Cancel path, so only the window's close box leaves them unchanged.
 */
#include "dlgVerifyPassword.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace picbook {

dlgVerifyPassword::dlgVerifyPassword(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgVerifyPassword"));
    setWindowTitle(QStringLiteral("Verify User Password"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *prompt = new QLabel(QStringLiteral("Please input password of the Picbook :"), this);
    lblMode = new QLabel(this);
    lblMode->setObjectName(QStringLiteral("lblMode"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // The classic look: one '*' per typed character.
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    lblIncorrect = new QLabel(QStringLiteral("Incorrect password !"), this);
    lblIncorrect->setObjectName(QStringLiteral("lblIncorrect"));
    lblIncorrect->setStyleSheet(QStringLiteral("color: red"));
    // Hidden at first, so the fixed size below leaves no room for it.
    lblIncorrect->setVisible(false);

    auto *buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &dlgVerifyPassword::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgVerifyPassword::cancelClicked);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(lblMode);
    layout->addWidget(txtPassword);
    layout->addWidget(lblIncorrect);
    layout->addWidget(buttons);
    // Fixes the dialog at its layout's preferred size, widened to at least 320 pixels;
    // setIncorrectVisible recomputes this when the red label appears or goes.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    // Focus starts in the password box so typing can begin at once.
    txtPassword->setFocus();
}

void dlgVerifyPassword::setIncorrectVisible(bool visible) {
    // isVisibleTo asks whether the label would show with the dialog, which holds even before the
    // dialog is shown; an unchanged state skips the resize.
    if (lblIncorrect->isVisibleTo(this) == visible)
        return;
    lblIncorrect->setVisible(visible);
    // The layout is activated first so that sizeHint already counts the label's new state.
    layout()->activate();
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

void dlgVerifyPassword::okClicked() {
    // Cleared because an earlier Cancel on the same dialog may have left it true.
    CancelMode = false;
    strInputPassword = txtPassword->text();
    accept();
}

void dlgVerifyPassword::keyPressEvent(QKeyEvent *event) {
    // Only plain Esc is taken here; left to QDialog it would reject without setting CancelMode.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancelClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void dlgVerifyPassword::cancelClicked() {
    CancelMode = true;
    reject();
}

} // namespace picbook
