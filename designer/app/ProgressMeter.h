#pragma once

#include <designer/app/designer_export.h>

#include <QString>
#include <cstdint>

namespace picbook {
class Clock;
}

namespace picbook::designer {

// "Remain time: 2 minutes and 5 second." (125 s and more than a minute),
// "Remain time: 42 second." (0 to 60 s), or "" while nothing can be told:
// the seconds left when elapsedSeconds (whole seconds) brought the work to
// percent, at the same pace. Rounded halves to even.
[[nodiscard]] DESIGNER_EXPORT QString remainTimeText(std::int64_t elapsedSeconds, double percent);
// "33.3%", "100%": the percent label.
[[nodiscard]] DESIGNER_EXPORT QString percentText(double percent);

// The state behind the progress window: the value in per cent, the start
// time (taken when the value is set to 0) and the texts shown. Time comes
// from the injected clock. User-interface thread only.
class DESIGNER_EXPORT ProgressMeter {
public:
    explicit ProgressMeter(const Clock &clock);

    void setValue(double percent);
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] QString percentLabel() const { return percentText(m_value); }
    [[nodiscard]] QString timeLabel() const { return m_time; }
    // The window closes itself shortly after the work reached its end (98 %
    // and more).
    [[nodiscard]] bool finished() const { return m_value >= 98.0; }

private:
    const Clock &m_clock;
    std::int64_t m_start = 0;
    double m_value = 0;
    QString m_time;
};

} // namespace picbook::designer
