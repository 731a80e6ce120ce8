#pragma once

#include "Platform/OverlayWindowing.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <optional>
#include <vector>

namespace whiskerly {

// Who an overlay window is for: the cat takes clicks on its drawn pixels; effects (the puff,
// the sparkles) never take any and live where the cat's window does.
enum class OverlayRole { cat, effect };

// A frameless, clear window on top of everything that never takes the focus and stays out of
// taskbars and pagers. It hosts one content widget; a sprite view as content feeds the input
// shape with its drawn pixels and draws at the window's alpha. The workspace states are written
// before every show (a hide withdraws the window and window managers drop them). Main thread only.
class OverlayWindow : public QWidget {
    Q_OBJECT
public:
    static inline const QString catName = QStringLiteral("qa.cat");

    // `windowing` may be null (not on X11): Qt's own flags are all there is. It must outlive this.
    OverlayWindow(OverlayRole role, OverlayWindowing* windowing, QWidget* parent = nullptr);
    ~OverlayWindow() override;

    OverlayRole role() const { return role_; }

    // Becomes a child filling the window; a previous content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    WorkspaceMode workspaceMode() const { return mode_; }
    // While shown the window manager is asked at once; otherwise it applies at the next show.
    void setWorkspaceMode(WorkspaceMode mode);
    // Whether the window is on the workspace the user is on; true without a window layer.
    bool isOnActiveDesktop() const;

    // The content's painter opacity, 0 to 1 (never the window system's opacity). At 0 the window
    // takes no clicks.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);

    // The pixels that take clicks, in the window's coordinates; the whole window until set.
    // The cat's sprite view sets it from its drawn pixels.
    void setInputRegion(const QRegion& region);
    QRegion inputRegion() const;
    // The pixels that show anything, for a window system that cannot show clear pixels as
    // clear: the input region for the cat, the whole window for effects until set.
    void setDrawnRegion(const QRegion& region);
    QRegion drawnRegion() const;
    // What was last handed to the window layer, in device pixels (tests, logs).
    const std::optional<QRegion>& sentInputRegion() const { return sent_; }

    // One level above `base`: raised after it whenever it shows, and shown on its workspaces.
    void stackAbove(OverlayWindow* base);

    void setVisible(bool visible) override;

Q_SIGNALS:
    void alphaChanged(double alpha);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncInputShape();
    void raiseStackedAbove();
    void watchNativeWindow();
    void forgetShapedWindow();

    OverlayRole role_;
    OverlayWindowing* windowing_;
    QPointer<QWidget> content_;
    WorkspaceMode mode_ = WorkspaceMode::allWorkspaces;
    double alpha_ = 1;
    std::optional<QRegion> inputRegion_;
    std::optional<QRegion> drawnRegion_;
    std::optional<QRegion> sent_;
    std::optional<QRegion> sentDrawn_;
    // The native window the layer keeps a drawing for, to be forgotten when that window goes.
    WId shapedWindow_ = 0;
    QPointer<QWindow> watchedWindow_;
    bool reassertWhenExposed_ = false;
    QPointer<OverlayWindow> base_;
    std::vector<QPointer<OverlayWindow>> above_;
};

}  // namespace whiskerly
