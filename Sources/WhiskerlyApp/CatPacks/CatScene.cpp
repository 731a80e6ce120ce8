/*
 * Stamps each frame update with the clock's time and turns raw mouse events into drag, click and
 * context menu reports for the delegate. Pointer positions are converted to screen points before
 * they are compared. A left press opens a gesture, moves report steps once the threshold is
 * passed, and the release closes it as a drag or a click. Separately, an armed frame signal counts
 * updates and fires once.
 */
#include "CatPacks/CatScene.h"

#include "Platform/ScreenGeometry.h"
#include "Platform/ScreenSpace.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>

namespace whiskerly {

CatScene::CatScene(Size size, const Clock* clock, const ScreenGeometry* screens)
    : SpriteScene(size), clock_(clock ? clock : &systemClock_), screens_(screens) {
    // Counts as a first stamp, so a scene that has not been updated yet is timed from its
    // construction.
    lastFrameAt = clock_->now();
}

CatScene::~CatScene() = default;

void CatScene::armFrameDrawn(std::function<void()> callback) {
    updatesSinceWatch = 0;
    onFrameDrawn = std::move(callback);
    // Painting every tick from now on: a view sleeping through idle ticks must wake.
    setNeedsUpdate();
}

void CatScene::update(double time) {
    SpriteScene::update(time);
    lastFrameAt = clock_->now();
    if (onUpdated) onUpdated();
    if (!onFrameDrawn) return;
    ++updatesSinceWatch;
    if (updatesSinceWatch >= 2) {
        // Cleared first: the callback may arm it again.
        auto callback = std::move(onFrameDrawn);
        // A moved-from std::function has an unspecified state, and wantsEveryFramePainted() tests
        // this one, so it is emptied explicitly.
        onFrameDrawn = nullptr;
        callback();
    }
}

Point CatScene::screenPoint(const QMouseEvent& event) const {
    const QPointF global = event.globalPosition();
    if (screens_) return screens_->fromQt(global);
    const QScreen* primary = QGuiApplication::primaryScreen();
    return ScreenSpace::toPoints(global, primary ? QRectF(primary->geometry()) : QRectF());
}

void CatScene::mousePressed(QMouseEvent* event) {
    if (!event) return;
    if (event->button() == Qt::LeftButton) {
        // Both points start equal, so the first report covers the whole way from the press:
        // pressed at x 100, a move to 103 is held back and a move to 105 reports 5.
        dragStartLocation_ = lastReportedLocation_ = screenPoint(*event);
        didExceedDragThreshold_ = false;
        return;
    }
    if (event->button() == Qt::RightButton) {
        // Reported at once; the left button's drag, if any, goes on undisturbed.
        if (!view()) return;
        if (auto target = delegate()) target->presentContextMenu(screenPoint(*event));
    }
}

void CatScene::mouseMoved(QMouseEvent* event) {
    if (!event || !dragStartLocation_ || !lastReportedLocation_) return;
    // Hover moves, or moves after a release the scene missed, are no drag.
    if (!(event->buttons() & Qt::LeftButton)) return;
    const Point p = screenPoint(*event);
    if (!didExceedDragThreshold_) {
        // Each axis is tested alone and strictly: with a threshold of 4, an offset of (4, 4) still
        // counts as a click.
        if (!(std::abs(p.x - dragStartLocation_->x) > dragThreshold || std::abs(p.y - dragStartLocation_->y) > dragThreshold))
            return;
        didExceedDragThreshold_ = true;
    }
    const Point last = *lastReportedLocation_;
    lastReportedLocation_ = p;
    if (auto target = delegate()) target->catSceneDragDidChange(p.x - last.x, p.y - last.y);
}

void CatScene::mouseReleased(QMouseEvent* event) {
    if (!event || event->button() != Qt::LeftButton) return;
    // Read before the reset, which comes first so that the delegate already finds the gesture
    // closed.
    const bool dragged = didExceedDragThreshold_;
    dragStartLocation_.reset();
    lastReportedLocation_.reset();
    didExceedDragThreshold_ = false;
    if (auto target = delegate()) {
        if (dragged)
            target->catSceneDragDidEnd();
        else
            target->catSceneDidClick();
    }
}

}  // namespace whiskerly
