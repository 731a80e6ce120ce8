#pragma once

#include "Focus/FocusPhase.h"

#include <QString>
#include <optional>

namespace whiskerly {

// What the tray ring shows: the phase's progress in whole 48ths.
struct FocusRing {
    static constexpr int steps = 48;

    int step = 0;
    bool paused = false;
    bool isBreak = false;

    double fraction() const { return double(step) / steps; }
    // The ring for a running focus or break; none while idle or ready, whatever the progress.
    static std::optional<FocusRing> from(FocusPhase phase, double progress, bool paused);

    bool operator==(const FocusRing&) const = default;
};

// What the tray icon draws: the paw or the ring, with a dot while a reminder waits.
struct StatusIconState {
    bool badged = false;
    std::optional<FocusRing> ring;

    // The tooltip and accessible description: "Mewtide", "Mewtide — reminder waiting", and with
    // the ring ", focus timer 50 percent" (", paused").
    QString description() const;

    bool operator==(const StatusIconState&) const = default;
};

}  // namespace whiskerly
