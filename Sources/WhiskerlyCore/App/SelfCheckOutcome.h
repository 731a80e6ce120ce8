#pragma once

#include "App/SelfCheckItem.h"
#include "App/UserNotice.h"

#include <QString>
#include <optional>
#include <variant>

namespace whiskerly {

// What came of one launch self-check.
struct SelfCheckOutcome {
    struct Repair {
        SelfCheckItem what;
        // For the log and the diagnostics report; never shown to the user.
        QString reason;
        // Absent when the user need not hear of it.
        std::optional<UserNotice> userNotice;
        bool operator==(const Repair&) const = default;
    };
    // Something was wrong and it has been fixed, or its fix has been started.
    struct Repaired {
        Repair repair;
        bool operator==(const Repaired&) const = default;
    };
    // Something is wrong and cannot be fixed here; a safe substitute stands in.
    struct FailedSafe {
        Repair repair;
        bool operator==(const FailedSafe&) const = default;
    };
    struct Passed {
        bool operator==(const Passed&) const = default;
    };

    using Value = std::variant<Repaired, FailedSafe, Passed>;
    Value value = Passed{};

    static SelfCheckOutcome repaired(Repair repair) { return {Repaired{std::move(repair)}}; }
    static SelfCheckOutcome failedSafe(Repair repair) { return {FailedSafe{std::move(repair)}}; }
    static SelfCheckOutcome passed() { return {Passed{}}; }

    // The repair of a repaired or failed-safe outcome; none for a pass.
    const Repair* repair() const;

    bool operator==(const SelfCheckOutcome&) const = default;
};

}  // namespace whiskerly
