#include <player/app/CommandLine.h>

#include <gtest/gtest.h>

using namespace picbook::player;

namespace {

constexpr quint64 kNone = ~quint64(0);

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
    EXPECT_EQ(parsed.argumentText, QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineText,
    ::testing::Values(
        TextCase{"Empty", "", PlayerMode::PlainStart, "", kNone},
        TextCase{"BarePath", "/home/u/My Picbook/trip.pbk", PlayerMode::PlainStart, "", kNone},
        TextCase{"TwoComma", "2,/a/x.pbk", PlayerMode::PlainStart, "", kNone},
        TextCase{"WordComma", "abc,/a/x.pbk", PlayerMode::PlainStart, "", kNone},
        TextCase{"CommaOnly", ",/a/x.pbk", PlayerMode::PlainStart, "", kNone},
        TextCase{"LaunchNoPassword", "1,/a/x.pbk", PlayerMode::LaunchNoPassword, "/a/x.pbk", kNone},
        TextCase{"LaunchTrimmed", "  1,/a/x.pbk  ", PlayerMode::LaunchNoPassword, "/a/x.pbk",
                 kNone},
        TextCase{"LaunchWithPassword", "-1,/a/x.pbk", PlayerMode::LaunchWithPassword, "/a/x.pbk",
                 kNone},
        TextCase{"PathKeepsLeadingBlank", "1, /a/x.pbk", PlayerMode::LaunchNoPassword, " /a/x.pbk",
                 kNone},
        TextCase{"PathCutAtComma", "1,/a/b,c.pbk,more", PlayerMode::LaunchNoPassword, "/a/b",
                 kNone},
        TextCase{"OneWithoutPath", "1", PlayerMode::LaunchNoPassword, "", kNone},
        TextCase{"ScreenSaverLower", "/s", PlayerMode::ScreenSaver, "", kNone},
        TextCase{"ScreenSaverColon", "/S:1", PlayerMode::ScreenSaver, "", kNone},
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

struct ArgsCase {
    const char *name;
    std::vector<const char *> args;
    const char *env;
    PlayerMode mode;
    quint64 handle;
    const char *argumentText;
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
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineArguments,
    ::testing::Values(
        ArgsCase{"Root", {"-root"}, "", PlayerMode::ScreenSaver, kNone, "/S"},
        ArgsCase{
            "RootWithWindow", {"--root"}, "0x2a00007", PlayerMode::ScreenSaver, 0x2a00007, "/S"},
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

TEST(CommandLine, WindowHandlesAreBoundedTo32Bits) {
    EXPECT_EQ(parseWindowHandle(QStringLiteral("0xFFFFFFFF")).value_or(kNone), 0xFFFFFFFFu);
    EXPECT_FALSE(parseWindowHandle(QStringLiteral("0x100000000")));
    EXPECT_FALSE(parseWindowHandle(QStringLiteral("4294967296")));
    EXPECT_FALSE(parseWindowHandle(QStringLiteral("0x")));
    EXPECT_FALSE(parseWindowHandle(QStringLiteral("inf")));
}

} // namespace
