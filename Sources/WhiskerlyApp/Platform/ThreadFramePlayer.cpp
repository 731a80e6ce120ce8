#include "Platform/ThreadFramePlayer.h"

#include <pthread.h>

namespace whiskerly {

ThreadFramePlayer::ThreadFramePlayer(OutputFactory makeOutput) : makeOutput_(std::move(makeOutput)) {}

ThreadFramePlayer::~ThreadFramePlayer() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        timeline_.reset();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool ThreadFramePlayer::play(FrameTimeline timeline, Clock::time_point start) {
    if (!makeOutput_ || timeline.frames.empty() || timeline.pictures.empty()) return false;
    for (const auto& frame : timeline.frames)
        if (frame.picture >= timeline.pictures.size()) return false;
    {
        std::lock_guard lock(mutex_);
        timeline_ = std::move(timeline);
        start_ = start;
        // The first frame is on screen already.
        next_ = 1;
    }
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
        pthread_setname_np(thread_.native_handle(), "frame-player");
    }
    wake_.notify_all();
    return true;
}

void ThreadFramePlayer::stop() {
    // A frame being put holds the lock: once it is ours, the thread puts nothing more.
    std::lock_guard lock(mutex_);
    timeline_.reset();
}

std::uint64_t ThreadFramePlayer::framesPut() const {
    std::lock_guard lock(mutex_);
    return framesPut_;
}

std::uint64_t ThreadFramePlayer::refusals() const {
    std::lock_guard lock(mutex_);
    return refusals_;
}

void ThreadFramePlayer::run() {
    Output output;
    bool made = false;
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (!timeline_ || next_ >= timeline_->frames.size()) {
            wake_.wait(lock);
            continue;
        }
        const auto dueAt = [&](std::size_t i) {
            return start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeline_->frames[i].at));
        };
        if (Clock::now() < dueAt(next_)) {
            // Woken early by a new timeline, a stop or by nothing: the state is looked at again.
            wake_.wait_until(lock, dueAt(next_));
            continue;
        }
        if (!made) {
            // Connecting takes a round trip: not while the main thread may wait for the lock.
            lock.unlock();
            output = makeOutput_();
            lock.lock();
            made = true;
            continue;
        }
        // Late: the latest frame that is due, whole, since those skipped changed other parts.
        const auto now = Clock::now();
        std::size_t index = next_;
        while (index + 1 < timeline_->frames.size() && dueAt(index + 1) <= now) ++index;
        const FrameTimeline::Frame& frame = timeline_->frames[index];
        const QImage& picture = timeline_->pictures[frame.picture];
        const QRect area = index != next_ ? picture.rect() : frame.area;
        if (output && output(timeline_->window, picture, area, timeline_->at)) {
            ++framesPut_;
            next_ = index + 1;
        } else {
            // Nothing more is tried; the owner hears of it (under the lock: never after a stop).
            ++refusals_;
            timeline_.reset();
            if (onRefused) onRefused();
        }
    }
    lock.unlock();
    output = nullptr;
}

}  // namespace whiskerly
