#pragma once

#include "Platform/InputRegion.h"

#include <memory>
#include <optional>

struct xcb_connection_t;

namespace whiskerly {

// The input shape of a window set through XFixes (SetWindowShapeRegion on the input kind).
class X11InputRegion final : public InputRegion {
public:
    // On Qt's own connection; nothing (logged) when Qt does not run on xcb.
    static std::unique_ptr<X11InputRegion> fromQt();
    // The connection stays the caller's and must outlive this.
    explicit X11InputRegion(xcb_connection_t* connection);

    bool setInputRegion(WId window, const QRegion& region) override;
    void clearInputRegion(WId window) override;

    // XFixes 2 or later and X Shape (whose kinds it names) on the server.
    bool isAvailable();

private:
    xcb_connection_t* connection_;
    std::optional<bool> available_;
    bool unavailableLogged_ = false;
};

}  // namespace whiskerly
