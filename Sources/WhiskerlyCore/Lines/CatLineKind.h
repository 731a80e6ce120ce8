/*
 * Models the purpose of a line as one of three alternatives, of which the reminder alone carries
 * data. Values are made through the static factories and read back through reminderKind(), isPet()
 * and isWrapUp(), so callers need not touch the variant.
 */
#pragma once

#include "Reminders/ReminderKind.h"

#include <QString>
#include <compare>
#include <optional>
#include <variant>

namespace whiskerly {

// What a line is for. Ordered, so it can key the line book's tables.
struct CatLineKind {
    struct Reminder {
        ReminderKind kind = ReminderKind::stand;
        auto operator<=>(const Reminder&) const = default;
    };
    struct Pet {
        auto operator<=>(const Pet&) const = default;
    };
    struct WrapUp {
        auto operator<=>(const WrapUp&) const = default;
    };

    using Payload = std::variant<Reminder, Pet, WrapUp>;
    // The variant compares its alternative's position first and the content second, so reminders
    // sort before pet and pet before wrapUp. Reordering Payload changes that order.
    Payload payload;

    static CatLineKind reminder(ReminderKind kind) { return {Reminder{kind}}; }
    static CatLineKind pet() { return {Pet{}}; }
    static CatLineKind wrapUp() { return {WrapUp{}}; }

    // Empty for pet and wrapUp, so one call both tests for a reminder and fetches its kind.
    std::optional<ReminderKind> reminderKind() const {
        if (const auto* r = std::get_if<Reminder>(&payload)) return r->kind;
        return std::nullopt;
    }
    bool isPet() const { return std::holds_alternative<Pet>(payload); }
    bool isWrapUp() const { return std::holds_alternative<WrapUp>(payload); }

    auto operator<=>(const CatLineKind&) const = default;
    bool operator==(const CatLineKind&) const = default;
};

// "reminder.stand", "pet", "wrapUp": for logs and test names.
QString toString(const CatLineKind& kind);

}  // namespace whiskerly
