/*
 * Builds the segment bar, titles and hint of a focus cycle from the timer's phase, count and
 * progress. The constructor works out everything once, and cardLine and statusLine then reword the
 * stored title and hint for their places. Both pick the hint apart by its exact English wording,
 * so a change to that text in the constructor has to be matched in them. shares stands apart and
 * only divides a width among minutes.
 */
#include "Focus/FocusCycle.h"

#include <algorithm>
#include <cmath>

namespace whiskerly {

FocusCycle::FocusCycle(FocusPhase phase, int completedInCycle, double progress, const FocusSettings& settings) {
    const int n = std::max(1, settings.longBreakEvery);
    // Finished focuses, held inside the cycle: with n = 4, a count of 4 or more becomes 3, so the
    // title never goes past "Focus 4".
    const int k = std::clamp(completedInCycle, 0, n - 1);

    segments.reserve(size_t(2 * n));
    // Focuses take the even indices and breaks the odd ones. With n = 4 this fills 0 to 6, and the
    // long break is added after the loop as index 7.
    for (int i = 0; i < 2 * n - 1; ++i) {
        if (i % 2 == 0)
            segments.push_back({Kind::focus, settings.focusMinutes, 0, false});
        else
            segments.push_back({Kind::shortBreak, settings.breakMinutes, 0, false});
    }
    segments.push_back({Kind::longBreak, settings.longBreakMinutes, 0, false});

    const QString focusTitle = QStringLiteral("Focus %1").arg(k + 1);
    // Each finished focus and its break take two segments, so with k = 1 indices 0 and 1 are full
    // and the next focus is index 2.
    int filled = 2 * k;
    std::optional<int> current;
    switch (phase) {
    case FocusPhase::focus:
        title = focusTitle;
        next = k + 1 == n ? QStringLiteral("next: long break")
                          : QStringLiteral("next: %1 min break, long break after %2").arg(settings.breakMinutes).arg(n);
        current = 2 * k;
        break;
    case FocusPhase::shortBreak: {
        // The break that follows focus h. A one-session cycle has no short break at all; the
        // lower bound then wins so the index stays inside the segments.
        const int h = std::max(1, std::min(completedInCycle, n - 1));
        title = QStringLiteral("Break");
        next = QStringLiteral("next: focus %1, long break after %2").arg(h + 1).arg(n);
        // The break after focus h sits at index 2h - 1, and the segments before it are full: for h
        // = 2 that is index 3, with 0 to 2 filled.
        filled = 2 * h - 1;
        current = 2 * h - 1;
        break;
    }
    case FocusPhase::longBreak:
        title = QStringLiteral("Long break");
        next = QStringLiteral("next: focus 1");
        filled = 2 * n - 1;
        current = 2 * n - 1;
        break;
    case FocusPhase::idle:
    case FocusPhase::ready:
        title = focusTitle;
        break;
    }

    // NaN needs its own test because std::clamp would let it through into the fill.
    const double currentFill = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    for (int i = 0; i < int(segments.size()); ++i) {
        auto& segment = segments[size_t(i)];
        if (current && i == *current) {
            segment.fill = currentFill;
            segment.isCurrent = true;
        } else {
            segment.fill = i < filled ? 1.0 : 0.0;
        }
    }
    // Idle and ready have no current segment, so the focus that would start next is highlighted
    // without being marked as current.
    highlightIndex = current.value_or(2 * k);
    ringTitle = title.startsWith(QStringLiteral("Focus")) ? title + QStringLiteral(" of %1").arg(n) : title;
}

QString FocusCycle::cardLine(bool isPaused, bool isAway) const {
    QString line = title;
    if (isPaused) line += isAway ? QStringLiteral(", away") : QStringLiteral(", paused");
    if (next) {
        QString hint = *next;
        // Keeps only the near step: "next: 5 min break, long break after 4" is cut at the comma
        // and then capitalised.
        const qsizetype cut = hint.indexOf(QStringLiteral(", long break after"));
        if (cut >= 0) hint.truncate(cut);
        if (!hint.isEmpty()) hint[0] = hint[0].toUpper();
        line += QStringLiteral(". ") + hint;
    }
    return line;
}

QString FocusCycle::statusLine(bool isPaused, bool isAway) const {
    if (isPaused) return isAway ? QStringLiteral("Away") : QStringLiteral("Paused");
    if (!next) return QStringLiteral("Ready when you are");
    QString rest = *next;
    rest.remove(QStringLiteral("next: "));
    // The second part exists only when the hint names the long break's place. "focus 2, long break
    // after 4" gives "focus 2" and "4", so the line reads "Next up: focus 2. Long break after 4."
    const QStringList parts = rest.split(QStringLiteral(", long break after "));
    QString first = parts.value(0);
    const QString minBreak = QStringLiteral(" min break");
    if (first == QStringLiteral("long break"))
        first = QStringLiteral("the long break");
    else if (first.endsWith(minBreak))
        first = QStringLiteral("a ") + first.chopped(minBreak.size()) + QStringLiteral("-minute break");
    QString line = QStringLiteral("Next up: ") + first + QStringLiteral(".");
    if (parts.size() > 1) line += QStringLiteral(" Long break after ") + parts.value(1) + QStringLiteral(".");
    return line;
}

std::vector<double> FocusCycle::shares(const std::vector<int>& minutes, double minimum) {
    const size_t count = minutes.size();
    if (count == 0) return {};
    // Minimums that already use up the whole cannot all be met, so the parts become equal. Past
    // this point at least one part always stays above the minimum, which keeps freeWeight from
    // reaching zero below.
    if (minimum * double(count) >= 1) return std::vector<double>(count, 1.0 / double(count));

    std::vector<double> weights;
    weights.reserve(count);
    for (int m : minutes) weights.push_back(double(std::max(1, m)));
    std::vector<bool> pinned(count, false);
    std::vector<double> result(count, 0);
    // Pinning a part at the minimum shrinks the others and may push another below it, so the split
    // repeats until a pass pins nothing. For 75, 25 and 5 minutes with a minimum of 0.1, the last
    // part first gets about 0.048 and is pinned. The other two then divide 0.9 into 0.675 and
    // 0.225.
    for (;;) {
        size_t pinnedCount = 0;
        double freeWeight = 0;
        for (size_t i = 0; i < count; ++i) {
            if (pinned[i])
                ++pinnedCount;
            else
                freeWeight += weights[i];
        }
        const double rest = 1.0 - minimum * double(pinnedCount);
        bool newlyPinned = false;
        for (size_t i = 0; i < count; ++i) {
            if (pinned[i]) {
                result[i] = minimum;
                continue;
            }
            result[i] = rest * weights[i] / freeWeight;
        }
        for (size_t i = 0; i < count; ++i) {
            if (!pinned[i] && result[i] < minimum) {
                pinned[i] = true;
                newlyPinned = true;
            }
        }
        if (!newlyPinned) return result;
    }
}

}  // namespace whiskerly
