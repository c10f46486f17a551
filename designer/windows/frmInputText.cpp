/*
 * Builds and runs the Edit Text dialog for one overlay. The constructor fills the name box, the
 * unwrapped plain-text box and the Visible check from the incoming values, and keeps a working
 * copy of the look in m_look. The Font and Colour buttons change m_look, and showLook repaints the
 * text box with it. Stored text is converted to plain line ends for display and converted back
 * only when the user changed it. OK checks the name against the other overlay names and, if asked,
 * writes the look to every overlay of that name through the connection. Only then does it copy the
 * result into values and clear bolCancel.
 */
#include "frmInputText.h"

#include <designer/app/OverlayRules.h>

#include <platform/Dialogs.h>
#include <slide/Surface.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <cstdlib>

namespace picbook::designer {

namespace {

// Overlay texts keep their lines apart with "\r\n", as the player splits them.
QString shown(const QString &stored) {
    // Works on a copy because QString::replace changes the string it is called on; "a\r\nb" comes
    // back as "a\nb".
    QString text = stored;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Every "\n" gets a "\r" in front, so text typed as "a\nb" is stored as "a\r\nb".
QString stored(const QString &shownText) {
    QString text = shownText;
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

QPushButton *button(const QString &caption, const QString &name, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // No default button: Enter belongs to the text.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

frmInputText::frmInputText(Dialogs &dialogs, db::Connection &cn, OverlayEdit edit,
                           quint32 backColor, QWidget *parent)
    : ConfirmedCloseDialog(parent), values(std::move(edit)), m_dialogs(dialogs), m_cn(cn),
      m_look(values.look), m_backColor(backColor) {
    setObjectName(QStringLiteral("frmInputText"));
    setWindowTitle(QStringLiteral("Edit Text"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtInput = new QTextEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setAcceptRichText(false);
    txtInput->setLineWrapMode(QTextEdit::NoWrap);
    txtInput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    chkVisible = new QCheckBox(QStringLiteral("Visible"), this);
    chkVisible->setObjectName(QStringLiteral("chkVisible"));
    chkApplytoAll = new QCheckBox(this);
    chkApplytoAll->setObjectName(QStringLiteral("chkApplytoAll"));
    cmdFont = button(QStringLiteral("&Font"), QStringLiteral("cmdFont"), this);
    cmdColor = button(QStringLiteral("Colo&r"), QStringLiteral("cmdColor"), this);
    cmdOK = button(QStringLiteral("&OK"), QStringLiteral("cmdOK"), this);
    cmdCancel = button(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
    grid->addWidget(txtName, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Text:"), this), 1, 0, Qt::AlignTop);
    grid->addWidget(txtInput, 1, 1, 1, 3);
    grid->addWidget(chkVisible, 2, 1);
    grid->addWidget(cmdFont, 2, 2);
    grid->addWidget(cmdColor, 2, 3);
    grid->addWidget(chkApplytoAll, 3, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 4, 0, 1, 4);

    // m_shownText remembers exactly what the box first showed, so okClicked can tell an untouched
    // text from an edited one.
    m_shownText = shown(values.text);
    txtInput->setPlainText(m_shownText);
    txtName->setText(values.name);
    chkApplytoAll->setText(OverlayEdit::applyToAllCaption(values.name));
    // When isMirroredName reports the name, the name box is disabled, so OK returns the name
    // unchanged.
    txtName->setEnabled(!isMirroredName(values.name));
    chkVisible->setChecked(values.look.visible);
    showLook();

    // The check box names the overlays it will change: the name as typed.
    connect(txtName, &QLineEdit::textChanged, this, [this](const QString &name) {
        chkApplytoAll->setText(OverlayEdit::applyToAllCaption(name));
    });
    connect(cmdFont, &QPushButton::clicked, this, &frmInputText::chooseFont);
    connect(cmdColor, &QPushButton::clicked, this, &frmInputText::chooseColor);
    connect(cmdOK, &QPushButton::clicked, this, &frmInputText::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInputText::reject);
    resize(460, 320);
}

// A throwaway OverlayEdit is built only to reuse its font() conversion of m_look; values is not
// touched.
void frmInputText::showLook() {
    OverlayEdit look;
    look.look = m_look;
    txtInput->setFont(look.font());
    QPalette palette = txtInput->palette();
    // The text on the album colour, as on the slide, unless the two are too
    // close to read what is typed (black on the default black).
    const QColor text = QColor::fromRgb(colorToRgb(m_look.foreColor));
    QColor base = QColor::fromRgb(colorToRgb(m_backColor));
    // Example: black text (lightness 0) on a black album (lightness 0) differs by 0, which is
    // under 96, so the base becomes white; white text on a white album gets a dark grey (64, 64,
    // 64) base instead.
    if (std::abs(text.lightness() - base.lightness()) < 96)
        base = text.lightness() < 128 ? QColor(Qt::white) : QColor(64, 64, 64);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, base);
    txtInput->setPalette(palette);
}

void frmInputText::chooseFont() {
    OverlayEdit edit;
    edit.look = m_look;
    const auto chosen = m_dialogs.chooseFont(edit.font());
    // An empty result means the font dialog was cancelled; m_look and the shown font stay as they
    // were.
    if (!chosen)
        return;
    edit.takeFont(*chosen);
    m_look = edit.look;
    showLook();
}

void frmInputText::chooseColor() {
    if (const auto chosen = m_dialogs.chooseColor(m_look.foreColor)) {
        // Only the low 24 colour bits are kept; any high byte from the colour dialog is cleared
        // before the look is shown or saved.
        m_look.foreColor = *chosen & 0x00FFFFFFu;
        showLook();
    }
}

void frmInputText::okClicked() {
    // The name is checked first against values.otherNames; on a problem the dialog stays open with
    // focus in the name box, and nothing is written.
    if (const QString problem = overlayNameProblem(txtName->text(), values.otherNames);
        !problem.isEmpty()) {
        m_dialogs.inform(problem);
        txtName->setFocus();
        return;
    }
    OverlayEdit result = values;
    result.name = txtName->text();
    // An unchanged text keeps its own line ends exactly.
    const QString typed = txtInput->toPlainText();
    result.text = typed == m_shownText ? values.text : stored(typed);
    result.look = m_look;
    result.look.visible = chkVisible->isChecked();
    // The look goes through storedLook() before both uses below, so the shared write and the
    // returned values carry the same look.
    result.look = result.storedLook();
    if (chkApplytoAll->isChecked()) {
        QString error;
        // This write comes before values is changed. On failure the dialog shows the error, or
        // "Error" when none was given, and stays open, while values still hold what came in.
        if (!applyLookToAll(m_cn, result.name, result.look, &error)) {
            m_dialogs.inform(error.isEmpty() ? QStringLiteral("Error") : error);
            return;
        }
    }
    // values and bolCancel change only here, after every check has passed.
    values = result;
    bolCancel = false;
    acceptAndClose();
}

bool frmInputText::confirmCancel() {
    // The default answer is No; only an explicit Yes lets Cancel close the dialog.
    return m_dialogs.message({QStringLiteral("Are you sure to exit without your change?"),
                              QString(), MsgButtons::YesNo, MsgIcon::Information, MsgResult::No}) ==
           MsgResult::Yes;
}

} // namespace picbook::designer
