/*
 * Builds the effect weight dialog from readEffectRows. Each effect gets a caption, a 0–100 slider,
 * a percent label, a Detail button and a description, and the sliders and percent labels are kept
 * in parallel vectors indexed like the rows. Moving a slider runs applyWeightRule over every
 * position, refreshes every percent label and writes the weights at once. Detail opens dlgDetail
 * for that row's 1-based effect number. OK hands the music switch, the screen-saver choice and the
 * stop time to applyParameters.
 */
#include "dlgParameter.h"

#include "ParameterStyle.h"
#include "dlgDetail.h"
#include <player/app/Player.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace picbook::player {

namespace {

// Upper end of every slider; a stored slideValue above it is cut to this when the slider is set.
constexpr int kSliderMaximum = 100;
// Rows shown before the list scrolls; the dialog never outgrows the screen.
constexpr int kVisibleRows = 5;

} // namespace

dlgParameter::dlgParameter(Player &player, QWidget *parent) : QDialog(parent), m_player(player) {
    setObjectName(QStringLiteral("dlgParameter"));
    setWindowTitle(QStringLiteral("Transform Effect Parameter "));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    snapkit::clsFileAndRegProcess &component = player.component();
    const EffectRows effects = readEffectRows(component);

    // While this is set, sliderMoved returns at once, so nothing is written while the rows are
    // still being built.
    m_building = true;
    auto *rows = new QWidget;
    auto *grid = new QGridLayout(rows);
    int line = 0;
    for (std::size_t i = 0; i < effects.rows.size(); ++i) {
        const EffectRow &row = effects.rows[i];
        QLabel *name = paleLabel(row.caption, kPaleBlue, rows);
        name->setToolTip(QStringLiteral("Effect Name"));
        QLabel *percent = paleLabel(row.percentText, kPaleBlue, rows);
        percent->setToolTip(QStringLiteral("Effect show perhaps ratio percent"));
        percent->setAlignment(Qt::AlignCenter);
        percent->setMinimumWidth(48);
        QLabel *description = paleLabel(row.description, kPaleBlue, rows);
        description->setToolTip(QStringLiteral("Description"));
        auto *slider = new QSlider(Qt::Horizontal, rows);
        slider->setRange(0, kSliderMaximum);
        // The value is set before the valueChanged connection below, so the starting value does
        // not call sliderMoved.
        slider->setValue(std::min(row.slideValue, kSliderMaximum));
        slider->setToolTip(QStringLiteral("You can adjust the effect show percent"));
        slider->setObjectName(QStringLiteral("sldAdjust%1").arg(i));
        auto *detail = new QPushButton(QStringLiteral("Detail Setting ... "), rows);
        detail->setVisible(row.hasDetail);
        // The row index is captured by value, so each slider and button reports its own row.
        const int index = int(i);
        connect(slider, &QSlider::valueChanged, this, [this, index] { sliderMoved(index); });
        connect(detail, &QPushButton::clicked, this, [this, index] { openDetail(index); });
        grid->addWidget(name, line, 0);
        grid->addWidget(slider, line, 1);
        grid->addWidget(percent, line, 2);
        grid->addWidget(detail, line, 3);
        // Each effect takes three grid lines: the controls, then the description across all four
        // columns, then a separator, which is why line advances by 3.
        grid->addWidget(description, line + 1, 0, 1, 4);
        auto *separator = new QFrame(rows);
        separator->setFrameShape(QFrame::HLine);
        separator->setLineWidth(2);
        grid->addWidget(separator, line + 2, 0, 1, 4);
        line += 3;
        m_sliders.push_back(slider);
        m_percents.push_back(percent);
    }
    grid->setColumnStretch(1, 1);

    auto *scroll = new QScrollArea;
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // perRow is the average row height. With 3 rows and a list 300 pixels high, perRow is 100, and
    // since 3 is at most 5 the minimum height is 3*100+8 = 308. With 8 rows only 5 rows' worth is
    // reserved and the rest scrolls. An empty list gives 0.
    const int perRow =
        effects.rows.empty() ? 0 : rows->sizeHint().height() / int(effects.rows.size());
    scroll->setMinimumHeight(perRow * std::min<int>(int(effects.rows.size()), kVisibleRows) + 8);
    scroll->setMinimumWidth(rows->sizeHint().width() + 24);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    if (const QString note = effects.capNote(); !note.isEmpty())
        layout->addWidget(new QLabel(note, this));

    auto *bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Photo static time must not less than(s):"), this),
                      0, 0);
    m_txtStaticSecond = digitsBox(this, true);
    m_txtStaticSecond->setObjectName(QStringLiteral("txtStaticSecond"));
    m_txtStaticSecond->setText(component.getInfoFromIniFile(
        QStringLiteral("Stop"), QStringLiteral("StopTime"), QStringLiteral("5")));
    m_txtStaticSecond->setMaximumWidth(120);
    bottom->addWidget(m_txtStaticSecond, 0, 1);
    m_chkScreenSave = new QCheckBox(QStringLiteral("Set the Snapfolio as Screen Saver"), this);
    m_chkScreenSave->setObjectName(QStringLiteral("ChkScreenSave"));
    m_chkScreenSave->setChecked(isScreenSaverAlbum(component, m_player.state().strAlbumFile));
    // Only an open album can become the screen saver's.
    m_chkScreenSave->setEnabled(!m_player.state().strAlbumFile.isEmpty());
    bottom->addWidget(m_chkScreenSave, 1, 0, 1, 2);
    m_chkMusic = new QCheckBox(QStringLiteral("Music Open"), this);
    m_chkMusic->setObjectName(QStringLiteral("chkMusic"));
    m_chkMusic->setChecked(m_player.controls().isMusicOpen);
    bottom->addWidget(m_chkMusic, 2, 0, 1, 2);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &dlgParameter::accept);
    bottom->addWidget(buttons, 2, 2);
    bottom->setColumnStretch(2, 1);
    layout->addLayout(bottom);
    m_building = false;

    // The dialog is fixed at its preferred size and then centred on the primary screen's available
    // area; with no primary screen it stays where Qt puts it.
    setFixedSize(sizeHint());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void dlgParameter::setScreenSaverBoxVisible(bool visible) {
    m_chkScreenSave->setVisible(visible);
}

