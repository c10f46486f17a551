#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"

#include <QHash>
#include <optional>
#include <vector>

namespace picbook {

// Effect settings held in memory, for tests: behaves like the INI profile
// (section and key names match without regard to case, a missing key is read
// as the default and the default is written back) and records every read and
// every written-back default.
class EFFECTS_EXPORT MapEffectSettings final : public EffectSettings {
public:
    struct Entry {
        QString section;
        QString key;
        QString value;
        bool operator==(const Entry &) const = default;
    };

    void set(const QString &section, const QString &key, const QString &value) {
        m_values.insert(slot(section, key), value);
    }
    [[nodiscard]] std::optional<QString> value(const QString &section, const QString &key) const {
        const auto it = m_values.constFind(slot(section, key));
        if (it == m_values.constEnd())
            return std::nullopt;
        return *it;
    }

    QString read(const QString &section, const QString &key, const QString &defaultValue) override {
        reads.push_back({section, key, defaultValue});
        if (const auto v = value(section, key))
            return *v;
        set(section, key, defaultValue);
        writtenBack.push_back({section, key, defaultValue});
        return defaultValue;
    }

    std::vector<Entry> reads;       // value = the default the reader passed
    std::vector<Entry> writtenBack; // defaults added for missing keys

private:
    static QString slot(const QString &section, const QString &key) {
        return section.toLower() + QLatin1Char('\n') + key.toLower();
    }
    QHash<QString, QString> m_values;
};

} // namespace picbook
