#pragma once

#include "SnapkitError.h"
#include "Variant.h"
#include <snapkit/snapkit_export.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace snapkit {

// General helpers on variants: largest and smallest of a list, exchange, a
// bounded value move and two in-place Shell sorts. Errors come back as the
// component's errors: 9 "Subscript out of range", 13 "Type mismatch",
// 5 "Invalid procedure call or argument". A sort that fails leaves the array
// as it was.
class SNAPKIT_EXPORT clsOftenUseFunction {
public:
    // The size of a variant's in-memory representation, the most CopyMemory moves.
    static constexpr std::int32_t VariantRepresentationSize = 16;

    // The first of the largest (smallest) arguments; Null never replaces the
    // current value. No arguments: error 9 and Empty.
    [[nodiscard]] Variant getMax(const std::vector<Variant> &args,
                                 SnapkitError *error = nullptr) const;
    [[nodiscard]] Variant getMin(const std::vector<Variant> &args,
                                 SnapkitError *error = nullptr) const;
    [[nodiscard]] Variant getMax(std::initializer_list<Variant> args,
                                 SnapkitError *error = nullptr) const {
        return getMax(std::vector<Variant>(args), error);
    }
    [[nodiscard]] Variant getMin(std::initializer_list<Variant> args,
                                 SnapkitError *error = nullptr) const {
        return getMin(std::vector<Variant>(args), error);
    }

    // Exchanges the two values; objects and arrays stay shared references.
    void Swap(Variant &first, Variant &second) const;

    // Moves the representation of source into Destional. A variant cannot be
    // moved in part without producing a value that is no value at all, so only
    // the whole representation (VariantRepresentationSize) moves, as a copy
    // that keeps reference counts right; 0 moves nothing; any other length is
    // refused with error 5 and leaves Destional unchanged.
    SnapkitError CopyMemory(Variant &Destional, const Variant &source, std::int32_t length) const;

    // Sorts elements lbound .. lbound + numEls - 1 of the array in arr in
    // place (descending: largest first, equal elements may swap). Not an array,
    // or numEls below 1: nothing happens. Errors 9 / 13 leave arr unchanged.
    SnapkitError ShellSortAny(Variant &arr, std::int32_t numEls, bool descending) const;
    // Sorts the records (second index) of the two-dimensional arr by field
    // pointCompareNum (first index), moving whole records. Not an array, or a
    // table without records: nothing happens.
    SnapkitError ShellSortAny2Bound(Variant &arr, std::int32_t pointCompareNum,
                                    bool descending) const;
};

} // namespace snapkit
