/*
 * Real-time clock: sleep blocks the calling thread only for positive durations, and now() reads
 * local wall time.
 */
#include "Clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace picbook {

std::int64_t SystemClock::tickCount() const {
    // Started on the first call, so ticks count from then.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void SystemClock::sleep(std::int64_t ms) {
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

} // namespace picbook
