#pragma once

#include <platform/platform_export.h>

#include <QDateTime>
#include <cstdint>

namespace picbook {

// Time as the engine and the effects see it. Production code uses SystemClock;
// tests hand in a VirtualClock so pacing runs in virtual time.
class PLATFORM_EXPORT Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary fixed point; only differences matter.
    [[nodiscard]] virtual std::int64_t tickCount() const = 0;
    // Blocks (or advances virtual time) for ms milliseconds.
    virtual void sleep(std::int64_t ms) = 0;
    // Local wall-clock date and time.
    [[nodiscard]] virtual QDateTime now() const = 0;
};

class PLATFORM_EXPORT SystemClock final : public Clock {
public:
    [[nodiscard]] std::int64_t tickCount() const override;
    void sleep(std::int64_t ms) override;
    [[nodiscard]] QDateTime now() const override;
};

// Time only moves when sleep() or advance() is called.
class PLATFORM_EXPORT VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::int64_t startTick = 0,
                          QDateTime startDate = QDateTime(QDate(2026, 1, 1), QTime(12, 0)))
        : m_tick(startTick), m_start(startTick), m_date(std::move(startDate)) {}
    [[nodiscard]] std::int64_t tickCount() const override { return m_tick; }
    void sleep(std::int64_t ms) override { advance(ms); }
    [[nodiscard]] QDateTime now() const override { return m_date.addMSecs(m_tick - m_start); }
    void advance(std::int64_t ms) {
        if (ms > 0)
            m_tick += ms;
    }

private:
    std::int64_t m_tick;
    std::int64_t m_start;
    QDateTime m_date;
};

} // namespace picbook
