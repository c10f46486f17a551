/*
 * Tests how clsFileAndRegProcess reads and writes registry values and profile entries. Each
 * fixture points the PICBOOK_REGISTRY variable at a registry file in a temporary home, restoring
 * the old value afterwards. It also stores the profile's path as ProfileName under the product
 * key, so the class finds its profile through the registry. Registry reads go through
 * OpenZhuCeBiao with write set to false, returning the value in info. Profile access goes through
 * getInfoFromIniFile and WriteInfoToIniFile, and the tests compare the file's bytes or read it
 * back with ProfileFile.
 */
#include <snapkit/clsFileAndRegProcess.h>

#include <platform/ProfileFile.h>
#include <platform/RegistryStore.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using picbook::RegistryStore;
using picbook::RegRoot;
using snapkit::clsFileAndRegProcess;
using snapkit::RegRootKey;

namespace {

const QString Product = QStringLiteral("Software\\Brightwing\\Picbook");
const QString Blend = QStringLiteral("BlendTimes(How many loop times to finish?)");

class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    // These initialisers run in declaration order, so home exists before its paths are taken, and
    // the old PICBOOK_REGISTRY value is captured before SetUp replaces it.
    QString registryFile = home.filePath(QStringLiteral("registry.ini"));
    QString profile = home.filePath(QStringLiteral("picbook.ini"));
    QByteArray savedRegistry = qgetenv("PICBOOK_REGISTRY");
    clsFileAndRegProcess settings;

    void SetUp() override {
        qputenv("PICBOOK_REGISTRY", registryFile.toUtf8());
        settings.setProcessKeyName(Product);
        registry().writeValue(RegRoot::LocalMachine, Product, QStringLiteral("ProfileName"),
                              profile);
    }
    void TearDown() override { qputenv("PICBOOK_REGISTRY", savedRegistry); }

