#pragma once

#include "Platform/FramePlayer.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace whiskerly {

// Plays timelines on a thread of its own: a plain loop that sleeps until the next frame is due,
// puts it, and sleeps again, with no event loop. The main thread only hands it timelines and
// stops it. Frames due while it was late are skipped to the latest, shown whole.
class ThreadFramePlayer final : public FramePlayer {
public:
    // Puts `area` of `pixels` on `window` with the picture's top-left at `at`; false when it cannot.
    using Output = std::function<bool(WId window, const QImage& pixels, const QRect& area, QPoint at)>;
    // Made on the player's thread before its first frame, and dropped there when it ends.
    using OutputFactory = std::function<Output()>;

    explicit ThreadFramePlayer(OutputFactory makeOutput);
    ~ThreadFramePlayer() override;
    ThreadFramePlayer(const ThreadFramePlayer&) = delete;
    ThreadFramePlayer& operator=(const ThreadFramePlayer&) = delete;

    bool play(FrameTimeline timeline, Clock::time_point start) override;
    void stop() override;

    // Frames put so far, and timelines that could not be put (the output refused).
    std::uint64_t framesPut() const;
    std::uint64_t refusals() const;

private:
    void run();

    OutputFactory makeOutput_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<FrameTimeline> timeline_;
    Clock::time_point start_;
    std::size_t next_ = 0;
    bool quit_ = false;
    std::uint64_t framesPut_ = 0;
    std::uint64_t refusals_ = 0;
    std::thread thread_;
};

}  // namespace whiskerly
