/*
 * Checks the player's command-line parsing from two ends: parseCommandLine on one argument text,
 * and parseArguments on a split argument list plus an environment value. Both tables are
 * value-parameterised suites, and the last INSTANTIATE argument turns each case name into the
 * gtest test name. The text table fixes the mode, album path, window handle, untouched argument
 * text and when an error is reported. The list table fixes how X-style options such as --root and
 * --window-id become the classic "/S" and "/P" forms. Two plain tests pin down the usage text and
 * the 32-bit bound on window handles.
 */
#include <player/app/CommandLine.h>

#include <gtest/gtest.h>

using namespace picbook::player;

namespace {

// All bits set. It is compared with windowHandle.value_or(kNone), so a case that expects kNone
// passes only when no handle was parsed. A parsed handle cannot collide with it, because handles
// stay within 32 bits.
constexpr quint64 kNone = ~quint64(0);

// One row of the text table; path is compared as an exact string, so blanks and commas inside it
// are part of what is expected.
struct TextCase {
    const char *name;
    const char *text;
    PlayerMode mode;
    const char *path;
    quint64 handle; // kNone: no handle
};

class CommandLineText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CommandLineText, GivesModePathAndHandle) {
    const auto &c = GetParam();
    const CommandLine parsed = parseCommandLine(QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.mode, c.mode);
    EXPECT_EQ(parsed.albumPath, QString::fromUtf8(c.path));
    EXPECT_EQ(parsed.windowHandle.value_or(kNone), c.handle);
    // The result keeps the text exactly as given, including the outer blanks that the mode
    // detection itself trims.
    EXPECT_EQ(parsed.argumentText, QString::fromUtf8(c.text));
    // Only a switch that needs a window and has none is reported.
    const bool needsHandle = c.mode == PlayerMode::Preview || c.mode == PlayerMode::ChangePassword;
    // For example "/P abc" gives Preview with no handle, so the error must be non-empty; "/c:1234"
    // gives Configure, which needs no handle, so it reports nothing even though the number is
    // ignored.
    EXPECT_EQ(parsed.error.isEmpty(), !needsHandle || c.handle != kNone)
        << parsed.error.toStdString();
}

