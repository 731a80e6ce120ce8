#pragma once

#include <optional>

namespace whiskerly {

// How long ago the kernel started this process: its start time in clock ticks since boot
// (field 22 of /proc/self/stat) against the boot clock. None when that cannot be read.
std::optional<double> secondsSinceProcessStart();

}  // namespace whiskerly
