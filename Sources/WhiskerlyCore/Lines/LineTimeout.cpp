/*
 * Races an operation against a deadline, using one gate that both threads own through a
 * shared_ptr. The operation runs on a detached thread while the caller waits on the condition
 * variable. Under the lock, the first side to see `done` false sets it and settles the outcome, so
 * a result that arrives after the timeout is dropped. The gate outlives the caller's return,
 * because the thread keeps its own reference.
 */
#include "Lines/LineTimeout.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace whiskerly {

namespace {

// Shared by the caller and the operation's thread; whoever finds `done` false finishes the call.
struct LineTimeoutGate {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::optional<std::expected<QString, LineWriteError>> result;
    std::stop_source stop;
};

}  // namespace

std::expected<QString, LineWriteError> withLineTimeout(double seconds, LineOperation operation) {
    // The cap keeps the cast to clock ticks from overflowing: 1e9 s is 1e18 ns, well under the
    // 64-bit limit of about 9.2e18.
    const double limit = std::isnan(seconds) || seconds < 0 ? 0.0 : std::min(seconds, 1e9);
    auto gate = std::make_shared<LineTimeoutGate>();

    try {
        std::thread([gate, operation = std::move(operation)]() mutable {
            std::expected<QString, LineWriteError> outcome = std::unexpected(LineWriteError::failed);
            try {
                outcome = operation(gate->stop.get_token());
            } catch (...) {
                outcome = std::unexpected(LineWriteError::failed);
            }
            std::lock_guard held(gate->lock);
            if (gate->done) return;
            gate->done = true;
            gate->result = std::move(outcome);
            gate->finished.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::unexpected(LineWriteError::failed);  // no thread to run it on
    }

    std::unique_lock held(gate->lock);
    const auto due = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                            std::chrono::duration<double>(limit));
    // The predicate covers spurious wake-ups and an operation that finished before the wait began.
    gate->finished.wait_until(held, due, [&] { return gate->done; });
    if (gate->done) return std::move(*gate->result);
    gate->done = true;
    gate->stop.request_stop();
    return std::unexpected(LineWriteError::timeout);
}

}  // namespace whiskerly
