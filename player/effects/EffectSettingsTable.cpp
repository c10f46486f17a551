/*
 * Collects every effect setting into one array in profile order and finds an entry by section and
 * key.
 */
#include "EffectSettingsTable.h"

#include <array>

namespace picbook {

namespace {

using namespace effect_settings;

constexpr std::array kAll{
    BlendTimes,  DragTimes,          DragInterval,          WipeTimes,       WipeInterval,
    MaskTimes,   MaskInterval,       ShutterTimes,          ShutterInterval, ShutterBlock,
    MatrixTimes, MatrixInterval,     MatrixBlockX,          MatrixBlockY,    RndSquareX,
    RndSquareY,  LineTransformTimes, LineTransformInterval, LineNumberX,     LineNumberY};

} // namespace

std::span<const EffectSetting> allEffectSettings() {
    return kAll;
}

const EffectSetting *findEffectSetting(const QString &section, const QString &key) {
    // Only the key is trimmed; both names match ignoring case, and the returned pointer refers to
    // the static array, so it stays valid.
    for (const EffectSetting &s : kAll)
        if (s.sectionName().compare(section, Qt::CaseInsensitive) == 0 &&
            s.keyName().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

} // namespace picbook
