/*
 * Tests the transition dispatcher: the standard registry's names, the weighted choice of a profile
 * row, and PictureEffect itself. PictureEffect reads the Effect section (EffectNumber, Effect_n,
 * Percent_n), maps a random draw to r in 1..100 and picks a row or none. A forced name may replace
 * the chosen row's routine. The chosen routine then runs from the registry on prepared boxes.
 * However the routine leaves dest, the run must end with dest showing the new slide and no box
 * holding a picture. RecordingEffect stands in for real routines so the tests can see which one
 * ran and what the boxes held.
 */
#include <player/effects/EffectRegistry.h>
#include <player/effects/PictureEffect.h>
#include <testsupport/EffectHarness.h>

#include <gtest/gtest.h>

#include <map>

namespace picbook {
namespace {

using testing::EffectHarness;

// The old slide colour is filled into dest and the new slide colour into scr; RecordingEffect
// checks pixel (0, 0) against them.
constexpr QRgb kOld = 0xFF102030u;
constexpr QRgb kNew = 0xFFA0B0C0u;

// names() must list these eight in this order, and each must create an effect reporting that same
// name.
TEST(EffectRegistry, TheStandardTableKnowsExactlyTheEightFamilies) {
    const QStringList eight = {QStringLiteral("Blend"),     QStringLiteral("Drag"),
                               QStringLiteral("Wipe"),      QStringLiteral("Mask"),
                               QStringLiteral("Shutter"),   QStringLiteral("Matrix"),
                               QStringLiteral("RndSquare"), QStringLiteral("LineTransform")};
    const auto &registry = EffectRegistry::standard();
    EXPECT_EQ(registry.names(), eight);
    for (const QString &name : eight) {
        const auto effect = registry.create(name);
        ASSERT_TRUE(effect) << name.toStdString();
        EXPECT_EQ(effect->name(), name);
    }
    EXPECT_TRUE(registry.create(QStringLiteral("blend"))); // routine names ignore case
    // The registry does no trimming, prefix stripping or partial matching, so each of these fails,
    // an empty name included.
    for (const char *other : {"", "Fade", "Effect_Blend", "Blend "})
        EXPECT_FALSE(registry.create(QString::fromLatin1(other))) << other;
}

// Draws the row of every r from 1 to 100 once: weights as the profile has them.
std::map<std::optional<int>, int> rowsOverAllDraws(const std::vector<long long> &weights) {
    // Counts, for each r, the row chooseEffectRow returns, with nullopt meaning no transition; the
    // weight callback is 1-based.
    std::map<std::optional<int>, int> hits;
    for (int r = 1; r <= 100; ++r)
        ++hits[chooseEffectRow(r, static_cast<long long>(weights.size()),
                               [&](int n) { return weights[n - 1]; })];
    return hits;
}

// Rows take consecutive runs of r: row 1 gets r up to its weight, row 2 the next run, and r past
// the running total chooses nothing. With 80 + 80 the total passes 100, so row 2 gets only r =
// 81..100. A weight of -5 counts as nothing, leaving row 2 with r = 1..10.
TEST(ChooseEffectRow, EachRowTakesItsShareOfTheHundredDraws) {
    const struct {
        std::vector<long long> weights;
        std::map<std::optional<int>, int> expected;
    } cases[] = {
        {{30, 70}, {{1, 30}, {2, 70}}}, {{50, 30}, {{1, 50}, {2, 30}, {std::nullopt, 20}}},
        {{0, 100}, {{2, 100}}},         {{80, 80}, {{1, 80}, {2, 20}}},
        {{}, {{std::nullopt, 100}}},    {{-5, 10}, {{2, 10}, {std::nullopt, 90}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rowsOverAllDraws(c.weights), c.expected);
}

// Records which effect ran and what the boxes held when it did.
class RecordingEffect final : public Effect {
public:
    RecordingEffect(QString name, std::vector<QString> &log)
        : m_name(std::move(name)), m_log(log) {}
    QString name() const override { return m_name; }
    // Takes its snapshots before overwriting dest, so they show what the framework prepared.
    void run(EffectBoxes &boxes, EffectContext &) override {
        m_log.push_back(m_name);
        // These statics are shared by every instance and overwritten on each run, so they describe
        // the last effect that ran.
        tmpGeometry = boxes.tmp.geometry();
        tmpShowsOld = boxes.tmp.hasPicture() && boxes.tmp.image().pixel(0, 0) == kOld &&
                      boxes.tmp2.image().pixel(0, 0) == kOld;
        scrKeepsNew = boxes.scr.hasPicture() && boxes.scr.picture().pixel(0, 0) == kNew;
        // Leave a mess behind: the framework must still end on the new slide.
        boxes.dest.imageRef().fill(0xFF00FF00u);
    }
    inline static QRect tmpGeometry;
    inline static bool tmpShowsOld = false;
    inline static bool scrKeepsNew = false;

private:
    QString m_name;
    std::vector<QString> &m_log;
};

class PictureEffectTest : public ::testing::Test {
protected:
    // Only Blend and Drag are registered, each as a RecordingEffect logging into log. log is
    // declared before registry, and the factories reach it through this only when an effect is
    // created.
    PictureEffectTest()
        : registry(
              {{QStringLiteral("Blend"),
                [this] { return std::make_unique<RecordingEffect>(QStringLiteral("Blend"), log); }},
               {QStringLiteral("Drag"), [this] {
                    return std::make_unique<RecordingEffect>(QStringLiteral("Drag"), log);
                }}}) {
        // dest sits at (5, 7) with a 6 × 4 picture; the boxes test expects tmp to be given this
        // same geometry.
        dest.setGeometry(QRect(5, 7, 6, 4));
        dest.imageRef().fill(kOld);
        scr.imageRef().fill(kNew);
    }
    // Writes EffectNumber as the row count, then one Effect_n name and one Percent_n weight per
    // row, with n counting from 1.
    void profile(const std::vector<std::pair<QString, QString>> &rows, EffectHarness &h) {
        h.settings.set(QStringLiteral("Effect"), QStringLiteral("EffectNumber"),
                       QString::number(rows.size()));
        for (size_t n = 1; n <= rows.size(); ++n) {
            h.settings.set(QStringLiteral("Effect"), QStringLiteral("Effect_%1").arg(n),
                           rows[n - 1].first);
            h.settings.set(QStringLiteral("Effect"), QStringLiteral("Percent_%1").arg(n),
                           rows[n - 1].second);
        }
    }
    void run(bool on, const QString &forced, EffectHarness &h) {
        PictureEffect(on, scr, tmp, tmp2, dest, forced, h.context, registry);
    }
    // Checks that the screen shows the new slide and that no box is left holding a picture.
    void expectNewSlideOnly() {
        EXPECT_EQ(dest.image(), scr.image());
        EXPECT_FALSE(dest.hasPicture());
        EXPECT_FALSE(tmp.hasPicture());
        EXPECT_FALSE(tmp2.hasPicture());
        EXPECT_FALSE(scr.hasPicture());
    }

    std::vector<QString> log;
    EffectRegistry registry;
    Surface scr{QSize(6, 4)}, tmp, tmp2, dest;
};

TEST_F(PictureEffectTest, WeightedDrawOverManyTransitionsFollowsTheWeights) {
    const struct {
        QString blendWeight, dragWeight;
        double blend, drag;
    } cases[] = {{QStringLiteral("30"), QStringLiteral("70"), 0.3, 0.7},
                 {QStringLiteral("50"), QStringLiteral("30"), 0.5, 0.3}};
    for (const auto &c : cases) {
        EffectHarness h({});
        // A fixed seed replaces the harness's queued draws, so the 10000 runs are repeatable; 0.02
        // is the allowed error in each share.
        SeededRandom random(20260101);
        EffectContext context{h.settings, h.clock, random, h.dialogs};
        profile(
            {{QStringLiteral("Blend"), c.blendWeight}, {QStringLiteral(" Drag "), c.dragWeight}},
            h);
        log.clear();
        constexpr int draws = 10000;
        for (int k = 0; k < draws; ++k)
            PictureEffect(true, scr, tmp, tmp2, dest, QString(), context, registry);
        const auto blends = std::count(log.begin(), log.end(), QStringLiteral("Blend"));
        const auto drags = std::count(log.begin(), log.end(), QStringLiteral("Drag"));
        EXPECT_NEAR(blends / double(draws), c.blend, 0.02);
        EXPECT_NEAR(drags / double(draws), c.drag, 0.02);
        // With 50 + 30, the remaining 20 percent of draws give no transition.
        EXPECT_NEAR((draws - blends - drags) / double(draws), 1 - c.blend - c.drag, 0.02);
    }
}

TEST_F(PictureEffectTest, ForcedNameReplacesTheChosenRowOnly) {
    // r = 1..100 over the draws 0.00, 0.79, 0.80, 0.99; rows weigh 50 + 30.
    EffectHarness h({0.0, 0.79, 0.80, 0.99});
    profile({{QStringLiteral("Drag"), QStringLiteral("50")},
             {QStringLiteral("Drag"), QStringLiteral("30")}},
            h);
    for (int k = 0; k < 4; ++k)
        run(true, QStringLiteral("Blend"), h);
    // Only the two draws that chose a row ran anything, and both ran the forced Blend instead of
    // Drag.
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("Blend"), QStringLiteral("Blend")}));
    expectNewSlideOnly();
}

TEST_F(PictureEffectTest, BoxesArePreparedForTheEffectAndTheScreenEndsOnTheNewSlide) {
    EffectHarness h({0.5});
    profile({{QStringLiteral("Blend"), QStringLiteral("100")}}, h);
    run(true, QString(), h);
    ASSERT_EQ(log.size(), 1u);
    // While the effect ran, tmp had dest's geometry, tmp and tmp2 held the old slide, and scr
    // still held the new picture.
    EXPECT_EQ(RecordingEffect::tmpGeometry, QRect(5, 7, 6, 4));
    EXPECT_TRUE(RecordingEffect::tmpShowsOld);
    EXPECT_TRUE(RecordingEffect::scrKeepsNew);
    EXPECT_EQ(tmp2.image().size(), QSize(6, 4));
    // The recording effect never refreshes, so the single refresh belongs to the framework's
    // closing copy over the green fill.
    EXPECT_EQ(dest.refreshCount(), 1);
    expectNewSlideOnly();
}

TEST_F(PictureEffectTest, EffectsOffReadsNoSettingAndDrawsNothingButTheNewSlide) {
    EffectHarness h({0.5});
    profile({{QStringLiteral("Blend"), QStringLiteral("100")}}, h);
    // With effects off even a forced name is ignored: no setting is read and no random draw is
    // taken.
    run(false, QStringLiteral("Blend"), h);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(h.settings.reads.empty());
    EXPECT_EQ(h.random.drawsTaken(), 0u);
    expectNewSlideOnly();
}

// Unlike bad line-transform parameters, none of these cases raises a message.
TEST_F(PictureEffectTest, RowsWithoutARoutineOrCountGiveNoTransition) {
    const struct {
        const char *name;
        std::vector<std::pair<QString, QString>> rows;
        QString count; // empty: as the rows say
    } cases[] = {
        {"unknownName", {{QStringLiteral("Fade"), QStringLiteral("100")}}, {}},
        {"emptyName", {{QString(), QStringLiteral("100")}}, {}},
        {"countNotANumber",
         {{QStringLiteral("Blend"), QStringLiteral("100")}},
         QStringLiteral("x")},
        {"weightNotANumber", {{QStringLiteral("Blend"), QStringLiteral("lots")}}, {}},
    };
    for (const auto &c : cases) {
        EffectHarness h({0.5});
        profile(c.rows, h);
        // An empty count keeps the EffectNumber written by profile.
        if (!c.count.isEmpty())
            h.settings.set(QStringLiteral("Effect"), QStringLiteral("EffectNumber"), c.count);
        log.clear();
        run(true, QString(), h);
        EXPECT_TRUE(log.empty()) << c.name;
        EXPECT_TRUE(h.dialogs.messages.empty()) << c.name;
        expectNewSlideOnly();
    }
}

TEST_F(PictureEffectTest, MissingKeysReadAsTheirDefaultsAndAreWrittenBack) {
    // No EffectNumber: no transition. With a count but no weights, each row
    // weighs 1: draw 0.015 gives r = 2, so the second row is chosen.
    EffectHarness none({0.5});
    // The missing EffectNumber is read as 0 and stored back.
    run(true, QString(), none);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(
        none.settings.writtenBack,
        (std::vector<MapEffectSettings::Entry>{
            {QStringLiteral("Effect"), QStringLiteral("EffectNumber"), QStringLiteral("0")}}));

    EffectHarness h({0.015});
    h.settings.set(QStringLiteral("Effect"), QStringLiteral("EffectNumber"), QStringLiteral("3"));
    h.settings.set(QStringLiteral("Effect"), QStringLiteral("Effect_2"), QStringLiteral("Drag"));
    run(true, QString(), h);
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("Drag")});
    // Row 1 weighs 1, so r = 2 falls to row 2, whose running total is 2. Percent_3 is not stored
    // back, and neither is the missing Effect_1 name.
    EXPECT_EQ(h.settings.writtenBack,
              (std::vector<MapEffectSettings::Entry>{
                  {QStringLiteral("Effect"), QStringLiteral("Percent_1"), QStringLiteral("1")},
                  {QStringLiteral("Effect"), QStringLiteral("Percent_2"), QStringLiteral("1")}}));
}

} // namespace
} // namespace picbook
