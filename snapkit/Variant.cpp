#include "Variant.h"

#include <QLocale>

namespace snapkit {

namespace {

// Dates count as numbers the way the component always stored them: days since
// 30 December 1899, the time of day as the fraction.
double oleDate(const QDateTime &dt) {
    static const QDate epoch(1899, 12, 30);
    const double days = double(epoch.daysTo(dt.date()));
    const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction is subtracted: 29 December 1899 06:00 gives -1 - 0.25 = -1.25,
    // while 1 January 1900 12:00 gives 2.5.
    return days >= 0 ? days + fraction : days - fraction;
}

enum class Kind { Empty, Null, Integer, Real, Date, Text, Other };

// Booleans count as Integer, so compare orders them through integerOf with True as -1; objects and
// arrays become Other.
Kind kindOf(const Variant &v) {
    return std::visit(
        [](const auto &x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Variant::Empty>)
                return Kind::Empty;
            else if constexpr (std::is_same_v<T, Variant::Null>)
                return Kind::Null;
            else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, bool>)
                return Kind::Integer;
            else if constexpr (std::is_same_v<T, double>)
                return Kind::Real;
            else if constexpr (std::is_same_v<T, QDateTime>)
                return Kind::Date;
            else if constexpr (std::is_same_v<T, QString>)
                return Kind::Text;
            else
                return Kind::Other;
        },
        v.storage());
}

bool isNumeric(Kind k) {
    return k == Kind::Integer || k == Kind::Real || k == Kind::Date;
}

template <typename T> VariantOrdering order(const T &a, const T &b) {
    if (a < b)
        return VariantOrdering::Less;
    if (b < a)
        return VariantOrdering::Greater;
    return VariantOrdering::Equal;
}

std::int64_t integerOf(const Variant &v) {
    if (const auto *b = std::get_if<bool>(&v.storage()))
        return *b ? -1 : 0;
    return std::get<std::int64_t>(v.storage());
}

} // namespace

double Variant::toDouble() const {
    // Text is parsed with the C locale after trimming, so " 2.5 " gives 2.5 whatever the user's
    // locale; unparsable text gives 0, as do Empty, Null, objects and arrays.
    return std::visit(
        [](const auto &x) -> double {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>)
                return double(x);
            else if constexpr (std::is_same_v<T, bool>)
                return x ? -1.0 : 0.0;
            else if constexpr (std::is_same_v<T, QDateTime>)
                return oleDate(x);
            else if constexpr (std::is_same_v<T, QString>)
                return QLocale::c().toDouble(x.trimmed());
            else
                return 0.0;
        },
        m_value);
}

QString Variant::toString() const {
    // Doubles keep 15 significant digits, so 0.1 + 0.2 prints as "0.3"; a date at exactly midnight
    // prints without its time.
    return std::visit(
        [](const auto &x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::int64_t>)
                return QString::number(x);
            else if constexpr (std::is_same_v<T, double>)
                return QString::number(x, 'g', 15);
            else if constexpr (std::is_same_v<T, bool>)
                return x ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, QDateTime>)
                return x.time() == QTime(0, 0) ? x.toString(QStringLiteral("MM/dd/yyyy"))
                                               : x.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
            else if constexpr (std::is_same_v<T, QString>)
                return x;
            else
                return QString();
        },
        m_value);
}

VariantOrdering Variant::compare(const Variant &a, const Variant &b) {
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    // Null is tested before Other, so Null against an array gives Unknown, not Mismatch.
    if (ka == Kind::Null || kb == Kind::Null)
        return VariantOrdering::Unknown;
    if (ka == Kind::Other || kb == Kind::Other)
        return VariantOrdering::Mismatch;
    if (ka == Kind::Empty && kb == Kind::Empty)
        return VariantOrdering::Equal;
    // Empty is neither Text nor numeric, so against a text it compares as the empty string.
    if (ka == Kind::Text || kb == Kind::Text) {
        if (isNumeric(ka))
            return VariantOrdering::Less;
        if (isNumeric(kb))
            return VariantOrdering::Greater;
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? VariantOrdering::Less
                     : (c > 0 ? VariantOrdering::Greater : VariantOrdering::Equal);
    }
    if (ka == Kind::Date && kb == Kind::Date)
        return order(std::get<QDateTime>(a.storage()), std::get<QDateTime>(b.storage()));
    if (ka == Kind::Integer && kb == Kind::Integer)
        return order(integerOf(a), integerOf(b));
    // All remaining pairs compare as doubles: a date against an integer, Empty against a number as
    // 0, and true against 0.5 as -1 against 0.5, which gives Less.
    return order(a.toDouble(), b.toDouble());
}

bool VariantArray::inRange(std::int64_t i) const {
    return m_dims.size() == 1 && i >= m_dims[0].lower && i <= m_dims[0].upper;
}

bool VariantArray::inRange(std::int64_t i, std::int64_t j) const {
    return m_dims.size() == 2 && i >= m_dims[0].lower && i <= m_dims[0].upper &&
           j >= m_dims[1].lower && j <= m_dims[1].upper;
}

// Column-major like the component's arrays, so growing the last dimension
// keeps every element where it was.
std::int64_t VariantArray::offset(std::int64_t i, std::int64_t j) const {
    // Example: bounds 1..3 by 0..1 put element (2, 1) at (2 - 1) + (1 - 0) * 3 = 4.
    return (i - m_dims[0].lower) + (j - m_dims[1].lower) * m_dims[0].count();
}

namespace {
// Reset to Empty on every call, so a write through an earlier out-of-range reference never shows
// in a later read; each thread has its own value.
Variant &scratch() {
    thread_local Variant value;
    value = Variant();
    return value;
}
} // namespace

Variant &VariantArray::at(std::int64_t i) {
    return inRange(i) ? m_data[size_t(i - m_dims[0].lower)] : scratch();
}

Variant &VariantArray::at(std::int64_t i, std::int64_t j) {
    return inRange(i, j) ? m_data[size_t(offset(i, j))] : scratch();
}

const Variant &VariantArray::at(std::int64_t i) const {
    return inRange(i) ? m_data[size_t(i - m_dims[0].lower)] : scratch();
}

const Variant &VariantArray::at(std::int64_t i, std::int64_t j) const {
    return inRange(i, j) ? m_data[size_t(offset(i, j))] : scratch();
}

void VariantArray::redimPreserve(std::int64_t newUpper) {
    Bounds &last = m_dims.back();
    // Clamping keeps the count at zero or more: newUpper -5 on bounds 0..9 leaves 0..-1, an empty
    // array.
    last.upper = std::max(newUpper, last.lower - 1);
    std::int64_t elements = last.count();
    if (m_dims.size() == 2)
        elements *= std::max<std::int64_t>(0, m_dims[0].count());
    m_data.resize(size_t(elements));
}

} // namespace snapkit
