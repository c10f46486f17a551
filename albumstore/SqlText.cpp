/*
 * Scans SQL text while stepping over string literals, quoted identifiers and comments. skipQuoted
 * recognises one such token. skipBlank and findTopLevelKeyword build on it to find leading words
 * and keywords outside parentheses. plainSelectFromPosition uses them to decide whether a
 * statement is a simple select and where its FROM begins. quoteIdentifier and isBlankSql serve
 * callers that build or check SQL text.
 */
#include "SqlText.h"

namespace picbook::db {

namespace {

bool isWordChar(QChar c) {
    // Treating '$' as a word character keeps words that contain it from matching a keyword.
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// When sql[i] opens a literal, quoted identifier or comment, the position just
// after it; else i.
qsizetype skipQuoted(QStringView sql, qsizetype i) {
    const qsizetype n = sql.size();
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
        const QChar close = c == u'[' ? QChar(u']') : c;
        qsizetype j = i + 1;
        while (j < n) {
            if (sql[j] == close) {
                // A doubled closing quote is an escape, so 'it''s' continues past the pair;
                // brackets have no escape. An unterminated token runs to the end of the text.
                if (close != u']' && j + 1 < n && sql[j + 1] == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
        const qsizetype eol = sql.indexOf(u'\n', i);
        return eol < 0 ? n : eol + 1;
    }
    if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
        const qsizetype end = sql.indexOf(QStringView(u"*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

qsizetype skipBlank(QStringView sql, qsizetype i) {
    while (i < sql.size()) {
        if (sql[i].isSpace()) {
            ++i;
            continue;
        }
        const qsizetype j = skipQuoted(sql, i);
        // Whitespace and comments are skipped, but a literal or quoted identifier stops the scan
        // at its opening character.
        if (j == i || sql[i] == u'\'' || sql[i] == u'"' || sql[i] == u'`' || sql[i] == u'[')
            return i;
        i = j;
    }
    return i;
}

bool wordAt(QStringView sql, qsizetype i, QStringView word) {
    if (i + word.size() > sql.size())
        return false;
    if (sql.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    // The word must end at a boundary, so "selected" does not match "select"; callers check the
    // start.
    return i + word.size() == sql.size() || !isWordChar(sql[i + word.size()]);
}

} // namespace

QString quoteIdentifier(const QString &name) {
    QString quoted = name;
    // Embedded quotes are doubled: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

qsizetype findTopLevelKeyword(const QString &sql, QStringView keyword, qsizetype from) {
    // Parentheses are counted so that a FROM inside a subquery is not found; an unmatched ')'
    // keeps depth at 0.
    int depth = 0;
    qsizetype i = from;
    while (i < sql.size()) {
        const qsizetype skipped = skipQuoted(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = sql[i];
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (depth == 0 && (i == 0 || !isWordChar(sql[i - 1])) && wordAt(sql, i, keyword)) {
            return i;
        }
        ++i;
    }
    return -1;
}

std::optional<qsizetype> plainSelectFromPosition(const QString &sql) {
    const qsizetype start = skipBlank(sql, 0);
    if (!wordAt(sql, start, u"select"))
        return std::nullopt;
    const qsizetype list = skipBlank(sql, start + 6);
    // DISTINCT, or any of the listed keywords at top level after the select list, makes the
    // statement not plain.
    if (wordAt(sql, list, u"distinct"))
        return std::nullopt;
    const qsizetype from = findTopLevelKeyword(sql, u"from", list);
    if (from < 0)
        return std::nullopt;
    for (QStringView word : {QStringView(u"group"), QStringView(u"having"), QStringView(u"union"),
                             QStringView(u"intersect"), QStringView(u"except"),
                             QStringView(u"window"), QStringView(u"values")}) {
        if (findTopLevelKeyword(sql, word, list) >= 0)
            return std::nullopt;
    }
    return from;
}

// Only whitespace, comments and semicolons count as blank: " ; -- x" followed by a newline and ";"
// is blank, while "'a'" is not.
bool isBlankSql(QStringView text) {
    const qsizetype i = skipBlank(text, 0);
    if (i >= text.size())
        return true;
    for (qsizetype j = i; j < text.size(); j = skipBlank(text, j)) {
        if (text[j] != u';')
            return false;
        ++j;
    }
    return true;
}

} // namespace picbook::db
