#pragma once

#include "CatPacks/PuffFrames.h"
#include "Platform/OverlayWindowing.h"
#include "Platform/CoordinatorTimer.h"

#include <QPointer>
#include <QRect>
#include <QRectF>
#include <functional>
#include <memory>

namespace whiskerly {

class OverlayWindow;

// The small cloud that covers the cat coming or going: eight frames a tenth of a second apart
// in a click-through window just above the cat's. The peak step (the cat swapped in or out
// behind the cloud) runs just before the fourth frame, the end step once the cloud is gone.
// One cloud at a time: a new one first finishes the running one, and any cloud its steps
// start, so no step is ever lost.
// Without frames both steps run at once. Main thread only.
class PuffEffect {
public:
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;
    static constexpr double frameInterval = 0.1;
    // The frame index whose arrival runs the peak step.
    static constexpr int peakFrame = 3;

    // `windowing` (may be null) must outlive this. An empty factory makes Qt timers.
    PuffEffect(OverlayWindowing* windowing, std::shared_ptr<const PuffFrames> frames, TimerFactory makeTimer = {});
    ~PuffEffect();
    PuffEffect(const PuffEffect&) = delete;
    PuffEffect& operator=(const PuffEffect&) = delete;

    // Plays the puff sound as a cloud starts.
    bool soundOn = false;
    std::function<void()> playSound;

    // `over` in Qt's global coordinates (usually the cat's frame); the cloud shows above `cat`
    // and on its workspaces.
    void play(const QRect& over, OverlayWindow& cat, std::function<void()> atPeak, std::function<void()> atEnd = {});
    // Ends the running cloud now: a pending peak step runs, the window goes, then the end step.
    void finish();

    bool isRunning() const { return running_; }
    bool hasFrames() const { return frames_ && !frames_->isEmpty(); }
    OverlayWindow* window() const { return window_.data(); }
    // The frame on show, 0 to 7.
    int frameIndex() const { return index_; }

    // The cloud's frame for a rectangle, both in Qt's coordinates: 5 % wider, centred on it,
    // its bottom 4 % of the width above the rectangle's, as tall as the first frame's shape.
    static QRectF cloudFrame(const QRectF& over, QSize firstFrame);

private:
    void tick();

    OverlayWindowing* windowing_;
    std::shared_ptr<const PuffFrames> frames_;
    TimerFactory makeTimer_;
    QPointer<OverlayWindow> window_;
    std::unique_ptr<CoordinatorTimer> timer_;
    std::function<void()> pendingPeak_;
    std::function<void()> pendingEnd_;
    bool running_ = false;
    int index_ = 0;
    // Bumped by every play and finish, so a step that starts or ends a cloud is noticed.
    unsigned generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace whiskerly
