/*
 * Checks windowTitle against a table: only the file name of the trimmed path appears, the album
 * title follows in brackets when not empty, and a blank path leaves just the program caption.
 */
#include <designer/app/WindowTitle.h>

#include <gtest/gtest.h>

namespace picbook::designer {
namespace {

TEST(WindowTitle, NamesTheFileAndItsAlbumTitle) {
    const struct {
        const char *path;
        const char *albumTitle;
        const char *expected;
    } cases[] = {
        {"/home/ann/trip.pbk", "Summer", "trip.pbk [Summer] - Brightwing Album Designer"},
        {"/home/ann/trip.pbk", "", "trip.pbk - Brightwing Album Designer"},
        {"  /home/ann/My Albums/a b.pbk ", "x", "a b.pbk [x] - Brightwing Album Designer"},
        {"", "Summer", "Brightwing Album Designer"},
        {"   ", "", "Brightwing Album Designer"},
    };
    // Streaming the path names the failing case in the test output.
    for (const auto &c : cases)
        EXPECT_EQ(windowTitle(QString::fromUtf8(c.path), QString::fromUtf8(c.albumTitle)),
                  QString::fromUtf8(c.expected))
            << c.path;
}

} // namespace
} // namespace picbook::designer
