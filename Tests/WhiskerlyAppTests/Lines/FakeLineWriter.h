/*
 * Stands in for the real line writer so that tests decide what each call answers and when. Test
 * code sets the script and the gate, while the service calls write(), possibly on another thread;
 * one mutex guards everything except the availability, which is atomic.
 */
#pragma once

#include "Lines/CatLineWriting.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace whiskerly::testing {

// A line writer that answers from a script. While `held`, every call waits until the test
// releases it or stop is requested. Any thread.
class FakeLineWriter final : public CatLineWriting {
public:
    using Answer = std::expected<QString, LineWriteError>;

    std::atomic<AILineAvailability> state{AILineAvailability::available};

    AILineAvailability availability() const override { return state.load(); }

    Answer write(const QString& instructions, const QString& prompt, std::stop_token stop) override {
        std::unique_lock held(lock_);
        // Counted and recorded before the wait, so a test can see that a call has arrived while it
        // is still held.
        ++calls_;
        lastInstructions_ = instructions;
        lastPrompt_ = prompt;
        changed_.notify_all();
        std::stop_callback onStop(stop, [this] {
            std::lock_guard guard(lock_);
            changed_.notify_all();
        });
        // The condition is checked again on every wake-up, so a notification that neither opens
        // the gate nor requests a stop sends the call back to waiting.
        changed_.wait(held, [&] { return !held_ || stop.stop_requested(); });
        // A stopped call gets here too and uses up the next scripted answer like any other.
        if (answers_.empty()) return fallback_;
        Answer next = answers_.front();
        answers_.pop_front();
        return next;
    }

    // Answers in order; then `otherwise` for every later call.
    void script(std::deque<Answer> answers, Answer otherwise = std::unexpected(LineWriteError::failed)) {
        // Replaces answers not yet used instead of adding to them.
        std::lock_guard guard(lock_);
        answers_ = std::move(answers);
        fallback_ = std::move(otherwise);
    }
    void hold() {
        std::lock_guard guard(lock_);
        held_ = true;
    }
    void release() {
        std::lock_guard guard(lock_);
        // The gate stays open for later calls until hold() is called again.
        held_ = false;
        changed_.notify_all();
    }
    int calls() const {
        std::lock_guard guard(lock_);
        return calls_;
    }
    QString lastPrompt() const {
        std::lock_guard guard(lock_);
        return lastPrompt_;
    }
    QString lastInstructions() const {
        std::lock_guard guard(lock_);
        return lastInstructions_;
    }

private:
    // Mutable because the const getters lock it as well.
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Answer> answers_;
    Answer fallback_ = std::unexpected(LineWriteError::failed);
    bool held_ = false;
    int calls_ = 0;
    QString lastInstructions_;
    QString lastPrompt_;
};

}  // namespace whiskerly::testing
