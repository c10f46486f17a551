#pragma once

#include <QString>
#include <cmath>
#include <optional>

namespace picbook {

// Nearest whole number, halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
[[nodiscard]] inline double roundEven(double v) {
    return std::nearbyint(v);
}
[[nodiscard]] inline int roundEvenInt(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// A numeric INI value as the old settings reader took it: surrounding blanks
// ignored, decimal point '.', optional sign and exponent. nullopt when the text
// is not a number (the effect then fails with "Type mismatch").
[[nodiscard]] std::optional<double> parseNumber(const QString &text);

// A whole number converted the same way, rounded halves to even.
[[nodiscard]] std::optional<long long> parseWholeNumber(const QString &text);

inline const QString kTypeMismatch = QStringLiteral("Type mismatch");
inline const QString kDivisionByZero = QStringLiteral("Division by zero");
inline const QString kOverflow = QStringLiteral("Overflow");
// A drawing call the platform rejected (bad rectangle or alpha).
inline const QString kInvalidCall = QStringLiteral("Invalid procedure call or argument");

} // namespace picbook
