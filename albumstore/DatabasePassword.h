#pragma once

#include <albumstore/albumstore_export.h>

#include <QString>

namespace picbook::db {

// The album database password is never stored: an album keeps a salted
// BLAKE2b verifier of it, "blake2b$<salt hex>$<digest hex>", in its metadata
// table, and opening checks the password of the connection string against it.
[[nodiscard]] ALBUMSTORE_EXPORT QString makeDatabasePasswordVerifier(const QString &password);
// True when password is the one verifier was made from. A verifier that is
// malformed matches nothing.
[[nodiscard]] ALBUMSTORE_EXPORT bool checkDatabasePasswordVerifier(const QString &verifier,
                                                                   const QString &password);

// Makes sure libsodium is initialised; false when it cannot be.
ALBUMSTORE_EXPORT bool ensureSodium();

} // namespace picbook::db
