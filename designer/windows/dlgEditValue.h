#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace picbook {
class Dialogs;
}

namespace picbook::designer {

// "Edit Information": a picture's title, date and description. Set the
// values before exec(); they are read back after it. OK takes the fields;
// Cancel (or Escape) asks "Are you sure to cancel?" and sets bolCancel on
// Yes. The close box cancels at once: closing a window must not write
// anything.
class dlgEditValue : public QDialog {
    Q_OBJECT
public:
    dlgEditValue(Dialogs &dialogs, QWidget *parent = nullptr);

    QString strTitle;
    QDateTime dteDate;
    QString strDescription;
    bool bolCancel = false;

    QLineEdit *txtTitle = nullptr;
    QDateTimeEdit *dtpDate = nullptr;
    QPlainTextEdit *txtDescription = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Fills the fields from the values (exec() does it too).
    void loadValues();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ok();
    void cancel();

    Dialogs &m_dialogs;
    bool m_loaded = false;
};

} // namespace picbook::designer
