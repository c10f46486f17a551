/*
 * Tests the album password settings on a real opened album: load fills the edit and play box pairs
 * from the setting row, mismatch compares each pair, and write stores what hash returns. A box
 * that is never typed into keeps its stored verifier, and each test loads before typing and
 * writing.
 */
#include "DesignerTestKit.h"

#include <designer/app/PasswordSettings.h>

#include <albumstore/AlbumPassword.h>

namespace picbook::designer {
namespace {

class PasswordSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        album = d.makeAlbum(QStringLiteral("trip.pbk"), QStringLiteral("Trip"),
                            hashAlbumPassword(QStringLiteral("edit")));
        // The scripted answer matches the stored edit password, letting OpenFile pass its prompt.
        d.dialogs.passwordAnswers = {QStringLiteral("edit")};
        ASSERT_TRUE(d.document->OpenFile(album));
    }
    db::Connection &cn() { return d.albums.connection(); }
    // A missing row or a failed query reads as an empty string.
    QString column(const char *name) {
        return cn()
            .scalar(QStringLiteral("select %1 from setting").arg(QLatin1String(name)))
            .value_or(QVariant())
            .toString();
    }
    // Only success is returned; the last test calls write itself to see the error text.
    bool apply(const PasswordSettings &p) {
        QString error;
        return PasswordSettings::write(cn(), p.hash(), &error);
    }

    testkit::Designer d;
    QString album;
};

TEST_F(PasswordSettingsTest, StoredPasswordsAreNeverShownAndUntouchedBoxesKeepThem) {
    PasswordSettings p;
    ASSERT_TRUE(p.load(cn()));
    // A stored password shows as kPlaceholder, never as its verifier; a missing one leaves the box
    // empty.
    EXPECT_EQ(p.edit[0].text, PasswordSettings::kPlaceholder);
    EXPECT_EQ(p.play[0].text, QString()); // no play password
    const QString editBefore = column("Password");

    // Only the play password is set: the edit verifier stays byte for byte.
    p.play[0].type(QStringLiteral("Play"));
    p.play[1].type(QStringLiteral("Play"));
    EXPECT_EQ(p.mismatch(), QString());
    ASSERT_TRUE(apply(p));
    EXPECT_EQ(column("Password"), editBefore);
    // The play password is stored as a verifier and checked case-sensitively.
    EXPECT_TRUE(isAlbumPasswordVerifier(column("PlayPassword")));
    EXPECT_TRUE(checkAlbumPassword(column("PlayPassword"), QStringLiteral("Play")));
    EXPECT_FALSE(checkAlbumPassword(column("PlayPassword"), QStringLiteral("play")));
}

TEST_F(PasswordSettingsTest, ClearingAllFourBoxesRemovesBothPasswords) {
    ASSERT_TRUE(cn().execute(QStringLiteral("update setting set PlayPassword=?"),
                             {hashAlbumPassword(QStringLiteral("p"))}));
    PasswordSettings p;
    ASSERT_TRUE(p.load(cn()));
    // Empty text typed into every box, the ones showing the placeholder included, stores empty
    // strings in both columns.
    for (auto *box : {&p.edit[0], &p.edit[1], &p.play[0], &p.play[1]})
        box->type(QString());
    ASSERT_TRUE(apply(p));
    EXPECT_EQ(column("Password"), QString());
    EXPECT_EQ(column("PlayPassword"), QString());
    EXPECT_FALSE(isAlbumPasswordSet(column("Password")));
}

TEST_F(PasswordSettingsTest, ThePlaceholdersTextTypedIsAPasswordLikeAnyOther) {
    PasswordSettings p;
    ASSERT_TRUE(p.load(cn()));
    // Typing marks the box changed, so its text is hashed even though it equals kPlaceholder.
    p.edit[0].type(PasswordSettings::kPlaceholder); // typed; the second box untouched
    ASSERT_TRUE(apply(p));
    EXPECT_TRUE(checkAlbumPassword(column("Password"), PasswordSettings::kPlaceholder));
}

TEST_F(PasswordSettingsTest, PairsMustAgreeEditFirst) {
    PasswordSettings p;
    ASSERT_TRUE(p.load(cn()));
    p.edit[0].type(QStringLiteral("a"));
    p.play[0].type(QStringLiteral("b"));
    // The edit pair is checked first, and only the first disagreeing pair is reported.
    EXPECT_EQ(p.mismatch(), QStringLiteral("Edit Password not accord!"));
    p.edit[1].type(QStringLiteral("a"));
    EXPECT_EQ(p.mismatch(), QStringLiteral("Play Password not accord!"));
    p.play[1].type(QStringLiteral("b"));
    EXPECT_EQ(p.mismatch(), QString());

    // Without the setting row, write fails with the text Error and load returns false.
    ASSERT_TRUE(cn().execute(QStringLiteral("delete from setting")));
    QString error;
    EXPECT_FALSE(PasswordSettings::write(cn(), p.hash(), &error));
    EXPECT_EQ(error, QStringLiteral("Error"));
    PasswordSettings none;
    EXPECT_FALSE(none.load(cn()));
}

} // namespace
} // namespace picbook::designer
