/*
 * Estimates the time left from the elapsed time and the percent done, and keeps the progress
 * window's value, start time and time text, restarting the clock whenever the value goes back to
 * 0.
 */
#include "ProgressMeter.h"

#include <platform/Clock.h>

#include <cmath>

namespace picbook::designer {

QString remainTimeText(std::int64_t elapsedSeconds, double percent) {
    if (percent <= 0)
        return QString();
    // Elapsed time scaled by the part still to do over the part done: 50 s at 40 % gives 50 * 60 /
    // 40 = 75 s, shown as 1 minutes and 15 second; exactly 60 s stays in seconds.
    const auto s =
        std::int64_t(std::nearbyint(double(elapsedSeconds) * (100.0 - percent) / percent));
    if (s < 0)
        return QString();
    if (s >= 61)
        return QStringLiteral("Remain time: %1 minutes and %2 second.").arg(s / 60).arg(s % 60);
    return QStringLiteral("Remain time: %1 second.").arg(s);
}

QString percentText(double percent) {
    return QString::number(percent) + QLatin1Char('%');
}

ProgressMeter::ProgressMeter(const Clock &clock) : m_clock(clock), m_start(clock.tickCount()) {}

void ProgressMeter::setValue(double percent) {
    if (percent == 0)
        m_start = m_clock.tickCount();
    m_value = percent;
    const std::int64_t elapsed = (m_clock.tickCount() - m_start) / 1000;
    m_time = remainTimeText(elapsed, percent);
}

} // namespace picbook::designer
