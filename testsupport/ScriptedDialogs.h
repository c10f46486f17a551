/*
 * Stands in for the application's dialogs in tests. Each call appends its request or prompt to a
 * public record vector, then takes the front of the matching answer deque. When that deque is
 * empty it falls back: a message returns the request's default button, an open dialog returns an
 * empty list, and every other dialog returns an empty optional. Tests fill the answer deques
 * before the code runs and inspect the record vectors afterwards. Save, directory, colour and font
 * dialogs keep no record of their requests.
 */
#pragma once

#include <platform/Dialogs.h>

#include <deque>
#include <vector>

namespace picbook::testing {

// Dialogs for tests: records every message and hands out scripted answers in
// order. An unscripted question gets the request's default button, an
// unscripted input or file dialog is cancelled.
class ScriptedDialogs final : public Dialogs {
public:
    // Filled in call order, so index 0 holds the first message shown.
    std::vector<MessageRequest> messages;
    std::vector<QString> inputPrompts;
    std::vector<QString> passwordPrompts;
    std::vector<FileDialogRequest> openRequests;

    // Each deque answers its own kind of dialog only, one answer per call, front first; answers
    // scripted beyond the calls made stay unused.
    std::deque<MsgResult> messageAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<std::optional<QString>> passwordAnswers;
    std::deque<QStringList> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QString>> directoryAnswers;
    std::deque<std::optional<quint32>> colorAnswers;
    std::deque<std::optional<QFont>> fontAnswers;

    MsgResult message(const MessageRequest &request) override {
        messages.push_back(request);
        // With no scripted answer the request's own default button is returned, as if the user
        // pressed Enter.
        return pop(messageAnswers, request.defaultButton);
    }
    // The title and default text are ignored; only the prompt is recorded.
    std::optional<QString> input(const QString &prompt, const QString &, const QString &) override {
        inputPrompts.push_back(prompt);
        return pop(inputAnswers, std::optional<QString>());
    }
    std::optional<QString> password(const QString &, const QString &prompt) override {
        passwordPrompts.push_back(prompt);
        return pop(passwordAnswers, std::optional<QString>());
    }
    QStringList openFiles(const FileDialogRequest &request) override {
        openRequests.push_back(request);
        return pop(openAnswers, QStringList());
    }
    // The request is not recorded, unlike openFiles.
    std::optional<QString> saveFile(const FileDialogRequest &) override {
        return pop(saveAnswers, std::optional<QString>());
    }
    std::optional<QString> chooseDirectory(const QString &, const QString &) override {
        return pop(directoryAnswers, std::optional<QString>());
    }
    std::optional<quint32> chooseColor(quint32) override {
        return pop(colorAnswers, std::optional<quint32>());
    }
    std::optional<QFont> chooseFont(const QFont &) override {
        return pop(fontAnswers, std::optional<QFont>());
    }

    // Only the text of each recorded message, in the order shown, for comparing with one list.
    [[nodiscard]] QStringList messageTexts() const {
        QStringList out;
        for (const auto &m : messages)
            out << m.text;
        return out;
    }

private:
    // fallback is taken by value so the scripted answer can be moved into it and returned through
    // one path.
    template <typename T> static T pop(std::deque<T> &q, T fallback) {
        if (!q.empty()) {
            fallback = std::move(q.front());
            q.pop_front();
        }
        return fallback;
    }
};

} // namespace picbook::testing
