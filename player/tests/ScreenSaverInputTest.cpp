/*
 * Checks, over a table of mouse positions, when ScreenSaverInput::mouseMoved reports that the
 * saver should end. In full-screen mode the first position is only recorded, and any later move
 * off the recorded pixel ends the saver. In preview mode no move ends it.
 */
#include <player/app/ScreenSaverInput.h>

#include <gtest/gtest.h>

using namespace picbook::player;

namespace {

struct MoveCase {
    const char *name;
    std::vector<QPointF> moves;
    bool fullScreenSaver;
    int endsAt; // index of the move that ends the saver; -1: none
};

class SaverMouse : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SaverMouse, OnlyAMoveAwayFromTheFirstPositionEndsTheFullScreenSaver) {
    const MoveCase &c = GetParam();
    ScreenSaverInput input;
    int ended = -1;
    // The loop stops at the first move that ends the saver, so later moves are never fed in;
    // endsAt is that move's index.
    for (std::size_t i = 0; i < c.moves.size() && ended < 0; ++i)
        if (input.mouseMoved(c.moves[i], c.fullScreenSaver))
            ended = int(i);
    EXPECT_EQ(ended, c.endsAt);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaverMouse,
    ::testing::Values(MoveCase{"FirstMoveIsOnlyRecorded", {{10, 20}}, true, -1},
                      MoveCase{"SamePixelAgain", {{10, 20}, {10, 20}, {10, 20}}, true, -1},
                      MoveCase{"OnePixelAway", {{10, 20}, {10, 20}, {11, 20}}, true, 2},
                      MoveCase{"BackToTheRecordedPixel", {{10, 20}, {10, 20}, {10, 21}}, true, 2},
                      // While the recorded position is (0, 0) the next one is recorded.
                      MoveCase{"FirstAtTheOrigin", {{0, 0}, {5, 5}, {5, 5}, {6, 5}}, true, 3},
                      MoveCase{"PreviewNeverEnds", {{10, 20}, {200, 100}, {0, 0}}, false, -1}),
    [](const auto &tc) { return std::string(tc.param.name); });

} // namespace
