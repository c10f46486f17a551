#pragma once

#include <player/effects/effect_settings_export.h>

#include "Effect.h"

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook {

// Effect settings from the INI profile of the settings store: a missing key
// reads as the default, which the store writes back.
class EFFECT_SETTINGS_EXPORT SnapkitEffectSettings final : public EffectSettings {
public:
    explicit SnapkitEffectSettings(snapkit::clsFileAndRegProcess &store) : m_store(store) {}
    QString read(const QString &section, const QString &key, const QString &defaultValue) override;

private:
    snapkit::clsFileAndRegProcess &m_store;
};

} // namespace picbook
