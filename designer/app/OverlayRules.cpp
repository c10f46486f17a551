/*
 * Implements the shared overlay rules by reducing every name to a trimmed, upper-cased key, so
 * name comparisons, the protected names and the NoName numbering all ignore case and surrounding
 * blanks. The date helpers read month-first text and turn the ISO forms into the same month-first
 * text.
 */
#include "OverlayRules.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>

namespace picbook::designer {

namespace {

QString key(const QString &name) {
    return name.trimmed().toUpper();
}

const QString kNoName = QStringLiteral("NONAME");

} // namespace

bool isMirroredName(const QString &name) {
    const QString k = key(name);
    return k == QStringLiteral("TITLE") || k == QStringLiteral("DESCRIPTION") ||
           k == QStringLiteral("DATE");
}

bool isUndeletableName(const QString &name) {
    const QString k = key(name);
    return k == QStringLiteral("TITLE") || k == QStringLiteral("DESCRIPTION");
}

// A blank name fails first, before any duplicate check.
QString overlayNameProblem(const QString &name, const QStringList &others) {
    const QString k = key(name);
    if (k.isEmpty())
        return kMustInputName;
    // Blank entries are skipped, so the empty slot that namesBut() leaves for the edited box never
    // matches it.
    for (const QString &other : others)
        if (!other.trimmed().isEmpty() && key(other) == k)
            return kNameExists;
    return {};
}

qint64 nextNoNameNumber(const QStringList &names) {
    qint64 largest = 0;
    for (const QString &name : names) {
        const QString k = key(name);
        // At least one character must follow the prefix, so a bare "NoName" is skipped; "NoName2",
        // " noname10 " and "NoNameX" together give 11.
        if (k.size() < kNoName.size() + 1 || !k.startsWith(kNoName))
            continue;
        const QString rest = k.mid(kNoName.size());
        bool digits = true;
        // Only ASCII digits pass, so "+5" or "-3" after the prefix does not count.
        for (const QChar c : rest)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool ok = false;
        const qint64 n = digits ? rest.toLongLong(&ok) : 0;
        // A number too large for one more is no use as a base.
        if (ok && n < std::numeric_limits<qint64>::max() && n > largest)
            largest = n;
    }
    return largest + 1;
}

int storedFontSize(double points, bool limit) {
    // NaN or an infinite size gives 6, whichever mode `limit` selects.
    if (!std::isfinite(points))
        return kMinFontPoints;
    if (limit)
        points = std::clamp(points, double(kMinFontPoints), double(kMaxFontPoints));
    else
        points = std::clamp(points, 1.0, 10000.0);
    // nearbyint rounds in the current mode, which by default goes to the nearest value with halves
    // to even: 80.5 gives 80.
    return static_cast<int>(std::nearbyint(points));
}

std::optional<QDate> readOverlayDate(const QString &text) {
    const QString t = text.trimmed();
    for (const QString &format : {QStringLiteral("M/d/yyyy"), QStringLiteral("MM/dd/yyyy")}) {
        const QDate date = QDate::fromString(t, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

QString overlayDateText(const QString &text) {
    std::optional<QDate> date = readOverlayDate(text);
    // When the text is not month first, the ISO date and date-time forms are tried and only the
    // date part is kept, so "2021-03-07 14:05:09" shows as "03/07/2021".
    if (!date) {
        const QString t = text.trimmed();
        for (const QString &format :
             {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
              QStringLiteral("yyyy-MM-ddTHH:mm:ss")}) {
            const QDateTime when = QDateTime::fromString(t, format);
            if (when.isValid()) {
                date = when.date();
                break;
            }
        }
    }
    // Unreadable text comes back exactly as given, untrimmed.
    return date ? date->toString(QStringLiteral("MM/dd/yyyy")) : text;
}

} // namespace picbook::designer
