/*
 * Checks checkAlbumPassword against a table of stored and typed values: a salted verifier from
 * hashAlbumPassword, nothing stored, and plain stored text. Each must match exactly, case and
 * trailing blanks included. A second test checks the verifier's form, and that an empty password
 * hashes to an empty string, which means none is set.
 */
#include <albumstore/AlbumPassword.h>
#include <gtest/gtest.h>

using namespace picbook;

namespace {

// The verifier is hashed once and kept, because each call to hashAlbumPassword gives a different
// verifier.
const QString &secretVerifier() {
    static const QString verifier = hashAlbumPassword(QStringLiteral("Secret"));
    return verifier;
}

struct PasswordCase {
    const char *name;
    QString stored;
    QString typed;
    bool opens;
};

class AlbumPasswordCheck : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(AlbumPasswordCheck, MatchesExactly) {
    const PasswordCase &c = GetParam();
    EXPECT_EQ(checkAlbumPassword(c.stored, c.typed), c.opens);
}

// Typing the verifier itself does not open, nothing stored opens for any input, and plain stored
// text is compared as it is, non-ASCII letters included.
INSTANTIATE_TEST_SUITE_P(
    AlbumPassword, AlbumPasswordCheck,
    ::testing::Values(
        PasswordCase{"VerifierRight", secretVerifier(), QStringLiteral("Secret"), true},
        PasswordCase{"VerifierOtherCase", secretVerifier(), QStringLiteral("secret"), false},
        PasswordCase{"VerifierTrailingBlank", secretVerifier(), QStringLiteral("Secret "), false},
        PasswordCase{"VerifierEmpty", secretVerifier(), QString(), false},
        PasswordCase{"VerifierTypedAsStored", secretVerifier(), secretVerifier(), false},
        PasswordCase{"NoneStored", QString(), QStringLiteral("anything"), true},
        PasswordCase{"PlainRight", QStringLiteral("plain"), QStringLiteral("plain"), true},
        PasswordCase{"PlainOtherCase", QStringLiteral("plain"), QStringLiteral("Plain"), false},
        PasswordCase{"PlainUnicode", QStringLiteral("Pässwort"), QStringLiteral("Pässwort"), true}),
    [](const auto &param) { return std::string(param.param.name); });

// Two hashes of the same password differ and neither contains the password, so the verifier is
// salted; plain text is not taken for a verifier.
TEST(AlbumPassword, VerifiersAreSaltedAndEmptyMeansNone) {
    EXPECT_TRUE(secretVerifier().startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(isAlbumPasswordVerifier(secretVerifier()));
    EXPECT_FALSE(secretVerifier().contains(QStringLiteral("Secret")));
    EXPECT_NE(hashAlbumPassword(QStringLiteral("Secret")), secretVerifier());
    EXPECT_EQ(hashAlbumPassword(QString()), QString());
    EXPECT_FALSE(isAlbumPasswordSet(QString()));
    EXPECT_FALSE(isAlbumPasswordVerifier(QStringLiteral("plain")));
}

} // namespace
