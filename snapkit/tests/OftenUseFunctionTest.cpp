/*
 * Checks the value helpers of clsOftenUseFunction and the ordering rules of Variant::compare that
 * they rest on. Small helpers build one-dimensional arrays with any lower bound, build
 * two-dimensional field-by-record tables, and read arrays back in index order, so each test can
 * state its input and expected result as plain vectors. Errors come back as SnapkitError values
 * whose number is 0 on success. The sort tests also check that a failed call leaves the array as
 * it was given.
 */
#include <snapkit/clsOftenUseFunction.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using snapkit::clsOftenUseFunction;
using snapkit::SnapkitError;
using snapkit::Variant;
using snapkit::VariantArray;
using snapkit::VariantOrdering;

namespace {

// Builds a one-dimensional array indexed lower..lower+n-1, so {7, 8} with lower 5 gives a(5)=7 and
// a(6)=8; an empty vector gives upper bound lower-1.
Variant array1(std::int64_t lower, const std::vector<Variant> &values) {
    auto a = std::make_shared<VariantArray>(
        VariantArray::Bounds{lower, lower + std::int64_t(values.size()) - 1});
    for (size_t i = 0; i < values.size(); ++i)
        a->at(lower + std::int64_t(i)) = values[i];
    return Variant(a);
}

// Reads a one-dimensional array from lbound to ubound in order; v must hold an array.
std::vector<Variant> elements(const Variant &v) {
    std::vector<Variant> out;
    const VariantArray *a = v.array();
    for (std::int64_t i = a->lbound(); i <= a->ubound(); ++i)
        out.push_back(a->at(i));
    return out;
}

// A table of `fields` x records, arr(f, r); record r holds {key, r * 10, "r<r>"}.
Variant table(std::int64_t fieldLower, std::int64_t recordLower, const std::vector<int> &keys) {
    auto a = std::make_shared<VariantArray>(
        VariantArray::Bounds{fieldLower, fieldLower + 2},
        VariantArray::Bounds{recordLower, recordLower + std::int64_t(keys.size()) - 1});
    // Field fieldLower holds the text "r<key>", field fieldLower+1 the key and field fieldLower+2
    // ten times the key, so sorting by the middle field must carry the other two along.
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::int64_t r = recordLower + std::int64_t(i);
        a->at(fieldLower, r) = Variant(QStringLiteral("r%1").arg(keys[i]));
        a->at(fieldLower + 1, r) = Variant(keys[i]);
        a->at(fieldLower + 2, r) = Variant(keys[i] * 10);
    }
    return Variant(a);
}

} // namespace

TEST(OftenUseFunctionTest, MaxAndMinKeepTheEarliestOfEqualValues) {
    const clsOftenUseFunction f;
    // 7 and 7.0 are equal; the first one (the integer) must win.
    const Variant max = f.getMax({3, 7, 7.0, 1});
    EXPECT_EQ(max, Variant(7));
    EXPECT_EQ(f.getMin({2.0, 5, 2, 9}), Variant(2.0));
    EXPECT_EQ(f.getMin({"b", "a"}), Variant("a"));
    EXPECT_EQ(f.getMax({"B", "a"}), Variant("a")); // character codes: 'a' > 'B'
    EXPECT_EQ(f.getMax({5, "0"}), Variant("0"));   // any text is above any number
    EXPECT_EQ(f.getMax({3, Variant::null(), 4}), Variant(4));
    EXPECT_TRUE(f.getMax({Variant::null(), 4}).isNull()); // nothing beats an unknown

    SnapkitError error;
    // An empty list has no maximum: the result is Empty and the error number is 9.
    EXPECT_TRUE(f.getMax(std::vector<Variant>{}, &error).isEmpty());
    EXPECT_EQ(error.number, 9);
    // A variant holding a shared object cannot be ordered against a number, so the comparison
    // fails with 13.
    const Variant object(std::make_shared<int>(1));
    EXPECT_TRUE(f.getMin({1, object}, &error).isEmpty());
    EXPECT_EQ(error.number, 13);
    EXPECT_EQ(error.description, QStringLiteral("Type mismatch"));
}

TEST(OftenUseFunctionTest, SwapAndTheBoundedMemoryMove) {
    const clsOftenUseFunction f;
    Variant a("text");
    Variant b(42);
    f.Swap(a, b);
    EXPECT_EQ(a, Variant(42));
    EXPECT_EQ(b, Variant("text"));

    // Only lengths 0 and 16 are accepted: 16 replaces dest with the source and 0 copies nothing,
    // while every other length, negative or huge, returns 5 and leaves dest as it was.
    for (int length : {0, 16, -1, 1, 15, 17, 1 << 30}) {
        SCOPED_TRACE(length);
        Variant dest(1);
        const SnapkitError e = f.CopyMemory(dest, Variant(2.5), length);
        EXPECT_EQ(e.number, (length == 0 || length == 16) ? 0 : 5);
        EXPECT_EQ(dest, length == 16 ? Variant(2.5) : Variant(1));
    }
}

