/*
 * Gives the active window's process, or none without a window or process.
 */
#include "Platform/FullScreenWatch.h"

namespace whiskerly {

std::optional<std::int64_t> FullScreenWatch::activeProcessID() {
    const auto active = activeWindow();
    return active ? active->processID : std::nullopt;
}

}  // namespace whiskerly
