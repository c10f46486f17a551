/*
 * Builds the Password Setting dialog over a PasswordSettings model. Each of the four masked line
 * edits is bound to one of the model's boxes and filled from it after it loads from the
 * connection, and only what the user types reaches the model, through type(). An event filter
 * selects a placeholder when its box gets focus. OK checks that each pair matches, then hashes
 * through the optional LongWork runner with the window disabled under a wait cursor, and writes
 * the change. Only a successful write, or a missing setting row, closes the dialog with accept.
 */
#include "frmPasswordSet.h"

#include "DialogButtons.h"

#include <platform/Dialogs.h>

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace picbook::designer {

frmPasswordSet::frmPasswordSet(Dialogs &dialogs, db::Connection &cn, LongWork longWork,
                               QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_cn(cn), m_longWork(std::move(longWork)) {
    setObjectName(QStringLiteral("frmPasswordSet"));
    setWindowTitle(QStringLiteral("Password Setting"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Each row pairs a field pointer with its object name, label, tooltip and model box, so one
    // loop builds all four rows the same way.
    struct Row {
        QLineEdit **box;
        const char *name;
        QString label;
        QString tip;
        PasswordSettings::Box *model;
    };
    const Row rows[] = {
        {&txtEditPassword[0], "txtEditPassword0", QStringLiteral("Edit Password :"),
         QStringLiteral("If you set the password, everyone must input it if he want to edit "
                        "your Picbook"),
         &m_settings.edit[0]},
        {&txtEditPassword[1], "txtEditPassword1", QStringLiteral("Edit Password Validate :"),
         QStringLiteral("Should as seem as Edit Password"), &m_settings.edit[1]},
        {&txtPlayPassword[0], "txtPlayPassword0", QStringLiteral("Play Password :"),
         QStringLiteral("If you set the play password, everyone must input it if he want to "
                        "play your Picbook"),
         &m_settings.play[0]},
        {&txtPlayPassword[1], "txtPlayPassword1", QStringLiteral("Play Password Validate :"),
         QStringLiteral("Should as seem as Play Password "), &m_settings.play[1]},
    };
    // Loaded before the loop so that each box starts with the model's text, whether that is the
    // placeholder or empty.
    m_loaded = m_settings.load(m_cn);
    auto *grid = new QGridLayout;
    int r = 0;
    for (const Row &row : rows) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(row.name));
        box->setEchoMode(QLineEdit::Password);
        // Masks with '*' (character code 42) instead of the style's default mask character.
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        box->setToolTip(row.tip);
        box->setText(row.model->text);
        box->installEventFilter(this);
        // Only what the user types counts; a box never typed in keeps the
        // stored password.
        connect(box, &QLineEdit::textEdited, this,
                [model = row.model](const QString &text) { model->type(text); });
        auto *label = new QLabel(row.label, this);
        // The buddy makes the label's text point to its box for keyboard focus.
        label->setBuddy(box);
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1);
        *row.box = box;
        ++r;
    }
    std::tie(cmdOK, cmdCancel) =
        makeOkCancel(this, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The size is fixed, and the dialog is at least 380 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));

    connect(cmdOK, &QPushButton::clicked, this, &frmPasswordSet::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmPasswordSet::eventFilter(QObject *watched, QEvent *event) {
    // Entering a box that still shows the placeholder selects it, so typing
    // replaces it instead of adding to it.
    if (event->type() == QEvent::FocusIn)
        if (auto *box = qobject_cast<QLineEdit *>(watched);
            box && box->text() == PasswordSettings::kPlaceholder)
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void frmPasswordSet::okClicked() {
    if (const QString mismatch = m_settings.mismatch(); !mismatch.isEmpty()) {
        m_dialogs.inform(mismatch);
        return;
    }
    // Without a setting row there is nothing to write: "Error" is shown and the dialog still
    // closes with accept.
    if (!m_loaded) {
        m_dialogs.inform(QStringLiteral("Error"));
        accept();
        return;
    }
    // Hashing takes a noticeable moment on purpose; the window keeps
    // painting and cannot be used meanwhile.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PasswordSettings::Change change;
    // change is captured by reference, so it holds the hash result only once hash has run;
    // longWork must run it before returning.
    const auto hash = [&] { change = m_settings.hash(); };
    if (m_longWork)
        m_longWork(hash);
    else
        hash();
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    QString error;
    // By now the window is enabled again; on a write failure it shows the error and stays open for
    // another try.
    if (!PasswordSettings::write(m_cn, change, &error)) {
        m_dialogs.inform(error);
        return;
    }
    accept();
}

} // namespace picbook::designer
