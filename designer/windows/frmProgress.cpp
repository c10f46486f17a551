/*
 * Builds a frameless, always-on-top tool window holding a label, a bar, a per-cent label, a time
 * label and a hidden Cancel button, centred on the primary screen. setValue passes each value to
 * ProgressMeter, then copies the meter's per-cent and time labels into the window. When the meter
 * reports finished, it schedules the window's own close once. A cancel handler, when set, makes
 * Cancel visible; a click disables the button and then calls the handler.
 */
#include "frmProgress.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace picbook::designer {

frmProgress::frmProgress(const Clock &clock, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_meter(clock) {
    setObjectName(QStringLiteral("frmProgress"));
    // Showing the window leaves focus with the window doing the work.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xE0, 0xFF));
    setPalette(p);

    lblName = new QLabel(QStringLiteral("Import Picture, Please Wait ... ..."), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    pgb = new QProgressBar(this);
    pgb->setObjectName(QStringLiteral("pgb"));
    pgb->setRange(0, 1000);
    pgb->setTextVisible(false);
    lblValuePercent = new QLabel(percentText(0), this);
    lblValuePercent->setObjectName(QStringLiteral("lblValuePercent"));
    lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setVisible(false);
    // The button disables itself first, so further clicks before the work stops never call the
    // handler again.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        cmdCancel->setEnabled(false);
        if (m_cancel)
            m_cancel();
    });

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblName, 0, 0, 1, 2);
    grid->addWidget(pgb, 1, 0);
    grid->addWidget(lblValuePercent, 1, 1);
    grid->addWidget(lblTime, 2, 0);
    grid->addWidget(cmdCancel, 2, 1);

    // 4755 x 990 twips at the usual 15 twips per pixel.
    resize(317, 66);
    // adjustSize fits the window to its contents and can make it narrower than 317; the next line
    // brings the width back to at least 317 and keeps the fitted height.
    adjustSize();
    resize(std::max(width(), 317), height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void frmProgress::setName(const QString &text) {
    lblName->setText(text);
}

void frmProgress::setCancelHandler(std::function<void()> handler) {
    m_cancel = std::move(handler);
    cmdCancel->setVisible(bool(m_cancel));
    // Refits so the window grows or shrinks as the Cancel button appears or disappears.
    adjustSize();
}

void frmProgress::setValue(double percent) {
    m_meter.setValue(percent);
    // The bar counts tenths of a per cent (0 to 1000): 37.25 gives 372.5, rounded to 373; 150 is
    // clamped to 100 and gives 1000.
    pgb->setValue(int(std::lround(std::clamp(percent, 0.0, 100.0) * 10)));
    lblValuePercent->setText(m_meter.percentLabel());
    lblTime->setText(m_meter.timeLabel());
    // m_closing lets only the first finished value start the close timer.
    if (m_meter.finished() && !m_closing) {
        m_closing = true;
        cmdCancel->setEnabled(false);
        QTimer::singleShot(500, this, &QWidget::close);
    }
    // The caller's work keeps the event loop busy, so without this the labels would not repaint
    // and a Cancel click would not arrive.
    QCoreApplication::processEvents();
}

} // namespace picbook::designer
