#pragma once

#include "Platform/Date.h"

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
