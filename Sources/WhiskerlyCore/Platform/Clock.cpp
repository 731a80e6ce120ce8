/*
 * Reads the present time in two ways: straight from the system clock, or as a launch time plus the
 * seconds a monotonic timer has counted since.
 */
#include "Platform/Clock.h"

#include <chrono>

namespace whiskerly {

Date SystemClock::now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return Date::fromUnixSeconds(std::chrono::duration<double>(since).count());
}

SteadyClock::SteadyClock() : SteadyClock(SystemClock().now()) {}

SteadyClock::SteadyClock(Date launch) : launch_(launch) { elapsed_.start(); }

Date SteadyClock::now() const { return launch_ + double(elapsed_.nsecsElapsed()) / 1e9; }

}  // namespace whiskerly
