// The Wipe, RndSquare and LineTransform transitions at full-HD and 4K:
//  - BM_MemcpyFrameF: a plain memcpy of one frame, the yardstick of this run;
//  - BM_StepF: the drawing time of each step of a whole transition run in
//    virtual time (no pacing), mean and worst, for every variant, against the
//    memcpy and against the step's interval P;
//  - BM_TransitionF: the costliest variant of each family with real pacing
//    (SystemClock) and no display, against its nominal duration.

#include "BenchSurfaces.h"
#include <platform/Clock.h>
#include <platform/QuietDialogs.h>
#include <platform/Random.h>
#include <player/effects/LineTransformEffect.h>
#include <player/effects/MapEffectSettings.h>
#include <player/effects/RndSquareEffect.h>
#include <player/effects/WipeEffect.h>
#include <slide/Surface.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using picbook::bench::noisySurface;

using namespace picbook;
using Steady = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

enum FamilyId { Wipe, RndSquare, LineTransform };

struct Family {
    const char *name;
    int variants;
    double intervalMs; // P with the default keys (RndSquare: its fixed 1 ms)
};

const Family kFamilies[] = {
    {"Wipe", 22, 20},
    {"RndSquare", 1, 1},
    {"LineTransform", 20, 20},
};

std::unique_ptr<Effect> makeEffect(int family) {
    switch (family) {
    case Wipe:
        return std::make_unique<WipeEffect>();
    case RndSquare:
        return std::make_unique<RndSquareEffect>();
    default:
        return std::make_unique<LineTransformEffect>();
    }
}

// Nominal duration with the default keys: steps x P plus the fixed pauses.
double nominalMs(int family, int variant) {
    switch (family) {
    case Wipe:
        return (variant >= 18 ? 100 : 200) * 20.0;
    case RndSquare:
        return 1200 * 1.0;
    default:
        if (variant == 8 || variant == 9)
            return (variant == 8 ? 50 : 40) * 21.0;
        if (variant < 10) // every other line, then the rest: about Lx or Ly steps
            return (variant < 4 ? 100 : 80) * 21.0 + 500;
        return variant == 14 || variant == 19 ? 100 * 21.0 : 200 * 21.0 + 500;
    }
}

// The boxes of a transition as the framework hands them to an effect.
struct Boxes {
    explicit Boxes(QSize size)
        : scr(noisySurface(size, 2)), tmp(size), tmp2(size), dest(noisySurface(size, 1)) {
        scr.keepImageAsPicture();
        tmp.setPicture(dest.image());
        tmp2.setPicture(dest.image());
        // The pictures still share the screen's pixels; from the second
        // transition on the scratch boxes keep buffers of their own. Detach
        // here so the first step is not charged with a whole-frame copy.
        (void)dest.imageRef().bits();
    }
    Surface scr, tmp, tmp2, dest;
    EffectBoxes refs{scr, tmp, tmp2, dest};
};

// The variants whose steps cost most (from BM_StepF): Wipe's iris closing
// (its first step mixes the whole picture) and clock; LineTransform's combined
// column slide (every column moves every step) and its sweep.
struct Worst {
    int family;
    int variant;
};
const Worst kWorst[] = {{Wipe, 19},     {Wipe, 20},          {Wipe, 8},
                        {RndSquare, 0}, {LineTransform, 19}, {LineTransform, 0}};

void BM_MemcpyFrameF(benchmark::State &state) {
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Surface src = noisySurface(size, 3);
    QImage out(size, QImage::Format_RGB32);
    const auto bytes = static_cast<size_t>(out.sizeInBytes());
    for (auto _ : state) {
        std::memcpy(out.bits(), src.image().constBits(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes));
}

// One run in virtual time: the drawing time of each step (ms), from one
// refresh to the next.
std::vector<double> stepTimes(int family, int variant, QSize size) {
    Boxes b(size);
    MapEffectSettings settings;
    VirtualClock clock;
    FixedRandom random({(variant + 0.5) / kFamilies[family].variants});
    QuietDialogs dialogs;
    EffectContext context{settings, clock, random, dialogs};
    std::vector<double> times;
    auto last = Steady::now();
    b.dest.setRefreshListener([&](const QRect &) {
        const auto now = Steady::now();
        times.push_back(Millis(now - last).count());
        last = now;
    });
    const auto effect = makeEffect(family);
    last = Steady::now();
    effect->run(b.refs, context);
    return times;
}

// Steps are timed over three runs and each step keeps its fastest time, so
// that a step the scheduler interrupted does not pass for a slow one.
void BM_StepF(benchmark::State &state) {
    const int family = static_cast<int>(state.range(0));
    const int variant = static_cast<int>(state.range(1));
    const QSize size(static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    const Family &f = kFamilies[family];
    std::vector<double> best;
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            const std::vector<double> times = stepTimes(family, variant, size);
            if (best.empty())
                best = times;
            for (size_t i = 0; i < std::min(best.size(), times.size()); ++i)
                best[i] = std::min(best[i], times[i]);
        }
        double total = 0;
        for (double t : best)
            total += t;
        state.SetIterationTime(total / 1000);
    }
    double total = 0, worst = 0;
    for (double t : best) {
        total += t;
        worst = std::max(worst, t);
    }
    state.SetLabel(f.name);
    state.counters["steps"] = static_cast<double>(best.size());
    state.counters["mean_ms"] = best.empty() ? 0 : total / static_cast<double>(best.size());
    state.counters["worst_ms"] = worst;
    state.counters["worst/P"] = worst / f.intervalMs;
}

void BM_TransitionF(benchmark::State &state) {
    const Worst w = kWorst[state.range(0)];
    const QSize size(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const Family &f = kFamilies[w.family];
    double elapsed = 0;
    for (auto _ : state) {
        Boxes b(size);
        MapEffectSettings settings;
        SystemClock clock;
        FixedRandom random({(w.variant + 0.5) / f.variants});
        QuietDialogs dialogs;
        EffectContext context{settings, clock, random, dialogs};
        const auto begin = Steady::now();
        makeEffect(w.family)->run(b.refs, context);
        elapsed = Millis(Steady::now() - begin).count();
        state.SetIterationTime(elapsed / 1000);
    }
    const double nominal = nominalMs(w.family, w.variant);
    state.SetLabel(f.name);
    state.counters["variant"] = w.variant;
    state.counters["nominal_ms"] = nominal;
    state.counters["duration/nominal"] = elapsed / nominal;
}

void sizes(benchmark::internal::Benchmark *b) {
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

void everyVariant(benchmark::internal::Benchmark *b) {
    b->ArgNames({"family", "v", "w", "h"});
    for (int family = 0; family < 3; ++family)
        for (int v = 0; v < kFamilies[family].variants; ++v)
            b->Args({family, v, 1920, 1080})->Args({family, v, 3840, 2160});
    b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

void worstVariants(benchmark::internal::Benchmark *b) {
    b->ArgNames({"case", "w", "h"});
    for (int k = 0; k < static_cast<int>(std::size(kWorst)); ++k)
        b->Args({k, 1920, 1080})->Args({k, 3840, 2160});
    b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MemcpyFrameF)->Apply(sizes);
BENCHMARK(BM_StepF)->Apply(everyVariant);
BENCHMARK(BM_TransitionF)->Apply(worstVariants);

} // namespace
