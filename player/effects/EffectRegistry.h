#pragma once

#include <player/effects/effects_export.h>

#include "Effect.h"

#include <QStringList>
#include <vector>

namespace picbook {

// The table from an effect's name (as the profile's Effect_<n> rows and the
// forced name spell it) to the factory of its routine.
class EFFECTS_EXPORT EffectRegistry {
public:
    struct Entry {
        QString name;
        EffectFactory factory; // empty: the family is not built in
    };

    explicit EffectRegistry(std::vector<Entry> entries);

    // The player's table of the eight transition families.
    [[nodiscard]] static const EffectRegistry &standard();

    // A new instance of the named effect, or nullptr when the name has no
    // routine. Names match without regard to case, as routine names always did.
    [[nodiscard]] std::unique_ptr<Effect> create(const QString &name) const;
    // The names that have a routine, in table order.
    [[nodiscard]] QStringList names() const;

private:
    std::vector<Entry> m_entries;
};

} // namespace picbook
