#pragma once

#include "Platform/Clock.h"
#include "Platform/Date.h"
#include "Platform/Geometry.h"
#include "Platform/Sprite/SpriteScene.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

class ScreenGeometry;

// Receives the cat scene's pointer reports, in global bottom-left screen points.
class CatSceneInputDelegate {
public:
    virtual ~CatSceneInputDelegate() = default;
    // The pointer's movement since the previous report; dragging up gives a positive deltaY.
    virtual void catSceneDragDidChange(double deltaX, double deltaY) = 0;
    virtual void catSceneDragDidEnd() = 0;
    virtual void catSceneDidClick() = 0;
    virtual void presentContextMenu(Point at) = 0;
};

// The scene a cat renderer draws in. It stamps every frame update, so that owners can tell a
// stalled view from a running one and learn when frames are really drawn, and turns the left
// and right button into four plain reports for a weakly held delegate. Main thread only.
class CatScene : public SpriteScene {
public:
    // Without a clock the system clock stamps the frames; without screens the window system's
    // primary screen converts pointer positions.
    explicit CatScene(Size size, const Clock* clock = nullptr, const ScreenGeometry* screens = nullptr);
    ~CatScene() override;

    // Held weakly; reports stop once the delegate is gone.
    void setInputDelegate(std::weak_ptr<CatSceneInputDelegate> delegate) { inputDelegate_ = std::move(delegate); }
    void setScreenGeometry(const ScreenGeometry* screens) { screens_ = screens; }

    // The wall time of the latest frame update; owners stamp it too (on resume and the like).
    Date lastFrameAt;
    // After every frame update, once it is stamped.
    std::function<void()> onUpdated;
    // A one-shot signal fired on the second frame update after it was armed.
    std::function<void()> onFrameDrawn;
    int updatesSinceWatch = 0;
    // Resets the count, then sets the signal, in that order.
    void armFrameDrawn(std::function<void()> callback);

    // Points of movement along either axis that turn a press into a drag.
    double dragThreshold = 4;
    const std::optional<Point>& dragStartLocation() const { return dragStartLocation_; }
    bool didExceedDragThreshold() const { return didExceedDragThreshold_; }

    void update(double time) override;
    bool wantsEveryFramePainted() const override { return static_cast<bool>(onFrameDrawn); }

    void mousePressed(QMouseEvent* event) override;
    void mouseMoved(QMouseEvent* event) override;
    void mouseReleased(QMouseEvent* event) override;

private:
    Point screenPoint(const QMouseEvent& event) const;
    std::shared_ptr<CatSceneInputDelegate> delegate() const { return inputDelegate_.lock(); }

    SystemClock systemClock_;
    const Clock* clock_;
    const ScreenGeometry* screens_;
    std::weak_ptr<CatSceneInputDelegate> inputDelegate_;
    std::optional<Point> dragStartLocation_;
    std::optional<Point> lastReportedLocation_;
    bool didExceedDragThreshold_ = false;
};

}  // namespace whiskerly
