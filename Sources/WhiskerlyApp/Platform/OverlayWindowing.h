#pragma once

#include <QImage>
#include <QRegion>
#include <QWindow>
#include <optional>

namespace whiskerly {

// Where an overlay window shows: on every workspace, or on the one that is current when it
// is shown.
enum class WorkspaceMode { allWorkspaces, currentWorkspace };

// What the desktop cat's windows need of the window system beyond Qt: the workspace they live
// on, staying out of taskbars and pagers, clicks passing through their clear pixels, and the
// pointer's button for the drag watchdog. Main thread only.
class OverlayWindowing {
public:
    virtual ~OverlayWindowing() = default;

    // On a window that is not mapped: writes the workspace mode and the skip-taskbar and
    // skip-pager states. Window managers drop them when a window is withdrawn (every hide
    // withdraws), so this runs before every show.
    virtual void prepareToMap(WId window, WorkspaceMode mode) = 0;
    // On a mapped window: asks the window manager for the mode and the skip and above states
    // (also to repair states a window manager dropped).
    virtual void changeWorkspaceMode(WId window, WorkspaceMode mode) = 0;
    // Whether the window shows on the workspace the user is on now; read afresh each time.
    // True on every workspace, without a window manager that keeps workspaces, and when the
    // window's workspace cannot be read.
    virtual bool isOnActiveDesktop(WId window) = 0;
    // The pixels that take clicks, in device pixels of the window; clicks elsewhere reach the
    // window below. Empty takes no clicks at all. `drawn` holds the pixels that show anything:
    // where clear pixels cannot be seen through (no compositing), only those are shown.
    virtual void setInputRegion(WId window, const QRegion& input, const QRegion& drawn) = 0;
    // The drawing alone, for a window whose clicks are set elsewhere: where clear pixels cannot
    // be seen through, only `drawn` (device pixels) shows; none shows the whole window. Kept by
    // the layer, like the drawing above, to cut or restore the window at once whenever a
    // compositing manager comes or goes.
    virtual void setDrawnRegion(WId window, const std::optional<QRegion>& drawn) {
        (void)window;
        (void)drawn;
    }
    // Before a window is destroyed: the layer stops keeping its drawing (nothing more is sent
    // for it, so no request names a window that is gone).
    virtual void forgetWindow(WId window) { (void)window; }
    // Whether the pointer's first button is held down now, anywhere on the screen.
    virtual bool pointerButton1Down() = 0;
    // Moves a mapped window's top-left corner to `topLeft` in device pixels of the root window,
    // with one request and nothing else (Qt's own move also rewrites the size hints, which the
    // window manager and we then hear of on every step of a walk). False when this layer cannot;
    // the caller then moves the window through Qt.
    virtual bool moveWindow(WId window, QPoint topLeft) {
        (void)window;
        (void)topLeft;
        return false;
    }
    // Puts the rows of `area` of a drawn picture (premultiplied ARGB, device pixels) on a mapped
    // window, its top-left at `at`, with no copy kept anywhere else. False when this layer cannot
    // (then the caller paints through Qt); only where windows are composited, since an expose
    // would otherwise show Qt's older copy. A window without alpha takes the colours alone:
    // its picture must be opaque.
    virtual bool presentPixels(WId window, const QImage& pixels, const QRect& area, QPoint at) {
        (void)window;
        (void)pixels;
        (void)area;
        (void)at;
        return false;
    }
};

}  // namespace whiskerly
