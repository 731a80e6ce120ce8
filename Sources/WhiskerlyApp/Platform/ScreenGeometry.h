#pragma once

#include "Platform/Geometry.h"

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace whiskerly {

// One screen as the window system reports it, in Qt's global logical coordinates (top left).
struct ScreenReading {
    QString name;  // the connector or monitor name, e.g. "DP-1"
    QRect geometry;
    QRect availableGeometry;  // without the panels' struts
    double devicePixelRatio = 1;
    QString manufacturer{};  // from the EDID; empty when unknown
    QString model{};
    bool operator==(const ScreenReading&) const = default;
};

// One connected screen in bottom-left points.
struct ScreenInfo {
    QString id;  // "screen-" + connector; stays with the monitor when others are plugged or unplugged
    QString name;  // for people: see displayName()
    Rect frame;
    Rect visibleFrame;
    double scale = 1;    // device pixels per point
    QRect qtGeometry;    // the frame in Qt's coordinates, for windows and root pixels
    bool isBuiltIn = false;
    QString connector{};
    bool operator==(const ScreenInfo&) const = default;

    // The platform's containment: the minimum edges belong to the frame, the maximum ones do not.
    bool contains(Point point) const { return frame.contains(point); }
};

// The connected screens in the desktop cat's points: the origin at the bottom left of the
// primary screen, y upwards. A backend supplies the raw readings; every conversion is here, so
// that a fake's readings take the same road as the real ones. Main thread only.
class ScreenGeometry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ScreenGeometry() override = default;

    // The window system's screens, the primary first. May hold unusable entries.
    virtual std::vector<ScreenReading> readings() const = 0;

    // The usable screens, the primary first: zero-size screens are left out and a pixel ratio
    // that is not a positive finite number counts as 1. Kept until the screens change: asked
    // on every behaviour tick, and not copied for it.
    const std::vector<ScreenInfo>& screens() const;
    std::optional<ScreenInfo> primaryScreen() const;
    std::optional<ScreenInfo> screen(const QString& id) const;
    // The screen that the frame overlaps most (the first on a tie); none when it meets none.
    std::optional<ScreenInfo> screenFor(const Rect& frame) const;
    // The first screen whose frame contains the point, maximum edges excluded.
    std::optional<ScreenInfo> screenContaining(Point point) const;

    // X11 root-window pixels (struts, window frames, the pointer) to points, as Qt maps them:
    // scaled by the pixel ratio of the screen that holds them, about that screen's top left.
    // A pixel outside every screen goes by the nearest one. None without screens or for input
    // that is not finite.
    std::optional<Point> pointFromRootPixels(double x, double y) const;
    std::optional<Rect> rectFromRootPixels(double x, double y, double width, double height) const;

    // Between Qt's coordinates and points, through the primary screen's geometry.
    Point fromQt(QPointF qt) const;
    Rect fromQt(const QRectF& qt) const;
    QPointF toQt(Point point) const;
    QRectF toQt(const Rect& rect) const;

    // The pure conversion of readings, in their order.
    static std::vector<ScreenInfo> screensFrom(const std::vector<ScreenReading>& readings);
    static QString screenID(const QString& name);
    // A laptop's own panel: the connector is eDP, LVDS or DSI, in any case.
    static bool isBuiltInConnector(const QString& connector);
    // "Built-in Display"; else the EDID maker and model (the maker once, control characters
    // dropped); else the connector.
    static QString displayName(const ScreenReading& reading);

Q_SIGNALS:
    // The screens changed: one signal per event-loop turn, however many changes it saw.
    void changed();

protected:
    // Backends call this for every change the window system reports.
    void noteReadingsChanged();

private:
    QRectF primaryQtGeometry() const;

    mutable std::optional<std::vector<ScreenInfo>> screens_;
    bool changePending_ = false;
};

}  // namespace whiskerly
