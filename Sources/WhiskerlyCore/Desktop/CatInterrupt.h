#pragma once

#include "Reminders/ReminderKind.h"

#include <variant>

namespace whiskerly {

// Requests from outside the cat's own routine.
namespace CatInterrupts {

// Act out a break of this kind.
struct ReminderCue {
    ReminderKind kind = ReminderKind::stand;
    bool operator==(const ReminderCue&) const = default;
};
struct Hide {
    bool operator==(const Hide&) const = default;
};
struct Show {
    bool operator==(const Show&) const = default;
};
struct DragStart {
    bool operator==(const DragStart&) const = default;
};
struct DragEnd {
    bool operator==(const DragEnd&) const = default;
};
struct Pet {
    bool operator==(const Pet&) const = default;
};
struct StretchNow {
    bool operator==(const StretchNow&) const = default;
};
struct Wake {
    bool operator==(const Wake&) const = default;
};
// Petting a sleeping cat that wakes up.
struct SleepyPet {
    bool operator==(const SleepyPet&) const = default;
};
// Petting a sleeping cat that sleeps on.
struct SleepyPetSnooze {
    bool operator==(const SleepyPetSnooze&) const = default;
};
// A reminder waits for the user's answer.
struct ReminderWaiting {
    bool operator==(const ReminderWaiting&) const = default;
};
// A sleeping cat wakes up to speak a bubble.
struct WakeToTalk {
    bool operator==(const WakeToTalk&) const = default;
};

}  // namespace CatInterrupts

using CatInterrupt =
    std::variant<CatInterrupts::ReminderCue, CatInterrupts::Hide, CatInterrupts::Show, CatInterrupts::DragStart,
                 CatInterrupts::DragEnd, CatInterrupts::Pet, CatInterrupts::StretchNow, CatInterrupts::Wake,
                 CatInterrupts::SleepyPet, CatInterrupts::SleepyPetSnooze, CatInterrupts::ReminderWaiting,
                 CatInterrupts::WakeToTalk>;

}  // namespace whiskerly
