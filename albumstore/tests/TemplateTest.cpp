/*
 * Tests the installed blank album template, copied into a hermetic home so the user's files and
 * the installed one stay untouched. They check three things: it opens with the password from the
 * installed profile, it carries the current schema version, and it holds exactly one Setting row
 * with known defaults and empty picture tables. They also check that a password written to the
 * user's profile is the one albumDatabasePassword returns, and that this password does not open
 * the template.
 */
#include <testsupport/HermeticHome.h>
#include <testsupport/TestFiles.h>

#include <QFile>
#include <albumstore/AlbumDatabasePassword.h>
#include <albumstore/AlbumFormat.h>
#include <albumstore/Connection.h>
#include <albumstore/ConnectionString.h>
#include <albumstore/Recordset.h>
#include <gtest/gtest.h>
#include <platform/DataPaths.h>
#include <platform/ProfileFile.h>

using namespace picbook;
using namespace picbook::db;
using namespace picbook::testing;

namespace {

class AlbumTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test works on its own copy, which is made writable by the owner.
        ASSERT_TRUE(QFile::copy(installedDataDir() + QStringLiteral("/SysPic.Dll"), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Declared before copy, because copy's initializer calls home.path and members are initialized
    // in declaration order.
    HermeticHome home;
    QString copy = home.path(QStringLiteral("blank.pbk"));
};

TEST_F(AlbumTemplate, OpensWithTheProfilePasswordAndHoldsOneSettingRow) {
    ASSERT_FALSE(albumDatabasePassword().isEmpty()) << "installed default profile";
    Connection connection;
    QString error;
    ASSERT_TRUE(connection.open(albumConnectionString(copy, albumDatabasePassword()), &error))
        << error.toStdString();
    // The template's SQLite user_version must equal the schema version this build expects.
    EXPECT_EQ(connection.scalar(QStringLiteral("PRAGMA user_version"))->toInt(),
              AlbumSchemaVersion);

    Recordset setting;
    ASSERT_TRUE(setting.Open(QStringLiteral("select * from Setting "), connection));
    ASSERT_EQ(setting.RecordCount(), 1);
    // PhotoRemainSecond is stored as the text "30", not as a number. BackgroundPicture is null, so
    // it reads as an invalid QVariant.
    const std::pair<const char *, QVariant> expected[] = {
        {"Title", QString()},
        {"BackgroundColor", 0},
        {"PhotoRemainSecond", QStringLiteral("30")},
        {"X_percent", 10},
        {"Y_percent", 10},
        {"W_percent", 80},
        {"H_percent", 80},
        {"Password", QString()},
        {"PlayPassword", QString()},
        {"BackgroundPicture", QVariant()}};
    for (const auto &[column, value] : expected)
        EXPECT_EQ(setting.Value(QString::fromUtf8(column)), value) << column;

    for (const char *table : {"pic_Library", "pic_Sequance", "pic_Text", "sound"})
        EXPECT_EQ(
            connection
                .scalar(QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(table)))
                ->toInt(),
            0)
            << table;
}

// A value in the hermetic home's profile takes precedence over the installed default, and the
// template then refuses to open with it.
TEST_F(AlbumTemplate, TheUsersProfileDecidesTheDatabasePassword) {
    ASSERT_TRUE(ProfileFile::writeValue(profilePath(), QStringLiteral("Album"),
                                        QStringLiteral("DatabasePassword"),
                                        QStringLiteral("another one")));
    EXPECT_EQ(albumDatabasePassword(), QStringLiteral("another one"));
    Connection connection;
    EXPECT_FALSE(connection.open(albumConnectionString(copy, albumDatabasePassword())));
}

} // namespace
