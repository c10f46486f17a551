#pragma once

#include <albumstore/albumstore_export.h>

#include <QString>

namespace picbook::db {

// Creates a new album database at path from the schema script schemaSql and
// stores the verifier of databasePassword in it. path must not exist yet.
// Used to make the blank template at build time (and by tests).
ALBUMSTORE_EXPORT bool createAlbumDatabase(const QString &path, const QString &schemaSql,
                                           const QString &databasePassword,
                                           QString *error = nullptr);

// The album schema script built into this library.
[[nodiscard]] ALBUMSTORE_EXPORT QString albumSchemaSql();

// Creates a new, empty album database at path with the built-in schema.
// Every blank album (the template, a test's album) is made this way.
ALBUMSTORE_EXPORT bool createBlankAlbum(const QString &path, const QString &databasePassword,
                                        QString *error = nullptr);

} // namespace picbook::db
