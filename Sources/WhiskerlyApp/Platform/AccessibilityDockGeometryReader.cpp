/*
 * Finds a screen's Dock in stages: dock windows first, then the gap under the visible frame, then
 * the last one held. currentDockGeometry answers from memo_ while the entry is fresh, and
 * otherwise refreshes the shared window reading and calls answer. Candidates are judged in
 * bottom-left points, turned into global top-left ones for the hold, and made local to the screen
 * last.
 */
#include "Platform/AccessibilityDockGeometryReader.h"

#include "Platform/ScreenGeometry.h"

#include <cmath>

namespace whiskerly {

namespace {

bool dockReaderIsFresh(double time, double now) {
    // A clock that went back makes the entry stale rather than fresh for ever.
    return now >= time && now - time < AccessibilityDockGeometryReader::memoLifetime;
}

bool dockValuesFinite(const DockGeometry& g) {
    return std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.width) && std::isfinite(g.height);
}

// A bottom-left frame in points as a global top-left frame.
DockGeometry dockTopLeft(const Rect& frame, double primaryHeight) {
    // The y axis flips about the primary screen's height: with 1080, a frame from 0 to 60 above
    // the bottom starts at 1020 from the top.
    return {frame.minX(), primaryHeight - frame.maxY(), frame.width(), frame.height()};
}

ScreenRect dockScreenRect(const Rect& r) { return {r.minX(), r.minY(), r.maxX(), r.maxY()}; }

}  // namespace

AccessibilityDockGeometryReader::AccessibilityDockGeometryReader(const Clock& clock, const ScreenGeometry& screens,
                                                                 DockWindowSource& source)
    : clock_(clock), screens_(screens), source_(source) {}

std::optional<DockGeometry> AccessibilityDockGeometryReader::currentDockGeometry(const QString& screenID) {
    const double now = clock_.now().secondsSinceReferenceDate;
    if (const auto it = memo_.find(screenID); it != memo_.end() && dockReaderIsFresh(it->second.time, now))
        return it->second.geometry;
    // A reading that failed is kept for the same time as a good one, so it is not repeated for
    // each screen.
    if (!windows_ || !dockReaderIsFresh(windows_->time, now)) windows_ = WindowsReading{now, source_.dockWindows()};
    const auto found = answer(screenID, now);
    // An answer of none is kept too. It may rest on a window reading almost 0.1 s old, so what
    // callers see can lag by almost 0.2 s.
    memo_[screenID] = Answer{now, found};
    return found;
}

std::optional<DockGeometry> AccessibilityDockGeometryReader::answer(const QString& screenID, double now) {
    const auto& all = screens_.screens();
    if (all.empty()) return std::nullopt;
    const auto screen = screens_.screen(screenID);
    if (!screen) return std::nullopt;
    const double primaryHeight = all.front().frame.height();
    auto found = fromWindows(*screen, primaryHeight);
    if (!found) found = fromVisibleFrame(*screen, primaryHeight);
    // Called even when nothing was found, since the hold then decides whether the last Dock still
    // stands.
    const auto held = holds_[screenID].resolve(found, now);
    if (!held) return std::nullopt;
    const auto local = held->onScreen(dockScreenRect(screen->frame), primaryHeight);
    if (!local || !dockValuesFinite(*local)) return std::nullopt;
    return local;
}

std::optional<DockGeometry> AccessibilityDockGeometryReader::fromWindows(const ScreenInfo& screen,
                                                                         double primaryHeight) const {
    if (!windows_ || !windows_->windows) return std::nullopt;
    std::optional<Rect> widest;
    std::optional<Rect> widestFrame;
    for (const DockWindowReading& w : *windows_->windows) {
        const QRect& g = w.geometry;
        const auto frame = screens_.rectFromRootPixels(g.x(), g.y(), g.width(), g.height());
        // The negated comparisons also turn away NaN sizes, which a plain "<= 0" would let
        // through.
        if (!frame || !(frame->width() > 0) || !(frame->height() > 0) || !(frame->width() > frame->height())) continue;
        const double centre = frame->midX();
        // Half open, so a centre on a shared edge belongs to one screen: with screens 0 to 1920
        // and 1920 to 3840, a centre of 1920 is on the second.
        const bool across = screen.frame.minX() <= centre && centre < screen.frame.maxX();
        const bool onBottom = std::abs(frame->minY() - screen.frame.minY()) <= bottomTolerance;
        if (!across || !onBottom) continue;
        std::optional<Rect> dockFrame = frame;
        if (w.bottomStrut) {
            const QRect& s = *w.bottomStrut;
            dockFrame = screens_.rectFromRootPixels(s.x(), s.y(), s.width(), s.height());
            // A strut that cannot be used drops the window altogether; its own frame does not step
            // in.
            if (!dockFrame || !(dockFrame->width() > 0) || !(dockFrame->height() > 0)) continue;
        }
        // Widths compared are the windows' own, not the struts'. Of equal ones the first stays.
        if (!widest || frame->width() > widest->width()) {
            widest = frame;
            widestFrame = dockFrame;
        }
    }
    if (!widestFrame) return std::nullopt;
    return dockTopLeft(*widestFrame, primaryHeight);
}

std::optional<DockGeometry> AccessibilityDockGeometryReader::fromVisibleFrame(const ScreenInfo& screen,
                                                                              double primaryHeight) {
    // A visible frame that starts at 48 on a screen that starts at 0 leaves a strip of 48. Zero,
    // negative and NaN give no Dock.
    const double strip = screen.visibleFrame.minY() - screen.frame.minY();
    if (!(strip > 0)) return std::nullopt;
    const Rect bottom(screen.frame.minX(), screen.frame.minY(), screen.frame.width(), strip);
    return dockTopLeft(bottom, primaryHeight);
}

}  // namespace whiskerly
