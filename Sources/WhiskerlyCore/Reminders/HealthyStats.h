#pragma once

#include "Reminders/ReminderKind.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <variant>

namespace whiskerly {

// Rules that turn completed breaks into streaks, records and words. Stateless and pure.
namespace HealthyStats {

// A celebration the cat says when a completed break deserves one.
struct Cheer {
    // The kind's day streak has just reached the milestone `days`.
    struct KindStreak {
        ReminderKind kind;
        qint64 days;
        bool operator==(const KindStreak&) const = default;
    };
    // The all-kinds streak has just reached the milestone `days`.
    struct AllStreak {
        qint64 days;
        bool operator==(const AllStreak&) const = default;
    };
    // `count` breaks of the kind today beat its previous best day.
    struct BestDay {
        ReminderKind kind;
        qint64 count;
        bool operator==(const BestDay&) const = default;
    };

    std::variant<KindStreak, AllStreak, BestDay> value;

    static Cheer kindStreak(ReminderKind kind, qint64 days) { return {KindStreak{kind, days}}; }
    static Cheer allStreak(qint64 days) { return {AllStreak{days}}; }
    static Cheer bestDay(ReminderKind kind, qint64 count) { return {BestDay{kind, count}}; }

    // What the cat says: "7 days in a row of drinking water!", "New record: 5 stretches today!".
    QString text() const;

    bool operator==(const Cheer&) const = default;
};

// "stand-ups", "stretches", "sips".
QString plural(ReminderKind kind);

// The enabled kind with the longest run, for the streak sentence.
struct LongestRun {
    QString name;
    qint64 days = 0;

    bool operator==(const LongestRun&) const = default;
};

// The one-line streak sentence shown with the statistics. `streak` is the all-kinds streak as
// shown today, `countsToday` whether it already counts today, `doneKinds` how many enabled kinds
// were done today out of `enabledKinds`.
QString streakLine(qint64 streak, bool countsToday, qint64 doneKinds, qint64 enabledKinds, bool dayOff,
                   const std::optional<LongestRun>& longestRun);

}  // namespace HealthyStats

}  // namespace whiskerly
