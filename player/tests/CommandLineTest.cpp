#include <player/app/CommandLine.h>

#include <gtest/gtest.h>

using namespace picbook::player;

namespace {

constexpr quint64 kNone = ~quint64(0);

struct TextCase {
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
    ::testing::Values(TextCase{"", PlayerMode::PlainStart, "", kNone},
                      TextCase{"/home/u/My Picbook/trip.pbk", PlayerMode::PlainStart, "", kNone},
                      TextCase{"2,/a/x.pbk", PlayerMode::PlainStart, "", kNone},
                      TextCase{"abc,/a/x.pbk", PlayerMode::PlainStart, "", kNone},
                      TextCase{",/a/x.pbk", PlayerMode::PlainStart, "", kNone},
                      TextCase{"1,/a/x.pbk", PlayerMode::LaunchNoPassword, "/a/x.pbk", kNone},
                      TextCase{"  1,/a/x.pbk  ", PlayerMode::LaunchNoPassword, "/a/x.pbk", kNone},
                      TextCase{"-1,/a/x.pbk", PlayerMode::LaunchWithPassword, "/a/x.pbk", kNone},
                      TextCase{"1, /a/x.pbk", PlayerMode::LaunchNoPassword, " /a/x.pbk", kNone},
                      TextCase{"1,/a/b,c.pbk,more", PlayerMode::LaunchNoPassword, "/a/b", kNone},
                      TextCase{"1", PlayerMode::LaunchNoPassword, "", kNone},
                      TextCase{"/s", PlayerMode::ScreenSaver, "", kNone},
                      TextCase{"/S:1", PlayerMode::ScreenSaver, "", kNone},
                      TextCase{"/P 1234", PlayerMode::Preview, "", 1234},
                      TextCase{"/p:1234", PlayerMode::Preview, "", 1234},
                      TextCase{"/P  1234.9 ", PlayerMode::Preview, "", 1234},
                      TextCase{"/P abc", PlayerMode::Preview, "", kNone},
                      TextCase{"/P", PlayerMode::Preview, "", kNone},
                      TextCase{"/P -5", PlayerMode::Preview, "", kNone},
                      TextCase{"/A 0x1a", PlayerMode::ChangePassword, "", 0x1a},
                      TextCase{"/a 77", PlayerMode::ChangePassword, "", 77},
                      TextCase{"/C", PlayerMode::Configure, "", kNone},
                      TextCase{"/c:1234", PlayerMode::Configure, "", kNone}));

struct ArgsCase {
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
        ArgsCase{{"-root"}, "", PlayerMode::ScreenSaver, kNone, "/S"},
        ArgsCase{{"--root"}, "0x2a00007", PlayerMode::ScreenSaver, 0x2a00007, "/S"},
        ArgsCase{{"--window-id", "0x1c00003"}, "", PlayerMode::Preview, 0x1c00003, "/P 0x1c00003"},
        ArgsCase{{"-window-id", "4711"}, "", PlayerMode::Preview, 4711, "/P 4711"},
        ArgsCase{{"--window-id=99"}, "", PlayerMode::Preview, 99, "/P 99"},
        ArgsCase{{"1,", "/a/x.pbk"}, "", PlayerMode::LaunchNoPassword, kNone, "1, /a/x.pbk"},
        ArgsCase{{"/P", "1234"}, "", PlayerMode::Preview, 1234, "/P 1234"},
        ArgsCase{{}, "", PlayerMode::PlainStart, kNone, ""}));

TEST(CommandLine, WindowHandlesAreBoundedTo32Bits) {
    EXPECT_EQ(parseWindowHandle(QStringLiteral("0xFFFFFFFF")).value_or(kNone), 0xFFFFFFFFu);
    EXPECT_FALSE(parseWindowHandle(QStringLiteral("0x100000000")));
    EXPECT_FALSE(parseWindowHandle(QStringLiteral("4294967296")));
    EXPECT_FALSE(parseWindowHandle(QStringLiteral("0x")));
    EXPECT_FALSE(parseWindowHandle(QStringLiteral("inf")));
}

} // namespace
