#pragma once

#include <ui/ui_export.h>

#include <platform/PasswordPrompt.h>

#include <QPointer>

class QWidget;

namespace picbook {

class dlgVerifyPassword;

// The album loader's password prompt as the real dlgVerifyPassword, owned by
// the player window. One dialog instance per prompt object.
class UI_EXPORT VerifyPasswordPrompt final : public PasswordPrompt {
public:
    explicit VerifyPasswordPrompt(QWidget *owner);
    ~VerifyPasswordPrompt() override;

    void setMode(const QString &mode) override;
    void setIncorrectVisible(bool visible) override;
    void showModal() override;
    [[nodiscard]] bool cancelMode() const override;
    [[nodiscard]] QString inputPassword() const override;

private:
    QPointer<dlgVerifyPassword> m_dialog;
};

} // namespace picbook