// A number other than 1 or -1 before the comma ("2," or a bare "7") falls back to a plain start,
// while a non-number before it leaves the whole text as an album path. Only the first comma
// splits, so "1,/a/b,c.pbk,more" keeps "/a/b,c.pbk,more". Handles accept 0x hex, drop a fraction
// (1234.9 gives 1234) and refuse negatives.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineText,
    ::testing::Values(
        TextCase{"Empty", "", PlayerMode::PlainStart, "", kNone},
        TextCase{"Blanks", "   ", PlayerMode::PlainStart, "", kNone},
        TextCase{"BarePath", "/home/u/My Picbook/trip.pbk", PlayerMode::OpenFile,
                 "/home/u/My Picbook/trip.pbk", kNone},
        TextCase{"BarePathWithComma", "/home/ann/Paris, 2019.pbk", PlayerMode::OpenFile,
                 "/home/ann/Paris, 2019.pbk", kNone},
        TextCase{"PathUnderSrv", "/srv/photos/trip.pbk", PlayerMode::OpenFile,
                 "/srv/photos/trip.pbk", kNone},
        TextCase{"PathUnderPublic", "/p/album.pbk", PlayerMode::OpenFile, "/p/album.pbk", kNone},
        TextCase{"PathUnderAbc", "/abc.pbk", PlayerMode::OpenFile, "/abc.pbk", kNone},
        TextCase{"PathUnderConfig", "/cfg/x.pbk", PlayerMode::OpenFile, "/cfg/x.pbk", kNone},
        TextCase{"TwoComma", "2,/a/x.pbk", PlayerMode::PlainStart, "", kNone},
        TextCase{"NumberOnly", "7", PlayerMode::PlainStart, "", kNone},
        TextCase{"WordComma", "abc,/a/x.pbk", PlayerMode::OpenFile, "abc,/a/x.pbk", kNone},
        TextCase{"CommaOnly", ",/a/x.pbk", PlayerMode::OpenFile, ",/a/x.pbk", kNone},
        TextCase{"LaunchNoPassword", "1,/a/x.pbk", PlayerMode::LaunchNoPassword, "/a/x.pbk", kNone},
        TextCase{"LaunchTrimmed", "  1,/a/x.pbk  ", PlayerMode::LaunchNoPassword, "/a/x.pbk",
                 kNone},
        TextCase{"LaunchWithPassword", "-1,/a/x.pbk", PlayerMode::LaunchWithPassword, "/a/x.pbk",
                 kNone},
        TextCase{"PathKeepsLeadingBlank", "1, /a/x.pbk", PlayerMode::LaunchNoPassword, " /a/x.pbk",
                 kNone},
        TextCase{"PathKeepsItsCommas", "1,/a/b,c.pbk,more", PlayerMode::LaunchNoPassword,
                 "/a/b,c.pbk,more", kNone},
        TextCase{"PathWithCommaAndBlank", "-1,/home/ann/Paris, 2019.pbk",
                 PlayerMode::LaunchWithPassword, "/home/ann/Paris, 2019.pbk", kNone},
        TextCase{"OneWithoutPath", "1", PlayerMode::LaunchNoPassword, "", kNone},
        TextCase{"ScreenSaverLower", "/s", PlayerMode::ScreenSaver, "", kNone},
        TextCase{"ScreenSaverColon", "/S:1", PlayerMode::ScreenSaver, "", kNone},
        TextCase{"ScreenSaverBlank", "/s 5", PlayerMode::ScreenSaver, "", kNone},
        TextCase{"ScreenSaverTabbed", "\t/S\t", PlayerMode::ScreenSaver, "", kNone},
        TextCase{"PreviewHandle", "/P 1234", PlayerMode::Preview, "", 1234},
        TextCase{"PreviewLowerColon", "/p:1234", PlayerMode::Preview, "", 1234},
        TextCase{"PreviewFractionCut", "/P  1234.9 ", PlayerMode::Preview, "", 1234},
        TextCase{"PreviewNotANumber", "/P abc", PlayerMode::Preview, "", kNone},
        TextCase{"PreviewWithoutHandle", "/P", PlayerMode::Preview, "", kNone},
        TextCase{"PreviewNegative", "/P -5", PlayerMode::Preview, "", kNone},
        TextCase{"ChangePasswordHex", "/A 0x1a", PlayerMode::ChangePassword, "", 0x1a},
        TextCase{"ChangePasswordLower", "/a 77", PlayerMode::ChangePassword, "", 77},
        TextCase{"Configure", "/C", PlayerMode::Configure, "", kNone},
        TextCase{"ConfigureLowerColon", "/c:1234", PlayerMode::Configure, "", kNone}),
    [](const auto &tc) { return std::string(tc.param.name); });

// One row of the list table; env is handed to parseArguments as its second argument, and hosted
// stays false except where a case sets it.
struct ArgsCase {
    const char *name;
    std::vector<const char *> args;
    const char *env;
    PlayerMode mode;
    quint64 handle;
    const char *argumentText;
    bool hosted = false;
};

class CommandLineArguments : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLineArguments, MapsScreenSaverHostsAndJoinsTheRest) {
    const auto &c = GetParam();
    QStringList args;
    for (const char *a : c.args)
        args << QString::fromUtf8(a);
    const CommandLine parsed = parseArguments(args, QString::fromUtf8(c.env));
    EXPECT_EQ(parsed.mode, c.mode);
    EXPECT_EQ(parsed.windowHandle.value_or(kNone), c.handle);
    EXPECT_EQ(parsed.argumentText, QString::fromUtf8(c.argumentText));
    EXPECT_EQ(parsed.hosted, c.hosted);
    // Every valid mode is expected to be free of errors except RootWithBadWindow, where an
    // unreadable env value still gives the screen saver, but with an error and no handle.
    EXPECT_EQ(parsed.error.isEmpty(),
              c.mode != PlayerMode::Invalid && std::string(c.name) != "RootWithBadWindow");
}

