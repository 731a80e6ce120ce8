#pragma once

#include "Platform/Date.h"

#include <QElapsedTimer>

namespace whiskerly {

// The one source of "now" for time-dependent components; tests inject fixed clocks.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;
};

class SystemClock final : public Clock {
public:
    Date now() const override;
};

// The wall time at construction carried forward by a monotonic timer: it never goes back when
// the system clock is set, so intervals measured on it (movements, ticks) stay true. Its dates
// drift from the wall clock by every later change of the system time.
class SteadyClock final : public Clock {
public:
    // Starts at the system clock's present time.
    SteadyClock();
    explicit SteadyClock(Date launch);
    Date now() const override;
    Date launch() const { return launch_; }

private:
    Date launch_;
    QElapsedTimer elapsed_;
};

// A clock that answers a set time until told otherwise.
class FixedClock final : public Clock {
public:
    explicit FixedClock(Date now = Date()) : now_(now) {}
    Date now() const override { return now_; }
    void set(Date now) { now_ = now; }
    void advance(double seconds) { now_ += seconds; }

private:
    Date now_;
};

}  // namespace whiskerly
