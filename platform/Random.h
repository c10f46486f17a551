#pragma once

#include <platform/platform_export.h>

#include <cstdint>
#include <random>
#include <vector>

namespace picbook {

// The one pseudo-random source of a process: uniform fractions in [0, 1).
// Injected wherever a draw is made so tests can fix the draws.
class PLATFORM_EXPORT Random {
public:
    virtual ~Random() = default;
    [[nodiscard]] virtual double next() = 0;
};

class PLATFORM_EXPORT SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : m_engine(seed) {}
    void reseed(std::uint64_t seed) { m_engine.seed(seed); }
    [[nodiscard]] double next() override { return m_dist(m_engine); }

private:
    std::mt19937_64 m_engine;
    std::uniform_real_distribution<double> m_dist{0.0, 1.0};
};

// Hands out the given fractions in turn, cycling when it runs out.
class PLATFORM_EXPORT FixedRandom final : public Random {
public:
    explicit FixedRandom(std::vector<double> draws) : m_draws(std::move(draws)) {}
    [[nodiscard]] double next() override {
        if (m_draws.empty())
            return 0.0;
        const double v = m_draws[m_pos % m_draws.size()];
        ++m_pos;
        return v;
    }
    [[nodiscard]] std::size_t drawsTaken() const { return m_pos; }

private:
    std::vector<double> m_draws;
    std::size_t m_pos = 0;
};

// The process-wide generator; programs seed it once at start.
PLATFORM_EXPORT Random &processRandom();
PLATFORM_EXPORT void seedProcessRandom(std::uint64_t seed);

} // namespace picbook
