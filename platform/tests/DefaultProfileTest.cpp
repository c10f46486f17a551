/*
 * Checks the default profile shipped in the build tree against the values the program expects: the
 * effect table in the Effect section, the parameter sections of each effect, and a few plain
 * settings. Every lookup goes through ProfileFile::readValue or readSection on the path from
 * defaultProfile(). An absent key reads as the text "<missing>", so a comparison against it fails
 * and shows that text instead of crashing. Only the first test asserts that the file exists, so a
 * missing install is reported there first.
 */
#include <platform/DataPaths.h>
#include <platform/ProfileFile.h>

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using picbook::ProfileFile;

namespace {

// The installed default profile as the build tree carries it.
QString defaultProfile() {
    return picbook::installedDataDir() + QStringLiteral("/picbook.ini");
}

// An absent key gives "<missing>". That text matches no expected value, and none of the checks
// treats it as valid.
QString read(const QString &section, const QString &key) {
    return ProfileFile::readValue(defaultProfile(), section, key)
        .value_or(QStringLiteral("<missing>"));
}

// A missing or non-numeric value records a non-fatal failure naming section/key and returns 0
// (what toInt gives on failure). The test then goes on to report further problems.
int readInt(const QString &section, const QString &key) {
    bool ok = false;
    const int v = read(section, key).toInt(&ok);
    EXPECT_TRUE(ok) << section.toStdString() << "/" << key.toStdString();
    return v;
}

TEST(DefaultProfile, EffectRowsNameAllEightEffectsWithWeightsOf100) {
    ASSERT_TRUE(QFileInfo::exists(defaultProfile())) << defaultProfile().toStdString();
    const QString effect = QStringLiteral("Effect");
    // The row count drives the loop below. Asserting it first stops the test before it walks a
    // wrong number of Effect_<n> rows.
    const int count = readInt(effect, QStringLiteral("EffectNumber"));
    ASSERT_EQ(count, 8);

    // The names go into a set, so a repeated name collapses. The set comparison after the loop
    // then catches both a duplicate and a missing effect.
    QSet<QString> names;
    int percentSum = 0;
    int slideSum = 0;
    std::vector<int> percents;
    std::vector<int> slides;
    // Rows are numbered from 1, so the keys run Effect_1 through Effect_<count>, with matching
    // Caption_, Description_, HasDetail_, Percent_ and SlideValue_ keys.
    for (int n = 1; n <= count; ++n) {
        const QString row = QString::number(n);
        names.insert(read(effect, QStringLiteral("Effect_") + row));
        EXPECT_FALSE(read(effect, QStringLiteral("Caption_") + row).isEmpty());
        // Each description must end with a full stop. A missing key reads as "<missing>" and fails
        // this check too.
        EXPECT_TRUE(read(effect, QStringLiteral("Description_") + row).endsWith(u'.'));
        EXPECT_EQ(readInt(effect, QStringLiteral("HasDetail_") + row), 1);
        percents.push_back(readInt(effect, QStringLiteral("Percent_") + row));
        slides.push_back(readInt(effect, QStringLiteral("SlideValue_") + row));
        // A weight of zero would mean the effect is never picked.
        EXPECT_GT(percents.back(), 0) << "every effect must be able to appear";
        percentSum += percents.back();
        slideSum += slides.back();
    }
    EXPECT_EQ(names, (QSet<QString>{QStringLiteral("Blend"), QStringLiteral("Drag"),
                                    QStringLiteral("Wipe"), QStringLiteral("Mask"),
                                    QStringLiteral("Shutter"), QStringLiteral("Matrix"),
                                    QStringLiteral("RndSquare"), QStringLiteral("LineTransform")}));
    // The weights are percentages of one whole, so they must add up to exactly 100.
    EXPECT_EQ(percentSum, 100);
    // The parameter dialog derives each weight from the slider positions.
    ASSERT_GT(slideSum, 0);
    // Each weight must equal its slider's share of the slider total, rounded to nearest. For
    // example, a slider of 3 in a total of 24 gives 3 * 100 / 24 = 12.5, which nearbyint rounds to
    // 12 under the default round-to-even mode. The streamed i + 1 names the failing row in its
    // 1-based form.
    for (std::size_t i = 0; i < percents.size(); ++i)
        EXPECT_EQ(percents[i], int(std::nearbyint(slides[i] * 100.0 / slideSum))) << i + 1;
}

TEST(DefaultProfile, EffectSectionsListTheirKeysWithDefaults) {
    // These suffixes are part of the key names themselves. The explanatory text in parentheses is
    // matched as written.
    const QString q = QStringLiteral("(How many loop times to finish?)");
    const QString relax =
        QStringLiteral("(ms)(How many milliseconds would computer relax between two process)");
    // Each section maps to its keys in order. Position k - 1 must match the key named by Item_k.
    // std::map visits the sections alphabetically, and the checks do not depend on that order.
    const std::map<QString, std::vector<std::pair<QString, QString>>> expected = {
        {QStringLiteral("Blend"), {{QStringLiteral("BlendTimes") + q, QStringLiteral("400")}}},
        {QStringLiteral("Drag"),
         {{QStringLiteral("DragTimes") + q, QStringLiteral("800")},
          {QStringLiteral("DragInterval") + relax, QStringLiteral("5")}}},
        {QStringLiteral("Wipe"),
         {{QStringLiteral("WipeTimes") + q, QStringLiteral("200")},
          {QStringLiteral("WipeInterval") + relax, QStringLiteral("20")}}},
        {QStringLiteral("Mask"),
         {{QStringLiteral("MaskTimes") + q, QStringLiteral("400")},
          {QStringLiteral("MaskInterval") + relax, QStringLiteral("10")}}},
        {QStringLiteral("Shutter"),
         {{QStringLiteral("ShutterTimes") + q, QStringLiteral("80")},
          {QStringLiteral("ShutterInterval") + relax, QStringLiteral("20")},
          {QStringLiteral("ShutterBlock(how many shutters)"), QStringLiteral("30")}}},
        {QStringLiteral("Matrix"),
         {{QStringLiteral("MatrixTimes") + q, QStringLiteral("30")},
          {QStringLiteral("MatrixInterval") + relax, QStringLiteral("20")},
          {QStringLiteral("MatrixBlock_X(How many squares at horizontal)"), QStringLiteral("20")},
          {QStringLiteral("MatrixBlock_Y(How many squares at vertical)"), QStringLiteral("20")}}},
        {QStringLiteral("RndSquare"),
         {{QStringLiteral("RndSquareNumber_X(How many squares at horizontal)"),
           QStringLiteral("40")},
          {QStringLiteral("RndSquareNumber_Y(How many squares at vertical"),
           QStringLiteral("30")}}},
        {QStringLiteral("LineTransform"),
         {{QStringLiteral("LineTransformTimes") + q, QStringLiteral("100")},
          {QStringLiteral("LineTransformInterval") + relax, QStringLiteral("20")},
          {QStringLiteral("LineNumber_X(How many lines at horizontal)"), QStringLiteral("100")},
          {QStringLiteral("LineNumber_Y(How many lines at vertical)"), QStringLiteral("80")}}},
    };
    for (const auto &[section, keys] : expected) {
        // ItemNumbers must equal the number of keys listed for the section.
        const int items = readInt(section, QStringLiteral("ItemNumbers"));
        ASSERT_EQ(items, int(keys.size())) << section.toStdString();
        // readSection returns nothing when the file cannot be read, hence the assert before
        // dereferencing. For Shutter, with 3 items, the section must hold exactly 1 + 2 * 3 = 7
        // entries.
        const auto all = ProfileFile::readSection(defaultProfile(), section);
        ASSERT_TRUE(all);
        // ItemNumbers, the Item_<k> rows and the keys themselves; nothing else.
        EXPECT_EQ(all->size(), 1 + 2 * items) << section.toStdString();
        for (int k = 1; k <= items; ++k) {
            const auto &[key, value] = keys[std::size_t(k - 1)];
            // Item_k names the k-th key, and that key must then hold its default value.
            EXPECT_EQ(read(section, QStringLiteral("Item_%1").arg(k)), key);
            EXPECT_EQ(read(section, key), value) << key.toStdString();
        }
    }
}

TEST(DefaultProfile, PlainSettings) {
    // The plain settings are kept as raw C strings and converted with fromUtf8 when compared. A
    // failure is labelled with the key.
    const struct {
        const char *section;
        const char *key;
        const char *value;
    } cases[] = {{"Stop", "StopTime", "5"},    {"Current", "picW", "2400"},
                 {"Current", "picH", "1800"},  {"Current", "Border", "1"},
                 {"Current", "ShowTips", "1"}, {"Current", "frmPictureLibraryShow", "1"},
                 {"Current", "MusicOpen", "1"}};
    for (const auto &c : cases)
        EXPECT_EQ(read(QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.value))
            << c.key;
    // Only the length of the stored password is checked, never its contents.
    EXPECT_EQ(read(QStringLiteral("Album"), QStringLiteral("DatabasePassword")).size(), 20);
}

} // namespace
