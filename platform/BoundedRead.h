#pragma once

#include <platform/platform_export.h>

#include <QByteArray>
#include <QIODevice>
#include <optional>

namespace picbook {

// Reads what device holds, up to its end, in steps of at most ReadStep bytes,
// so the memory taken grows with what is really there (a settings file of a
// few hundred bytes costs a few hundred bytes, not the limit). nullopt when
// the device fails or holds more than limit bytes.
inline constexpr qint64 ReadStep = 64 * 1024;
[[nodiscard]] PLATFORM_EXPORT std::optional<QByteArray> readBounded(QIODevice &device,
                                                                    qint64 limit);

} // namespace picbook
