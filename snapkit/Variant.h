#pragma once

#include <snapkit/snapkit_export.h>

#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace snapkit {

class VariantArray;

// The outcome of comparing two variants. Unknown: a Null operand makes the
// comparison neither true nor false. Mismatch: the values cannot be compared
// (an object or an array), error 13 "Type mismatch".
enum class VariantOrdering { Less, Equal, Greater, Unknown, Mismatch };

// The tagged value the component interface passes around: Empty, Null,
// number, date, text, Boolean, object or array. Booleans keep the component
// convention (True is -1 when read as a number).
class SNAPKIT_EXPORT Variant {
public:
    struct Empty {
        bool operator==(const Empty &) const = default;
    };
    struct Null {
        bool operator==(const Null &) const = default;
    };
    using Object = std::shared_ptr<void>;
    using Array = std::shared_ptr<VariantArray>;
    using Storage =
        std::variant<Empty, Null, std::int64_t, double, QString, bool, QDateTime, Object, Array>;

    Variant() = default;
    Variant(Empty) {}
    Variant(Null v) : m_value(v) {}
    Variant(int v) : m_value(std::int64_t(v)) {}
    Variant(std::int64_t v) : m_value(v) {}
    Variant(double v) : m_value(v) {}
    Variant(const QString &v) : m_value(v) {}
    Variant(const char *v) : m_value(QString::fromUtf8(v)) {}
    Variant(bool v) : m_value(v) {}
    Variant(const QDateTime &v) : m_value(v) {}
    Variant(Object v) : m_value(std::move(v)) {}
    Variant(Array v) : m_value(std::move(v)) {}

    static Variant null() { return Variant(Null{}); }

    [[nodiscard]] bool isEmpty() const { return std::holds_alternative<Empty>(m_value); }
    [[nodiscard]] bool isNull() const { return std::holds_alternative<Null>(m_value); }
    [[nodiscard]] bool isNumber() const {
        return std::holds_alternative<std::int64_t>(m_value) ||
               std::holds_alternative<double>(m_value);
    }
    [[nodiscard]] bool isText() const { return std::holds_alternative<QString>(m_value); }
    [[nodiscard]] bool isBool() const { return std::holds_alternative<bool>(m_value); }
    [[nodiscard]] bool isDate() const { return std::holds_alternative<QDateTime>(m_value); }
    [[nodiscard]] bool isObject() const { return std::holds_alternative<Object>(m_value); }
    [[nodiscard]] bool isArray() const { return std::holds_alternative<Array>(m_value); }

    [[nodiscard]] const Storage &storage() const { return m_value; }
    Storage &storage() { return m_value; }
    [[nodiscard]] VariantArray *array() const {
        auto p = std::get_if<Array>(&m_value);
        return p ? p->get() : nullptr;
    }

    // Conversions as the component would coerce; Empty and Null give 0 / "".
    [[nodiscard]] double toDouble() const;
    [[nodiscard]] QString toString() const;

    // Identity of the stored value (same type and value; objects and arrays by
    // reference). Not the component's comparison: see compare().
    bool operator==(const Variant &other) const { return m_value == other.m_value; }

    // The component's comparison: numbers (Booleans and dates included) by
    // value, texts by character codes (case-sensitive), a number below any
    // text, Empty as 0 against a number and as "" against a text.
    [[nodiscard]] static VariantOrdering compare(const Variant &a, const Variant &b);

private:
    Storage m_value;
};

// An array of one or two dimensions with arbitrary lower bounds.
class SNAPKIT_EXPORT VariantArray {
public:
    struct Bounds {
        std::int64_t lower = 0;
        std::int64_t upper = -1;
        [[nodiscard]] std::int64_t count() const { return upper - lower + 1; }
    };

    explicit VariantArray(Bounds d1) : m_dims{d1} {
        m_data.resize(size_t(std::max<std::int64_t>(0, d1.count())));
    }
    VariantArray(Bounds d1, Bounds d2) : m_dims{d1, d2} {
        m_data.resize(
            size_t(std::max<std::int64_t>(0, d1.count()) * std::max<std::int64_t>(0, d2.count())));
    }

    [[nodiscard]] int dimensions() const { return int(m_dims.size()); }
    [[nodiscard]] Bounds bounds(int dimension = 1) const {
        return m_dims.at(size_t(dimension - 1));
    }
    [[nodiscard]] std::int64_t lbound(int dimension = 1) const { return bounds(dimension).lower; }
    [[nodiscard]] std::int64_t ubound(int dimension = 1) const { return bounds(dimension).upper; }

    // Element access. Check inRange() first: an out-of-range subscript gives
    // a scratch Empty value, never memory outside the array.
    [[nodiscard]] bool inRange(std::int64_t i) const;
    [[nodiscard]] bool inRange(std::int64_t i, std::int64_t j) const;
    Variant &at(std::int64_t i);
    Variant &at(std::int64_t i, std::int64_t j);
    [[nodiscard]] const Variant &at(std::int64_t i) const;
    [[nodiscard]] const Variant &at(std::int64_t i, std::int64_t j) const;

    // Changes the upper bound of the last dimension keeping the contents
    // (ReDim Preserve).
    void redimPreserve(std::int64_t newUpper);

private:
    [[nodiscard]] std::int64_t offset(std::int64_t i, std::int64_t j) const;

    std::vector<Bounds> m_dims;
    std::vector<Variant> m_data;
};

} // namespace snapkit
