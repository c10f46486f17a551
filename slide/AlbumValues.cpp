/*
 * Turns album cells into a number, a Boolean or a colour, with nullopt instead of a guess for a
 * value of the wrong kind; booleanOf and colorOf both build on numberOf.
 */
#include "AlbumValues.h"

#include <QString>
#include <cmath>

namespace picbook::slide {

std::optional<double> numberOf(const QVariant &value) {
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    bool ok = false;
    double number = 0;
    if (value.typeId() == QMetaType::QString)
        number = value.toString().trimmed().toDouble(&ok);
    else if (value.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    else
        number = value.toDouble(&ok);
    // Text such as "inf" can parse but is not finite, so it is rejected.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<bool> booleanOf(const QVariant &value) {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Other text goes through numberOf, so "1" is true and "0" is false.
    const auto number = numberOf(value);
    if (!number)
        return std::nullopt;
    return *number != 0.0;
}

std::optional<quint32> colorOf(const QVariant &value) {
    const auto number = numberOf(value);
    // This bound keeps the value exact as a double and inside qint64 before the conversion.
    if (!number || std::fabs(*number) > 9.0e15)
        return std::nullopt;
    const auto whole = static_cast<qint64>(std::nearbyint(*number));
    // Only the low 24 bits are kept: 0x10000FF gives 0xFF, and -1 gives 0xFFFFFF.
    return static_cast<quint32>(whole) & 0x00FFFFFFu;
}

} // namespace picbook::slide
