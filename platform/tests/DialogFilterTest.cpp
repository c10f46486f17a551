/*
 * Table-driven test of qtNameFilters, which turns a pipe-separated text of label|patterns pairs
 * into Qt name-filter strings. The expected lists show the rewriting: "*.*" becomes "*", letters
 * become bracketed upper/lower pairs so matching ignores case, and semicolon-separated patterns
 * become space-separated. A label with an empty pattern part gets "*", while empty text or a label
 * with no "|" yields no filters at all. The name generator labels each instance by its case name.
 */
#include <platform/DialogFilter.h>

#include <gtest/gtest.h>

using namespace picbook;

namespace {

struct FilterCase {
    const char *name;
    const char *filter;
    QStringList expected;
};

class FilterText : public ::testing::TestWithParam<FilterCase> {};

// GetParam().expected is compared as a whole list, so both the order and the count of filters must
// match.
TEST_P(FilterText, BecomesQtNameFilters) {
    EXPECT_EQ(qtNameFilters(QString::fromLatin1(GetParam().filter)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilterText,
    ::testing::Values(FilterCase{"AllFilesAndAlbums",
                                 "All Files(*.*)|*.*|Snapfolio Files(*.pbk)|*.pbk",
                                 {QStringLiteral("All Files(*.*) (*)"),
                                  QStringLiteral("Snapfolio Files(*.pbk) (*.[pP][bB][kK])")}},
                      FilterCase{"TwoPatterns",
                                 "Pictures|*.jpg;*.gif",
                                 {QStringLiteral("Pictures (*.[jJ][pP][gG] *.[gG][iI][fF])")}},
                      FilterCase{"LabelWithoutPatterns", "Sounds|", {QStringLiteral("Sounds (*)")}},
                      FilterCase{"Empty", "", {}}, FilterCase{"TrailingLabel", "Label only", {}}),
    [](const auto &tc) { return std::string(tc.param.name); });

} // namespace
