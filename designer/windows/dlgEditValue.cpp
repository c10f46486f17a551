/*
 * Edits a picture's title, date and description in a fixed-size form, copying the public value
 * fields into the widgets the first time the dialog is shown and back into the fields when OK is
 * pressed. Cancel and Escape both reach cancel(), which confirms through Dialogs before rejecting.
 * The close box skips that question. m_loaded makes the first show load the fields only once, so a
 * second exec() on the same object shows the widgets as they were left unless loadValues() is
 * called again.
 */
#include "dlgEditValue.h"

#include <platform/Dialogs.h>

#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace picbook::designer {

dlgEditValue::dlgEditValue(Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("dlgEditValue"));
    setWindowTitle(QStringLiteral("Edit Information"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    dtpDate = new QDateTimeEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    // Seconds are not shown, which is why ok() compares only date, hour and minute.
    dtpDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy HH:mm"));
    dtpDate->setCalendarPopup(true);
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    // Tab moves focus out of the description instead of inserting a tab character, so the keyboard
    // can still reach the buttons.
    txtDescription->setTabChangesFocus(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Title :"), txtTitle);
    form->addRow(QStringLiteral("Date :"), dtpDate);
    form->addRow(QStringLiteral("Description :"), txtDescription);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    // The clicks go straight to ok() and cancel(). The box's own accepted and rejected signals are
    // not connected, so these slots are the only path.
    connect(cmdOK, &QPushButton::clicked, this, &dlgEditValue::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgEditValue::cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, 260);
    // Fixed at the layout's preferred size, but never smaller than 420 by 260.
    setFixedSize(sizeHint().expandedTo(QSize(420, 260)));
}

void dlgEditValue::loadValues() {
    txtTitle->setText(strTitle);
    // A null date shows as 1 Jan 2000 00:00. Since dteDate is then invalid, pressing OK without
    // touching the picker stores that date.
    dtpDate->setDateTime(dteDate.isValid() ? dteDate : QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    txtDescription->setPlainText(strDescription);
    // Lets a caller that has already loaded the fields edit the widgets before exec() without
    // showEvent overwriting them.
    m_loaded = true;
}

void dlgEditValue::showEvent(QShowEvent *event) {
    if (!m_loaded)
        loadValues();
    // Centred on the screen, not on the small library window.
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void dlgEditValue::ok() {
    strTitle = txtTitle->text();
    strDescription = txtDescription->toPlainText();
    // The picker shows minutes; seconds of the stored date are kept while the
    // minute is unchanged.
    const QDateTime picked = dtpDate->dateTime();
    // Example: stored 10:15:42 and the picker still at 10:15 on the same day keeps 10:15:42.
    // Moving the picker to 10:16 replaces dteDate with the picked value.
    if (!(dteDate.isValid() && picked.date() == dteDate.date() &&
          picked.time().hour() == dteDate.time().hour() &&
          picked.time().minute() == dteDate.time().minute()))
        dteDate = picked;
    accept();
}

void dlgEditValue::cancel() {
    // No is the default, so Enter on the question keeps the editor open.
    const MsgResult answer =
        m_dialogs.message({QStringLiteral("Are you sure to cancel?"), QString(), MsgButtons::YesNo,
                           MsgIcon::Information, MsgResult::No});
    // Any answer other than Yes leaves the dialog open with its fields untouched.
    if (answer != MsgResult::Yes)
        return;
    bolCancel = true;
    // The base reject() is called directly, because this class's reject() would call cancel() and
    // ask again.
    QDialog::reject();
}

void dlgEditValue::reject() {
    // Escape works as the Cancel button.
    cancel();
}

void dlgEditValue::closeEvent(QCloseEvent *event) {
    bolCancel = true;
    // done(Rejected) bypasses the overridden reject(), so no question is asked. exec() returns
    // Rejected and the value fields keep what the caller set.
    QDialog::done(QDialog::Rejected);
    event->accept();
}

} // namespace picbook::designer
