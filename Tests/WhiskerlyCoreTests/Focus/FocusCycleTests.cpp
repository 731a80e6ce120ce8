/*
 * Checks the model of one focus cycle: a row of focus and break segments built from the phase, the
 * number of completed focuses, the progress and the settings. Everything shown is derived from
 * those four inputs at construction, including the fills, the current segment, the titles and the
 * hint for what comes next. The card and status lines then add the paused and away states. The
 * last test covers shares, which divides a width among segments by their minutes and needs no
 * cycle.
 */
#include "Focus/FocusCycle.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace whiskerly;
using CycleKind = FocusCycle::Kind;

namespace {

const FocusSettings cycleSettings;  // 25 / 5 / 15, long break after 4

std::vector<double> fills(const FocusCycle& cycle) {
    std::vector<double> result;
    for (const auto& s : cycle.segments) result.push_back(s.fill);
    return result;
}

// Collects every match and not just the first, so a cycle that marked two segments as current
// would fail. An empty result means that no segment is running.
std::vector<int> currentIndexes(const FocusCycle& cycle) {
    std::vector<int> result;
    for (int i = 0; i < int(cycle.segments.size()); ++i)
        if (cycle.segments[size_t(i)].isCurrent) result.push_back(i);
    return result;
}

TEST(FocusCycle, SegmentsAlternateAndEndWithTheLongBreak) {
    // Four focuses, each followed by a break, make 8 segments, and the last break is the long one.
    const FocusCycle cycle(FocusPhase::idle, 0, 0, cycleSettings);
    const std::vector<FocusCycle::Segment> expected{
        {CycleKind::focus, 25, 0, false}, {CycleKind::shortBreak, 5, 0, false}, {CycleKind::focus, 25, 0, false},
        {CycleKind::shortBreak, 5, 0, false}, {CycleKind::focus, 25, 0, false}, {CycleKind::shortBreak, 5, 0, false},
        {CycleKind::focus, 25, 0, false}, {CycleKind::longBreak, 15, 0, false}};
    EXPECT_EQ(cycle.segments, expected);
    // The second to fifth arguments are focus, short break and long break minutes and the number
    // of focuses before the long break. Two focuses give 2 * 2 = 4 segments.
    const FocusCycle two(FocusPhase::idle, 0, 0, FocusSettings(true, 50, 10, 30, 2, 4, false, true, 2));
    EXPECT_EQ(two.segments, (std::vector<FocusCycle::Segment>{{CycleKind::focus, 50, 0, false},
                                                             {CycleKind::shortBreak, 10, 0, false},
                                                             {CycleKind::focus, 50, 0, false},
                                                             {CycleKind::longBreak, 30, 0, false}}));
}

TEST(FocusCycle, TitlesFillsAndHintsPerPhase) {
    struct Case {
        const char* rule;
        FocusPhase phase;
        // Counts the focuses already finished in this cycle, so a running focus is number
        // completed + 1. In the long break it is 0, yet the earlier segments must still be full.
        int completed;
        // Only a running phase uses this, limited to 0 through 1. Ready and idle pass values like
        // 0.7 to show that these are ignored.
        double progress;
        const char* title;
        const char* ringTitle;
        std::optional<QString> next;
        std::vector<double> fills;
        std::vector<int> current;
        // Set even when no segment is current: ready after two focuses points at index 4, the
        // focus that would start next.
        int highlight;
    };
    // A focus sits at index 2 * completed and a short break at 2 * completed - 1, so the break
    // after focus 2 is index 3. The long break is the last index, 7. Counts outside the cycle are
    // pulled in: focus with 9 completed becomes index 6, and a short break with 0 completed
    // becomes index 1. Segments before the running one are full and those after it are empty.
    const Case cases[] = {
        {"first focus under way", FocusPhase::focus, 0, 0.4, "Focus 1", "Focus 1 of 4",
         QStringLiteral("next: 5 min break, long break after 4"), {0.4, 0, 0, 0, 0, 0, 0, 0}, {0}, 0},
        {"the break after focus 2", FocusPhase::shortBreak, 2, 0.5, "Break", "Break",
         QStringLiteral("next: focus 3, long break after 4"), {1, 1, 1, 0.5, 0, 0, 0, 0}, {3}, 3},
        {"the long break", FocusPhase::longBreak, 0, 0.25, "Long break", "Long break",
         QStringLiteral("next: focus 1"), {1, 1, 1, 1, 1, 1, 1, 0.25}, {7}, 7},
        {"the last focus", FocusPhase::focus, 3, 0.1, "Focus 4", "Focus 4 of 4", QStringLiteral("next: long break"),
         {1, 1, 1, 1, 1, 1, 0.1, 0}, {6}, 6},
        {"a count past the cycle is the last focus", FocusPhase::focus, 9, 0, "Focus 4", "Focus 4 of 4",
         QStringLiteral("next: long break"), {1, 1, 1, 1, 1, 1, 0, 0}, {6}, 6},
        {"ready after the second break", FocusPhase::ready, 2, 0.7, "Focus 3", "Focus 3 of 4", std::nullopt,
         {1, 1, 1, 1, 0, 0, 0, 0}, {}, 4},
        {"idle", FocusPhase::idle, 0, 0.9, "Focus 1", "Focus 1 of 4", std::nullopt, {0, 0, 0, 0, 0, 0, 0, 0}, {}, 0},
        {"progress beyond 1 is clamped", FocusPhase::focus, 1, 1.7, "Focus 2", "Focus 2 of 4",
         QStringLiteral("next: 5 min break, long break after 4"), {1, 1, 1, 0, 0, 0, 0, 0}, {2}, 2},
        {"a short break with count 0 is the first break", FocusPhase::shortBreak, 0, -1, "Break", "Break",
         QStringLiteral("next: focus 2, long break after 4"), {1, 0, 0, 0, 0, 0, 0, 0}, {1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const FocusCycle cycle(c.phase, c.completed, c.progress, cycleSettings);
        EXPECT_EQ(cycle.title, QString::fromLatin1(c.title));
        EXPECT_EQ(cycle.ringTitle, QString::fromLatin1(c.ringTitle));
        EXPECT_EQ(cycle.next, c.next);
        EXPECT_EQ(fills(cycle), c.fills);
        EXPECT_EQ(currentIndexes(cycle), c.current);
        EXPECT_EQ(cycle.highlightIndex, c.highlight);
    }
}

TEST(FocusCycle, AOneSessionCycleDoesNotTrap) {
    // The settings never allow it, but the cycle takes any count and must stay inside its segments.
    auto settings = cycleSettings;
    // The cycle shrinks to one focus and one long break, without room for a short break.
    settings.longBreakEvery = 1;
    for (auto phase : FocusPhases::allCases) {
        // Takes in a negative count and counts at and past the end, since each of them feeds the
        // index calculation.
        for (int completed : {-3, 0, 1, 5}) {
            SCOPED_TRACE(toString(phase).toStdString() + " " + std::to_string(completed));
            const FocusCycle cycle(phase, completed, 0.5, settings);
            ASSERT_EQ(cycle.segments.size(), 2u);
            EXPECT_GE(cycle.highlightIndex, 0);
            EXPECT_LT(cycle.highlightIndex, 2);
            // Ready and idle have no current segment, so none is as valid as one.
            EXPECT_LE(currentIndexes(cycle).size(), 1u);
        }
    }
    const FocusCycle rest(FocusPhase::shortBreak, 0, 0.5, settings);
    // There is no short break segment here, so the highlight falls on the only break, at index 1.
    // The title still follows the phase and not the segment's kind.
    EXPECT_EQ(rest.highlightIndex, 1);
    EXPECT_EQ(rest.title, QStringLiteral("Break"));
    // The only focus is also the last one, so the long break follows at once.
    EXPECT_EQ(FocusCycle(FocusPhase::focus, 0, 0.5, settings).next, QStringLiteral("next: long break"));
    // No cycle at all counts as one session.
    settings.longBreakEvery = 0;
    EXPECT_EQ(FocusCycle(FocusPhase::longBreak, 0, 0.5, settings).segments.size(), 2u);
}

TEST(FocusCycle, CardAndStatusLines) {
    struct Case {
        const char* rule;
        FocusPhase phase;
        int completed;
        // In this table away is set only together with paused. It then replaces the word "paused"
        // in the card and "Paused" in the status.
        bool paused, away;
        const char* card;
        const char* status;
    };
    // Pausing keeps the next step in the card but replaces the whole status line with one word.
    // Idle and ready have no next step, so the card is only the title.
    const Case cases[] = {
        {"focus with a short break next", FocusPhase::focus, 1, false, false, "Focus 2. Next: 5 min break",
         "Next up: a 5-minute break. Long break after 4."},
        {"last focus", FocusPhase::focus, 3, false, false, "Focus 4. Next: long break", "Next up: the long break."},
        {"paused by the user", FocusPhase::focus, 1, true, false, "Focus 2, paused. Next: 5 min break", "Paused"},
        {"paused while away", FocusPhase::focus, 1, true, true, "Focus 2, away. Next: 5 min break", "Away"},
        {"a short break", FocusPhase::shortBreak, 2, false, false, "Break. Next: focus 3",
         "Next up: focus 3. Long break after 4."},
        {"the long break", FocusPhase::longBreak, 0, false, false, "Long break. Next: focus 1", "Next up: focus 1."},
        {"idle", FocusPhase::idle, 0, false, false, "Focus 1", "Ready when you are"},
        {"ready", FocusPhase::ready, 2, false, false, "Focus 3", "Ready when you are"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const FocusCycle cycle(c.phase, c.completed, 0.3, cycleSettings);
        EXPECT_EQ(cycle.cardLine(c.paused, c.away), QString::fromUtf8(c.card));
        EXPECT_EQ(cycle.statusLine(c.paused, c.away), QString::fromUtf8(c.status));
    }
    // The article is not adjusted to the number.
    const FocusCycle eight(FocusPhase::focus, 0, 0, FocusSettings(true, 25, 8, 15, 4, 4, false, true, 2));
    EXPECT_EQ(eight.statusLine(false, false), QStringLiteral("Next up: a 8-minute break. Long break after 4."));
}

TEST(FocusCycle, SharesKeepAMinimumAndAddUpToOne) {
    // The minutes add up to 130, so a 5-minute break would get about 0.038 and is raised to the
    // minimum of 0.05. Three such breaks take 0.15 and leave 0.85 for the other 115 minutes.
    const std::vector<int> minutes{25, 5, 25, 5, 25, 5, 25, 15};
    const auto shares = FocusCycle::shares(minutes, 0.05);
    ASSERT_EQ(shares.size(), minutes.size());
    // Compared with a tolerance, because adding rounded fractions need not give exactly 1.
    EXPECT_NEAR(std::accumulate(shares.begin(), shares.end(), 0.0), 1.0, 1e-12);
    for (size_t i : {1u, 3u, 5u}) EXPECT_DOUBLE_EQ(shares[i], 0.05);
    // The others share 0.85 as 25:25:25:25:15.
    for (size_t i : {0u, 2u, 4u, 6u}) EXPECT_DOUBLE_EQ(shares[i], 0.85 * 25 / 115);
    EXPECT_DOUBLE_EQ(shares[7], 0.85 * 15 / 115);

    // Eight segments at 0.2 would need 1.6 in total, so the minimum cannot be met and all get an
    // equal 1/8.
    EXPECT_EQ(FocusCycle::shares(minutes, 0.2), std::vector<double>(8, 0.125));
    EXPECT_EQ(FocusCycle::shares({}, 0.05), std::vector<double>());
    // Without a binding minimum the shares are plain proportions; zero minutes weigh as one.
    const auto plain = FocusCycle::shares({3, 1, 0}, 0);
    // The weights are 3, 1 and 1, with the zero raised to one, so the shares are 3/5, 1/5 and 1/5.
    EXPECT_DOUBLE_EQ(plain[0], 0.6);
    EXPECT_DOUBLE_EQ(plain[1], 0.2);
    EXPECT_DOUBLE_EQ(plain[2], 0.2);
    // Pinning can cascade: once the smallest is pinned, the next one falls below the minimum.
    const auto cascade = FocusCycle::shares({100, 10, 6}, 0.1);
    EXPECT_DOUBLE_EQ(cascade[1], 0.1);
    EXPECT_DOUBLE_EQ(cascade[2], 0.1);
    // With the two small entries held at 0.1 each, the one left takes 1 - 0.2 = 0.8.
    EXPECT_DOUBLE_EQ(cascade[0], 0.8);
}

}  // namespace
