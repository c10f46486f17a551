/*
 * Builds and checks password verifiers of the form scheme$salt-hex$digest-hex. Making one keys a
 * BLAKE2b hash of the password's UTF-8 bytes with a fresh random salt. Checking splits the
 * verifier into its three parts, hashes the given password again with the stored salt and compares
 * the two digests in constant time. Both entry points initialise libsodium first and give an empty
 * verifier or false when that fails.
 */
#include "DatabasePassword.h"

#include <QByteArray>
#include <QStringList>
#include <sodium.h>

namespace picbook::db {

namespace {

constexpr QLatin1StringView Scheme{"blake2b"};
constexpr int SaltBytes = crypto_generichash_KEYBYTES; // 32
constexpr int DigestBytes = crypto_generichash_BYTES;  // 32

// The salt is the hash key, so the same password under two salts gives unrelated digests.
QByteArray digest(const QByteArray &salt, const QString &password) {
    const QByteArray message = password.toUtf8();
    QByteArray out(DigestBytes, Qt::Uninitialized);
    crypto_generichash(
        reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()),
        reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()),
        reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()));
    return out;
}

} // namespace

bool ensureSodium() {
    return sodium_init() >= 0;
}

QString makeDatabasePasswordVerifier(const QString &password) {
    if (!ensureSodium())
        return {};
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    randombytes_buf(salt.data(), size_t(salt.size()));
    return Scheme + u'$' + QString::fromLatin1(salt.toHex()) + u'$' +
           QString::fromLatin1(digest(salt, password).toHex());
}

bool checkDatabasePasswordVerifier(const QString &verifier, const QString &password) {
    if (!ensureSodium())
        return false;
    const QStringList parts = verifier.split(u'$');
    if (parts.size() != 3 || parts[0] != Scheme)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[1].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[2].toLatin1());
    // A salt outside the key sizes the hash accepts, or a digest of any length but DigestBytes,
    // makes the verifier malformed, so it matches no password.
    if (salt.size() < crypto_generichash_KEYBYTES_MIN ||
        salt.size() > crypto_generichash_KEYBYTES_MAX || expected.size() != DigestBytes)
        return false;
    const QByteArray actual = digest(salt, password);
    return sodium_memcmp(actual.constData(), expected.constData(), size_t(DigestBytes)) == 0;
}

} // namespace picbook::db
