#pragma once

#include <Dialogs.h>

namespace picbook {

// Dialogs for a command-line program: messages go to standard error, a
// password is read from the terminal without echo (or as one line from
// standard input when there is no terminal), and every other dialog counts as
// cancelled.
class TerminalDialogs final : public Dialogs {
public:
    MsgResult message(const MessageRequest &request) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &defaultText) override;
    std::optional<QString> password(const QString &title, const QString &prompt) override;
    QStringList openFiles(const FileDialogRequest &) override { return {}; }
    std::optional<QString> saveFile(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> chooseDirectory(const QString &, const QString &) override {
        return std::nullopt;
    }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont &) override { return std::nullopt; }

    // Messages shown so far (the tool decides its exit code from them).
    [[nodiscard]] int messageCount() const { return m_messages; }

private:
    int m_messages = 0;
    int m_passwordAttempts = 0;
};

} // namespace picbook
