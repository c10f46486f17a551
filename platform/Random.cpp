/*
 * Keeps one function-local SeededRandom, built on first use with a fixed seed, behind both
 * functions.
 */
#include "Random.h"

namespace picbook {

namespace {
SeededRandom &instance() {
    static SeededRandom r(0x5eed);
    return r;
}
} // namespace

Random &processRandom() {
    return instance();
}
void seedProcessRandom(std::uint64_t seed) {
    instance().reseed(seed);
}

} // namespace picbook
