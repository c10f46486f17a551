#pragma once

#include <albumstore/albumstore_export.h>

#include <QLatin1StringView>
#include <QString>
#include <optional>

namespace picbook::db {

inline constexpr QLatin1StringView DataSourceKey{"Data Source"};
inline constexpr QLatin1StringView DatabasePasswordKey{"Jet OLEDB:Database Password"};

// The value of key in a connection string of the form "k1=v1;k2=v2;...".
// Keys match ignoring case and surrounding blanks; the value is the text after
// '=' up to the next ';' or the end. A value that starts with a double or
// single quote runs to the matching quote (a doubled quote stands for one),
// so it may hold ';'. nullopt when the key is absent.
[[nodiscard]] ALBUMSTORE_EXPORT std::optional<QString>
    ALBUMSTORE_EXPORT connectionStringValue(const QString &connectionString, const QString &key);

// value as it must stand in a connection string: unchanged unless it holds a
// ';' or starts with a quote, then enclosed in double quotes.
[[nodiscard]] ALBUMSTORE_EXPORT QString quoteConnectionValue(const QString &value);

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;Jet OlEDB:DataBase
// password=<password>;Persist Security Info=true": the one form in which the
// programs name an album database and its database password.
[[nodiscard]] ALBUMSTORE_EXPORT QString albumConnectionString(const QString &path,
                                                              const QString &password);

} // namespace picbook::db
