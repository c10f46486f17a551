#pragma once

#include "Clock.h"
#include "Effect.h"
#include "MapEffectSettings.h"
#include "Random.h"
#include "ScriptedDialogs.h"
#include "Surface.h"

namespace picbook::test {

// Everything an effect may use, faked: virtual time, scripted dialogs and
// in-memory settings, with the random draws chosen by the test.
struct EffectHarness {
    explicit EffectHarness(std::vector<double> draws) : random(std::move(draws)) {}

    MapEffectSettings settings;
    VirtualClock clock;
    FixedRandom random;
    ScriptedDialogs dialogs;
    int eventRuns = 0;
    EffectContext context{settings, clock, random, dialogs, [this] { ++eventRuns; }};
};

// A surface filled with one colour.
inline Surface filled(QSize size, QRgb colour) {
    Surface s(size);
    s.imageRef().fill(colour);
    return s;
}

// The four boxes as the framework hands them over: the new slide in scr, the
// old slide on dest and as the scratch boxes' pictures.
struct Boxes {
    Boxes(QSize size, QRgb oldColour, QRgb newColour)
        : scr(filled(size, newColour)), tmp(size), tmp2(size), dest(filled(size, oldColour)) {
        scr.keepImageAsPicture();
        tmp.setPicture(dest.image());
        tmp2.setPicture(dest.image());
    }
    Surface scr, tmp, tmp2, dest;
    EffectBoxes refs{scr, tmp, tmp2, dest};
};

} // namespace picbook::test
