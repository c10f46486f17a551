// One step of the Blend transition at full-HD and 4K, against a plain memcpy
// of the same frame measured in the same run.

#include "BenchSurfaces.h"
#include <player/effects/BlendEffect.h>
#include <slide/Surface.h>

#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using picbook::bench::noisySurface;

using namespace picbook;

QSize frameSize(const benchmark::State &state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

// The old slide on the screen (kept as its picture) and the new slide.
struct Transition {
    explicit Transition(QSize size) : dest(noisySurface(size, 1)), scr(noisySurface(size, 2)) {
        dest.keepImageAsPicture();
    }
    Surface dest;
    Surface scr;
};

// Alphas that avoid the copy shortcuts at 0 and 255.
int stepAlpha(long long step) {
    return 1 + static_cast<int>(step % 253);
}

void setFrameCounters(benchmark::State &state, QSize size) {
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(size.width()) *
                            size.height() * 4);
}

void BM_MemcpyFrame(benchmark::State &state) {
    const QSize size = frameSize(state);
    const Transition t(size);
    QImage out(size, QImage::Format_RGB32);
    const size_t bytes = static_cast<size_t>(out.sizeInBytes());
    for (auto _ : state) {
        std::memcpy(out.bits(), t.scr.image().constBits(), bytes);
        benchmark::ClobberMemory();
    }
    setFrameCounters(state, size);
}

// What a Blend step does for variant 0: restore the old slide, blend the new.
void BM_BlendStepWhole(benchmark::State &state) {
    const QSize size = frameSize(state);
    Transition t(size);
    const QRect whole(QPoint(0, 0), size);
    long long step = 0;
    for (auto _ : state) {
        const BlendRect r{whole, whole, stepAlpha(++step)};
        t.dest.clearAndBlend(t.scr, std::span(&r, 1));
        benchmark::ClobberMemory();
    }
    setFrameCounters(state, size);
}

// The same two operations one after the other, as separate passes.
void BM_RestoreThenBlendWhole(benchmark::State &state) {
    const QSize size = frameSize(state);
    Transition t(size);
    const QRect whole(QPoint(0, 0), size);
    long long step = 0;
    for (auto _ : state) {
        t.dest.clear();
        Surface::alphaBlend(t.dest, whole, t.scr, whole, stepAlpha(++step));
        benchmark::ClobberMemory();
    }
    setFrameCounters(state, size);
}

// Variants 1 (80 columns) and 3 (80 rows), built as the effect builds them.
void BM_BlendStepBands(benchmark::State &state) {
    const QSize size = frameSize(state);
    const bool columns = state.range(2) == 1;
    Transition t(size);
    const BlendBands bands = blendBands(columns ? size.width() : size.height());
    std::vector<BlendRect> rects;
    long long step = 0;
    for (auto _ : state) {
        const int c = stepAlpha(++step) / 6;
        rects.clear();
        for (int j = 1; j <= kBlendBands; ++j) {
            const BlendBand &b = bands[j - 1];
            const QRect r = columns ? QRect(b.start, 0, b.length, size.height())
                                    : QRect(0, b.start, size.width(), b.length);
            rects.push_back({r, r, blendBandAlpha(c, j, columns ? 1 : 3)});
        }
        t.dest.clearAndBlend(t.scr, rects);
        benchmark::ClobberMemory();
    }
    setFrameCounters(state, size);
}

// The general-purpose way, for reference: QPainter restore plus an opacity draw.
void BM_QPainterStep(benchmark::State &state) {
    const QSize size = frameSize(state);
    Transition t(size);
    long long step = 0;
    for (auto _ : state) {
        QPainter p(&t.dest.imageRef());
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, t.dest.picture());
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setOpacity(stepAlpha(++step) / 255.0);
        p.drawImage(0, 0, t.scr.image());
        p.end();
        benchmark::ClobberMemory();
    }
    setFrameCounters(state, size);
}

void frames(benchmark::internal::Benchmark *b) {
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

void bandFrames(benchmark::internal::Benchmark *b) {
    b->ArgNames({"w", "h", "columns"});
    for (int columns : {1, 0})
        b->Args({1920, 1080, columns})->Args({3840, 2160, columns});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MemcpyFrame)->Apply(frames);
BENCHMARK(BM_BlendStepWhole)->Apply(frames);
BENCHMARK(BM_RestoreThenBlendWhole)->Apply(frames);
BENCHMARK(BM_BlendStepBands)->Apply(bandFrames);
BENCHMARK(BM_QPainterStep)->Apply(frames);

} // namespace
