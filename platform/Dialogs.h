#pragma once

#include <platform/platform_export.h>

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

namespace picbook {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgResult { Ok, Cancel, Yes, No };

struct PLATFORM_EXPORT MessageRequest {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    MsgResult defaultButton = MsgResult::Ok;
};

struct PLATFORM_EXPORT FileDialogRequest {
    QString title;
    QString filter;         // "Label|*.a;*.b|Label2|*.c" as the callers write it
    int selectedFilter = 1; // 1-based index into the filter pairs
    QString directory;
    QString fileName;
    bool multiSelect = false;
    QString defaultSuffix; // added to a saved name typed without one ("pbk")
};

// name with "." + suffix added when its file name has no suffix of its own,
// as a save dialog with a default suffix does ("trip" -> "trip.pbk").
[[nodiscard]] inline QString withDefaultSuffix(const QString &name, const QString &suffix) {
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const QString base = name.mid(slash + 1);
    if (suffix.isEmpty() || base.isEmpty() || base.contains(QLatin1Char('.')))
        return name;
    return name + QLatin1Char('.') + suffix;
}

// Every message box, input box and common dialog of both programs goes through
// this interface, so tests can script the answers and windows stay thin.
class PLATFORM_EXPORT Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult message(const MessageRequest &request) = 0;
    // nullopt when the user cancelled.
    virtual std::optional<QString> input(const QString &prompt, const QString &title,
                                         const QString &defaultText) = 0;
    // A password prompt (text shown as '*'); nullopt when cancelled.
    virtual std::optional<QString> password(const QString &title, const QString &prompt) = 0;
    // Chosen files in order; empty when cancelled.
    virtual QStringList openFiles(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> chooseDirectory(const QString &title, const QString &start) = 0;
    // Colours are 0x00BBGGRR.
    virtual std::optional<quint32> chooseColor(quint32 initial) = 0;
    virtual std::optional<QFont> chooseFont(const QFont &initial) = 0;

    // Convenience: a plain message with an OK button.
    void inform(const QString &text, const QString &title = QString()) {
        message({text, title, MsgButtons::Ok, MsgIcon::None, MsgResult::Ok});
    }
};

} // namespace picbook
