/*
 * Tests which commands are enabled for each context of album open, number selected and long work
 * running. For each case it compares every command key from allCommands() that commandEnabled
 * accepts with the expected list. Both lists are sorted so that order does not matter.
 */
#include <designer/app/CommandStates.h>

#include <gtest/gtest.h>

namespace picbook::designer {
namespace {

TEST(CommandStates, FollowTheAlbumTheSelectionAndLongWork) {
    using namespace command;
    const QStringList always{New, Open, Exit, Contents, Tips, About};
    // These selection commands need an open album and at least one selected photo.
    const QStringList selection{EditMenu, Move, Remove, Edit};
    const struct {
        const char *name;
        CommandContext context;
        QStringList enabled;
    } cases[] = {
        {"BeforeAnyAlbum", {false, 0, false}, always},
        {"AlbumOpen",
         {true, 0, false},
         always + QStringList{Save, SaveAs, Property, Layout, Password, PhotoEdit, ViewMenu, Border,
                              Library, ZoomIn, ZoomOut, Refresh, command::Run}},
        {"AlbumOpenWithSelection", {true, 2, false}, allCommands()},
        {"ClosedWithStaleSelection", {false, 3, false}, always},
        {"LongWorkRunning", {true, 2, true}, {Contents, Tips, About}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList enabled;
        for (const QString &key : allCommands())
            if (commandEnabled(key, c.context))
                enabled << key;
        // Both lists are sorted because the order of allCommands() is not part of the rule.
        QStringList expected = c.enabled;
        expected.sort();
        enabled.sort();
        EXPECT_EQ(enabled, expected);
    }
    // An unknown key is disabled even with an album open and a photo selected.
    EXPECT_FALSE(commandEnabled(QStringLiteral("nosuchcommand"), {true, 1, false}));
}

} // namespace
} // namespace picbook::designer
