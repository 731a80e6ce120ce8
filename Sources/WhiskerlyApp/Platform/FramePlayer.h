#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <qwindowdefs.h>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace whiskerly {

// Finished pictures for one window and when each shows: what a view knows it will draw over
// the next seconds, worked out ahead.
struct FrameTimeline {
    struct Frame {
        double at = 0;             // seconds from the timeline's start
        std::size_t picture = 0;   // index into pictures
        QRect area;                // what changed since the frame before, device pixels of the picture
    };
    WId window = 0;
    QPoint at;                     // the pictures' top-left in the window, device pixels
    std::vector<QImage> pictures;  // premultiplied ARGB, one size; never changed once handed over
    std::vector<Frame> frames;     // by time; the first is on screen already
    double end = 0;                // seconds from the start; past it nothing is known
};

// Shows a timeline's frames at their times, off the main thread. Any thread may own it; its
// calls come from that thread only.
class FramePlayer {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~FramePlayer() = default;
    // Plays `timeline` from `start` on, in place of whatever played. False when it cannot.
    virtual bool play(FrameTimeline timeline, Clock::time_point start) = 0;
    // Once this returns, no frame of any timeline is put any more.
    virtual void stop() = 0;
    // Called where the frames are put, on the player's own thread, when a frame cannot be put
    // (the timeline is then dropped); never after stop() returned. Set before the first play().
    std::function<void()> onRefused;
};

}  // namespace whiskerly
