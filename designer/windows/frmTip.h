#pragma once

#include <designer/app/TipOfDay.h>

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace picbook {
class Dialogs;
class Random;
} // namespace picbook

namespace picbook::designer {

class DesignerSettings;

// "Tip of the Day": a tip from TIPOFDAY.TXT chosen at random, "Next Tip" for
// another, and the check box that decides whether it shows at start.
class frmTip : public QDialog {
    Q_OBJECT
public:
    frmTip(DesignerSettings &settings, Random &random, const QString &tipsFile,
           QWidget *parent = nullptr);

    // Shows the window modally unless tips are switched off (ShowTips 0).
    void showIfWanted();

    QLabel *lblTipText = nullptr;
    QCheckBox *chkLoadTipsAtStartup = nullptr;
    QPushButton *cmdNextTip = nullptr;
    QPushButton *cmdOK = nullptr;

private:
    DesignerSettings &m_settings;
    Random &m_random;
    TipOfDay m_tips;
};

// "About Snapfolio Designer": the program's title and version.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Dialogs &dialogs, QWidget *parent = nullptr);
};

} // namespace picbook::designer