void dlgParameter::sliderMoved(int i) {
    if (m_building)
        return;
    // All current positions go to applyWeightRule together with the moved index, and the result
    // holds a position and a percent for every row.
    std::vector<int> positions;
    positions.reserve(m_sliders.size());
    for (QSlider *slider : m_sliders)
        positions.push_back(slider->value());
    const WeightResult weights = applyWeightRule(std::move(positions), i);
    // The rule may give the moved slider another position than the one dragged to. It is set back
    // with its signals blocked, so this does not call sliderMoved again.
    if (m_sliders[std::size_t(i)]->value() != weights.positions[std::size_t(i)]) {
        const QSignalBlocker block(m_sliders[std::size_t(i)]);
        m_sliders[std::size_t(i)]->setValue(weights.positions[std::size_t(i)]);
    }
    // Every label is refreshed, not only the moved row's, because the result carries a percent for
    // each row.
    for (std::size_t j = 0; j < m_percents.size(); ++j)
        m_percents[j]->setText(QString::number(weights.percents[j]) + QLatin1Char('%'));
    // Weights are stored at every move, not on OK, so closing the dialog without OK keeps them.
    writeWeights(m_player.component(), weights, i);
}

void dlgParameter::openDetail(int i) {
    // Rows are 0-based here and effect numbers 1-based, so row 0 opens effect 1.
    auto *detail = new dlgDetail(m_player.component(), i + 1, this);
    detail->setAttribute(Qt::WA_DeleteOnClose);
    // In screen-saver mode the detail dialog runs modally with exec; otherwise it stays modeless
    // above this one.
    if (m_player.state().bolScreenSaver) {
        detail->exec();
        return;
    }
    detail->show();
    detail->raise();
    detail->activateWindow();
}

void dlgParameter::accept() {
    m_player.setMusicOpen(m_chkMusic->isChecked());
    ParameterChoice choice;
    // A hidden screen-saver box leaves choice.screenSaver at its default, so its checked state is
    // not passed on.
    if (!m_chkScreenSave->isHidden())
        choice.screenSaver = m_chkScreenSave->isChecked();
    choice.stopTime = m_txtStaticSecond->text();
    applyParameters(m_player.component(), m_player.state().strAlbumFile, choice);
    QDialog::accept();
}

} // namespace picbook::player
