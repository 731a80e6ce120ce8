/*
 * Checks that withLineTimeout returns whichever comes first, the operation's outcome or the time
 * limit. An operation that loses is asked to stop but not waited for, so it can still be running
 * after the call returns. For that reason the late operations here share ownership of whatever
 * they touch.
 */
#include "Lines/LineTimeout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <latch>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace whiskerly;

namespace {

TEST(LineTimeout, TheOperationsResultWins) {
    const auto result = withLineTimeout(
        30.0, [](std::stop_token) -> std::expected<QString, LineWriteError> { return QStringLiteral("Hi!"); });
    EXPECT_EQ(result, QStringLiteral("Hi!"));
}

TEST(LineTimeout, TheOperationsErrorWins) {
    const auto result = withLineTimeout(30.0, [](std::stop_token) -> std::expected<QString, LineWriteError> {
        return std::unexpected(LineWriteError::cancelled);
    });
    EXPECT_EQ(result, std::unexpected(LineWriteError::cancelled));
    // An exception does not reach the caller; it is turned into the failed error.
    const auto thrown = withLineTimeout(30.0, [](std::stop_token) -> std::expected<QString, LineWriteError> {
        throw std::runtime_error("model refused");
    });
    EXPECT_EQ(thrown, std::unexpected(LineWriteError::failed));
}

TEST(LineTimeout, AHangingOperationTimesOutAndIsAskedToStop) {
    // The operation waits until it is told to stop, then reports it; it owns what it touches.
    auto stopped = std::make_shared<std::promise<void>>();
    // Taken before the call, because the operation may fulfil the promise at any time after the
    // limit passes.
    auto seen = stopped->get_future();
    const auto result =
        withLineTimeout(0.05, [stopped](std::stop_token stop) -> std::expected<QString, LineWriteError> {
            std::latch released(1);
            // Declared after the latch, so it is destroyed first and the latch outlives any
            // callback still running. If the stop came earlier, the callback runs right here and
            // the wait below ends at once.
            std::stop_callback onStop(stop, [&released] { released.count_down(); });
            released.wait();
            stopped->set_value();
            return QStringLiteral("too late");
        });
    EXPECT_EQ(result, std::unexpected(LineWriteError::timeout));
    EXPECT_EQ(seen.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

TEST(LineTimeout, ZeroNegativeAndNaNLimitsExpireAtOnce) {
    // NaN compares false with everything, so a plain "limit <= 0" test would miss it.
    for (double limit : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(limit);
        // Held shut until the result is in, which proves the call did not wait for the operation.
        auto release = std::make_shared<std::latch>(1);
        const auto result =
            withLineTimeout(limit, [release](std::stop_token) -> std::expected<QString, LineWriteError> {
                release->wait();
                return QStringLiteral("late");
            });
        EXPECT_EQ(result, std::unexpected(LineWriteError::timeout));
        release->count_down();  // the abandoned operation finishes on its own
    }
}

// Infinity must not be converted to a finite clock duration, which it would overflow.
TEST(LineTimeout, AnUnboundedLimitWaitsForTheResult) {
    const auto result = withLineTimeout(
        std::numeric_limits<double>::infinity(),
        [](std::stop_token) -> std::expected<QString, LineWriteError> { return QStringLiteral("done"); });
    EXPECT_EQ(result, QStringLiteral("done"));
}

}  // namespace