    [[nodiscard]] RegistryStore registry() const { return RegistryStore(registryFile); }
    void putProfile(const QByteArray &bytes) const {
        QFile f(profile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    [[nodiscard]] QByteArray profileBytes() const {
        QFile f(profile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // info starts as "unchanged" so a read that leaves it alone is visible; the subkey
    // "DefaultSubKey" stands for the key set by setProcessKeyName.
    QString readReg(const QString &name, RegRootKey root = RegRootKey::HKEY_LOCAL_MACHINE,
                    const QString &subkey = QStringLiteral("DefaultSubKey")) {
        bool write = false;
        QString info = QStringLiteral("unchanged");
        EXPECT_TRUE(settings.OpenZhuCeBiao(write, info, name, subkey, root));
        return info;
    }
};

TEST(ProcessKeyName, EmptyRaises9999) {
    clsFileAndRegProcess settings;
    snapkit::SnapkitError error;
    EXPECT_EQ(settings.ProcessKeyName(&error), QString());
    EXPECT_EQ(error.number, 9999);
    EXPECT_EQ(error.description, QStringLiteral("Must input keyname"));

    // A key name given as a number is read back as its text.
    settings.setProcessKeyName(snapkit::Variant(42));
    error = {};
    EXPECT_EQ(settings.ProcessKeyName(&error), QStringLiteral("42"));
    EXPECT_FALSE(error);
}

TEST_F(SettingsTest, MissingRegistryValueReadsAs255Blanks) {
    // A value that does not exist reads as 255 spaces, not as an empty string, unlike the present
    // empty value tested below.
    EXPECT_EQ(readReg(QStringLiteral("ScreenSavePbkFile")), QString(255, u' '));
}

TEST_F(SettingsTest, WritesGoToLocalMachineWhateverTheRoot) {
    bool write = true;
    QString info = QStringLiteral("/albums/a.pbk");
    // Writes land under LocalMachine even when CurrentUser is asked for, while reads honour the
    // root, so reading CurrentUser stays blank until a value is stored there directly.
    EXPECT_TRUE(settings.OpenZhuCeBiao(write, info, QStringLiteral("ScreenSavePbkFile"),
                                       QStringLiteral("DefaultSubKey"),
                                       RegRootKey::HKEY_CURRENT_USER));
    EXPECT_EQ(
        registry().readValue(RegRoot::LocalMachine, Product, QStringLiteral("ScreenSavePbkFile")),
        info);
    EXPECT_EQ(readReg(QStringLiteral("ScreenSavePbkFile"), RegRootKey::HKEY_CURRENT_USER),
              QString(255, u' '));

    registry().writeValue(RegRoot::CurrentUser, Product, QStringLiteral("ScreenSavePbkFile"),
                          QStringLiteral("/user.pbk"));
    EXPECT_EQ(readReg(QStringLiteral("ScreenSavePbkFile"), RegRootKey::HKEY_CURRENT_USER),
              QStringLiteral("/user.pbk"));
    EXPECT_EQ(readReg(QStringLiteral("ScreenSavePbkFile")), info);
}

TEST_F(SettingsTest, PresentEmptyValueReadsEmpty) {
    registry().writeValue(RegRoot::LocalMachine, Product, QStringLiteral("v"), QString());
    EXPECT_EQ(readReg(QStringLiteral("v")), QString());
}

TEST_F(SettingsTest, LiteralDefaultSubKeyWithoutProductKey) {
    // Without setProcessKeyName, the subkey "DefaultSubKey" is taken literally as a key path, so
    // the value is written under a key of that name.
    clsFileAndRegProcess bare;
    bool write = true;
    QString info = QStringLiteral("x");
    EXPECT_TRUE(bare.OpenZhuCeBiao(write, info, QStringLiteral("v")));
    EXPECT_EQ(registry().readValue(RegRoot::LocalMachine, QStringLiteral("DefaultSubKey"),
                                   QStringLiteral("v")),
              QStringLiteral("x"));
    // Only the exact spelling stands for the product key.
    EXPECT_EQ(readReg(QStringLiteral("ProfileName"), RegRootKey::HKEY_LOCAL_MACHINE,
                      QStringLiteral("defaultsubkey")),
              QString(255, u' '));
}

// One row of the profile-read table: the file before the call, the key asked for, the value
// expected and the file's exact bytes afterwards.
struct IniCase {
    const char *name;
    std::optional<QByteArray> before; // nullopt: no profile file yet
    QString key;
    QString expected;
    QByteArray after;
};

// Lets gtest print a parameter by its case name instead of its raw bytes.
void PrintTo(const IniCase &c, std::ostream *os) {
    *os << c.name;
}

class IniReadTest : public SettingsTest, public ::testing::WithParamInterface<IniCase> {};

TEST_P(IniReadTest, ReadGivesDefaultAndWritesItOnlyWhenMissing) {
    const IniCase &c = GetParam();
    if (c.before)
        putProfile(*c.before);
    EXPECT_EQ(settings.getInfoFromIniFile(QStringLiteral("Blend"), c.key, QStringLiteral("400")),
              c.expected);
    EXPECT_EQ(profileBytes(), c.after);
}

// A missing file is created and a missing key appended, each with the default. A blank value reads
// as the default but is not written back. Sections and keys match regardless of case. The marker
// value counts as missing and is replaced in place under the file's own spelling. A quoted value
// comes back without its quotes but with its spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, IniReadTest,
    ::testing::Values(
        IniCase{"MissingFileGetsKey", std::nullopt, Blend, QStringLiteral("400"),
                "[Blend]\nBlendTimes(How many loop times to finish?)=400\n"},
        IniCase{"MissingKeyWrittenBack", "[Blend]\nItemNumbers=1\n", Blend, QStringLiteral("400"),
                "[Blend]\nItemNumbers=1\nBlendTimes(How many loop times to finish?)=400\n"},
        IniCase{"BlankKeyStaysBlank", "[Blend]\nBlendTimes(How many loop times to finish?)=  \n",
                Blend, QStringLiteral("400"),
                "[Blend]\nBlendTimes(How many loop times to finish?)=  \n"},
        IniCase{"MarkerCountsAsMissing",
                "[blend]\nBLENDTIMES(How many loop times to finish?)=Tovani-100\n", Blend,
                QStringLiteral("400"), "[blend]\nBLENDTIMES(How many loop times to finish?)=400\n"},
        IniCase{"PresentValueUntrimmed", "[Blend]\nk=\" 12 \"\n", QStringLiteral("K"),
                QStringLiteral(" 12 "), "[Blend]\nk=\" 12 \"\n"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A 254-character value reads back whole, while a 255-character one reads back cut to its first
// 254 characters.
TEST_F(SettingsTest, IniValuesOf254CharactersAndLonger) {
    for (int length : {254, 255}) {
        const QString value(length, u'7');
        settings.WriteInfoToIniFile(QStringLiteral("Current"), QStringLiteral("Directory"), value);
        EXPECT_EQ(settings.getInfoFromIniFile(QStringLiteral("Current"),
                                              QStringLiteral("Directory"), QString()),
                  value.left(254));
    }
}

// ProfileName is looked up again on each call: after it changes, the second write goes to the new
// file and the first file keeps 7.
TEST_F(SettingsTest, ProfilePathIsLookedUpOnEveryCall) {
    settings.WriteInfoToIniFile(QStringLiteral("Stop"), QStringLiteral("StopTime"),
                                QStringLiteral("7"));
    const QString other = home.filePath(QStringLiteral("other.ini"));
    registry().writeValue(RegRoot::LocalMachine, Product, QStringLiteral("ProfileName"), other);
    settings.WriteInfoToIniFile(QStringLiteral("Stop"), QStringLiteral("StopTime"),
                                QStringLiteral("9"));
    EXPECT_EQ(picbook::ProfileFile::readValue(profile, QStringLiteral("Stop"),
                                              QStringLiteral("StopTime")),
              QStringLiteral("7"));
    EXPECT_EQ(
        picbook::ProfileFile::readValue(other, QStringLiteral("Stop"), QStringLiteral("StopTime")),
        QStringLiteral("9"));
}

TEST_F(SettingsTest, ExplicitSubkeyNamesTheKeyOfProfileName) {
    const QString otherKey = QStringLiteral("Software\\Brightwing\\Other");
    const QString other = home.filePath(QStringLiteral("other.ini"));
    registry().writeValue(RegRoot::LocalMachine, otherKey, QStringLiteral("ProfileName"), other);
    // Passing otherKey makes ProfileName come from that key, so the entry goes to other.ini and
    // the fixture's profile is never created.
    settings.WriteInfoToIniFile(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"),
                                otherKey);
    EXPECT_EQ(picbook::ProfileFile::readValue(other, QStringLiteral("S"), QStringLiteral("k")),
              QStringLiteral("v"));
    EXPECT_FALSE(QFile::exists(profile));
}

TEST_F(SettingsTest, WithoutUsableProfileNameNothingIsWritten) {
    QTemporaryDir cwd;
    const QString saved = QDir::currentPath();
    // Working in an empty directory shows that a relative name is not resolved against the current
    // directory.
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    // An empty, a blank and a relative ProfileName all count as unusable: reads return the default
    // and writes create no file.
    for (const QString &name : {QString(), QStringLiteral("   "), QStringLiteral("relative.ini")}) {
        registry().writeValue(RegRoot::LocalMachine, Product, QStringLiteral("ProfileName"), name);
        EXPECT_EQ(settings.getInfoFromIniFile(QStringLiteral("Stop"), QStringLiteral("StopTime"),
                                              QStringLiteral("5")),
                  QStringLiteral("5"));
        settings.WriteInfoToIniFile(QStringLiteral("Stop"), QStringLiteral("StopTime"),
                                    QStringLiteral("6"));
    }
    EXPECT_TRUE(QDir(cwd.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_FALSE(QFile::exists(profile));
    // Restores the working directory for the tests that follow.
    QDir::setCurrent(saved);
}

} // namespace
