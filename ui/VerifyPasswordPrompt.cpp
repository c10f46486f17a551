/*
 * Passes the PasswordPrompt calls to the one dlgVerifyPassword made at construction. The dialog is
 * held by QPointer, so if its owner deletes it first, each call does nothing and the prompt reads
 * as cancelled with an empty password.
 */
#include "VerifyPasswordPrompt.h"

#include "dlgVerifyPassword.h"
#include <QLabel>

namespace picbook {

VerifyPasswordPrompt::VerifyPasswordPrompt(QWidget *owner)
    : m_dialog(new dlgVerifyPassword(owner)) {}

VerifyPasswordPrompt::~VerifyPasswordPrompt() {
    // A QPointer already nulled by the owner's deletion deletes nothing here.
    delete m_dialog;
}

void VerifyPasswordPrompt::setMode(const QString &mode) {
    if (m_dialog)
        m_dialog->lblMode->setText(mode);
}

void VerifyPasswordPrompt::setIncorrectVisible(bool visible) {
    if (m_dialog)
        m_dialog->setIncorrectVisible(visible);
}

void VerifyPasswordPrompt::showModal() {
    if (m_dialog)
        m_dialog->exec();
}

// A dialog that went away with its owner counts as cancelled.
bool VerifyPasswordPrompt::cancelMode() const {
    return !m_dialog || m_dialog->CancelMode;
}

QString VerifyPasswordPrompt::inputPassword() const {
    return m_dialog ? m_dialog->strInputPassword : QString();
}

} // namespace picbook
