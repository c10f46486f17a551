#pragma once

#include <player/effects/effects_export.h>

#include <QString>
#include <functional>
#include <memory>

namespace picbook {

class Clock;
class Dialogs;
class Random;
class Surface;

// Reads one INI key of an effect's section; a missing key is written back
// with its default (the settings store's rule).
class EFFECTS_EXPORT EffectSettings {
public:
    virtual ~EffectSettings() = default;
    virtual QString read(const QString &section, const QString &key,
                         const QString &defaultValue) = 0;
};

// The four picture boxes of a transition.
struct EFFECTS_EXPORT EffectBoxes {
    Surface &scr;  // the new slide, composed (image and picture)
    Surface &tmp;  // scratch, sized like dest; picture = old slide
    Surface &tmp2; // scratch, sized like tmp; picture = old slide
    Surface &dest; // the screen, showing the old slide
};

// What an effect may use besides the boxes.
struct EFFECTS_EXPORT EffectContext {
    EffectSettings &settings;
    Clock &clock;
    Random &random;
    Dialogs &dialogs;
    // Lets pending window events run (no-op in tests).
    std::function<void()> processEvents = [] {};
};

// One transition family. run() draws the steps onto boxes.dest; on failure it
// shows the failure's description in a message box (OK) and returns. The
// framework copies the new slide over the screen afterwards in any case.
class EFFECTS_EXPORT Effect {
public:
    virtual ~Effect() = default;
    [[nodiscard]] virtual QString name() const = 0;
    virtual void run(EffectBoxes &boxes, EffectContext &context) = 0;
};

using EffectFactory = std::function<std::unique_ptr<Effect>()>;

} // namespace picbook
