#include "PlayerTempFile.h"

#include <snapkit/clsFileAndRegProcess.h>

namespace picbook::player {

namespace {

// Fresh names come from the clock and a random number; a clash is retried.
constexpr int kNameAttempts = 8;

} // namespace

QString playerTempMarker() {
    return QStringLiteral("PB!!!");
}

CreatedTempFile createPlayerTempFile(snapkit::clsFileAndRegProcess &component) {
    QString dir = component.getTempDir();
    if (dir.trimmed().isEmpty())
        return {};
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // Never reuse a name: another program's working file may stand there.
    return createUniqueTempFile(
        dir, [&] { return component.getTempFileNameWithoutPath(playerTempMarker()); },
        kNameAttempts);
}

} // namespace picbook::player
