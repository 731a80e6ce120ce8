#pragma once

#include "Platform/OverlayWindowing.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QMetaObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;
class QAbstractNativeEventFilter;

namespace whiskerly {

// EWMH workspaces and states and X Shape input regions on an X11 connection. The states are
// written as properties on unmapped windows and sent as client messages to the root window
// while mapped. Without a compositing manager the clear pixels cannot be seen through, so the
// bounding shape is cut to the drawing (hard edges, but the desktop shows through); each
// window's drawing is kept, so that it is cut or made whole again the moment one comes or goes.
class X11OverlayWindowing final : public OverlayWindowing {
public:
    // On Qt's own connection; nothing (logged) when Qt does not run on xcb.
    static std::unique_ptr<X11OverlayWindowing> fromQt();
    // The connection stays the caller's and must outlive this.
    X11OverlayWindowing(xcb_connection_t* connection, int screenNumber);
    ~X11OverlayWindowing() override;
    X11OverlayWindowing(const X11OverlayWindowing&) = delete;
    X11OverlayWindowing& operator=(const X11OverlayWindowing&) = delete;

    void prepareToMap(WId window, WorkspaceMode mode) override;
    void changeWorkspaceMode(WId window, WorkspaceMode mode) override;
    bool isOnActiveDesktop(WId window) override;
    void setInputRegion(WId window, const QRegion& input, const QRegion& drawn) override;
    void setDrawnRegion(WId window, const std::optional<QRegion>& drawn) override;
    void forgetWindow(WId window) override;
    bool pointerButton1Down() override;
    bool moveWindow(WId window, QPoint topLeft) override;
    bool presentPixels(WId window, const QImage& pixels, const QRect& area, QPoint at) override;

    // A window manager that follows EWMH runs (its check window names itself).
    bool hasEwmhWindowManager();
    // Someone owns the compositing-manager selection of our screen.
    bool hasCompositingManager();
    // The last answer known, asking nothing; empty before the first check.
    std::optional<bool> lastKnownCompositing() const { return compositing_; }
    // From now on the compositing selection is followed by the server's XFixes notices, each to
    // be handed to `handleEvent`, instead of being asked for again once a second. False, and
    // asked for as before, without XFixes.
    bool followCompositingNotices();
    // One event of the connection; true when it told of the compositing selection. A change
    // cuts or restores every window whose drawing is kept, in the same turn.
    bool handleEvent(const void* xcbEvent);
    // X Shape 1.1 or later (input shapes).
    bool hasInputShapes();

private:
    uint32_t atom(const char* name);
    std::optional<uint32_t> cardinal(uint32_t window, uint32_t property, bool* mistyped = nullptr);
    std::vector<uint32_t> atoms(uint32_t window, uint32_t property);
    uint32_t currentDesktop();
    void writeStates(uint32_t window, WorkspaceMode mode);
    void sendToRoot(uint32_t window, uint32_t type, std::initializer_list<uint32_t> data);
    void flushBeforeSleeping();
    // A window's drawing as last told, and whether its bounding shape is cut to it now.
    struct Drawing {
        std::optional<QRegion> drawn;
        bool cut = false;
    };
    void applyBounding(uint32_t window, Drawing& drawing, bool compositing);

    xcb_connection_t* connection_;
    int screenNumber_;
    uint32_t root_ = 0;
    QHash<QByteArray, uint32_t> atoms_;
    std::optional<bool> inputShapes_;
    // The shape follows every drawn frame; whether a compositor runs is told by notices on Qt's
    // connection, or else asked at most once a second rather than in a round trip per frame,
    // and after the first time without waiting.
    std::optional<bool> compositing_;
    std::optional<unsigned int> compositingAsked_;  // the request whose answer is still out
    QElapsedTimer compositingCheckedAt_;
    uint32_t compositingSelection_ = 0;
    std::optional<uint8_t> noticeEvent_;  // the XFixes selection notice's code, once followed
    std::unique_ptr<QAbstractNativeEventFilter> noticeFilter_;
    bool noShapeLogged_ = false;
    bool unreadableLogged_ = false;
    QHash<uint32_t, Drawing> drawings_;
    // Whether the server takes a depth's pixels as 32-bit words in our byte order.
    bool takesDirectPuts(uint8_t depth);
    // Direct puts need 32-bit pixels in our byte order; each window's depth is asked once, and
    // each depth has its graphics context.
    QHash<uint8_t, bool> directDepths_;
    QHash<uint32_t, uint8_t> windowDepths_;
    QHash<uint8_t, uint32_t> gcs_;
    bool flushPending_ = false;
    QMetaObject::Connection flushOnBlock_;
};

}  // namespace whiskerly
