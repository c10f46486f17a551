/*
 * Loads tips from a text file, one non-blank line each, and picks one at random; next() falls back
 * to a fixed help text when the file could not be opened.
 */
#include "TipOfDay.h"

#include <platform/Random.h>

#include <QFile>
#include <algorithm>
#include <cmath>

namespace picbook::designer {

namespace {

// Tips are short; a huge file is cut rather than read whole.
constexpr qint64 kMaxTipsBytes = 1 << 20;

} // namespace

bool TipOfDay::load(const QString &path) {
    m_tips.clear();
    QFile file(path);
    // A blank path counts as no file, without trying to open it.
    m_found = !path.trimmed().isEmpty() && file.open(QIODevice::ReadOnly);
    if (!m_found)
        return false;
    const QString text = QString::fromUtf8(file.read(kMaxTipsBytes));
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Lines ended by CR LF lose the CR; blank lines are dropped, and the other lines keep
        // their spaces.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            m_tips << line;
    }
    return true;
}

QString TipOfDay::next(Random &random) const {
    if (!m_found)
        return missingFileText();
    if (m_tips.isEmpty())
        return {};
    // A whole number from 1 to the count, uniformly.
    const auto count = m_tips.size();
    // clamp keeps the index inside the list whatever next() returns: with 5 tips, 0.5 gives
    // floor(2.5) = 2, the third tip.
    const auto pick =
        std::clamp<qsizetype>(qsizetype(std::floor(random.next() * double(count))), 0, count - 1);
    return m_tips.at(pick);
}

QString TipOfDay::missingFileText() {
    return QStringLiteral("That the ") + QStringLiteral("TIPOFDAY.TXT") +
           QStringLiteral(" file was not found? ") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Create a text file named ") + QStringLiteral("TIPOFDAY.TXT") +
           QStringLiteral(" using NotePad with 1 tip per line. ") +
           QStringLiteral("Then place it in the same directory as the application. ");
}

} // namespace picbook::designer
