/*
 * Builds the splash window as a frameless, topmost tool window of fixed size with a solid
 * background. It stacks a title and a maker line, centred between two equal stretches, above a
 * version line aligned right. It then centres itself on the primary screen and closes itself after
 * kTimerMs.
 */
#include "frmSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace picbook::player {

namespace {

// 8505 x 4830 twips at 15 twips per pixel.
constexpr QSize kSize(567, 322);

// Creates a label in yellow text with the given font and alignment, owned by the parent.
QLabel *label(const QString &text, const QFont &font, Qt::Alignment align, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setFont(font);
    l->setAlignment(align);
    l->setStyleSheet(QStringLiteral("color: #ffff00"));
    return l;
}

} // namespace

frmSplash::frmSplash(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    // With WA_DeleteOnClose the timed close also frees the window, so the caller can drop the
    // pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The splash shows without taking focus, so the keyboard stays where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kSize);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x40, 0x00, 0x40));
    setPalette(p);

    QFont title(QStringLiteral("Basemic Times"));
    title.setPointSizeF(21.75);
    title.setBold(true);
    title.setItalic(true);
    QFont company(QStringLiteral("Microsoft Sans Serif"));
    company.setPointSizeF(12);
    company.setItalic(true);
    QFont version(QStringLiteral("Arial"));
    version.setPointSizeF(9);
    version.setItalic(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addStretch(1);
    layout->addWidget(label(QStringLiteral("Snapfolio Showcaster"), title, Qt::AlignCenter, this));
    layout->addWidget(label(QStringLiteral("Brightwing SoftWare"), company, Qt::AlignCenter, this));
    layout->addStretch(1);
    layout->addWidget(label(QStringLiteral("Version 1.10"), version, Qt::AlignRight, this));

    // Moves the window's centre onto the screen's centre. With no primary screen it stays where Qt
    // placed it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // The timer is bound to this window, so the close is not called if the window is already gone.
    QTimer::singleShot(kTimerMs, this, &QWidget::close);
}

} // namespace picbook::player
