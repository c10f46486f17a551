#include "EffectRegistry.h"

#include "BlendEffect.h"
#include "DragEffect.h"
#include "LineTransformEffect.h"
#include "MaskEffect.h"
#include "MatrixEffect.h"
#include "RndSquareEffect.h"
#include "ShutterEffect.h"
#include "WipeEffect.h"
// Headers of the other transition families go here, one line each.

namespace picbook {

namespace {

template <typename T> std::unique_ptr<Effect> make() {
    return std::make_unique<T>();
}

// The eight transition families, one line each: the name and its factory.
// A family whose factory is still nullptr is treated like an unknown name:
// the framework skips the transition. To build one in, replace its nullptr
// with make<TheEffectClass> and include its header above.
std::vector<EffectRegistry::Entry> standardEntries() {
    return {
        {QStringLiteral("Blend"), make<BlendEffect>},
        {QStringLiteral("Drag"), make<DragEffect>},
        {QStringLiteral("Wipe"), make<WipeEffect>},
        {QStringLiteral("Mask"), make<MaskEffect>},
        {QStringLiteral("Shutter"), make<ShutterEffect>},
        {QStringLiteral("Matrix"), make<MatrixEffect>},
        {QStringLiteral("RndSquare"), make<RndSquareEffect>},
        {QStringLiteral("LineTransform"), make<LineTransformEffect>},
    };
}

} // namespace

EffectRegistry::EffectRegistry(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

const EffectRegistry &EffectRegistry::standard() {
    static const EffectRegistry registry(standardEntries());
    return registry;
}

std::unique_ptr<Effect> EffectRegistry::create(const QString &name) const {
    for (const Entry &e : m_entries)
        if (e.factory && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.factory();
    return nullptr;
}

QStringList EffectRegistry::names() const {
    QStringList out;
    for (const Entry &e : m_entries)
        if (e.factory)
            out << e.name;
    return out;
}

} // namespace picbook
