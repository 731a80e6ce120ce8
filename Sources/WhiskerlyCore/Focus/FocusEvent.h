#pragma once

#include "Focus/FocusSession.h"

#include <variant>

namespace whiskerly {

// The cases of what one step of the focus timer produced.
namespace FocusEvents {

// A focus ended: at its scheduled end (completed) or by a stop (not completed).
struct SessionFinished {
    FocusSession session;
    bool operator==(const SessionFinished&) const = default;
};

// A break began right after a completed focus.
struct BreakStarted {
    bool isLong = false;
    bool operator==(const BreakStarted&) const = default;
};

// A focus began.
struct FocusStarted {
    bool operator==(const FocusStarted&) const = default;
};

// A break ran out or was skipped; the timer waits in `ready`.
struct BreakEnded {
    bool operator==(const BreakEnded&) const = default;
};

// The user stopped the timer; it is back in `idle`.
struct Stopped {
    bool operator==(const Stopped&) const = default;
};

}  // namespace FocusEvents

using FocusEvent = std::variant<FocusEvents::SessionFinished, FocusEvents::BreakStarted, FocusEvents::FocusStarted,
                                FocusEvents::BreakEnded, FocusEvents::Stopped>;

}  // namespace whiskerly
