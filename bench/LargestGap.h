#pragma once

// The window's responsiveness while work runs on the user-interface thread's
// event loop: a 10 ms timer ticks meanwhile, and the largest gap between its
// ticks (milliseconds) is what a user would feel as a stall.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>

inline double largestGap(const std::function<void()> &work) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 largest = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        largest = std::max(largest, now - last);
        last = now;
    });
    probe.start();
    work();
    largest = std::max(largest, clock.elapsed() - last);
    return double(largest);
}
