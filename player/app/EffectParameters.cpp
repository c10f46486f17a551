/*
 * Reads and writes the profile values behind the effect parameter dialogs through a
 * clsFileAndRegProcess component. These are the Effect section's per-row captions, percents and
 * slider values, each effect's own section of detail items, the ScreenSavePbkFile setting and
 * Stop/StopTime. Every number read from the profile goes through wholeNumber. Row counts are
 * capped at kMaxParameterRows, and capNote reports the cut. Slider percents come from
 * applyWeightRule, and writeWeights and writeDetailRows each hand all their values to a single
 * WriteInfosToIniFile call for one section.
 */
#include "EffectParameters.h"

#include <player/effects/EffectSettingsTable.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace picbook::player {

namespace {

const QString kEffect = QStringLiteral("Effect");

// A profile number as the dialogs read it: a whole number, anything else 0.
long long wholeNumber(const QString &text) {
    bool ok = false;
    // Rounds with nearbyint (halves to even in the default rounding mode) and caps at 1e15 so the
    // cast cannot overflow. "2.5" gives 2 and "3.7" gives 4, while "-1", "abc", "inf" and "" all
    // give 0.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return 0;
    return static_cast<long long>(std::min(std::nearbyint(value), 1e15));
}

QString key(const char *stem, long long n) {
    return QString::fromLatin1(stem) + QString::number(n);
}

// Reads a setting by calling OpenZhuCeBiao with the write flag off and returning what the call
// leaves in value.
QString registryValue(snapkit::clsFileAndRegProcess &component, const QString &name) {
    bool write = false;
    QString value;
    component.OpenZhuCeBiao(write, value, name);
    return value;
}

// Stores value under name by the same call with the write flag on.
void setRegistryValue(snapkit::clsFileAndRegProcess &component, const QString &name,
                      const QString &value) {
    bool write = true;
    QString v = value;
    component.OpenZhuCeBiao(write, v, name);
}

// Empty when the profile declares no more rows than were shown. For example, 100000 declared and
// 64 shown give "The profile names 100000 effects; only the first 64 are shown."
QString capNoteFor(long long declared, std::size_t shown, const char *what) {
    if (declared <= static_cast<long long>(shown))
        return {};
    return QStringLiteral("The profile names %1 %2; only the first %3 are shown.")
        .arg(declared)
        .arg(QString::fromLatin1(what))
        .arg(shown);
}

} // namespace

// Negative positions count as 0 in the sum and in the percents, but they are returned unchanged.
// {3, 1, 0} sums to 4 and gives 75, 25, 0. {0, 0} with changed 1 becomes {0, 1} and gives 0, 100.
// Each row is rounded on its own, so {1, 7} gives 12 and 88, and percents need not add up to 100.
WeightResult applyWeightRule(std::vector<int> positions, int changed) {
    long long sum = 0;
    for (int p : positions)
        sum += std::max(0, p);
    // Only a valid changed index is reset. With an out-of-range index and a zero sum, every
    // percent is 0.
    if (sum == 0 && changed >= 0 && std::size_t(changed) < positions.size()) {
        positions[std::size_t(changed)] = 1;
        sum = 1;
    }
    WeightResult result;
    result.percents.reserve(positions.size());
    for (int p : positions)
        result.percents.push_back(
            sum > 0 ? static_cast<int>(std::nearbyint(double(std::max(0, p)) * 100.0 / double(sum)))
                    : 0);
    result.positions = std::move(positions);
    return result;
}

QString EffectRows::capNote() const {
    return capNoteFor(declared, rows.size(), "effects");
}

QString DetailRows::capNote() const {
    return capNoteFor(declared, items.size(), "values");
}

// Rows are numbered from 1. A missing EffectNumber means 5 rows, while a blank or negative one
// means none.
EffectRows readEffectRows(snapkit::clsFileAndRegProcess &component) {
    EffectRows out;
    out.declared = wholeNumber(
        component.getInfoFromIniFile(kEffect, QStringLiteral("EffectNumber"), QStringLiteral("5")));
    const long long count = std::min<long long>(out.declared, kMaxParameterRows);
    for (long long n = 1; n <= count; ++n) {
        EffectRow row;
        row.caption = component.getInfoFromIniFile(kEffect, key("Caption_", n), QString());
        row.percentText =
            component.getInfoFromIniFile(kEffect, key("Percent_", n), QString()) + QLatin1Char('%');
        row.description = component.getInfoFromIniFile(kEffect, key("Description_", n), QString());
        // Row 1's button is always there; the others follow their flag.
        row.hasDetail = n == 1 || wholeNumber(component.getInfoFromIniFile(
                                      kEffect, key("HasDetail_", n), QStringLiteral("0"))) == 1;
        // Capped at 1000000 so the value fits an int.
        row.slideValue = static_cast<int>(
            std::min<long long>(wholeNumber(component.getInfoFromIniFile(
                                    kEffect, key("SlideValue_", n), QStringLiteral("0"))),
                                1000000));
        out.rows.push_back(row);
    }
    return out;
}

