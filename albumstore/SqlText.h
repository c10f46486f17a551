#pragma once

#include <albumstore/albumstore_export.h>

#include <QString>
#include <optional>

namespace picbook::db {

// name as an SQL identifier in double quotes.
[[nodiscard]] ALBUMSTORE_EXPORT QString quoteIdentifier(const QString &name);

// Position of keyword (a whole word, ignoring case) at or after from that
// stands outside string literals, quoted identifiers, comments and
// parentheses; -1 when there is none.
[[nodiscard]] ALBUMSTORE_EXPORT qsizetype findTopLevelKeyword(const QString &sql,
                                                              QStringView keyword,
                                                              qsizetype from = 0);

// For a plain single-level "select <list> from ..." statement, the position of
// its "from", so the select list can be replaced. nullopt for anything whose
// rows do not stand one-to-one for table rows: DISTINCT, grouping, compound
// selects, or no FROM at all.
[[nodiscard]] ALBUMSTORE_EXPORT std::optional<qsizetype>
    ALBUMSTORE_EXPORT plainSelectFromPosition(const QString &sql);

// True when text holds nothing but blanks, ';' and comments.
[[nodiscard]] ALBUMSTORE_EXPORT bool isBlankSql(QStringView text);

} // namespace picbook::db
