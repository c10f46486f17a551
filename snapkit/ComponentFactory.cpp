/*
 * Turns a ProgID into a new component. create compares case-insensitively against the two known
 * names and gives std::monostate otherwise. createFileAndRegProcess builds through create and
 * keeps only a clsFileAndRegProcess.
 */
#include "ComponentFactory.h"

namespace snapkit {

Component ComponentFactory::create(const QString &progId) {
    if (progId.compare(QLatin1String("Snapkit.clsFileAndRegProcess"), Qt::CaseInsensitive) == 0)
        return std::make_unique<clsFileAndRegProcess>();
    if (progId.compare(QLatin1String("Snapkit.clsOftenUseFunction"), Qt::CaseInsensitive) == 0)
        return std::make_unique<clsOftenUseFunction>();
    return std::monostate{};
}

std::unique_ptr<clsFileAndRegProcess>
ComponentFactory::createFileAndRegProcess(const QString &progId) {
    Component component = create(progId);
    // For the other ProgID the created clsOftenUseFunction is destroyed with component, and
    // nullptr comes back, as it does for unknown text.
    if (auto *p = std::get_if<std::unique_ptr<clsFileAndRegProcess>>(&component))
        return std::move(*p);
    return nullptr;
}

} // namespace snapkit
