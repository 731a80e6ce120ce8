/*
 * Checks that the idle monitor turns a stream of idle times into single began and ended changes,
 * keeping its state between samples. Samples are in seconds and thresholds in minutes: with a
 * threshold of 5, 299 is still active and 300 already counts as idle.
 */
#include "Reminders/IdleMonitor.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using Samples = std::vector<std::optional<double>>;
using Changes = std::vector<std::optional<IdleChange>>;

Changes run(IdleMonitor& monitor, const Samples& samples, qint64 threshold = 5) {
    Changes changes;
    for (const auto& s : samples) changes.push_back(monitor.update(s, threshold));
    return changes;
}

TEST(IdleMonitor, ReportsOnlyTheEdges) {
    IdleMonitor monitor;
    EXPECT_EQ(run(monitor, {299.0, 300.0, 400.0, 10.0}),
              (Changes{std::nullopt, IdleChange::idleBegan, std::nullopt, IdleChange::idleEnded}));
    EXPECT_FALSE(monitor.isIdle());
}

TEST(IdleMonitor, AnAbsentSampleChangesNothing) {
    IdleMonitor monitor;
    EXPECT_EQ(run(monitor, {400.0, std::nullopt, 500.0}), (Changes{IdleChange::idleBegan, std::nullopt, std::nullopt}));
    EXPECT_TRUE(monitor.isIdle());
}

TEST(IdleMonitor, ResetMakesTheNextLongSampleBeginAgain) {
    IdleMonitor monitor;
    EXPECT_EQ(monitor.update(600.0, 5), IdleChange::idleBegan);
    monitor.reset();
    EXPECT_FALSE(monitor.isIdle());
    EXPECT_EQ(monitor.update(600.0, 5), IdleChange::idleBegan);
    // The threshold is read at every sample.
    EXPECT_EQ(monitor.update(600.0, 11), IdleChange::idleEnded);
}

}  // namespace
