/*
 * Turns album passwords into argon2id verifier strings with libsodium and checks typed text
 * against a stored value. The stored value may be empty (no password), a verifier, or an older
 * plain value.
 */
#include "AlbumPassword.h"

#include "DatabasePassword.h"

#include <QByteArray>
#include <sodium.h>

namespace picbook {

namespace {

const QLatin1StringView VerifierPrefix{"$argon2id$"};

} // namespace

QString hashAlbumPassword(const QString &password) {
    if (password.isEmpty() || !db::ensureSodium())
        return {};
    const QByteArray typed = password.toUtf8();
    // crypto_pwhash_str writes a NUL-terminated string of at most crypto_pwhash_STRBYTES, which
    // fromLatin1 reads up to the NUL.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, typed.constData(), quint64(typed.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isAlbumPasswordSet(const QString &stored) {
    return !stored.isEmpty();
}

bool isAlbumPasswordVerifier(const QString &stored) {
    return stored.startsWith(VerifierPrefix);
}

bool checkAlbumPassword(const QString &stored, const QString &typed) {
    if (!isAlbumPasswordSet(stored))
        return true;
    // Only values starting with "$argon2id$" go to libsodium; anything else is compared exactly as
    // typed.
    if (!isAlbumPasswordVerifier(stored))
        return stored == typed;
    if (!db::ensureSodium())
        return false;
    const QByteArray verifier = stored.toLatin1();
    const QByteArray attempt = typed.toUtf8();
    return crypto_pwhash_str_verify(verifier.constData(), attempt.constData(),
                                    quint64(attempt.size())) == 0;
}

} // namespace picbook
