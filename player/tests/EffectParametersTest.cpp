/*
 * Tests the effect-parameter logic behind the parameter dialog: the slider weight rule, reading
 * effect and detail rows from the profile, writing them back, and keeping the screen-saver album.
 * The weight table calls applyWeightRule on its own. The fixture tests run in a fresh home with
 * the installed profile: they write through the snapkit component and read the profile file back
 * with ProfileFile, so each write is checked as stored on disk. A final test compares the
 * installed picbook.ini with the effects' settings table, key by key.
 */
#include <player/app/EffectParameters.h>
#include <player/app/Player.h>
#include <testsupport/HermeticHome.h>

#include <platform/AppSetup.h>
#include <platform/DataPaths.h>
#include <platform/IniDocument.h>
#include <platform/ProfileFile.h>
#include <player/effects/EffectSettingsTable.h>
#include <snapkit/clsFileAndRegProcess.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace picbook;
using namespace picbook::player;
using namespace picbook::testing;

namespace {

// positions are the slider values and changed is the index of the slider just moved; each percent
// is its position over the sum, rounded half to even.
struct WeightCase {
    const char *name;
    std::vector<int> positions;
    int changed;
    std::vector<int> expectedPositions;
    std::vector<int> expectedPercents;
};

class WeightRule : public ::testing::TestWithParam<WeightCase> {};

TEST_P(WeightRule, GivesPercentsRoundedHalvesToEven) {
    const WeightCase &c = GetParam();
    const WeightResult r = applyWeightRule(c.positions, c.changed);
    EXPECT_EQ(r.positions, c.expectedPositions);
    EXPECT_EQ(r.percents, c.expectedPercents);
}

// Worked: {1,1,2} sums to 4, giving 25, 25, 50. Three ones give 33 each and total 99, so the
// percents are not forced to reach 100. With every slider at 0, the moved one (index 1) is raised
// to 1 and takes 100. The default profile's positions sum to 100, so its percents equal its
// positions.
INSTANTIATE_TEST_SUITE_P(
    Table, WeightRule,
    ::testing::Values(WeightCase{"OneOneTwo", {1, 1, 2}, 2, {1, 1, 2}, {25, 25, 50}},
                      WeightCase{"ThreeOnes", {1, 1, 1}, 0, {1, 1, 1}, {33, 33, 33}},
                      WeightCase{"OnlyNonZeroToZero", {0, 0, 0}, 1, {0, 1, 0}, {0, 100, 0}},
                      // 1/8 = 12.5 goes to 12, 3/8 = 37.5 to 38: halves to the even neighbour.
                      WeightCase{"HalvesToEven", {1, 3, 4}, 0, {1, 3, 4}, {12, 38, 50}},
                      WeightCase{"DefaultProfile",
                                 {14, 12, 14, 12, 12, 12, 12, 12},
                                 3,
                                 {14, 12, 14, 12, 12, 12, 12, 12},
                                 {14, 12, 14, 12, 12, 12, 12, 12}},
                      WeightCase{"NoRows", {}, 0, {}, {}}),
    [](const auto &tc) { return std::string(tc.param.name); });

class EffectParametersTest : public ::testing::Test {
protected:
    // Runs AppSetup and names the product key on the component before any test reads or writes
    // through it.
    EffectParametersTest() {
        AppSetup::run();
        component.setProcessKeyName(snapkit::Variant(QString::fromLatin1(Player::kProductKey)));
    }
    void set(const char *section, const QString &key, const QString &value) {
        component.WriteInfoToIniFile(QString::fromLatin1(section), key, value);
    }
    // Reads the profile file directly rather than through the component, so the stored text is
    // what gets checked; "<missing>" tells an absent key apart from an empty value.
    [[nodiscard]] QString get(const char *section, const QString &key) {
        return ProfileFile::readValue(profilePath(), QString::fromLatin1(section), key)
            .value_or(QStringLiteral("<missing>"));
    }
    // OpenZhuCeBiao takes the flag and the value by reference: true writes value under the name,
    // false reads the stored value into it.
    void setSaverAlbum(const QString &path) {
        bool write = true;
        QString value = path;
        component.OpenZhuCeBiao(write, value, QStringLiteral("ScreenSavePbkFile"));
    }
    [[nodiscard]] QString saverAlbum() {
        bool write = false;
        QString value;
        component.OpenZhuCeBiao(write, value, QStringLiteral("ScreenSavePbkFile"));
        // Trimmed so that padding around the stored path does not break equality checks.
        return value.trimmed();
    }
    // Creates an empty file in the home and returns its path; a failed open is reported, but the
    // path is still returned.
    QString touch(const QString &name) {
        const QString path = home.path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }

