#pragma once

#include <player/effects/effects_export.h>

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
[[nodiscard]] EFFECTS_EXPORT std::optional<double> parseNumber(const QString &text);

// A whole number converted the same way, rounded halves to even.
[[nodiscard]] EFFECTS_EXPORT std::optional<long long> parseWholeNumber(const QString &text);

// The eight directions shared by the effects that move pictures, counted
// counter-clockwise from "to the right" in steps of 45 degrees: x is +1 right,
// -1 left; y is +1 down, -1 up; 0 keeps an axis still. Variants wrap mod 8.
struct EFFECTS_EXPORT EightWay {
    int x = 0;
    int y = 0;
};
[[nodiscard]] inline EightWay eightWayDirection(int variant) {
    constexpr EightWay table[8] = {{1, 0},  {1, -1}, {0, -1}, {-1, -1},
                                   {-1, 0}, {-1, 1}, {0, 1},  {1, 1}};
    return table[((variant % 8) + 8) % 8];
}

inline const QString kTypeMismatch = QStringLiteral("Type mismatch");
inline const QString kDivisionByZero = QStringLiteral("Division by zero");
inline const QString kOverflow = QStringLiteral("Overflow");
// A drawing call the platform rejected (bad rectangle or alpha).
inline const QString kInvalidCall = QStringLiteral("Invalid procedure call or argument");

} // namespace picbook
