/*
 * Lets the user place the album's picture view inside the background area with four sliders, one
 * per edge, each running from 0 to 100. LayoutWorkArea paints a scaled model of the background
 * from the LayoutModel it shares with the dialog and converts the model's view rectangle from
 * twips to its own pixels. frmLayout owns that model, feeds slider values into it and moves the
 * framed picView to the result. The model is loaded from the connection after the sliders are
 * wired and is written back only on OK. A timer mirrors the focused control's tooltip into a label
 * below the model.
 */
#include "frmLayout.h"

#include "DialogButtons.h"

#include <platform/Dialogs.h>
#include <slide/Surface.h>

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

namespace picbook::designer {

namespace {

// Rounds the work area's size in twips to whole pixels; at 15 twips per pixel, a 9000-twip width
// would become 600 pixels.
QSize modelPixels(double twipsPerPixel) {
    return {int(std::lround(LayoutModel::kWorkWidth / twipsPerPixel)),
            int(std::lround(LayoutModel::kWorkHeight / twipsPerPixel))};
}

} // namespace

LayoutWorkArea::LayoutWorkArea(const LayoutModel &model, QSize pixels, QWidget *parent)
    : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("picWorkarea"));
    setFixedSize(pixels);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral(
        "Background area. When run your photo-album, it is perhaps screen, or form."));
}

// Scales by the widget's actual size rather than by twipsPerPixel. Each edge is rounded on its own
// and the size is taken from the rounded edges, so the frame's right and bottom land on the
// nearest pixel to the model's.
QRect LayoutWorkArea::viewPixels() const {
    const QRectF v = m_model.viewRectTwips();
    const double sx = width() / LayoutModel::kWorkWidth;
    const double sy = height() / LayoutModel::kWorkHeight;
    const int left = int(std::nearbyint(v.left() * sx));
    const int top = int(std::nearbyint(v.top() * sy));
    return {left, top, int(std::nearbyint(v.right() * sx)) - left,
            int(std::nearbyint(v.bottom() * sy)) - top};
}

