#pragma once

#include "clsFileAndRegProcess.h"
#include "clsOftenUseFunction.h"
#include <snapkit/snapkit_export.h>

#include <QString>
#include <memory>
#include <variant>

namespace snapkit {

// A component made from its ProgID: nothing, or one instance of either class.
using Component = std::variant<std::monostate, std::unique_ptr<clsFileAndRegProcess>,
                               std::unique_ptr<clsOftenUseFunction>>;

// Creates Snapkit's classes by ProgID, "Snapkit.clsFileAndRegProcess" or
// "Snapkit.clsOftenUseFunction", matched ignoring case as ProgIDs are. Any
// other text gives std::monostate; the caller reports the failure.
class SNAPKIT_EXPORT ComponentFactory {
public:
    [[nodiscard]] static Component create(const QString &progId);
    // Convenience for the programs, which only ever need the first class.
    [[nodiscard]] static std::unique_ptr<clsFileAndRegProcess>
    createFileAndRegProcess(const QString &progId);
};

} // namespace snapkit
