/*
 * Keeps the latest of two kinds of click, each with its time. Clicks reported by the input
 * activity are flipped into bottom-left points and pass the Dock filter before one replaces the
 * last; clicks on the cat are handed in by the caller. Stopping ends the first stream but keeps
 * both records.
 */
#include "Desktop/ClickTracker.h"

#include "Platform/ScreenSpace.h"

#include <QGuiApplication>
#include <QScreen>

namespace whiskerly {

ClickTracker::ClickTracker(InputActivity* activity, const Clock& clock, QObject* parent)
    : QObject(parent), activity_(activity), clock_(clock) {}

ClickTracker::~ClickTracker() { stop(); }

void ClickTracker::start() {
    if (connection_ || !activity_) return;
    connection_ = connect(activity_, &InputActivity::clickedElsewhere, this, &ClickTracker::clicked);
    activity_->start();
}

void ClickTracker::stop() {
    if (connection_) disconnect(connection_);
    connection_ = {};
}

void ClickTracker::recordCatClick(const ScreenRect& rect) {
    const bool active = isAppActive ? isAppActive() : QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (active) return;
    lastCatClick_ = RecordedCatClick{rect, clock_.now()};
}

void ClickTracker::clicked(QPoint globalPosition) {
    QRectF primary;
    if (primaryScreen)
        primary = primaryScreen();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        primary = screen->geometry();
    // The flip comes before the Dock test because isOnDock takes converted points; a Dock click
    // leaves the earlier record standing.
    const ScreenPoint point = ScreenSpace::toPoints(QPointF(globalPosition), primary);
    if (isOnDock && isOnDock(point)) return;
    lastClick_ = RecordedClick{point, clock_.now()};
}

}  // namespace whiskerly
