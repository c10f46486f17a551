/*
 * Edits an album's title, background colour and background sounds in a tabbed dialog. The values
 * are read into m_properties from the given connection when the dialog is built. Every control
 * changes m_properties, and showColor() and fillSounds() then repaint the widgets from it. The
 * colour swatches are plain labels whose presses the dialog catches in eventFilter. OK copies the
 * title in and saves through the connection and the kit. Cancel and closing go through the
 * ConfirmedCloseDialog hooks confirmCancel() and cancelled().
 */
#include "dlgNewPicbook.h"

#include "DialogButtons.h"

#include <platform/Dialogs.h>

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace picbook::designer {

namespace {

// Reads the value as blue-green-red with red in the low byte and builds lower-case CSS hex.
// Example: 0x00FF8000 gives red 00, green 80 and blue ff, so "#0080ff".
QString cssColor(quint32 bgr) {
    return QStringLiteral("#%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// A framed label of fixed size, filled through its style sheet. It is used both for the
// selected-colour box and for each swatch.
QLabel *colorBox(QWidget *parent, quint32 bgr, QSize size) {
    auto *box = new QLabel(parent);
    box->setFixedSize(size);
    box->setFrameShape(QFrame::Box);
    box->setStyleSheet(QStringLiteral("background-color: %1;").arg(cssColor(bgr)));
    return box;
}

} // namespace

dlgNewPicbook::dlgNewPicbook(Dialogs &dialogs, snapkit::clsFileAndRegProcess &kit,
                             db::Connection &cn, QWidget *parent)
    : ConfirmedCloseDialog(parent), m_dialogs(dialogs), m_kit(kit), m_cn(cn) {
    setObjectName(QStringLiteral("dlgNewPicbook"));
    setWindowTitle(QStringLiteral("Picbook Property"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));

    auto *fraColor = new QWidget;
    fraColor->setObjectName(QStringLiteral("fraColor"));
    auto *colorLayout = new QVBoxLayout(fraColor);
    auto *selectedRow = new QHBoxLayout;
    selectedRow->addWidget(new QLabel(QStringLiteral("Selected Color :"), fraColor));
    // Starts black, and showColor() repaints it once the properties are loaded at the end of the
    // constructor.
    lblSelectedColor = colorBox(fraColor, 0, QSize(64, 24));
    lblSelectedColor->setObjectName(QStringLiteral("lblSelectedColor"));
    selectedRow->addWidget(lblSelectedColor);
    selectedRow->addStretch(1);
    colorLayout->addLayout(selectedRow);
    auto *swatches = new QGridLayout;
    // Two rows of eight: i / 8 is the row and i % 8 the column, so swatch 11 sits at row 1, column
    // 3. lblBackColor receives the labels in kSwatches order, so a label's list position is its
    // swatch index.
    for (int i = 0; i < 16; ++i) {
        QLabel *swatch = colorBox(fraColor, AlbumProperties::kSwatches[size_t(i)], QSize(28, 28));
        swatch->setObjectName(QStringLiteral("lblBackColor%1").arg(i));
        swatch->setCursor(Qt::PointingHandCursor);
        // Labels emit no click signal, so the dialog filters their mouse presses instead.
        swatch->installEventFilter(this);
        swatches->addWidget(swatch, i / 8, i % 8);
        lblBackColor << swatch;
    }
    colorLayout->addLayout(swatches);
    cmdMoreColor = new QPushButton(QStringLiteral("&More Color ..."), fraColor);
    cmdMoreColor->setObjectName(QStringLiteral("cmdMoreColor"));
    // Not auto-default, so Enter anywhere in the tabs still triggers OK rather than the focused
    // tab button.
    cmdMoreColor->setAutoDefault(false);
    colorLayout->addWidget(cmdMoreColor, 0, Qt::AlignRight);
    TabStrip1->addTab(fraColor, QStringLiteral("Background &Color"));

    auto *fraSound = new QWidget;
    fraSound->setObjectName(QStringLiteral("fraSound"));
    auto *soundLayout = new QGridLayout(fraSound);
    soundLayout->addWidget(new QLabel(QStringLiteral("Current Sound Files :"), fraSound), 0, 0);
    lstSoundFile = new QListWidget(fraSound);
    lstSoundFile->setObjectName(QStringLiteral("lstSoundFile"));
    soundLayout->addWidget(lstSoundFile, 1, 0, 3, 1);
    cmdAddSound = new QPushButton(QStringLiteral("&Add"), fraSound);
    cmdAddSound->setObjectName(QStringLiteral("cmdAddSound"));
    cmdAddSound->setAutoDefault(false);
    cmdDeleteSound = new QPushButton(QStringLiteral("&Delete"), fraSound);
    cmdDeleteSound->setObjectName(QStringLiteral("cmdDeleteSound"));
    cmdDeleteSound->setAutoDefault(false);
    soundLayout->addWidget(cmdAddSound, 1, 1);
    soundLayout->addWidget(cmdDeleteSound, 2, 1);
    TabStrip1->addTab(fraSound, QStringLiteral("Background &Sound"));

    txtTitleOfPicbook = new QLineEdit(this);
    txtTitleOfPicbook->setObjectName(QStringLiteral("txtTitleOfPicbook"));
    // Unpacks the pair from makeOkCancel into the two public members, OK first.
    std::tie(cmdOK, cmdCancel) =
        makeOkCancel(this, QStringLiteral("&OK"), QStringLiteral("Cancel"));

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Title Of Picbook :"), this));
    titleRow->addWidget(txtTitleOfPicbook, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip1);
    layout->addLayout(titleRow);
    layout->addLayout(buttons);

    // An empty result, the picker being cancelled, leaves the colour unchanged.
    connect(cmdMoreColor, &QPushButton::clicked, this, [this] {
        if (const auto chosen = m_dialogs.chooseColor(m_properties.color)) {
            m_properties.color = *chosen;
            showColor();
        }
    });
    connect(cmdAddSound, &QPushButton::clicked, this, &dlgNewPicbook::addSound);
    connect(cmdDeleteSound, &QPushButton::clicked, this, &dlgNewPicbook::deleteSound);
    connect(cmdOK, &QPushButton::clicked, this, &dlgNewPicbook::okClicked);
    // Cancel takes the same reject() path as Escape, so both get the same confirmation.
    connect(cmdCancel, &QPushButton::clicked, this, &dlgNewPicbook::reject);

    QString error;
    // A failed load is reported, but the dialog still opens showing whatever m_properties holds.
    if (!m_properties.load(m_cn, &error))
        m_dialogs.inform(error);
    txtTitleOfPicbook->setText(m_properties.title);
    showColor();
    fillSounds();
    // The width is never less than 420; the height is the layout's own.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

void dlgNewPicbook::showColor() {
    lblSelectedColor->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(cssColor(m_properties.color)));
}

void dlgNewPicbook::fillSounds() {
    // The list is rebuilt from scratch after each change, so row n always shows
    // m_properties.sounds[n]. deleteSound() relies on this.
    lstSoundFile->clear();
    for (const auto &sound : m_properties.sounds)
        lstSoundFile->addItem(sound.text);
}

bool dlgNewPicbook::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // qobject_cast yields null for anything that is not a label. indexOf then gives -1 and the
        // event passes on.
        const auto index = lblBackColor.indexOf(qobject_cast<QLabel *>(watched));
        if (index >= 0) {
            m_properties.color = AlbumProperties::kSwatches[size_t(index)];
            showColor();
            // The press is consumed once a swatch has been chosen.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void dlgNewPicbook::addSound() {
    FileDialogRequest request;
    request.title = QStringLiteral("Add a sound file");
    request.filter =
        QStringLiteral("All Files|*.*|Wav,Midi,Mp3 file(*.wav; *.mid, *.mp3)|*.wav;*.mid;*.mp3");
    request.selectedFilter = 2;
    const QString music = QDir::homePath() + QStringLiteral("/Music");
    // Starts in the home Music folder when it exists, otherwise in the home folder.
    request.directory = QFileInfo(music).isDir() ? music : QDir::homePath();
    const QStringList chosen = m_dialogs.openFiles(request);
    if (chosen.isEmpty())
        return;
    // Only the first chosen file is added, even if several were selected.
    m_properties.addSound(chosen.constFirst());
    fillSounds();
}

void dlgNewPicbook::deleteSound() {
    const int row = lstSoundFile->currentRow();
    // Without a selected row there is nothing to delete.
    if (row < 0)
        return;
    if (m_dialogs.message({QStringLiteral("Are you sure to remove the sound file ") +
                               lstSoundFile->item(row)->text(),
                           QString(), MsgButtons::YesNo, MsgIcon::Information, MsgResult::No}) !=
        MsgResult::Yes)
        return;
    // The row index doubles as the sound index because fillSounds() keeps the two aligned.
    m_properties.removeSound(row);
    fillSounds();
}

void dlgNewPicbook::okClicked() {
    m_properties.title = txtTitleOfPicbook->text();
    QString error;
    if (!m_properties.save(m_cn, m_kit, &error)) {
        // Nothing was stored; the dialog stays as the user left it.
        m_dialogs.inform(error);
        return;
    }
    // Cleared here so that a saved dialog never reports a cancel.
    Cancel = false;
    acceptAndClose();
}

bool dlgNewPicbook::confirmCancel() {
    // No is the default answer; only Yes lets the dialog be left without saving.
    return m_dialogs.message({QStringLiteral("Are you sure to exit without save you setting."),
                              QString(), MsgButtons::YesNo, MsgIcon::Exclamation, MsgResult::No}) ==
           MsgResult::Yes;
}

} // namespace picbook::designer
