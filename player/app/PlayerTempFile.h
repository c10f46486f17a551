#pragma once

#include <platform/TempDir.h>

namespace snapkit {
class clsFileAndRegProcess;
}

namespace picbook::player {

// The player's working files (album copies, sounds being played) share the
// component's temporary folder and its "PB!!!" marker, so the clean-up at
// exit finds them all. A new file there under a free name; fd < 0 when the
// folder is unusable or no free name was found.
[[nodiscard]] CreatedTempFile createPlayerTempFile(snapkit::clsFileAndRegProcess &component);

// The marker of the player's working files.
[[nodiscard]] QString playerTempMarker();

} // namespace picbook::player
