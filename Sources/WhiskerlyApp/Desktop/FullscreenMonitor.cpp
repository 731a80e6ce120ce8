/*
 * Keeps one flag up to date from the active window, the cat's screen and, where the window manager
 * gives no full-screen mark, the list of windows. `start()` connects two change signals to
 * `evaluate()`, which computes the state at once and arms two timers to compute it again.
 * `store()` alone writes the flag and reports a change. A generation counter ties each re-check to
 * its evaluation, so a stop or a newer evaluation voids the earlier ones.
 */
#include "Desktop/FullscreenMonitor.h"

#include "Desktop/FullscreenHeuristic.h"
#include "Desktop/ScreenRect.h"
#include "Platform/FullScreenWatch.h"
#include "Platform/Log.h"
#include "Platform/ScreenGeometry.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>

namespace whiskerly {

namespace {

// A bottom-left frame in points, flipped into the window list's top-left space.
ScreenRect fullscreenTopLeft(const Rect& frame, double primaryHeight) {
    // With a primary height of 1000, a frame from y 100 to 400 becomes 600 to 900: its upper edge
    // yields the smaller value.
    return {frame.minX(), primaryHeight - frame.maxY(), frame.maxX(), primaryHeight - frame.minY()};
}

// The heuristic takes 32-bit process ids; narrowing a larger one could make it match another
// process.
bool fullscreenFitsPID(std::int64_t pid) {
    return pid >= std::numeric_limits<std::int32_t>::min() && pid <= std::numeric_limits<std::int32_t>::max();
}

bool fullscreenFinite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

}  // namespace

QString toString(FullscreenMonitor::Method method) {
    switch (method) {
    case FullscreenMonitor::Method::accessibility: return QStringLiteral("accessibility");
    case FullscreenMonitor::Method::windowList: return QStringLiteral("windowList");
    }
    return {};
}

FullscreenMonitor::FullscreenMonitor(FullScreenWatch& watch, const ScreenGeometry& screens,
                                     std::function<std::optional<Rect>()> catScreenFrame, TimerFactory makeTimer,
                                     std::optional<std::int64_t> ownProcessID)
    : watch_(watch),
      screens_(screens),
      catScreenFrame_(std::move(catScreenFrame)),
      ownProcessID_(ownProcessID.value_or(QCoreApplication::applicationPid())) {
    if (!makeTimer) makeTimer = [] { return std::make_unique<QtCoordinatorTimer>(); };
    for (auto& timer : rechecks_) timer = makeTimer();
}

FullscreenMonitor::~FullscreenMonitor() { stop(); }

FullscreenMonitor::Method FullscreenMonitor::method() const {
    return watch_.marksFullScreen() ? Method::accessibility : Method::windowList;
}

void FullscreenMonitor::start() {
    // Drops earlier connections, so a repeated start does not evaluate twice per signal.
    stop();
    observers_[0] = QObject::connect(&watch_, &FullScreenWatch::changed, [this] { evaluate(); });
    observers_[1] = QObject::connect(&screens_, &ScreenGeometry::changed, [this] { evaluate(); });
    evaluate();
}

void FullscreenMonitor::stop() {
    for (auto& observer : observers_) {
        QObject::disconnect(observer);
        observer = {};
    }
    ++generation_;
    for (auto& timer : rechecks_) timer->stop();
}

void FullscreenMonitor::evaluate() {
    const int generation = ++generation_;
    store(computeState());
    for (std::size_t i = 0; i < settleDelays.size(); ++i)
        rechecks_[i]->start(settleDelays[i], 0, false, [this, generation] { recheck(generation); });
}

void FullscreenMonitor::recheck(int generation) {
    // A re-check of an older evaluation, or one after stop(), does nothing.
    if (generation != generation_) return;
    store(computeState());
}

void FullscreenMonitor::store(bool state) {
    if (state == isFullscreen_) return;
    // Set before the callback runs, so a receiver that asks `isFullscreen()` sees the new state.
    isFullscreen_ = state;
    qCInfo(Log::display) << "Full screen:" << state;
    if (onChange) onChange(state);
}

bool FullscreenMonitor::computeState() {
    const auto active = watch_.activeWindow();
    if (!active) return false;
    // Our own windows never change the verdict.
    if (active->processID == ownProcessID_) return isFullscreen_;
    const auto frame = catScreenFrame_ ? catScreenFrame_() : std::nullopt;
    if (!frame || !fullscreenFinite(*frame)) return false;
    const auto primary = screens_.primaryScreen();
    if (!primary) return false;
    const double primaryHeight = primary->frame.height();
    const ScreenRect screen = fullscreenTopLeft(*frame, primaryHeight);
    if (watch_.marksFullScreen()) {
        if (!active->fullScreen) return false;
        // A full-screen window whose place is unknown counts as being on the cat's screen.
        if (!active->position) return true;
        const auto point = screens_.pointFromRootPixels(active->position->x(), active->position->y());
        if (!point) return false;
        const double x = point->x, y = primaryHeight - point->y;
        // The far edges are exclusive, so a window starting at x 1920 is not on a screen that ends
        // there. The near edges allow one point, so a start at 1919.5 still counts for a screen
        // beginning at 1920.
        return x >= screen.minX - 1 && x < screen.maxX && y >= screen.minY - 1 && y < screen.maxY;
    }
    // The mark above needs no process id, but the window list is matched by one.
    if (!active->processID) return false;
    return windowListFullscreen(*active->processID, screen, primaryHeight);
}

bool FullscreenMonitor::windowListFullscreen(std::int64_t pid, const ScreenRect& screen, double primaryHeight) {
    const auto listed = watch_.windowList();
    // A missing list is a failure and is logged; an empty one goes on to the heuristic.
    if (!listed) {
        qCCritical(Log::display) << "Window list unavailable; assuming not fullscreen";
        return false;
    }
    std::vector<WindowInfo> windows;
    for (const ListedWindow& w : *listed) {
        if (!fullscreenFitsPID(w.processID)) continue;
        const QRect& b = w.bounds;
        const auto bounds = screens_.rectFromRootPixels(b.x(), b.y(), b.width(), b.height());
        // A window whose bounds cannot be converted or cover nothing is skipped alone, and the
        // rest still count.
        if (!bounds || !fullscreenFinite(*bounds) || bounds->isEmpty()) continue;
        windows.push_back({std::int32_t(w.processID), w.layer, fullscreenTopLeft(*bounds, primaryHeight)});
    }
    if (!fullscreenFitsPID(pid)) return false;
    return FullscreenHeuristic::isFullscreen(std::int32_t(pid), windows, screen, tolerance, topInset);
}

}  // namespace whiskerly
