/*
 * Builds two dialogs. The tip window loads its tips from the given file into TipOfDay and shows
 * one picked with the shared Random. Next Tip picks another only when tips were loaded. The check
 * box writes the ShowTips setting each time the user clicks it, and showIfWanted reads that
 * setting before it runs the dialog modally. The About window shows the title, the application's
 * version and a description, and its System Info button only shows a message through Dialogs.
 */
#include "frmTip.h"

#include <designer/app/DesignerSettings.h>

#include <platform/Dialogs.h>

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace picbook::designer {

frmTip::frmTip(DesignerSettings &settings, Random &random, const QString &tipsFile, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_random(random) {
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *heading = new QLabel(QStringLiteral("Did you know..."), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    heading->setFont(bold);
    lblTipText = new QLabel(this);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setMinimumSize(360, 120);
    lblTipText->setFrameShape(QFrame::StyledPanel);
    lblTipText->setMargin(8);
    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    cmdNextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    // With auto-default off, Enter goes to OK, the default button, instead of to the focused Next
    // Tip.
    cmdNextTip->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkLoadTipsAtStartup);
    buttons->addStretch(1);
    buttons->addWidget(cmdNextTip);
    buttons->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    // Stretch 1 gives any extra height to the tip text, not to the heading or the buttons.
    layout->addWidget(lblTipText, 1);
    layout->addLayout(buttons);

    m_tips.load(tipsFile);
    // The box starts checked without reading the setting; through showIfWanted the window only
    // opens while the setting is on, so there the two agree.
    chkLoadTipsAtStartup->setChecked(true);
    lblTipText->setText(m_tips.next(m_random));
    connect(cmdNextTip, &QPushButton::clicked, this, [this] {
        // With no tips loaded, Next Tip leaves the shown text as it is.
        if (!m_tips.tips().isEmpty())
            lblTipText->setText(m_tips.next(m_random));
    });
    // clicked is not emitted by setChecked, so the initial check does not write the setting; only
    // the user's clicks do.
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this,
            [this](bool on) { m_settings.setShowTips(on); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmTip::showIfWanted() {
    if (!m_settings.showTips())
        return;
    // exec blocks until the dialog is closed.
    exec();
}

frmAbout::frmAbout(Dialogs &dialogs, QWidget *parent) : QDialog(parent) {
    const QString title = QStringLiteral("Snapfolio Designer");
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *lblTitle = new QLabel(title, this);
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    lblTitle->setFont(big);
    auto *lblVersion =
        new QLabel(QStringLiteral("Version ") + QApplication::applicationVersion(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto *lblDescription =
        new QLabel(QStringLiteral("Makes Picbook photo albums: your photos, their captions, "
                                  "music and the order they play in, in one file."),
                   this);
    lblDescription->setWordWrap(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *sysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    // Keeps Enter on OK, as in the tip window.
    sysInfo->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(lblVersion);
    layout->addWidget(lblDescription);
    layout->addLayout(buttons);
    // The window is fixed at its layout's size hint, widened to at least 360: a hint 300 wide
    // gives 360, and one 400 wide stays 400.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // dialogs is captured by reference, so the Dialogs object must outlive this window.
    connect(sysInfo, &QPushButton::clicked, this, [&dialogs] {
        // No system information program on this platform.
        dialogs.inform(QStringLiteral("System Information Is Unavailable At This Time"));
    });
}

} // namespace picbook::designer
