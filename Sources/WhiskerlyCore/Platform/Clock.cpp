#include "Platform/Clock.h"

#include <chrono>

namespace whiskerly {

Date SystemClock::now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return Date::fromUnixSeconds(std::chrono::duration<double>(since).count());
}

}  // namespace whiskerly
