#pragma once

#include <QString>

namespace whiskerly {

// Today's 0 to 100 focus score: completed focus sessions against the streak goal and healthy
// breaks against the reminders' total daily goal, each weighing half.
namespace FocusScore {

struct Part {
    int done = 0;
    int goal = 0;

    // 0 without a goal; done beyond the goal counts as the whole goal.
    double fraction() const;
    // "2 of 4", "4 of 4 ✓".
    QString detail() const;
    bool operator==(const Part&) const = default;
};

struct Parts {
    Part sessions;
    Part breaks;

    // Rounded to the nearest integer, halves away from zero.
    int score() const;
    bool operator==(const Parts&) const = default;
};

// The sentence of a score band for the score tile.
QString line(int score);

}  // namespace FocusScore
}  // namespace whiskerly