// Percent j goes to Percent_<j+1>, since the profile keys are 1-based. An out-of-range changed
// writes only the percents. Returns whatever WriteInfosToIniFile returns.
bool writeWeights(snapkit::clsFileAndRegProcess &component, const WeightResult &weights,
                  int changed) {
    QList<QPair<QString, QString>> values;
    for (std::size_t j = 0; j < weights.percents.size(); ++j)
        values.append({key("Percent_", qint64(j) + 1), QString::number(weights.percents[j])});
    if (changed >= 0 && std::size_t(changed) < weights.positions.size())
        values.append({key("SlideValue_", changed + 1),
                       QString::number(weights.positions[std::size_t(changed)])});
    return component.WriteInfosToIniFile(kEffect, values);
}

// Paths are trimmed first, so " a.pbk" and "a.pbk" compare as the same file.
bool sameAlbumFile(const QString &a, const QString &b) {
    const QString ta = a.trimmed();
    const QString tb = b.trimmed();
    if (ta.isEmpty() || tb.isEmpty())
        return false;
    auto form = [](const QString &path) {
        const QFileInfo info(path);
        // canonicalFilePath is empty for a path that does not exist; such a path falls back to its
        // cleaned absolute form.
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return form(ta) == form(tb);
}

bool isScreenSaverAlbum(snapkit::clsFileAndRegProcess &component, const QString &albumFile) {
    return sameAlbumFile(registryValue(component, QStringLiteral("ScreenSavePbkFile")), albumFile);
}

void applyParameters(snapkit::clsFileAndRegProcess &component, const QString &albumFile,
                     const ParameterChoice &choice) {
    // A checked box with a blank album leaves the setting untouched. An unchecked box clears it
    // only when it names this album, so another album set as the saver stays.
    if (choice.screenSaver) {
        if (*choice.screenSaver && !albumFile.trimmed().isEmpty())
            setRegistryValue(component, QStringLiteral("ScreenSavePbkFile"), albumFile);
        else if (!*choice.screenSaver && isScreenSaverAlbum(component, albumFile))
            setRegistryValue(component, QStringLiteral("ScreenSavePbkFile"), QString());
    }
    if (!choice.stopTime.trimmed().isEmpty())
        component.WriteInfoToIniFile(QStringLiteral("Stop"), QStringLiteral("StopTime"),
                                     choice.stopTime.trimmed());
}

// The caption is built before the section check. A row without Effect_<n> still gets its caption,
// but has no items and declared 0.
DetailRows readDetailRows(snapkit::clsFileAndRegProcess &component, int n) {
    DetailRows out;
    out.section = component.getInfoFromIniFile(kEffect, key("Effect_", n), QString()).trimmed();
    out.caption = QStringLiteral("Effect Detail(") +
                  component.getInfoFromIniFile(kEffect, key("Caption_", n), QString()) +
                  QLatin1Char(')');
    if (out.section.isEmpty())
        return out;
    out.declared = wholeNumber(component.getInfoFromIniFile(
        out.section, QStringLiteral("ItemNumbers"), QStringLiteral("5")));
    const long long count = std::min<long long>(out.declared, kMaxParameterRows);
    for (long long k = 1; k <= count; ++k) {
        DetailItem item;
        item.key = component.getInfoFromIniFile(out.section, key("Item_", k), QString());
        // An item with a blank key is still kept as a row, but its value stays empty.
        if (!item.key.trimmed().isEmpty())
            item.value = component.getInfoFromIniFile(out.section, item.key, QString());
        if (const EffectSetting *setting = findEffectSetting(out.section, item.key))
            item.effectDefault = setting->defaultValue;
        out.items.push_back(item);
    }
    return out;
}

// Items with blank keys are skipped. When no items are left, this returns true without writing; a
// missing section returns false.
bool writeDetailRows(snapkit::clsFileAndRegProcess &component, const DetailRows &rows) {
    if (rows.section.isEmpty())
        return false;
    QList<QPair<QString, QString>> values;
    for (const DetailItem &item : rows.items)
        if (!item.key.trimmed().isEmpty())
            values.append({item.key, item.value});
    return values.isEmpty() || component.WriteInfosToIniFile(rows.section, values);
}

} // namespace picbook::player
