#pragma once

#include <platform/platform_export.h>

#include <QString>
#include <functional>
#include <memory>

namespace picbook {

// The password dialog as the album loader drives it (dlgVerifyPassword in the
// program, a script in tests). One instance serves one password check.
class PLATFORM_EXPORT PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    // The caption of lblMode, for example "(Play Password)".
    virtual void setMode(const QString &mode) = 0;
    // Shows or hides "Incorrect password !".
    virtual void setIncorrectVisible(bool visible) = 0;
    // Shows the dialog modally; returns when OK, Cancel or the close box ended it.
    virtual void showModal() = 0;
    // True after Cancel. The close box changes neither this nor the text.
    [[nodiscard]] virtual bool cancelMode() const = 0;
    // The text confirmed with OK (empty before the first OK).
    [[nodiscard]] virtual QString inputPassword() const = 0;
};

using PasswordPromptFactory = std::function<std::unique_ptr<PasswordPrompt>()>;

} // namespace picbook
