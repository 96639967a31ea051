#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <utility>

// How long the screen stood still: the longest time the event loop went without running a 50 ms
// timer, since the last reading.
class StallMeter {
public:
    StallMeter() {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] { note(); });
        clock_.start();
        timer_.start();
    }
    qint64 take() {
        note();
        return std::exchange(longest_, 0);
    }

private:
    void note() { longest_ = std::max(longest_, clock_.restart()); }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};
