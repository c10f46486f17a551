#pragma once

#include <slide/slide_export.h>

#include <QVariant>
#include <optional>

namespace picbook::slide {

// Reading album cells, which are outside input: a value of the wrong kind
// counts as missing instead of as some arbitrary number.

// A number (integer, real, or text holding one); nullopt for null, for text
// that is not a number and for infinities and NaN.
[[nodiscard]] SLIDE_EXPORT std::optional<double> numberOf(const QVariant &value);
// A Boolean column: any non-zero number is true; text "True"/"False" is
// accepted too. nullopt for null and anything else.
[[nodiscard]] SLIDE_EXPORT std::optional<bool> booleanOf(const QVariant &value);
// A colour value 0x00BBGGRR from a whole number (higher bits dropped).
[[nodiscard]] SLIDE_EXPORT std::optional<quint32> colorOf(const QVariant &value);

} // namespace picbook::slide