TEST(OftenUseFunctionTest, ShellSortAnySortsTheFirstElementsInPlace) {
    const clsOftenUseFunction f;
    const Variant object(std::make_shared<int>(1));
    struct Case {
        const char *name;
        std::int64_t lower;
        std::vector<Variant> in;
        int numEls;
        bool descending;
        std::vector<Variant> out;
        int error;
    };
    // In "prefix only" the array runs 1..5 and numEls 3 sorts just a(1)..a(3), leaving 1 and 0 in
    // place; counts of zero or below sort nothing and succeed, a count past the array fails with
    // 9, and an element that cannot be compared fails with 13, each leaving the array as given.
    const std::vector<Case> cases = {
        {"ascending, lower bound 5", 5, {3, 1, 2}, 3, false, {1, 2, 3}, 0},
        {"descending", 0, {3, 1, 2, 5}, 4, true, {5, 3, 2, 1}, 0},
        {"one element: nothing moves", 0, {9, 1}, 1, false, {9, 1}, 0},
        {"prefix only", 1, {4, 3, 2, 1, 0}, 3, false, {2, 3, 4, 1, 0}, 0},
        {"texts by codes", 0, {"b", "B", "a"}, 3, false, {"B", "a", "b"}, 0},
        {"numbers before texts", 0, {"x", 2, 1.5}, 3, false, {1.5, 2, "x"}, 0},
        {"no elements", 0, {2, 1}, 0, false, {2, 1}, 0},
        {"negative count", 0, {2, 1}, -3, false, {2, 1}, 0},
        {"more than the array", 0, {3, 2, 1}, 4, false, {3, 2, 1}, 9},
        {"not comparable", 0, {2, object, 1}, 3, false, {2, object, 1}, 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Variant arr = array1(c.lower, c.in);
        EXPECT_EQ(f.ShellSortAny(arr, c.numEls, c.descending).number, c.error);
        EXPECT_EQ(elements(arr), c.out);
        // Sorting must keep the array's own lower bound rather than rebasing it.
        EXPECT_EQ(arr.array()->lbound(), c.lower);
    }
    Variant scalar(5);
    // A scalar is not an array, yet the call reports no error and the value is left as it was.
    EXPECT_FALSE(f.ShellSortAny(scalar, 1, false));
    EXPECT_EQ(scalar, Variant(5));
}

TEST(OftenUseFunctionTest, ShellSortAnyAgreesWithAReferenceSortOnManyElements) {
    const clsOftenUseFunction f;
    // A fixed seed keeps the run repeatable; 300 draws from 0..49 give many equal keys, and the
    // lower bound -7 checks negative indices.
    std::mt19937 gen(11);
    std::vector<Variant> values;
    std::vector<std::int64_t> reference;
    for (int i = 0; i < 300; ++i) {
        const auto v = std::int64_t(gen() % 50);
        values.emplace_back(v);
        reference.push_back(v);
    }
    for (bool descending : {false, true}) {
        Variant arr = array1(-7, values);
        ASSERT_FALSE(f.ShellSortAny(arr, 300, descending));
        std::vector<std::int64_t> sorted = reference;
        if (descending)
            std::sort(sorted.rbegin(), sorted.rend());
        else
            std::sort(sorted.begin(), sorted.end());
        std::vector<Variant> expected(sorted.begin(), sorted.end());
        EXPECT_EQ(elements(arr), expected);
    }
}

TEST(OftenUseFunctionTest, ShellSortAny2BoundMovesWholeRecords) {
    const clsOftenUseFunction f;
    for (bool descending : {false, true}) {
        // Fields 1..3 by records 3..6; sorting on field 2, the key, must keep each record's text
        // and tenfold value with its key.
        Variant arr = table(1, 3, {30, 10, 40, 20}); // 3 fields x 4 records
        ASSERT_FALSE(f.ShellSortAny2Bound(arr, 2, descending));
        const VariantArray *a = arr.array();
        std::vector<int> keys =
            descending ? std::vector<int>{40, 30, 20, 10} : std::vector<int>{10, 20, 30, 40};
        for (std::int64_t r = 3; r <= 6; ++r) {
            const int key = keys[size_t(r - 3)];
            EXPECT_EQ(a->at(1, r), Variant(QStringLiteral("r%1").arg(key)));
            EXPECT_EQ(a->at(2, r), Variant(key));
            EXPECT_EQ(a->at(3, r), Variant(key * 10));
        }
    }

    Variant arr = table(0, 0, {3, 1, 2});
    const Variant before = table(0, 0, {3, 1, 2});
    EXPECT_EQ(f.ShellSortAny2Bound(arr, 5, false).number, 9); // no such field
    for (std::int64_t r = 0; r < 3; ++r)
        EXPECT_EQ(arr.array()->at(1, r), before.array()->at(1, r));

    // A table with fields 0..2 and no records (upper bound -1) sorts without error, while a
    // one-dimensional array is rejected with 9.
    Variant empty(
        std::make_shared<VariantArray>(VariantArray::Bounds{0, 2}, VariantArray::Bounds{0, -1}));
    EXPECT_FALSE(f.ShellSortAny2Bound(empty, 0, false));
    Variant oneDimension = array1(0, {2, 1});
    EXPECT_EQ(f.ShellSortAny2Bound(oneDimension, 0, false).number, 9);
}

// Empty equals both 0 and the empty text, True counts as -1, any text is above any number, Null
// gives Unknown rather than an order, and the date 1899-12-31 at midnight equals 1.
TEST(VariantCompareTest, FollowsTheComponentRules) {
    const Variant object(std::make_shared<int>(1));
    const struct {
        Variant a;
        Variant b;
        VariantOrdering order;
    } cases[] = {
        {1, 2.5, VariantOrdering::Less},
        {true, 0, VariantOrdering::Less}, // True is -1
        {Variant(), 0, VariantOrdering::Equal},
        {Variant(), "", VariantOrdering::Equal},
        {Variant(), Variant(), VariantOrdering::Equal},
        {"a", "B", VariantOrdering::Greater},
        {"10", 9, VariantOrdering::Greater},
        {Variant::null(), 1, VariantOrdering::Unknown},
        {Variant(QDateTime(QDate(1899, 12, 31), QTime(0, 0))), 1, VariantOrdering::Equal},
        {object, 1, VariantOrdering::Mismatch},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Variant::compare(c.a, c.b), c.order) << c.a.toString().toStdString();
}