// --root or -root becomes "/S" in argumentText, and --window-id in its spaced, single-dash or "="
// form becomes "/P <id>" with the id kept as written. Any other arguments are joined with one
// space, so {"1,", "/a/x.pbk"} becomes "1, /a/x.pbk". Help and version leave argumentText empty,
// and unknown options give Invalid.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineArguments,
    ::testing::Values(
        ArgsCase{"Root", {"-root"}, "", PlayerMode::ScreenSaver, kNone, "/S"},
        ArgsCase{"RootWithWindow",
                 {"--root"},
                 "0x2a00007",
                 PlayerMode::ScreenSaver,
                 0x2a00007,
                 "/S",
                 true},
        ArgsCase{"RootWithBadWindow", {"-root"}, "nonsense", PlayerMode::ScreenSaver, kNone, "/S"},
        ArgsCase{"Help", {"--help"}, "", PlayerMode::Help, kNone, ""},
        ArgsCase{"HelpShort", {"-h"}, "", PlayerMode::Help, kNone, ""},
        ArgsCase{"Version", {"--version"}, "", PlayerMode::Version, kNone, ""},
        ArgsCase{"UnknownOption", {"--fullscreen"}, "", PlayerMode::Invalid, kNone, ""},
        ArgsCase{"UnknownShortOption", {"-x"}, "", PlayerMode::Invalid, kNone, ""},
        ArgsCase{"FileManagerPath",
                 {"/home/ann/Paris, 2019.pbk"},
                 "",
                 PlayerMode::OpenFile,
                 kNone,
                 "/home/ann/Paris, 2019.pbk"},
        ArgsCase{"WindowId",
                 {"--window-id", "0x1c00003"},
                 "",
                 PlayerMode::Preview,
                 0x1c00003,
                 "/P 0x1c00003"},
        ArgsCase{
            "WindowIdSingleDash", {"-window-id", "4711"}, "", PlayerMode::Preview, 4711, "/P 4711"},
        ArgsCase{"WindowIdEquals", {"--window-id=99"}, "", PlayerMode::Preview, 99, "/P 99"},
        ArgsCase{"SplitLaunch",
                 {"1,", "/a/x.pbk"},
                 "",
                 PlayerMode::LaunchNoPassword,
                 kNone,
                 "1, /a/x.pbk"},
        ArgsCase{"PreviewSplit", {"/P", "1234"}, "", PlayerMode::Preview, 1234, "/P 1234"},
        ArgsCase{"None", {}, "", PlayerMode::PlainStart, kNone, ""}),
    [](const auto &tc) { return std::string(tc.param.name); });

// Each form only has to appear somewhere in the usage text; its order and layout are not checked.
TEST(CommandLine, UsageNamesEveryForm) {
    const QString usage = usageText();
    for (const char *form : {"1,ALBUM", "-1,ALBUM", "/S", "/P WINDOW", "/A WINDOW", "/C", "--root",
                             "--window-id", "--help", "--version", "Examples:"})
        EXPECT_TRUE(usage.contains(QString::fromLatin1(form))) << form;
}

// 0xFFFFFFFF is accepted, and one more, in hex or in decimal, is refused. A bare "0x" and "inf"
// are refused as well, so no parsed handle exceeds 32 bits.
TEST(CommandLine, WindowHandlesAreBoundedTo32Bits) {
    EXPECT_EQ(parseWindowHandle(QStringLiteral("0xFFFFFFFF")).value_or(kNone), 0xFFFFFFFFu);
    EXPECT_FALSE(parseWindowHandle(QStringLiteral("0x100000000")));
    EXPECT_FALSE(parseWindowHandle(QStringLiteral("4294967296")));
    EXPECT_FALSE(parseWindowHandle(QStringLiteral("0x")));
    EXPECT_FALSE(parseWindowHandle(QStringLiteral("inf")));
}

} // namespace
