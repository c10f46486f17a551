#pragma once

#include <platform/QuietDialogs.h>

namespace picbook {

// Dialogs for a command-line program: messages go to standard error, a
// password is read from the terminal without echo (or as one line from
// standard input when there is no terminal), and every other dialog counts as
// cancelled.
class TerminalDialogs final : public QuietDialogs {
public:
    MsgResult message(const MessageRequest &request) override;
    std::optional<QString> password(const QString &title, const QString &prompt) override;

    // Messages shown so far (the tool decides its exit code from them).
    [[nodiscard]] int messageCount() const { return m_messages; }

private:
    int m_messages = 0;
    int m_passwordAttempts = 0;
};

} // namespace picbook
