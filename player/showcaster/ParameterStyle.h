#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <player/app/EffectParameters.h>

namespace picbook::player {

// What the two parameter dialogs share: the pale label colours and the
// digits-only boxes.
inline QLabel *paleLabel(const QString &text, const char *color, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background: %1; padding: 3px").arg(QLatin1String(color)));
    label->setWordWrap(true);
    return label;
}

inline constexpr const char *kPaleBlue = "#c0c0ff";  // &H00FFC0C0&
inline constexpr const char *kPaleGreen = "#c0ffc0"; // &H00C0FFC0&

// A box that takes digits only, typed or pasted, and at most so many that
// the value still fits a whole number of 32 bits. With beep, refused input
// sounds the system beep.
inline QLineEdit *digitsBox(QWidget *parent, bool beep) {
    auto *box = new QLineEdit(parent);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kMaxParameterDigits)), box));
    box->setMaxLength(kMaxParameterDigits);
    if (beep)
        QObject::connect(box, &QLineEdit::inputRejected, box, [] { QApplication::beep(); });
    return box;
}

} // namespace picbook::player