void LayoutWorkArea::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QColor back = QColor::fromRgb(colorToRgb(m_model.backColor()));
    // Light grey ink on a dark background and dark grey ink on a light one, split at lightness
    // 128.
    const QColor ink = back.lightness() < 128 ? QColor(220, 220, 220) : QColor(40, 40, 40);
    p.fillRect(rect(), back);
    p.setPen(ink);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(QRect(0, height() - 24, width(), 20), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Background Area"));
    // The area takes strong focus, so a dotted inner rectangle, 2 pixels in, shows when it has it.
    if (hasFocus()) {
        p.setPen(QPen(ink, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

frmLayout::frmLayout(Dialogs &dialogs, db::Connection &cn, double twipsPerPixel, QWidget *parent)
    : ConfirmedCloseDialog(parent), m_dialogs(dialogs), m_cn(cn) {
    setObjectName(QStringLiteral("frmLayout"));
    setWindowTitle(QStringLiteral("Layout"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The work area keeps a reference to m_model, so the model must outlive it; as a member of
    // this dialog, it does.
    picWorkarea = new LayoutWorkArea(m_model, modelPixels(twipsPerPixel), this);
    // Same colour as the background; its frame shows where it lies.
    auto *view = new QFrame(picWorkarea);
    view->setFrameShape(QFrame::Box);
    view->setFrameShadow(QFrame::Plain);
    picView = view;
    picView->setObjectName(QStringLiteral("picView"));
    picView->setAutoFillBackground(true);
    picView->setFocusPolicy(Qt::ClickFocus);
    picView->setToolTip(QStringLiteral(
        "Picture view area. Its actual size will be decided by background area and its ratio."));
    auto *caption = new QLabel(QStringLiteral("Picture Viewer Area"), picView);
    caption->setObjectName(QStringLiteral("lblViewCaption"));
    caption->move(8, 8);
    // The caption lets clicks through, so they reach picView, which takes focus on click and
    // thereby puts its tooltip in lblTooltip.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The first two sliders are horizontal and the last two vertical. The grid below places them
    // by LayoutModel's edge constants, so each constant must index a slider of the matching
    // orientation.
    for (int k = 0; k < 4; ++k) {
        auto *slider = new QSlider(k < 2 ? Qt::Horizontal : Qt::Vertical, this);
        slider->setObjectName(QStringLiteral("sldAdjust%1").arg(k));
        slider->setRange(0, 100);
        slider->setPageStep(5);
        // The vertical sliders run from 0 at the top, like the edges they move.
        slider->setInvertedAppearance(k >= 2);
        slider->setInvertedControls(k >= 2);
        // This is the model's value before load; the real values are set after load below.
        slider->setValue(m_model.value(k));
        sldAdjust[size_t(k)] = slider;
    }
    lblTooltip = new QLabel(this);
    lblTooltip->setObjectName(QStringLiteral("lblTooltip"));
    lblTooltip->setWordWrap(true);
    lblTooltip->setMinimumHeight(36);
    lblTooltip->setFixedWidth(picWorkarea->width());
    std::tie(cmdOK, cmdCancel) = makeOkCancel(this, QStringLiteral("OK"), QStringLiteral("Cancel"));

    auto *grid = new QGridLayout;
    grid->addWidget(sldAdjust[LayoutModel::Left], 0, 1);
    grid->addWidget(sldAdjust[LayoutModel::Top], 1, 0);
    grid->addWidget(picWorkarea, 1, 1);
    grid->addWidget(sldAdjust[LayoutModel::Bottom], 1, 2);
    grid->addWidget(sldAdjust[LayoutModel::Right], 2, 1);
    grid->addWidget(lblTooltip, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected before load, so the setValue calls after load run sliderChanged and move picView;
    // the direct call here places picView for the initial values.
    for (int k = 0; k < 4; ++k) {
        connect(sldAdjust[size_t(k)], &QSlider::valueChanged, this,
                [this, k](int value) { sliderChanged(k, value); });
        sliderChanged(k, sldAdjust[size_t(k)]->value());
    }
    // A failed load that gives no message still records "Error", so loaded() becomes false; the
    // dialog is still fully built with the model's values.
    if (!m_model.load(m_cn, &m_loadError) && m_loadError.isEmpty())
        m_loadError = QStringLiteral("Error");
    for (int k = 0; k < 4; ++k)
        sldAdjust[size_t(k)]->setValue(m_model.value(k));
    QPalette palette = picView->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(colorToRgb(m_model.backColor())));
    // picView and its caption take the album colour with the same contrast rule as paintEvent, so
    // the view blends into the background and only its frame and text stand out.
    palette.setColor(QPalette::WindowText,
                     QColor::fromRgb(colorToRgb(m_model.backColor())).lightness() < 128
                         ? QColor(220, 220, 220)
                         : QColor(40, 40, 40));
    picView->setPalette(palette);
    caption->setPalette(palette);

    Timer1 = new QTimer(this);
    // Polled every 100 ms rather than driven by focus signals.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &frmLayout::refreshTooltipLabel);
    Timer1->start();

    connect(cmdOK, &QPushButton::clicked, this, &frmLayout::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLayout::reject);
}

void frmLayout::sliderChanged(int k, int value) {
    const int kept = m_model.setValue(k, value);
    // When the model keeps a value other than the one asked for, the slider is moved to the kept
    // value. That pass through here has kept == value, and only it updates the tooltip and
    // geometry.
    if (kept != value) {
        // Setting it runs this again, which then finds the edges in order.
        sldAdjust[size_t(k)]->setValue(kept);
        return;
    }
    sldAdjust[size_t(k)]->setToolTip(m_model.toolTip(k));
    picView->setGeometry(picWorkarea->viewPixels());
    picWorkarea->update();
}

void frmLayout::refreshTooltipLabel() {
    const QWidget *focused = QApplication::focusWidget();
    // Only widgets inside this dialog count; focus anywhere else empties the label.
    const QString tip = focused && isAncestorOf(focused) ? focused->toolTip() : QString();
    // Comparing first avoids resetting the label's text, and with it the word-wrapped layout, on
    // every tick.
    if (lblTooltip->text() != tip)
        lblTooltip->setText(tip);
}

void frmLayout::okClicked() {
    QString error;
    // On a failed save the dialog shows the error, or "Error" when none was given, and stays open,
    // so the user can retry or cancel.
    if (!m_model.save(m_cn, &error)) {
        m_dialogs.inform(error.isEmpty() ? QStringLiteral("Error") : error);
        return;
    }
    acceptAndClose();
}

} // namespace picbook::designer
