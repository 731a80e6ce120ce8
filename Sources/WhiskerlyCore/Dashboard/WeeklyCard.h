#pragma once

#include <QString>
#include <optional>

namespace whiskerly {

// The home page's card about this week's breaks and focus sessions.
struct WeeklyCard {
    // This week against last week's breaks taken.
    struct Comparison {
        QString text;
        bool up = false;  // this week is ahead

        bool operator==(const Comparison&) const = default;
    };

    QString title;
    QString breaksLine;
    double fraction = 0;  // 0...1
    std::optional<QString> encouragement;
    QString sessionsLine;
    std::optional<Comparison> comparison;
    std::optional<QString> emptyLine;

    bool operator==(const WeeklyCard&) const = default;
};

}  // namespace whiskerly