    HermeticHome home;
    snapkit::clsFileAndRegProcess component;
};

TEST_F(EffectParametersTest, TheInstalledProfileGivesEightRowsWithTheirDetails) {
    const EffectRows rows = readEffectRows(component);
    // The installed profile declares eight effects, with Blend first at 14% and Random Squares at
    // index 6; under the cap, capNote stays empty.
    ASSERT_EQ(rows.rows.size(), 8u);
    EXPECT_EQ(rows.rows[0].caption, QStringLiteral("Blend"));
    EXPECT_EQ(rows.rows[0].percentText, QStringLiteral("14%"));
    EXPECT_EQ(rows.rows[6].caption, QStringLiteral("Random Squares"));
    EXPECT_TRUE(rows.capNote().isEmpty());
}

TEST_F(EffectParametersTest, AHugeRowCountIsCappedAndSaidSo) {
    set("Effect", QStringLiteral("EffectNumber"), QStringLiteral("100000"));
    // The rows are cut to kMaxParameterRows while declared keeps the asked-for 100000, which the
    // note names.
    const EffectRows rows = readEffectRows(component);
    EXPECT_EQ(rows.rows.size(), std::size_t(kMaxParameterRows));
    EXPECT_EQ(rows.declared, 100000);
    EXPECT_TRUE(rows.capNote().contains(QStringLiteral("100000")));

    set("Blend", QStringLiteral("ItemNumbers"), QStringLiteral("100000"));
    // The effect index here is 1-based, so 1 reads the Blend section whose ItemNumbers was just
    // raised.
    const DetailRows detail = readDetailRows(component, 1);
    EXPECT_EQ(detail.items.size(), std::size_t(kMaxParameterRows));
    EXPECT_FALSE(detail.capNote().isEmpty());
}

TEST_F(EffectParametersTest, OneSliderChangeIsOneReplaceOfTheProfile) {
    const WeightResult weights = applyWeightRule({1, 1, 2}, 2);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(profilePath()).constData(), &before), 0);
    ASSERT_TRUE(writeWeights(component, weights, 2));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(profilePath()).constData(), &after), 0);
    // Each replace of the file is a new file; one change, one new inode.
    EXPECT_NE(after.st_ino, before.st_ino);
    // Every Percent_<n> is rewritten from the rule (1/4 gives 25, 2/4 gives 50), but only the
    // moved slider's value is: index 2 is SlideValue_3, now 2, while SlideValue_1 keeps its
    // installed 14.
    EXPECT_EQ(get("Effect", QStringLiteral("Percent_1")), QStringLiteral("25"));
    EXPECT_EQ(get("Effect", QStringLiteral("Percent_3")), QStringLiteral("50"));
    EXPECT_EQ(get("Effect", QStringLiteral("SlideValue_3")), QStringLiteral("2"));
    EXPECT_EQ(get("Effect", QStringLiteral("SlideValue_1")), QStringLiteral("14")); // untouched
}

TEST_F(EffectParametersTest, SameAlbumFileComparesCanonicalPathsExactly) {
    const QString a = touch(QStringLiteral("Trip.pbk"));
    const QString b = touch(QStringLiteral("trip.pbk"));
    ASSERT_TRUE(QFile::link(a, home.path(QStringLiteral("link.pbk"))));
    // Trip.pbk and trip.pbk are two files here, so the comparison is case-sensitive. Outer blanks
    // are trimmed, and symlinks and "." or ".." parts are resolved. An empty path never matches,
    // not even another empty one.
    EXPECT_TRUE(sameAlbumFile(a, a));
    EXPECT_TRUE(sameAlbumFile(a, QStringLiteral("  ") + a + QStringLiteral(" ")));
    EXPECT_FALSE(sameAlbumFile(a, b)); // two albums on Linux
    EXPECT_TRUE(sameAlbumFile(a, home.path(QStringLiteral("link.pbk"))));
    EXPECT_TRUE(sameAlbumFile(a, home.root() + QStringLiteral("/./x/../Trip.pbk")));
    EXPECT_FALSE(sameAlbumFile(a, QString()));
    EXPECT_FALSE(sameAlbumFile(QString(), QString()));
}

