#pragma once

#include <albumstore/albumstore_export.h>

#include <QString>

namespace picbook {

// The edit and play passwords of an album (setting.Password and
// setting.PlayPassword) are stored as argon2id verifier strings, never as
// typed. An empty (or null) stored value means the album has no such password.
// Albums written before verifiers hold the password as typed; such a value is
// compared as it stands until the passwords are next saved.

// The value to store for password: an argon2id verifier (libsodium
// crypto_pwhash_str, interactive limits), or "" for an empty password (none).
// "" as well when hashing fails (out of memory), so callers must check
// password.isEmpty() == result.isEmpty() before storing.
[[nodiscard]] ALBUMSTORE_EXPORT QString hashAlbumPassword(const QString &password);

// True when typed opens an album whose stored value is stored: always when
// stored is empty (no password); for a verifier when typed is the password it
// was made from; for an older plain value when typed equals it exactly (same
// characters, same case, no trimming).
[[nodiscard]] ALBUMSTORE_EXPORT bool checkAlbumPassword(const QString &stored,
                                                        const QString &typed);

// True when stored holds a password (empty and null mean none).
[[nodiscard]] ALBUMSTORE_EXPORT bool isAlbumPasswordSet(const QString &stored);

// True when stored is an argon2id verifier rather than an older plain value.
[[nodiscard]] ALBUMSTORE_EXPORT bool isAlbumPasswordVerifier(const QString &stored);

} // namespace picbook
