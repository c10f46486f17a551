/*
 * Implements the variant helpers. pick drives getMax and getMin by replacing the running value
 * whenever Variant::compare gives the chosen ordering. Both Shell sorts share firstGap for their
 * gap sequence and movesPast for the insertion test. Errors travel as SnapkitError values, either
 * returned or written through an optional pointer by report. Each sort works in a copy named work
 * and moves it back into the caller's array only after the gap-1 pass ends, so every early return
 * leaves the original as it was.
 */
#include "clsOftenUseFunction.h"

#include <optional>

namespace snapkit {

namespace {

// The numbers and texts match the three errors the class header lists.
SnapkitError subscriptOutOfRange() {
    return {9, QStringLiteral("Subscript out of range")};
}
SnapkitError typeMismatch() {
    return {13, QStringLiteral("Type mismatch")};
}
SnapkitError invalidArgument() {
    return {5, QStringLiteral("Invalid procedure call or argument")};
}

// A null out pointer lets callers ignore the error; it is then dropped.
void report(SnapkitError *out, SnapkitError error) {
    if (out)
        *out = std::move(error);
}

// The first gap of the sequence 1, 4, 13, 40, ... above n (n >= 1).
std::int64_t firstGap(std::int64_t n) {
    // For n = 5, h runs 1, 4, 13 and stops at 13, the first value above 5; the sort's first h /= 3
    // then gives gap 4, and the next gives 1.
    std::int64_t h = 0;
    do {
        h = 3 * h + 1;
    } while (h <= n);
    return h;
}

// "(a > b) Xor descending", where a Null operand makes the whole condition
// Null, which a loop test reads as false.
std::optional<bool> movesPast(const Variant &a, const Variant &b, bool descending,
                              SnapkitError *error) {
    // Unknown is the result of a comparison involving Null; it is returned as false, which ends
    // the inner loop.
    const VariantOrdering o = Variant::compare(a, b);
    if (o == VariantOrdering::Mismatch) {
        *error = typeMismatch();
        return std::nullopt;
    }
    if (o == VariantOrdering::Unknown)
        return false;
    // Ascending: true only when a > b. Descending: true whenever a is not greater, so an Equal
    // compare also moves, which is why equal elements may swap.
    return (o == VariantOrdering::Greater) != descending;
}

Variant pick(const std::vector<Variant> &args, VariantOrdering replaceWhen, SnapkitError *error) {
    if (args.empty()) {
        report(error, subscriptOutOfRange());
        return {};
    }
    // Starting from the first argument and comparing it with itself means a single argument comes
    // back unchanged.
    Variant current = args.front();
    for (const Variant &arg : args) {
        // current is the left operand, so for getMax, Less means current < arg and the larger arg
        // replaces it; ties never replace, so the first of equal extremes wins.
        const VariantOrdering o = Variant::compare(current, arg);
        if (o == VariantOrdering::Mismatch) {
            report(error, typeMismatch());
            return {};
        }
        // Unknown, as with a Null operand, matches neither ordering and so never replaces current.
        if (o == replaceWhen)
            current = arg;
    }
    return current;
}

} // namespace

Variant clsOftenUseFunction::getMax(const std::vector<Variant> &args, SnapkitError *error) const {
    return pick(args, VariantOrdering::Less, error);
}

Variant clsOftenUseFunction::getMin(const std::vector<Variant> &args, SnapkitError *error) const {
    return pick(args, VariantOrdering::Greater, error);
}

void clsOftenUseFunction::Swap(Variant &first, Variant &second) const {
    Variant temporary = first;
    first = second;
    second = temporary;
}

SnapkitError clsOftenUseFunction::CopyMemory(Variant &Destional, const Variant &source,
                                             std::int32_t length) const {
    if (length == 0)
        return {};
    if (length != VariantRepresentationSize)
        return invalidArgument();
    Destional = source;
    return {};
}

// Both sorts work on a copy and hand it back only when every access and every
// comparison succeeded, so an error never leaves a half-sorted array.
SnapkitError clsOftenUseFunction::ShellSortAny(Variant &arr, std::int32_t numEls,
                                               bool descending) const {
    // A null result means arr holds no array, which returns no error.
    VariantArray *array = arr.array();
    if (!array || numEls < 1) // the gap sequence would never reach its last pass
        return {};
    if (array->dimensions() != 1)
        return subscriptOutOfRange();
    VariantArray work = *array;
    const std::int64_t lower = work.lbound();
    // last is the index of the final element sorted; with lbound 1 and numEls 5 it is 5.
    const std::int64_t last = lower + numEls - 1;
    SnapkitError error;
    // The gap is divided before each pass, so for numEls 5 the passes use gaps 4 and then 1, and
    // the do-while ends after the gap-1 pass.
    std::int64_t h = firstGap(numEls);
    do {
        h /= 3;
        for (std::int64_t p = lower + h; p <= last; ++p) {
            // Indices below p lie between lower and an index already checked, so checking p covers
            // every access in this pass; numEls beyond the array's count fails here with error 9.
            if (!work.inRange(p))
                return subscriptOutOfRange();
            const Variant v = work.at(p);
            std::int64_t q = p;
            for (;;) {
                // Shifts elements that belong after v h places right until the test fails.
                const auto moves = movesPast(work.at(q - h), v, descending, &error);
                if (!moves)
                    return error;
                if (!*moves)
                    break;
                work.at(q) = work.at(q - h);
                q -= h;
                // Stops before an index h back would fall below lower.
                if (q - h < lower)
                    break;
            }
            // Drops the saved value into the slot left free by the shifts.
            work.at(q) = v;
        }
    } while (h != 1);
    *array = std::move(work);
    return {};
}

SnapkitError clsOftenUseFunction::ShellSortAny2Bound(Variant &arr, std::int32_t pointCompareNum,
                                                     bool descending) const {
    VariantArray *array = arr.array();
    if (!array)
        return {};
    if (array->dimensions() != 2)
        return subscriptOutOfRange();
    // The first dimension indexes fields within a record and the second indexes records; key is a
    // field index.
    const VariantArray::Bounds fields = array->bounds(1);
    const VariantArray::Bounds records = array->bounds(2);
    const std::int64_t n = records.count();
    if (n < 1) // no record: nothing to order, and no final pass either
        return {};
    VariantArray work = *array;
    const std::int64_t r0 = records.lower;
    // key is not compared with fields here; inRange(key, p) on each record reports an out-of-range
    // field as error 9.
    const std::int64_t key = pointCompareNum;
    // buffer holds one whole record while others shift; the clamp at 0 gives an empty buffer for
    // an empty field range.
    std::vector<Variant> buffer(size_t(std::max<std::int64_t>(0, fields.count())));
    // Copies every field of record from into record to.
    auto copyRecord = [&](std::int64_t from, std::int64_t to) {
        for (std::int64_t f = fields.lower; f <= fields.upper; ++f)
            work.at(f, to) = work.at(f, from);
    };
    SnapkitError error;
    std::int64_t h = firstGap(n);
    do {
        h /= 3;
        for (std::int64_t p = r0 + h; p <= r0 + n - 1; ++p) {
            for (std::int64_t f = fields.lower; f <= fields.upper; ++f)
                buffer[size_t(f - fields.lower)] = work.at(f, p);
            if (!work.inRange(key, p))
                return subscriptOutOfRange();
            const Variant bufferKey = work.at(key, p);
            std::int64_t q = p;
            for (;;) {
                const auto moves = movesPast(work.at(key, q - h), bufferKey, descending, &error);
                if (!moves)
                    return error;
                if (!*moves)
                    break;
                // Moves the whole record, not just its key, h places right.
                copyRecord(q - h, q);
                q -= h;
                if (q - h < r0)
                    break;
            }
            // Writes the saved record into its final slot.
            for (std::int64_t f = fields.lower; f <= fields.upper; ++f)
                work.at(f, q) = buffer[size_t(f - fields.lower)];
        }
    } while (h != 1);
    *array = std::move(work);
    return {};
}

} // namespace snapkit
