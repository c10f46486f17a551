/*
 * Checks TipOfDay against a missing file, a one-line file with a CRLF ending and a three-tip file
 * with a blank line, using FixedRandom draws so each pick is known in advance.
 */
#include <designer/app/TipOfDay.h>

#include <platform/Random.h>
#include <testsupport/TestFiles.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace picbook::designer {
namespace {

TEST(TipOfDay, PicksALineAtRandomOrSaysTheFileIsMissing) {
    QTemporaryDir dir;
    TipOfDay tips;
    EXPECT_FALSE(tips.load(dir.filePath(QStringLiteral("TIPOFDAY.TXT"))));
    FixedRandom random({0.0, 0.5, 0.99});
    EXPECT_EQ(tips.next(random), TipOfDay::missingFileText());
    EXPECT_TRUE(TipOfDay::missingFileText().startsWith(
        QStringLiteral("That the TIPOFDAY.TXT file was not found? \r\n\r\nCreate a text file")));

    const QString one = testing::writeFile(dir, QStringLiteral("one.txt"), "Only tip\r\n");
    ASSERT_TRUE(tips.load(one));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tips.next(random), QStringLiteral("Only tip"));

    const QString three =
        testing::writeFile(dir, QStringLiteral("three.txt"), "first\nsecond\n\nthird");
    ASSERT_TRUE(tips.load(three));
    EXPECT_EQ(tips.tips().size(), 3);
    // With three tips these draws give the first, second and third tip, matching the whole part of
    // draw × 3: 0.34 × 3 = 1.02 gives index 1, and 0.999 × 3 = 2.997 gives index 2.
    FixedRandom draws({0.0, 0.34, 0.999});
    EXPECT_EQ(tips.next(draws), QStringLiteral("first"));
    EXPECT_EQ(tips.next(draws), QStringLiteral("second"));
    EXPECT_EQ(tips.next(draws), QStringLiteral("third"));
}

} // namespace
} // namespace picbook::designer
