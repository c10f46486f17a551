#pragma once

#include <designer/app/designer_export.h>

#include <QString>
#include <QStringList>

namespace picbook {
class Random;
}

namespace picbook::designer {

// The tips of "TIPOFDAY.TXT" (one per line) and the choice of one at random.
class DESIGNER_EXPORT TipOfDay {
public:
    // Reads the tips file; false when there is none (the text then says so).
    bool load(const QString &path);
    [[nodiscard]] const QStringList &tips() const { return m_tips; }
    // A tip chosen at random, uniformly, repeats allowed; the text about the
    // missing file when load() failed, "" when the file has no tips.
    [[nodiscard]] QString next(Random &random) const;
    [[nodiscard]] static QString missingFileText();

private:
    QStringList m_tips;
    bool m_found = false;
};

} // namespace picbook::designer
