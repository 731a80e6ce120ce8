#pragma once

#include <QString>
#include <variant>

namespace whiskerly {

// The cases of one celebration for the cat to say about the focus streak.
namespace StreakCheers {

struct Milestone {
    int days = 0;
    bool operator==(const Milestone&) const = default;
};

struct LongestStreak {
    int days = 0;
    int previousBest = 0;
    bool operator==(const LongestStreak&) const = default;
};

struct MostInADay {
    int count = 0;
    bool operator==(const MostInADay&) const = default;
};

}  // namespace StreakCheers

using StreakCheer = std::variant<StreakCheers::Milestone, StreakCheers::LongestStreak, StreakCheers::MostInADay>;

// The words of the cheer. "{, pal}" stays in: the cat's line voice fills or drops it.
QString text(const StreakCheer& cheer);

}  // namespace whiskerly
