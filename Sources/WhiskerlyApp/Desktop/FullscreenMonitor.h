#pragma once

#include "Platform/Geometry.h"
#include "Platform/CoordinatorTimer.h"

#include <QMetaObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

class FullScreenWatch;
class ScreenGeometry;
struct ScreenRect;

// Whether another application shows a full-screen window on the cat's display. Evaluated when
// the active window, the desktop, the active window's state or the screens change, and again
// 0.75 s and 2.0 s later, when the window manager has settled; never on a repeating timer.
// Main thread only.
class FullscreenMonitor {
public:
    using TimerFactory = std::function<std::unique_ptr<CoordinatorTimer>()>;

    // Which path answers: the window manager's own full-screen mark, or the window list.
    enum class Method { accessibility, windowList };

    static constexpr std::array<double, 2> settleDelays{0.75, 2.0};
    static constexpr double tolerance = 1;
    static constexpr double topInset = 45;

    // `catScreenFrame`: the frame of the cat's display in points, or none. The watch and the
    // screens must outlive the monitor. An empty factory makes Qt timers; `ownProcessID` is
    // this process unless a test names another.
    FullscreenMonitor(FullScreenWatch& watch, const ScreenGeometry& screens,
                      std::function<std::optional<Rect>()> catScreenFrame, TimerFactory makeTimer = {},
                      std::optional<std::int64_t> ownProcessID = std::nullopt);
    ~FullscreenMonitor();
    FullscreenMonitor(const FullscreenMonitor&) = delete;
    FullscreenMonitor& operator=(const FullscreenMonitor&) = delete;

    // Called with the new state whenever it changes.
    std::function<void(bool)> onChange;

    bool isFullscreen() const { return isFullscreen_; }
    Method method() const;
    int generation() const { return generation_; }

    // Observes the watch and the screens, then evaluates once.
    void start();
    // Ends the observations; pending re-checks do nothing.
    void stop();
    void evaluate();

private:
    void recheck(int generation);
    void store(bool state);
    bool computeState();
    bool windowListFullscreen(std::int64_t pid, const ScreenRect& screen, double primaryHeight);

    FullScreenWatch& watch_;
    const ScreenGeometry& screens_;
    std::function<std::optional<Rect>()> catScreenFrame_;
    std::int64_t ownProcessID_;
    bool isFullscreen_ = false;
    int generation_ = 0;
    std::array<std::unique_ptr<CoordinatorTimer>, 2> rechecks_;
    std::array<QMetaObject::Connection, 2> observers_;
};

QString toString(FullscreenMonitor::Method method);

}  // namespace whiskerly
