/*
 * Tests RegistryStore, a text file of registry-style values in which each hive and key path
 * becomes one bracketed section. Names match regardless of case and of extra backslashes, values
 * round-trip exactly up to 255 characters, and a write that cannot be stored fails with an error
 * while the old value stays. Each test gets a fresh temporary folder in which the "brightwing"
 * subfolder does not exist yet, so a successful first write has to create it. contents() reads the
 * raw file back so the stored bytes can be checked.
 */
#include <platform/RegistryStore.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using picbook::RegistryStore;
using picbook::RegRoot;

namespace {

const QString Product = QStringLiteral("Software\\Brightwing\\Picbook");

class RegistryStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The store's file lies in a subfolder that nothing here creates; the first test only passes
    // if writeValue makes it.
    RegistryStore store{dir.filePath(QStringLiteral("brightwing/registry.ini"))};

    // A file that cannot be opened reads as an empty QByteArray, so a missing file compares as
    // empty rather than failing.
    [[nodiscard]] QByteArray contents() const {
        QFile f(store.filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RegistryStoreTest, StoresOneSectionPerHiveAndKeyPath) {
    ASSERT_TRUE(store.writeValue(RegRoot::LocalMachine, Product, QStringLiteral("AppSetupPath"),
                                 QStringLiteral("/home/ann/picbook/")));
    // The section header is the hive name, a backslash and the key path as given; the value is
    // written in double quotes and every line ends with a bare "\n".
    EXPECT_EQ(contents(), QByteArray("[HKEY_LOCAL_MACHINE\\Software\\Brightwing\\Picbook]\n"
                                     "AppSetupPath=\"/home/ann/picbook/\"\n"));
}

TEST_F(RegistryStoreTest, NamesMatchIgnoringCaseAndStrayBackslashes) {
    ASSERT_TRUE(store.writeValue(RegRoot::LocalMachine, Product, QStringLiteral("ProfileName"),
                                 QStringLiteral("/p.ini")));
    // Three spellings of one key: as written, in other letter case, and with leading, trailing and
    // doubled backslashes; the value name is also looked up in lower case.
    const QString spellings[] = {Product, QStringLiteral("SOFTWARE\\brightwing\\PICBOOK"),
                                 QStringLiteral("\\Software\\\\Brightwing\\Picbook\\")};
    for (const QString &path : spellings)
        EXPECT_EQ(store.readValue(RegRoot::LocalMachine, path, QStringLiteral("profilename")),
                  QStringLiteral("/p.ini"))
            << path.toStdString();
}

TEST_F(RegistryStoreTest, HivesAreSeparate) {
    ASSERT_TRUE(store.writeValue(RegRoot::LocalMachine, Product, QStringLiteral("v"),
                                 QStringLiteral("machine")));
    ASSERT_TRUE(store.writeValue(RegRoot::CurrentUser, Product, QStringLiteral("v"),
                                 QStringLiteral("user")));
    EXPECT_EQ(store.readValue(RegRoot::LocalMachine, Product, QStringLiteral("v")),
              QStringLiteral("machine"));
    EXPECT_EQ(store.readValue(RegRoot::CurrentUser, Product, QStringLiteral("v")),
              QStringLiteral("user"));
    // Users was never written, so the lookup gives nullopt, not an empty string.
    EXPECT_EQ(store.readValue(RegRoot::Users, Product, QStringLiteral("v")), std::nullopt);
}

TEST_F(RegistryStoreTest, ValuesRoundTripExactly) {
    // An empty value, edge blanks, quotes, INI special characters, non-ASCII letters, and 255
    // characters, the longest value accepted (256 is refused in the next test).
    const QString values[] = {QString(),
                              QStringLiteral("  blanks kept  "),
                              QStringLiteral("\"quoted\""),
                              QStringLiteral("a=b;c[d]"),
                              QStringLiteral("\u00c4lbum \u00e9t\u00e9"),
                              QString(255, u'x')};
    for (const QString &v : values) {
        // The empty name is the key's default value; each round overwrites the value of the round
        // before.
        ASSERT_TRUE(store.writeValue(RegRoot::LocalMachine, Product, QString(), v));
        EXPECT_EQ(store.readValue(RegRoot::LocalMachine, Product, QString()), v);
    }
}

TEST_F(RegistryStoreTest, RefusesWhatItCannotStoreAndKeepsTheOldValue) {
    ASSERT_TRUE(store.writeValue(RegRoot::LocalMachine, Product, QStringLiteral("v"),
                                 QStringLiteral("old")));
    const struct {
        QString name;
        QString value;
    } cases[] = {{QStringLiteral("v"), QString(256, u'x')},
                 {QStringLiteral("v"), QStringLiteral("two\nlines")},
                 {QStringLiteral("a=b"), QStringLiteral("x")},
                 {QStringLiteral(" v"), QStringLiteral("x")}};
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(store.writeValue(RegRoot::LocalMachine, Product, c.name, c.value, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // None of the refused writes touched the existing "v".
    EXPECT_EQ(store.readValue(RegRoot::LocalMachine, Product, QStringLiteral("v")),
              QStringLiteral("old"));
}

TEST_F(RegistryStoreTest, OverlongHandEditedValueReadsAsAbsent) {
    QFile f(store.filePath());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("brightwing"))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written by hand, past writeValue's checks: "v" is one character too long, "w" is exactly at
    // the limit.
    f.write("[HKEY_LOCAL_MACHINE\\Software\\Brightwing\\Picbook]\nv=" + QByteArray(256, 'x') +
            "\nw=" + QByteArray(255, 'x') + "\n");
    f.close();
    EXPECT_EQ(store.readValue(RegRoot::LocalMachine, Product, QStringLiteral("v")), std::nullopt);
    // Only the overlong line is ignored; the rest of its section still reads.
    EXPECT_EQ(store.readValue(RegRoot::LocalMachine, Product, QStringLiteral("w"))->size(), 255);
}

TEST_F(RegistryStoreTest, MissingOrUnusableFile) {
    EXPECT_EQ(store.readValue(RegRoot::LocalMachine, Product, QStringLiteral("v")), std::nullopt);
    // A store whose file path is an existing directory: reads give nullopt and writes fail.
    RegistryStore onDirectory(dir.path());
    EXPECT_EQ(onDirectory.readValue(RegRoot::LocalMachine, Product, QStringLiteral("v")),
              std::nullopt);
    EXPECT_FALSE(onDirectory.writeValue(RegRoot::LocalMachine, Product, QStringLiteral("v"),
                                        QStringLiteral("x")));
}

TEST(RegistryStoreNames, HiveNames) {
    EXPECT_EQ(RegistryStore::sectionName(RegRoot::CurrentUser, QString()),
              QStringLiteral("HKEY_CURRENT_USER"));
    EXPECT_EQ(RegistryStore::sectionName(RegRoot::DynData, QStringLiteral("a\\b")),
              QStringLiteral("HKEY_DYN_DATA\\a\\b"));
    // A root with no known name is spelled from its number in hex after "HKEY_".
    EXPECT_EQ(RegistryStore::hiveName(RegRoot(0x80000009u)), QStringLiteral("HKEY_0x80000009"));
}

} // namespace
