#pragma once

class QWidget;

namespace whiskerly {

// What the focus controller needs of the desktop cat: whether it can be seen, its focus nap and
// the window its bubbles hang from. Main thread only.
class FocusCat {
public:
    virtual ~FocusCat() = default;

    // Hidden by the user, by a full-screen application or in safe mode.
    virtual bool isHidden() const = 0;
    // Hidden, or on another desktop while it is shown on the active one only, or without
    // bubbles to speak in: focus messages then go out as notifications.
    virtual bool isOutOfView() const = 0;
    virtual bool isNapping() const = 0;
    // Adds or removes the focus reason of the cat's nap; the nap itself begins with the first
    // reason and ends with the last.
    virtual void beginNap() = 0;
    virtual void endNap() = 0;
    // The cat's window; null without one.
    virtual QWidget* anchor() const = 0;
};

// The cat while the desktop has none: out of view, never napping, no window.
class AbsentFocusCat final : public FocusCat {
public:
    bool isHidden() const override { return true; }
    bool isOutOfView() const override { return true; }
    bool isNapping() const override { return false; }
    void beginNap() override {}
    void endNap() override {}
    QWidget* anchor() const override { return nullptr; }
};

}  // namespace whiskerly
