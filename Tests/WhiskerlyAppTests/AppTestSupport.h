#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace whiskerly::testing {

// Handles the events that come within `ms`, blocked in the event loop between them: a test
// that waits leaves the processor to the tests beside it and to the programs it drives.
inline void processEventsWithin(int ms) {
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    wake.start(std::max(ms, 0));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Runs the event loop until `done` or the time limit; answers whether `done` came true. `done`
// is asked after every event and at least once a millisecond, for what comes without one.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        processEventsWithin(1);
    }
    return true;
}

// Runs the event loop for a while, for checks that something does not happen.
inline void spin(int ms) {
    QElapsedTimer timer;
    timer.start();
    for (qint64 left = ms; left > 0; left = ms - timer.elapsed()) processEventsWithin(int(left));
}

}  // namespace whiskerly::testing
