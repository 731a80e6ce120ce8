#pragma once

#include "Platform/Geometry.h"
#include "Platform/OverlayWindowing.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

class BubbleTail;
class CatHead;
class InputRegion;

// What every bubble panel needs of the desktop: where the cat's head is, which way the cat
// faces, and the window layers for input shapes and workspaces (each may be null: the whole
// window then takes clicks, and Qt's flags are all there is). All must outlive the panels.
struct BubblePanelEnvironment {
    const CatHead* head = nullptr;
    std::function<bool()> facingLeft;
    InputRegion* inputRegion = nullptr;
    OverlayWindowing* windowing = nullptr;
    // The anchor's workspace mode; without it the panel shows on every workspace.
    std::function<WorkspaceMode()> workspaceMode;
    // The cat window's frame in points as its owner placed it; without it, what Qt last heard
    // from the window system (which can lag behind, or read the window manager's frame).
    std::function<std::optional<Rect>()> anchorFrame;
    // The system's running count of pointer moves and presses, when it keeps one: a drawn
    // bubble's hover poll asks the window system where the pointer is only after it changed.
    std::function<std::optional<quint32>()> pointerEvents;
};

enum class BubbleClicks { taken, passThrough };

// The frameless, clear, never-focused window that carries one bubble at the cat's head. It is
// transient for the cat's window so it stays above it, placed before it shows, and follows the
// anchor through an event filter on its moves and resizes. Geometry is in the cat's
// bottom-left points. Main thread only.
class AnchoredBubblePanel : public QObject {
    Q_OBJECT
public:
    static inline const QString objectName = QStringLiteral("qa.bubble");
    // (head anchor, visible frame, panel size) -> the panel's origin.
    using Placement = std::function<Point(const Rect& head, const Rect& visible, Size panel)>;

    // Runs once the window is placed and before it is first shown: where it takes its input
    // and drawn regions, which a window manager reads once as it takes the window on (a change
    // made as it does so can go unseen, leaving its frame taking every click).
    using BeforeShow = std::function<void(AnchoredBubblePanel&)>;

    // `content` becomes the window's only child at its own size. `tail` (may be null) gets the
    // tail x of the default rule; a `placement` replaces that rule and leaves the tail alone.
    AnchoredBubblePanel(QWidget* content, BubbleTail* tail, QWidget* anchor, BubbleClicks clicks, Placement placement,
                        BubblePanelEnvironment environment, const BeforeShow& beforeShow = {});
    ~AnchoredBubblePanel() override;

    QWidget* window() const { return window_.get(); }
    QWidget* content() const { return content_; }
    QWidget* anchor() const { return anchor_; }
    bool isFollowing() const { return following_; }

    // Stops following the anchor; the panel stays where it is.
    void removeObservers();
    // Stops following and takes the window off the screen.
    void close();
    // Tells the window layer to forget the window now and asks nothing of the desktop after: a
    // panel deleted later may outlive the layers it was made with.
    void detachFromDesktop();

    // Every click reaches the window behind, toggled on the native window in place.
    void setClicksPassThrough(bool on);
    bool clicksPassThrough() const { return passThrough_; }
    // Only `region` (the panel's logical coordinates) takes clicks; none: the whole window.
    // Without a working input layer the whole window takes clicks (logged once).
    void setInputRegion(std::optional<QRegion> region);
    // The region last handed to the input layer, in device pixels; none when the whole
    // window takes clicks.
    const std::optional<QRegion>& sentInputRegion() const { return sent_; }
    // The pixels that show anything (the panel's logical coordinates); none: the whole window.
    // Handed to the window layer, which cuts the window to them wherever clear pixels cannot
    // be seen through, and follows a compositing manager coming and going.
    void setDrawnRegion(std::optional<QRegion> region);

    // Places the panel for the anchor's current frame.
    void reposition();

    // The visible frame of the anchor's screen and the anchor's frame, in points.
    static Rect visibleFrame(const QWidget* anchor);
    static Rect frameInPoints(const QWidget* widget);
    // The anchor's frame: the environment's answer, else Qt's.
    static Rect anchorFrame(const BubblePanelEnvironment& environment, const QWidget* anchor);

signals:
    void moved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyInputShape();
    // Says both shapes again once the window shows.
    void reshapeFrame();

    std::unique_ptr<QWidget> window_;
    QPointer<QWidget> content_;
    BubbleTail* tail_;
    QPointer<QWidget> anchor_;
    Placement placement_;
    BubblePanelEnvironment environment_;
    bool following_ = false;
    bool passThrough_ = false;
    std::optional<QRegion> region_;
    std::optional<QRegion> sent_;
    std::optional<std::optional<QRegion>> sentDrawn_;
    bool unavailableLogged_ = false;
    bool reshaped_ = false;
};

}  // namespace whiskerly
