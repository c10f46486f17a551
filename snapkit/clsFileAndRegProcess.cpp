/*
 * Holds the private state created in the constructor and lets callers replace the random generator
 * and clock that temporary names use.
 */
#include "clsFileAndRegProcess_p.h"

namespace snapkit {

clsFileAndRegProcess::clsFileAndRegProcess() : d(std::make_unique<Private>()) {}
clsFileAndRegProcess::~clsFileAndRegProcess() = default;

void clsFileAndRegProcess::setRandom(picbook::Random *random) {
    d->random = random;
}
void clsFileAndRegProcess::setClock(picbook::Clock *clock) {
    d->clock = clock;
}

} // namespace snapkit
