#pragma once

#include <platform/platform_export.h>

#include "Dialogs.h"

namespace picbook {

// Dialogs with nobody in front of them: every question gets its default
// button and every input, password or file dialog counts as cancelled.
// Benchmarks use it as it is; command-line programs override what they can
// really ask (messages, passwords).
class PLATFORM_EXPORT QuietDialogs : public Dialogs {
public:
    MsgResult message(const MessageRequest &request) override { return request.defaultButton; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override {
        return std::nullopt;
    }
    std::optional<QString> password(const QString &, const QString &) override {
        return std::nullopt;
    }
    QStringList openFiles(const FileDialogRequest &) override { return {}; }
    std::optional<QString> saveFile(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> chooseDirectory(const QString &, const QString &) override {
        return std::nullopt;
    }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont &) override { return std::nullopt; }
};

} // namespace picbook
