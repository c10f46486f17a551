/*
 * Table-driven tests of connection-string parsing and of the SQL text helpers that find a plain
 * select's top-level from, spot blank statements and quote identifiers. Each parameterised suite
 * gives its cases names, which become the test names through the lambda given to
 * INSTANTIATE_TEST_SUITE_P.
 */
#include <albumstore/ConnectionString.h>
#include <albumstore/SqlText.h>
#include <gtest/gtest.h>

using namespace picbook::db;

namespace {

// A nullopt in expected means the key is absent. An empty QString means the key is present with
// nothing after the equals sign.
struct ValueCase {
    const char *name;
    const char *text;
    const char *key;
    std::optional<QString> expected;
};

class AlbumConnectionStringValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(AlbumConnectionStringValue, FindsValueIgnoringKeyCase) {
    const ValueCase &c = GetParam();
    EXPECT_EQ(connectionStringValue(QString::fromUtf8(c.text), QString::fromUtf8(c.key)),
              c.expected);
}

// The cases cover the following rules. Keys match in any case, and the key's spacing must match. A
// double-quoted value may hold a semicolon. Inside single quotes, a doubled apostrophe reads as
// one. A leading part without an equals sign is skipped.
INSTANTIATE_TEST_SUITE_P(
    Album, AlbumConnectionStringValue,
    ::testing::Values(
        ValueCase{"DataSourceAmongOthers",
                  "Provider=x;Data Source=/a/b.pbk;Jet OlEDB:DataBase password=pw;Persist "
                  "Security Info=true",
                  "data source", QStringLiteral("/a/b.pbk")},
        ValueCase{"PasswordKeyOtherCase",
                  "Provider=x;Data Source=/a/b.pbk;Jet OlEDB:DataBase password=pw",
                  "Jet OLEDB:Database Password", QStringLiteral("pw")},
        ValueCase{"MissingKey", "Data Source=/a/b.pbk", "Jet OLEDB:Database Password",
                  std::nullopt},
        ValueCase{"EmptyValue", "Data Source=", "Data Source", QString()},
        ValueCase{"DoubleQuotedWithSemicolon", "Data Source=\"/a;b/c.pbk\";x=1", "data source",
                  QStringLiteral("/a;b/c.pbk")},
        ValueCase{"SingleQuotedWithApostrophe", "Data Source='it''s.pbk'", "data source",
                  QStringLiteral("it's.pbk")},
        ValueCase{"AfterJunk", "junk;Data Source=/p", "Data Source", QStringLiteral("/p")}),
    [](const auto &tc) { return std::string(tc.param.name); });

// The builder writes a fixed form. A path holding a semicolon and double quotes, and a password
// holding a semicolon, both read back unchanged, so the builder must quote values that need it.
TEST(AlbumConnectionString, HasTheFixedFormAndReadsBack) {
    EXPECT_EQ(albumConnectionString(QStringLiteral("/t/a.pbk"), QStringLiteral("pw")),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/t/a.pbk;Jet "
                             "OlEDB:DataBase password=pw;Persist Security Info=true"));
    const QString odd = QStringLiteral("/t/semi;colon \"q\".pbk");
    const QString text = albumConnectionString(odd, QStringLiteral("p;w"));
    EXPECT_EQ(connectionStringValue(text, DataSourceKey), odd);
    EXPECT_EQ(connectionStringValue(text, DatabasePasswordKey), QStringLiteral("p;w"));
}

// from is the zero-based index of the top-level from keyword, counted from the very start of the
// text, leading blanks included.
struct SelectCase {
    const char *name;
    const char *sql;
    qsizetype from; // -1: not a plain select
};

class AlbumPlainSelect : public ::testing::TestWithParam<SelectCase> {};

TEST_P(AlbumPlainSelect, FindsTopLevelFrom) {
    const SelectCase &c = GetParam();
    const std::optional<qsizetype> from = plainSelectFromPosition(QString::fromUtf8(c.sql));
    // value_or(-1) lets a refused select compare against the -1 in the table.
    EXPECT_EQ(from.value_or(-1), c.from) << c.sql;
}

// In "select * from ...", from starts at index 9. Leading blanks count: "  SELECT a,b FROM t"
// gives 13. Occurrences of from inside a subquery, strings, brackets or comments are skipped.
// Selects with distinct, group by or union are refused, as is a select with no from. "fromage" is
// not the keyword, so the real from at 15 is found.
INSTANTIATE_TEST_SUITE_P(
    Album, AlbumPlainSelect,
    ::testing::Values(SelectCase{"SelectStar", "select * from pic_Library where pic_id=0 ", 9},
                      SelectCase{"UpperCaseWithBlanks", "  SELECT a,b FROM t", 13},
                      SelectCase{"SubqueryInColumns", "select (select max(x) from u) from t", 30},
                      SelectCase{"FromInStringsAndBrackets",
                                 "select 'from' as [from], \"from\" from t", 32},
                      SelectCase{"FromInComments", "select /* from */ x -- from\n from t", 29},
                      SelectCase{"Distinct", "select distinct pic_ID from t", -1},
                      SelectCase{"GroupBy", "select x from t group by x", -1},
                      SelectCase{"Union", "select x from t union select x from u", -1},
                      SelectCase{"NoFrom", "select 1", -1},
                      SelectCase{"Update", "update t set x=1", -1},
                      SelectCase{"WordStartingWithFrom", "select fromage from t", 15}),
    [](const auto &tc) { return std::string(tc.param.name); });

// Text of only blanks, semicolons and comments counts as blank; any statement after a semicolon
// does not. A quoted identifier has each embedded double quote doubled: a"b becomes "a""b".
TEST(AlbumSqlText, BlankTailsAndIdentifiers) {
    EXPECT_TRUE(isBlankSql(u"  ; -- c\n /* d */ ;"));
    EXPECT_FALSE(isBlankSql(u"; drop table t"));
    EXPECT_EQ(quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

} // namespace
