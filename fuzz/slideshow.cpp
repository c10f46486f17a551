// The slideshow engine's album reads: the real player opens an album made of
// the input bytes, fills its play-order list and steps through a few slides
// (loading, composing and printing the overlays of each) with transitions
// off, over a virtual clock.
#include "FuzzHome.h"

#include <albumstore/AlbumDatabasePassword.h>
#include <platform/Clock.h>
#include <platform/QuietDialogs.h>
#include <platform/Random.h>
#include <player/app/EventPump.h>
#include <player/app/Player.h>

using namespace picbook;
using namespace picbook::player;

namespace {

// Pauses pass at once in virtual time.
class InstantPump final : public EventPump {
public:
    explicit InstantPump(VirtualClock &clock) : m_clock(clock) {}
    void processEvents() override {}
    void idle(int ms) override { m_clock.advance(ms); }
    void wake() override {}

private:
    VirtualClock &m_clock;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz::ensureEnvironment(true);
    const QString path = fuzz::writeFile(QStringLiteral("show.pbk"), data, size);

    QuietDialogs dialogs;
    VirtualClock clock;
    FixedRandom random({0.25, 0.5, 0.75});
    InstantPump pump(clock);
    Player player({dialogs, clock, random, pump, {}});
    player.component().setProcessKeyName(
        snapkit::Variant(QString::fromLatin1(Player::kProductKey)));
    player.session().setDatabasePassword(albumDatabasePassword());
    player.windowResized(QSize(64, 48));
    player.controls().isAutoPlay = true;
    player.controls().bolEffect = false;
    if (player.openAndFill(path, true)) {
        for (int step = 0; step < 4 && !player.state().bolExit; ++step)
            player.engine().ShowNextSlide();
        (void)player.engine().MaxSequence();
        player.engine().lastPicture();
        player.engine().ShowNextSlide();
    }
    player.session().ClearTempFiles(player.component().getTempDir());
    return 0;
}
