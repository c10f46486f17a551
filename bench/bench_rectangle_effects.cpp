// The Drag, Mask, Shutter and Matrix transitions at full-HD and 4K:
//  - BM_StepE: the drawing time (thread CPU) of each step of a whole
//    transition run in virtual time (no pacing): mean, 95th percentile and
//    worst, step 1 apart, against a memcpy of one frame measured in the same
//    run and against the step's interval P;
//  - BM_TransitionE: the whole transition with real pacing (SystemClock) and
//    no display, against its nominal duration T x P.
// The keys are left missing, so every family runs with its defaults.

#include "BenchSurfaces.h"
#include <platform/Clock.h>
#include <platform/Random.h>
#include <player/effects/DragEffect.h>
#include <player/effects/MapEffectSettings.h>
#include <player/effects/MaskEffect.h>
#include <player/effects/MatrixEffect.h>
#include <player/effects/ShutterEffect.h>
#include <slide/Surface.h>
#include <testsupport/ScriptedDialogs.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <time.h>
#include <vector>

namespace {

using picbook::bench::noisySurface;

using namespace picbook;
using Seconds = std::chrono::duration<double>;
using Steady = std::chrono::steady_clock;

// One family with the variant that costs most per step and its default
// pacing (the keys are left missing, so the defaults apply).
struct Family {
    const char *name;
    std::function<std::unique_ptr<Effect>()> make;
    std::vector<double> variantDraws;
    int steps;
    int intervalMs;
};

const std::vector<Family> &families() {
    static const std::vector<Family> all = {
        // Every step moves the whole picture; the diagonal also paints strips.
        {"Drag", [] { return std::make_unique<DragEffect>(); }, {7.5 / 8}, 800, 5},
        // The opening doors redraw both old halves in every step.
        {"Mask-doors", [] { return std::make_unique<MaskEffect>(); }, {8.5 / 12}, 400, 10},
        // Sliding in copies the whole part that has entered, up to a full frame.
        {"Mask-slide", [] { return std::make_unique<MaskEffect>(); }, {0.5 / 12}, 400, 10},
        // Graded slats overlap, so more pieces per step.
        {"Shutter", [] { return std::make_unique<ShutterEffect>(); }, {0.5 / 4, 0.25}, 80, 20},
        // Growing up and left rounds each edge separately: the most pieces.
        {"Matrix", [] { return std::make_unique<MatrixEffect>(); }, {3.5 / 4}, 30, 20},
    };
    return all;
}

// The boxes of a transition as the framework hands them to an effect.
struct Boxes {
    explicit Boxes(QSize size) : scr(noisySurface(size, 2)), dest(noisySurface(size, 1)) {
        dest.setBackColor(0x00102030u);
        dest.imageRef() = noisySurface(size, 1).image();
        tmp.setGeometry(dest.geometry());
        tmp2.resize(size);
        tmp.setBackColor(scr.backColor());
        tmp2.setBackColor(scr.backColor());
        tmp.setPicture(dest.image());
        tmp2.setPicture(dest.image());
        scr.keepImageAsPicture();
        // The scratch pictures share the screen's pixels until it is first
        // drawn on; take that one-off copy here rather than in step 1.
        dest.imageRef().bits();
    }
    Surface scr, tmp, tmp2, dest;
};

// CPU time of this thread (ms): the machine may be shared, and a step's
// drawing is all on this thread.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// CPU time of one frame's memcpy, the best of a few.
double memcpyFrameMs(QSize size) {
    const Surface a = noisySurface(size, 3);
    QImage out(size, QImage::Format_RGB32);
    const auto bytes = static_cast<size_t>(out.sizeInBytes());
    double best = 1e9;
    for (int k = 0; k < 5; ++k) {
        const double t0 = threadCpuMs();
        std::memcpy(out.bits(), a.image().constBits(), bytes);
        benchmark::ClobberMemory();
        best = std::min(best, threadCpuMs() - t0);
    }
    return best;
}

QSize frameSize(const benchmark::State &state) {
    return {static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
}

void BM_StepE(benchmark::State &state) {
    const Family &family = families()[static_cast<size_t>(state.range(0))];
    const QSize size = frameSize(state);
    state.SetLabel(family.name);
    const double memcpyMs = memcpyFrameMs(size);
    std::vector<double> stepMs;
    double wallMs = 0;
    for (auto _ : state) {
        Boxes boxes(size);
        MapEffectSettings settings;
        VirtualClock clock;
        FixedRandom random(family.variantDraws);
        testing::ScriptedDialogs dialogs;
        EffectContext context{settings, clock, random, dialogs};
        stepMs.clear();
        stepMs.reserve(static_cast<size_t>(family.steps));
        double last = 0;
        // A refresh ends the drawing of a step; pacing in virtual time costs
        // nothing, so the time between refreshes is the drawing of a step.
        boxes.dest.setRefreshListener([&](const QRect &) {
            const double now = threadCpuMs();
            stepMs.push_back(now - last);
            last = now;
        });
        auto effect = family.make();
        EffectBoxes eb{boxes.scr, boxes.tmp, boxes.tmp2, boxes.dest};
        const auto t0 = Steady::now();
        last = threadCpuMs();
        effect->run(eb, context);
        const double s = Seconds(Steady::now() - t0).count();
        state.SetIterationTime(s);
        wallMs = s * 1e3;
    }
    if (stepMs.size() < 2)
        return;
    // Step 1 also carries the one-off set-up (reading the keys, clearing the
    // scratch box), so it is reported apart from the others.
    const double firstMs = stepMs.front();
    std::vector<double> sorted(stepMs.begin() + 1, stepMs.end());
    double sum = 0;
    for (double ms : sorted)
        sum += ms;
    std::sort(sorted.begin(), sorted.end());
    const double p95 = sorted[sorted.size() * 95 / 100];
    state.counters["memcpy_ms"] = memcpyMs;
    state.counters["P_ms"] = family.intervalMs;
    state.counters["first_ms"] = firstMs;
    state.counters["mean_ms"] = sum / static_cast<double>(sorted.size());
    state.counters["p95_ms"] = p95;
    state.counters["max_ms"] = sorted.back();
    state.counters["p95/P"] = p95 / family.intervalMs;
    state.counters["p95/memcpy"] = p95 / memcpyMs;
    state.counters["wall/step_ms"] = wallMs / static_cast<double>(stepMs.size());
}

// The effect on boxes prepared as the framework prepares them, paced by the
// system clock. The framework's own preparation and final copy are left out:
// they are the same for every family.
void BM_TransitionE(benchmark::State &state) {
    const Family &family = families()[static_cast<size_t>(state.range(0))];
    const QSize size = frameSize(state);
    state.SetLabel(family.name);
    const double nominalMs = static_cast<double>(family.steps) * family.intervalMs;
    double tookMs = 0;
    for (auto _ : state) {
        Boxes boxes(size);
        MapEffectSettings settings;
        SystemClock clock;
        FixedRandom random(family.variantDraws);
        testing::ScriptedDialogs dialogs;
        EffectContext context{settings, clock, random, dialogs};
        auto effect = family.make();
        EffectBoxes eb{boxes.scr, boxes.tmp, boxes.tmp2, boxes.dest};
        const auto t0 = Steady::now();
        effect->run(eb, context);
        const double s = Seconds(Steady::now() - t0).count();
        state.SetIterationTime(s);
        tookMs = s * 1e3;
    }
    state.counters["nominal_ms"] = nominalMs;
    state.counters["took_ms"] = tookMs;
    state.counters["took/nominal"] = tookMs / nominalMs;
}

void familiesAtSizes(benchmark::internal::Benchmark *b) {
    b->ArgNames({"family", "w", "h"});
    for (int f = 0; f < static_cast<int>(families().size()); ++f)
        b->Args({f, 1920, 1080})->Args({f, 3840, 2160});
    b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_StepE)->Apply(familiesAtSizes);
BENCHMARK(BM_TransitionE)->Apply(familiesAtSizes);

} // namespace