TEST_F(EffectParametersTest, TheScreenSaverAlbumIsSetAndClearedOnlyForTheOpenAlbum) {
    const QString open = touch(QStringLiteral("Trip.pbk"));
    const QString other = touch(QStringLiteral("trip.pbk"));
    // The last argument holds the saver box's tick (std::nullopt when the box is hidden) and the
    // stop-time text; ticked with this album open, it stores both.
    applyParameters(component, open, {true, QStringLiteral("7")});
    EXPECT_EQ(saverAlbum(), open);
    EXPECT_TRUE(isScreenSaverAlbum(component, open));
    EXPECT_FALSE(isScreenSaverAlbum(component, other));
    EXPECT_EQ(get("Stop", QStringLiteral("StopTime")), QStringLiteral("7"));

    // Unticked with another album open (even one differing only in case): kept.
    applyParameters(component, other, {false, QString()});
    EXPECT_EQ(saverAlbum(), open);
    // An empty stop-time text leaves the stored 7 in place.
    EXPECT_EQ(get("Stop", QStringLiteral("StopTime")), QStringLiteral("7"));
    // Hidden box ("/C"): kept.
    applyParameters(component, open, {std::nullopt, QString()});
    EXPECT_EQ(saverAlbum(), open);
    // Only unticking while the saver album itself is open clears it.
    applyParameters(component, open, {false, QString()});
    EXPECT_TRUE(saverAlbum().isEmpty());
}

TEST_F(EffectParametersTest, DetailRowsComeFromTheSectionAndAreWrittenTogether) {
    // Index 2 selects the Drag section; the caption is built as "Effect Detail(<section>)", and
    // each item carries its key, current value and effect default.
    DetailRows rows = readDetailRows(component, 2);
    EXPECT_EQ(rows.section, QStringLiteral("Drag"));
    EXPECT_EQ(rows.caption, QStringLiteral("Effect Detail(Drag)"));
    ASSERT_EQ(rows.items.size(), 2u);
    EXPECT_EQ(rows.items[0].key, effect_settings::DragTimes.keyName());
    EXPECT_EQ(rows.items[0].value, QStringLiteral("800"));
    EXPECT_EQ(rows.items[1].effectDefault, 5);
    rows.items[0].value = QStringLiteral("100");
    rows.items[1].value = QString(); // read back as the effect's default
    ASSERT_TRUE(writeDetailRows(component, rows));
    EXPECT_EQ(get("Drag", effect_settings::DragTimes.keyName()), QStringLiteral("100"));
    // An empty value is written as an empty string rather than removed, so get gives "" and not
    // "<missing>".
    EXPECT_EQ(get("Drag", effect_settings::DragInterval.keyName()), QString());
}

// The installed profile and the effects agree on every key and default: each
// section's Item_<k> names a key of the effects' table, and its stored value
// is the effect's default.
TEST(DefaultProfile, ListsEveryEffectSettingWithItsDefault) {
    QFile file(installedDataDir() + QStringLiteral("/picbook.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const IniDocument profile = IniDocument::parse(file.readAll());
    // listed counts every Item_<k> found; matching the table size at the end means the profile
    // lists as many items as the table holds, each of them known to the table.
    std::size_t listed = 0;
    for (const char *section :
         {"Blend", "Drag", "Wipe", "Mask", "Shutter", "Matrix", "RndSquare", "LineTransform"}) {
        const QString s = QString::fromLatin1(section);
        const int items =
            profile.value(s, QStringLiteral("ItemNumbers")).value_or(QString()).toInt();
        ASSERT_GT(items, 0) << section;
        for (int k = 1; k <= items; ++k) {
            const QString key =
                profile.value(s, QStringLiteral("Item_%1").arg(k)).value_or(QString());
            // findEffectSetting gives nullptr for a section and key the table lacks, which ends
            // the test at once.
            const EffectSetting *setting = findEffectSetting(s, key);
            ASSERT_NE(setting, nullptr) << section << " " << key.toStdString();
            EXPECT_EQ(setting->keyName(), key);
            EXPECT_EQ(profile.value(s, key).value_or(QString()),
                      QString::number(setting->defaultValue))
                << key.toStdString();
            ++listed;
        }
    }
    EXPECT_EQ(listed, allEffectSettings().size());
}

} // namespace
