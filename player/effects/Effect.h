#pragma once

#include <player/effects/effects_export.h>

#include <QString>
#include <cstdint>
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

// What one transition did, for the timing log: the effect, its variant, the
// nominal duration (the sum of its step intervals and pauses) and the measured
// one (ms), and how many steps reached the screen and how many were drawn but
// not shown because they were late.
struct EFFECTS_EXPORT TransitionRecord {
    QString effect;
    int variant = -1;
    std::int64_t nominalMs = 0;
    std::int64_t measuredMs = 0;
    int stepsShown = 0;
    int stepsSkipped = 0;
    bool interrupted = false;
};

// What an effect may use besides the boxes.
struct EFFECTS_EXPORT EffectContext {
    EffectSettings &settings;
    Clock &clock;
    Random &random;
    Dialogs &dialogs;
    // Lets pending window events run (no-op in tests).
    std::function<void()> processEvents = [] {};
    // True when the running transition is to end at its next step (an exit
    // request, or a navigation command that wants the slide at once).
    std::function<bool()> interrupted = [] { return false; };
    // Filled at the end of every paced transition.
    TransitionRecord lastTransition{};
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
