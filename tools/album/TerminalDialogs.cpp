#include "TerminalDialogs.h"

#include <QTextStream>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace picbook {

namespace {

// One line from fd, without its line break; nullopt at end of input.
std::optional<std::string> readLine(int fd) {
    std::string line;
    char c = 0;
    bool any = false;
    while (true) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0)
            break;
        any = true;
        if (c == '\n')
            return line;
        line.push_back(c);
    }
    if (!any)
        return std::nullopt;
    return line;
}

} // namespace

MsgResult TerminalDialogs::message(const MessageRequest &request) {
    ++m_messages;
    QTextStream(stderr) << "picbook-album: " << request.text << '\n';
    // Questions are answered with their safe default: nothing is discarded
    // behind the user's back.
    return request.defaultButton;
}

std::optional<QString> TerminalDialogs::password(const QString &title, const QString &prompt) {
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    // Without a terminal the prompt is not shown, but the verdict on the
    // password read before must still reach the user.
    const QString incorrect = QStringLiteral("Incorrect password !");
    if (tty < 0 && prompt.contains(incorrect)) {
        ++m_messages;
        QTextStream(stderr) << "picbook-album: " << incorrect << '\n';
    }
    // A script that pipes a wrong password must not loop for ever.
    if (++m_passwordAttempts > 3) {
        if (tty >= 0)
            ::close(tty);
        return std::nullopt;
    }
    if (tty < 0) {
        const auto line = readLine(STDIN_FILENO);
        if (!line)
            return std::nullopt;
        return QString::fromStdString(*line);
    }
    const std::string text =
        (title + QStringLiteral(": ") + prompt + QLatin1Char(' ')).toStdString();
    (void)!::write(tty, text.data(), text.size());
    termios saved{};
    const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    const auto line = readLine(tty);
    if (isTerminal)
        ::tcsetattr(tty, TCSAFLUSH, &saved);
    (void)!::write(tty, "\n", 1);
    ::close(tty);
    if (!line)
        return std::nullopt;
    return QString::fromStdString(*line);
}

} // namespace picbook
