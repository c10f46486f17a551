/*
 * Runs SnapkitEffectSettings over a real clsFileAndRegProcess store inside a throwaway home. The
 * fixture stores the profile path under the product key. The test checks that reading a missing
 * key returns its default and writes it to that file under its section. It also checks that a
 * later read returns the stored value rather than its own default.
 */
#include <player/effects/SnapkitEffectSettings.h>

#include <platform/RegistryStore.h>
#include <snapkit/clsFileAndRegProcess.h>
#include <testsupport/HermeticHome.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace picbook {
namespace {

const QString kProduct = QStringLiteral("Software\\Brightwing\\Picbook");
const QString kTimesKey = QStringLiteral("BlendTimes(How many loop times to finish?)");

// A private registry and profile, so the real ones are never touched.
class SnapkitEffectSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        RegistryStore(home.registry())
            .writeValue(RegRoot::LocalMachine, kProduct, QStringLiteral("ProfileName"), profile);
        store.setProcessKeyName(kProduct);
    }

    testing::HermeticHome home;
    // Declared after home, so home is already constructed when its path is taken, because members
    // initialise in declaration order.
    QString profile = home.path(QStringLiteral("picbook.ini"));
    snapkit::clsFileAndRegProcess store;
};

TEST_F(SnapkitEffectSettingsTest, MissingKeyReadsAsTheDefaultAndLandsInTheProfile) {
    SnapkitEffectSettings settings(store);
    EXPECT_EQ(settings.read(QStringLiteral("Blend"), kTimesKey, QStringLiteral("400")),
              QStringLiteral("400"));
    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[Blend]"));
    EXPECT_TRUE(text.contains(kTimesKey.toUtf8() + "=400"));
    // The written value is what later reads see, whatever their default.
    EXPECT_EQ(settings.read(QStringLiteral("Blend"), kTimesKey, QStringLiteral("7")),
              QStringLiteral("400"));
}

} // namespace
} // namespace picbook
