/*
 * Adapts the program's Dialogs interface to Qt's standard dialogs. Three enum helpers turn the
 * program's button, result and icon values into QMessageBox ones, and message turns the pressed
 * button back into a MsgResult. The open and save dialogs share setUpFileDialog, which applies the
 * request's title, filters, default suffix and start location; each caller then sets the open or
 * save mode and runs the dialog modally. Every dialog is parented to m_parent, and a message or
 * input box given no title takes titleOr's fallback.
 */
#include "QtDialogs.h"

#include <platform/DialogFilter.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace picbook {

namespace {

// Maps one result to the button the box starts on; a value outside the enum falls through to Ok.
QMessageBox::StandardButton standardButton(MsgResult result) {
    switch (result) {
    case MsgResult::Ok:
        return QMessageBox::Ok;
    case MsgResult::Cancel:
        return QMessageBox::Cancel;
    case MsgResult::Yes:
        return QMessageBox::Yes;
    case MsgResult::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// Each button set becomes the OR of its Qt buttons, so YesNoCancel gives three flags; an unknown
// set shows Ok alone.
QMessageBox::StandardButtons standardButtons(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Exclamation has no Qt name of its own and becomes Warning; an unknown icon shows none.
QMessageBox::Icon messageIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

struct Filters {
    QStringList list;
    QString selected;
};

// selectedFilter counts from 1: with three filters, 2 picks the second entry, while 0 or 4 leaves
// selected empty so no filter is chosen explicitly.
Filters filtersOf(const FileDialogRequest &request) {
    Filters f;
    f.list = qtNameFilters(request.filter);
    const int index = request.selectedFilter - 1;
    if (index >= 0 && index < f.list.size())
        f.selected = f.list.at(index);
    return f;
}

// Joins directory and file name when both are given; if one is missing the other is used as it
// stands, and if both are empty the result is empty.
QString startPath(const FileDialogRequest &request) {
    if (request.fileName.isEmpty())
        return request.directory;
    if (request.directory.isEmpty())
        return request.fileName;
    return QDir(request.directory).filePath(request.fileName);
}

void setUpFileDialog(QFileDialog &dialog, const FileDialogRequest &request) {
    const Filters f = filtersOf(request);
    dialog.setWindowTitle(request.title);
    // Shows only the filter descriptions, not their wildcard patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!f.list.isEmpty())
        dialog.setNameFilters(f.list);
    if (!f.selected.isEmpty())
        dialog.selectNameFilter(f.selected);
    const QString start = startPath(request);
    if (!request.directory.isEmpty())
        dialog.setDirectory(request.directory);
    // A file is selected only when a name was given; start then already holds it joined to the
    // directory.
    if (!request.fileName.isEmpty())
        dialog.selectFile(start);
}

} // namespace

QtDialogs::QtDialogs(QWidget *parent) : m_parent(parent) {}

// An empty title falls back to the caption set by setDefaultTitle, and if that is empty too, to
// the application's display name.
QString QtDialogs::titleOr(const QString &title) const {
    if (!title.isEmpty())
        return title;
    return m_defaultTitle.isEmpty() ? QApplication::applicationDisplayName() : m_defaultTitle;
}

MsgResult QtDialogs::message(const MessageRequest &request) {
    QMessageBox box(messageIcon(request.icon), titleOr(request.title), request.text,
                    standardButtons(request.buttons), m_parent);
    box.setDefaultButton(standardButton(request.defaultButton));
    // A Yes/No box has no Cancel button, so Esc is pointed at No; other button sets keep Qt's own
    // escape choice.
    if (request.buttons == MsgButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    case QMessageBox::Ok:
        return MsgResult::Ok;
    default:
        // Closed without a button: the box's own escape answer.
        return request.buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
    }
}

std::optional<QString> QtDialogs::input(const QString &prompt, const QString &title,
                                        const QString &defaultText) {
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // A long prompt wraps instead of stretching the box across the screen.
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        label->setWordWrap(true);
        label->setMinimumWidth(360);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

// The arguments are title then prompt, the reverse of input's order. An empty text accepted with
// OK comes back as an empty string; only a cancelled box gives nullopt.
std::optional<QString> QtDialogs::password(const QString &title, const QString &prompt) {
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, titleOr(title), prompt,
                                               QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QStringList QtDialogs::openFiles(const FileDialogRequest &request) {
    QFileDialog dialog(m_parent);
    setUpFileDialog(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // multiSelect decides whether several existing files may be picked; a cancelled dialog yields
    // an empty list.
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

std::optional<QString> QtDialogs::saveFile(const FileDialogRequest &request) {
    QFileDialog dialog(m_parent);
    setUpFileDialog(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // An accepted dialog with no selected file still counts as no answer; otherwise the first
    // selected path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::chooseDirectory(const QString &title, const QString &start) {
    const QString dir = QFileDialog::getExistingDirectory(m_parent, titleOr(title), start);
    // Qt reports a cancelled directory dialog as an empty string, which becomes nullopt.
    if (dir.isEmpty())
        return std::nullopt;
    return dir;
}

std::optional<quint32> QtDialogs::chooseColor(quint32 initial) {
    // initial packs red in the low byte, green in the next and blue in the third: 0x00336699
    // starts at red 0x99, green 0x66, blue 0x33. The result is packed back the same way, with the
    // top byte zero.
    const QColor start(int(initial & 0xFF), int((initial >> 8) & 0xFF),
                       int((initial >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(start, m_parent);
    // An invalid colour means the user cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return quint32(chosen.red()) | (quint32(chosen.green()) << 8) | (quint32(chosen.blue()) << 16);
}

std::optional<QFont> QtDialogs::chooseFont(const QFont &initial) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, m_parent);
    // The ok flag, not the font, tells whether the user accepted.
    if (!ok)
        return std::nullopt;
    return font;
}

} // namespace picbook
