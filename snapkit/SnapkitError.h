#pragma once

#include <snapkit/snapkit_export.h>

#include <QString>

namespace snapkit {

// An error raised by a Snapkit method: the number and description the
// component interface reports (for example 53, "File not found").
// number == 0 means no error.
struct SNAPKIT_EXPORT SnapkitError {
    int number = 0;
    QString description;

    [[nodiscard]] bool isError() const { return number != 0; }
    explicit operator bool() const { return isError(); }
};

} // namespace snapkit
