#include "BoundedRead.h"

#include <algorithm>

namespace picbook {

std::optional<QByteArray> readBounded(QIODevice &device, qint64 limit) {
    QByteArray bytes;
    char step[ReadStep];
    for (;;) {
        // One byte past the limit is enough to know the device holds too much.
        const qint64 want = std::min<qint64>(ReadStep, limit + 1 - bytes.size());
        const qint64 got = device.read(step, want);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(step, qsizetype(got));
        if (bytes.size() > limit)
            return std::nullopt;
    }
}

} // namespace picbook
