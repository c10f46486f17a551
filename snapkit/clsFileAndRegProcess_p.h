/*
 * Private state of clsFileAndRegProcess: the product key name plus an optional random source and
 * clock. When either is null, rng() and clk() fall back to process-wide defaults.
 */
#pragma once

#include "clsFileAndRegProcess.h"

#include <platform/Clock.h>
#include <platform/Random.h>

namespace snapkit {

struct clsFileAndRegProcess::Private {
    QString processKeyName;
    picbook::Random *random = nullptr; // null: the process generator
    picbook::Clock *clock = nullptr;   // null: the system clock

    picbook::Random &rng() const { return random ? *random : picbook::processRandom(); }
    picbook::Clock &clk() const {
        static picbook::SystemClock system;
        return clock ? *clock : system;
    }
};

} // namespace snapkit
