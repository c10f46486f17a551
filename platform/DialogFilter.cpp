/*
 * Turns the programs' pipe-separated filter text into Qt name filters: the text splits on '|' into
 * label and pattern pairs, and each pair's patterns split on ';', are trimmed and are made to
 * match any case.
 */
#include "DialogFilter.h"

namespace picbook {

namespace {

// "*.pbk" -> "*.[pP][bB][kK]": Qt's dialogs compare names case-sensitively here.
QString anyCase(const QString &pattern) {
    if (pattern == QStringLiteral("*.*"))
        return QStringLiteral("*");
    QString out;
    for (const QChar c : pattern) {
        // Only letters with two distinct cases get a bracket pair; for example, 'b' becomes '[bB]'
        // while '*', '.' and digits stay as they are.
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

} // namespace

QStringList qtNameFilters(const QString &filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty())
                patterns << anyCase(pattern);
        }
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        out << parts.at(i).trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    }
    return out;
}

} // namespace picbook
