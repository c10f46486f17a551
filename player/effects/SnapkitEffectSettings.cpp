/*
 * Reads one effect setting by handing its section, key and default unchanged to the store's INI
 * lookup.
 */
#include "SnapkitEffectSettings.h"

#include <snapkit/clsFileAndRegProcess.h>

namespace picbook {

QString SnapkitEffectSettings::read(const QString &section, const QString &key,
                                    const QString &defaultValue) {
    return m_store.getInfoFromIniFile(section, key, defaultValue);
}

} // namespace picbook
