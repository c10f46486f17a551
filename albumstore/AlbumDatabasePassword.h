#pragma once

#include <albumstore/albumstore_export.h>

#include <QString>

namespace picbook {

// The album database password shared by every album and both programs: the
// value DatabasePassword of section Album in the user's profile, else in the
// installed default profile. "" when neither has one (albums then fail to
// open with "Not a valid password."). Read afresh on every call.
[[nodiscard]] ALBUMSTORE_EXPORT QString albumDatabasePassword();

} // namespace picbook
