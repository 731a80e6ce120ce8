/*
 * Turns raw screen readings into usable screens in bottom-left points, and answers lookups and
 * coordinate conversions from them. screens() converts on first use and keeps the result until
 * noteReadingsChanged() drops it. Root pixels take two steps: one screen's scale brings them to
 * Qt's logical coordinates, then the flip about the first usable screen gives points. Lookups
 * answer nothing when no screen fits.
 */
#include "Platform/ScreenGeometry.h"

#include "Platform/ScreenSpace.h"

#include <QMetaObject>
#include <cmath>
#include <limits>

namespace whiskerly {

namespace {

// The root-pixel conversion divides by this ratio, so zero, negative, infinite and NaN values must
// not get through.
double usableScreenPixelRatio(double ratio) { return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0; }

// The screen's extent in root pixels: its top left is where Qt puts it, its size is scaled.
QRectF nativeExtent(const ScreenInfo& screen) {
    // A 1920x1080 logical screen at x = 1920 with scale 2 covers root pixels 1920 to 5760 across
    // and 2160 down from its top.
    const QRect& g = screen.qtGeometry;
    return QRectF(g.x(), g.y(), g.width() * screen.scale, g.height() * screen.scale);
}

double distanceToNativeExtent(QPointF p, const QRectF& extent) {
    // Each term is 0 while the point lies within that span, so the result is 0 inside the extent
    // and the straight-line distance to its nearest edge or corner outside.
    const double dx = std::max({extent.left() - p.x(), 0.0, p.x() - extent.right()});
    const double dy = std::max({extent.top() - p.y(), 0.0, p.y() - extent.bottom()});
    return std::hypot(dx, dy);
}

bool nativeExtentContains(const QRectF& extent, QPointF p) {
    // The far edges are excluded so that two screens side by side do not both hold the pixel on
    // their shared edge.
    return p.x() >= extent.left() && p.x() < extent.right() && p.y() >= extent.top() && p.y() < extent.bottom();
}

double rootPixelOverlapArea(const QRectF& a, const QRectF& b) {
    const double w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    // Both sides must be positive: for rectangles apart on both axes, two negative values would
    // multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

// Root pixels to Qt's logical coordinates through one screen.
QPointF screenLogicalFromNative(QPointF pixel, const ScreenInfo& screen) {
    // On a scale 2 screen starting at x = 1920, pixel 2920 is 1000 pixels in and so becomes 1920 +
    // 500 = 2420.
    const QPointF origin = screen.qtGeometry.topLeft();
    return origin + (pixel - origin) / screen.scale;
}

bool screenValuesFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

QString ScreenGeometry::screenID(const QString& name) {
    // Screens without a name share one id, and screen() then finds the first of them.
    return name.isEmpty() ? QStringLiteral("screen-unknown") : QStringLiteral("screen-") + name;
}

bool ScreenGeometry::isBuiltInConnector(const QString& connector) {
    for (const char* prefix : {"eDP", "LVDS", "DSI"})
        if (connector.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return true;
    return false;
}

namespace {

// EDID text comes from the monitor: keep it to one printable line.
QString printable(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (c.isPrint()) kept.append(c);
    return kept.simplified();
}

}  // namespace

QString ScreenGeometry::displayName(const ScreenReading& reading) {
    if (isBuiltInConnector(reading.name)) return QStringLiteral("Built-in Display");
    const QString maker = printable(reading.manufacturer);
    const QString model = printable(reading.model);
    if (!model.isEmpty()) {
        // Maker "Abc" with model "ABC 27" gives "ABC 27", not "Abc ABC 27".
        if (maker.isEmpty() || model.startsWith(maker, Qt::CaseInsensitive)) return model;
        return maker + QLatin1Char(' ') + model;
    }
    if (!maker.isEmpty()) return maker;
    return reading.name;
}

std::vector<ScreenInfo> ScreenGeometry::screensFrom(const std::vector<ScreenReading>& readings) {
    std::vector<ScreenInfo> usable;
    QRectF primary;  // every screen flips about the first usable one
    for (const ScreenReading& r : readings) {
        if (r.geometry.width() <= 0 || r.geometry.height() <= 0) continue;
        // Set before the first push, so it is taken just once. An unusable reading at the front is
        // skipped, and the next usable one becomes the origin.
        if (usable.empty()) primary = QRectF(r.geometry);
        // A visible area outside the screen (a stale work area) means no panels are known.
        QRect visible = r.availableGeometry.intersected(r.geometry);
        if (visible.width() <= 0 || visible.height() <= 0) visible = r.geometry;
        usable.push_back({screenID(r.name), displayName(r), ScreenSpace::toPoints(QRectF(r.geometry), primary),
                          ScreenSpace::toPoints(QRectF(visible), primary), usableScreenPixelRatio(r.devicePixelRatio),
                          r.geometry, isBuiltInConnector(r.name), r.name});
    }
    return usable;
}

const std::vector<ScreenInfo>& ScreenGeometry::screens() const {
    // The reference returned below holds only until noteReadingsChanged() resets the list, so
    // don't keep it across a return to the event loop.
    if (!screens_) screens_ = screensFrom(readings());
    return *screens_;
}

std::optional<ScreenInfo> ScreenGeometry::primaryScreen() const {
    const auto& all = screens();
    if (all.empty()) return std::nullopt;
    return all.front();
}

std::optional<ScreenInfo> ScreenGeometry::screen(const QString& id) const {
    for (const ScreenInfo& s : screens())
        if (s.id == id) return s;
    return std::nullopt;
}

std::optional<ScreenInfo> ScreenGeometry::screenFor(const Rect& frame) const {
    // A NaN would fail every comparison below and an infinite size could give a meaningless area,
    // so both are turned away first.
    if (!screenValuesFinite({frame.origin.x, frame.origin.y, frame.size.width, frame.size.height})) return std::nullopt;
    std::optional<ScreenInfo> best;
    double bestArea = 0;
    for (const ScreenInfo& s : screens()) {
        const Rect overlap = s.frame.intersected(frame);
        const double area = overlap.width() * overlap.height();
        // Starting from 0 with a strict comparison means that a frame which only touches a screen,
        // or has no area, matches none.
        if (area > bestArea) {
            bestArea = area;
            best = s;
        }
    }
    return best;
}

std::optional<ScreenInfo> ScreenGeometry::screenContaining(Point point) const {
    for (const ScreenInfo& s : screens())
        if (s.contains(point)) return s;
    return std::nullopt;
}

std::optional<Point> ScreenGeometry::pointFromRootPixels(double x, double y) const {
    if (!screenValuesFinite({x, y})) return std::nullopt;
    const auto& all = screens();
    if (all.empty()) return std::nullopt;
    const QPointF pixel(x, y);
    const ScreenInfo* through = nullptr;
    double nearest = std::numeric_limits<double>::infinity();
    for (const ScreenInfo& s : all) {
        const QRectF extent = nativeExtent(s);
        // A screen that holds the pixel ends the search at once; otherwise the smallest distance
        // wins, the earlier screen on a tie.
        if (nativeExtentContains(extent, pixel)) {
            through = &s;
            break;
        }
        const double d = distanceToNativeExtent(pixel, extent);
        if (d < nearest) {
            nearest = d;
            through = &s;
        }
    }
    // The scale comes from the screen found, but the flip goes about the first screen, because all
    // points share that one origin.
    return ScreenSpace::toPoints(screenLogicalFromNative(pixel, *through), all.front().qtGeometry);
}

std::optional<Rect> ScreenGeometry::rectFromRootPixels(double x, double y, double width, double height) const {
    // A zero width or height is allowed. Such a rectangle overlaps nothing by area, so the
    // nearest-centre search below picks its screen.
    if (!screenValuesFinite({x, y, width, height}) || width < 0 || height < 0) return std::nullopt;
    const auto& all = screens();
    if (all.empty()) return std::nullopt;
    // Both corners go through one screen, the one holding most of the rectangle, so that its
    // size scales evenly; a rectangle on no screen goes by the one nearest its centre.
    const QRectF pixels(x, y, width, height);
    const ScreenInfo* through = nullptr;
    double bestArea = 0;
    for (const ScreenInfo& s : all) {
        const double area = rootPixelOverlapArea(nativeExtent(s), pixels);
        if (area > bestArea) {
            bestArea = area;
            through = &s;
        }
    }
    if (!through) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const ScreenInfo& s : all) {
            const double d = distanceToNativeExtent(pixels.center(), nativeExtent(s));
            if (d < nearest) {
                nearest = d;
                through = &s;
            }
        }
    }
    // At scale 2 a rectangle of 400x200 pixels comes out as 200x100, even where part of it reaches
    // onto a screen with another scale.
    const QPointF topLeft = screenLogicalFromNative(pixels.topLeft(), *through);
    const QPointF bottomRight = screenLogicalFromNative(pixels.bottomRight(), *through);
    return ScreenSpace::toPoints(QRectF(topLeft, bottomRight), all.front().qtGeometry);
}

QRectF ScreenGeometry::primaryQtGeometry() const {
    const auto primary = primaryScreen();
    // With no screens the rectangle is empty, its baseline is 0, and the conversions below merely
    // negate y.
    return primary ? QRectF(primary->qtGeometry) : QRectF();
}

Point ScreenGeometry::fromQt(QPointF qt) const { return ScreenSpace::toPoints(qt, primaryQtGeometry()); }
Rect ScreenGeometry::fromQt(const QRectF& qt) const { return ScreenSpace::toPoints(qt, primaryQtGeometry()); }
QPointF ScreenGeometry::toQt(Point point) const { return ScreenSpace::fromPoints(point, primaryQtGeometry()); }
QRectF ScreenGeometry::toQt(const Rect& rect) const { return ScreenSpace::fromPoints(rect, primaryQtGeometry()); }

void ScreenGeometry::noteReadingsChanged() {
    // Dropped even when a signal is already queued, so a query made before that signal is
    // delivered reads the new screens.
    screens_.reset();
    if (changePending_) return;
    changePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so that a change noted by a slot queues another one
            // instead of being lost.
            changePending_ = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

}  // namespace whiskerly
