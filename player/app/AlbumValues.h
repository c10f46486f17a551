#pragma once

#include <QVariant>
#include <optional>

namespace picbook::player {

// Reading album cells, which are outside input: a value of the wrong kind
// counts as missing instead of as some arbitrary number.

// A number (integer, real, or text holding one); nullopt for null, for text
// that is not a number and for infinities and NaN.
[[nodiscard]] std::optional<double> numberOf(const QVariant &value);
// A Boolean column: any non-zero number is true; text "True"/"False" is
// accepted too. nullopt for null and anything else.
[[nodiscard]] std::optional<bool> booleanOf(const QVariant &value);
// A colour value 0x00BBGGRR from a whole number (higher bits dropped).
[[nodiscard]] std::optional<quint32> colorOf(const QVariant &value);

} // namespace picbook::player
