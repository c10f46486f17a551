/*
 * Parses and builds connection strings of semicolon-separated key=value pairs.
 * connectionStringValue walks the pairs with readPair and returns the value of the first key equal
 * to the one asked for, ignoring case and surrounding spaces. quoteConnectionValue and
 * albumConnectionString produce text that readPair reads back.
 */
#include "ConnectionString.h"

namespace picbook::db {

namespace {

struct Pair {
    QString key;
    QString value;
};

// Reads one "key=value" pair starting at pos; pos ends after the ';' that
// closes it (or at the end).
Pair readPair(const QString &text, qsizetype &pos) {
    Pair pair;
    const qsizetype eq = text.indexOf(u'=', pos);
    const qsizetype semi = text.indexOf(u';', pos);
    // This also covers a ';' that comes before any '='. For "junk;Key=v", the first call skips
    // "junk;" and the second reads Key.
    if (eq < 0 || (semi >= 0 && semi < eq)) {
        // A fragment without '=' names no value; skip it.
        pos = semi < 0 ? text.size() : semi + 1;
        return pair;
    }
    pair.key = text.mid(pos, eq - pos).trimmed();
    qsizetype i = eq + 1;
    // A value starting with " or ' runs to the matching quote, and a doubled quote inside stands
    // for one: "a;""b""" reads as a;"b".
    if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
        const QChar quote = text[i++];
        while (i < text.size()) {
            if (text[i] == quote) {
                if (i + 1 < text.size() && text[i + 1] == quote) {
                    pair.value += quote;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            pair.value += text[i++];
        }
        // Anything after the closing quote, up to the next ';', is dropped. An unclosed quote
        // makes the value run to the end.
        const qsizetype next = text.indexOf(u';', i);
        pos = next < 0 ? text.size() : next + 1;
        return pair;
    }
    const qsizetype end = text.indexOf(u';', i);
    // Unquoted values are kept as written, unlike keys, which are trimmed.
    pair.value = text.mid(i, end < 0 ? -1 : end - i);
    pos = end < 0 ? text.size() : end + 1;
    return pair;
}

} // namespace

std::optional<QString> connectionStringValue(const QString &connectionString, const QString &key) {
    qsizetype pos = 0;
    while (pos < connectionString.size()) {
        Pair pair = readPair(connectionString, pos);
        // The first matching pair wins, and pairs with an empty key never match. readPair moves
        // pos forward on every call, so the loop ends.
        if (!pair.key.isEmpty() && pair.key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return pair.value;
    }
    return std::nullopt;
}

QString quoteConnectionValue(const QString &value) {
    // Values that need no quotes come back unchanged. Others are wrapped in double quotes with
    // inner ones doubled, which readPair undoes: a;b becomes "a;b".
    if (!value.contains(u';') && !value.startsWith(u'"') && !value.startsWith(u'\''))
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString albumConnectionString(const QString &path, const QString &password) {
    // Both values are quoted as needed, so a ';' in a path or password stays inside its value. The
    // key's letter case does not matter to connectionStringValue.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
           quoteConnectionValue(path) + QStringLiteral(";Jet OlEDB:DataBase password=") +
           quoteConnectionValue(password) + QStringLiteral(";Persist Security Info=true");
}

} // namespace picbook::db
