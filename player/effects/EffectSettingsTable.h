#pragma once

#include <player/effects/effects_export.h>

#include <QString>
#include <span>

namespace picbook {

// One tuning value of an effect: its INI section, its key (also the caption
// the detail dialog shows) and the default the effect reads when it is
// missing. Every key is spelled here once; the effects, the detail dialog and
// the check of the installed profile use this table.
struct EFFECTS_EXPORT EffectSetting {
    const char *section;
    const char *key;
    long long defaultValue;

    [[nodiscard]] QString sectionName() const { return QString::fromLatin1(section); }
    [[nodiscard]] QString keyName() const { return QString::fromLatin1(key); }
};

namespace effect_settings {
// clang-format off
inline constexpr EffectSetting BlendTimes{"Blend", "BlendTimes(How many loop times to finish?)", 400};
inline constexpr EffectSetting DragTimes{"Drag", "DragTimes(How many loop times to finish?)", 800};
inline constexpr EffectSetting DragInterval{"Drag", "DragInterval(ms)(How many milliseconds would computer relax between two process)", 5};
inline constexpr EffectSetting WipeTimes{"Wipe", "WipeTimes(How many loop times to finish?)", 200};
inline constexpr EffectSetting WipeInterval{"Wipe", "WipeInterval(ms)(How many milliseconds would computer relax between two process)", 20};
inline constexpr EffectSetting MaskTimes{"Mask", "MaskTimes(How many loop times to finish?)", 400};
inline constexpr EffectSetting MaskInterval{"Mask", "MaskInterval(ms)(How many milliseconds would computer relax between two process)", 10};
inline constexpr EffectSetting ShutterTimes{"Shutter", "ShutterTimes(How many loop times to finish?)", 80};
inline constexpr EffectSetting ShutterInterval{"Shutter", "ShutterInterval(ms)(How many milliseconds would computer relax between two process)", 20};
inline constexpr EffectSetting ShutterBlock{"Shutter", "ShutterBlock(how many shutters)", 30};
inline constexpr EffectSetting MatrixTimes{"Matrix", "MatrixTimes(How many loop times to finish?)", 30};
inline constexpr EffectSetting MatrixInterval{"Matrix", "MatrixInterval(ms)(How many milliseconds would computer relax between two process)", 20};
inline constexpr EffectSetting MatrixBlockX{"Matrix", "MatrixBlock_X(How many squares at horizontal)", 20};
inline constexpr EffectSetting MatrixBlockY{"Matrix", "MatrixBlock_Y(How many squares at vertical)", 20};
inline constexpr EffectSetting RndSquareX{"RndSquare", "RndSquareNumber_X(How many squares at horizontal)", 40};
// Stored without its closing parenthesis; looked up exactly so.
inline constexpr EffectSetting RndSquareY{"RndSquare", "RndSquareNumber_Y(How many squares at vertical", 30};
inline constexpr EffectSetting LineTransformTimes{"LineTransform", "LineTransformTimes(How many loop times to finish?)", 100};
inline constexpr EffectSetting LineTransformInterval{"LineTransform", "LineTransformInterval(ms)(How many milliseconds would computer relax between two process)", 20};
inline constexpr EffectSetting LineNumberX{"LineTransform", "LineNumber_X(How many lines at horizontal)", 100};
inline constexpr EffectSetting LineNumberY{"LineTransform", "LineNumber_Y(How many lines at vertical)", 80};
// clang-format on
} // namespace effect_settings

// Every tuning value of every effect, section by section in the order of the
// profile's Item_<k> keys.
[[nodiscard]] EFFECTS_EXPORT std::span<const EffectSetting> allEffectSettings();
// The table entry of section/key (names match ignoring case); nullptr if none.
[[nodiscard]] EFFECTS_EXPORT const EffectSetting *findEffectSetting(const QString &section,
                                                                    const QString &key);

} // namespace picbook
