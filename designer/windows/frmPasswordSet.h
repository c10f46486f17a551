#pragma once

#include <designer/app/PasswordSettings.h>
#include <platform/BackgroundWork.h>

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace picbook {
class Dialogs;
namespace db {
class Connection;
}
} // namespace picbook

namespace picbook::designer {

// "Password Setting": the album's edit and play passwords, each typed twice
// into masked boxes. Stored passwords are shown as a placeholder; a pair the
// user does not touch stays as it is. OK checks the pairs, hashes the new
// passwords without freezing the window, and writes them in one statement.
class frmPasswordSet : public QDialog {
    Q_OBJECT
public:
    // longWork runs the hashing (see runInBackground); inline when empty.
    frmPasswordSet(Dialogs &dialogs, db::Connection &cn, LongWork longWork = {},
                   QWidget *parent = nullptr);

    QLineEdit *txtEditPassword[2] = {};
    QLineEdit *txtPlayPassword[2] = {};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // False when the album has no setting row ("Error" was shown); the
    // dialog is not worth showing then.
    [[nodiscard]] bool loaded() const { return m_loaded; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void okClicked();

    Dialogs &m_dialogs;
    db::Connection &m_cn;
    LongWork m_longWork;
    PasswordSettings m_settings;
    bool m_loaded = false;
};

} // namespace picbook::designer
