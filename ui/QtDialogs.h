#pragma once

#include <ui/ui_export.h>

#include <platform/Dialogs.h>

#include <QPointer>
#include <QStringList>

class QWidget;

namespace picbook {

// The Dialogs of both programs as real Qt dialogs, owned by parent (which may
// change as windows come and go). User-interface thread only.
class UI_EXPORT QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent = nullptr);

    void setParent(QWidget *parent) { m_parent = parent; }
    // The caption of a message or input box that was given none; by default
    // the application's display name.
    void setDefaultTitle(const QString &title) { m_defaultTitle = title; }
    [[nodiscard]] QWidget *parent() const { return m_parent; }

    MsgResult message(const MessageRequest &request) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &defaultText) override;
    std::optional<QString> password(const QString &title, const QString &prompt) override;
    QStringList openFiles(const FileDialogRequest &request) override;
    std::optional<QString> saveFile(const FileDialogRequest &request) override;
    std::optional<QString> chooseDirectory(const QString &title, const QString &start) override;
    std::optional<quint32> chooseColor(quint32 initial) override;
    std::optional<QFont> chooseFont(const QFont &initial) override;

private:
    QString titleOr(const QString &title) const;

    QPointer<QWidget> m_parent;
    QString m_defaultTitle;
};

} // namespace picbook
