/*
 * Converts settings text to numbers, refusing empty, unparseable, infinite or NaN input.
 */
#include "EffectMath.h"

#include <cmath>

namespace picbook {

std::optional<double> parseNumber(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<long long> parseWholeNumber(const QString &text) {
    const auto v = parseNumber(text);
    // Magnitudes above 9e15 are refused so the cast fits; 2.5 becomes 2 and 3.5 becomes 4.
    if (!v || std::fabs(*v) > 9.0e15)
        return std::nullopt;
    return static_cast<long long>(std::nearbyint(*v));
}

} // namespace picbook
