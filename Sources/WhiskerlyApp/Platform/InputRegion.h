#pragma once

#include <QRegion>
#include <QWindow>

namespace whiskerly {

// Which part of a window takes clicks; clicks elsewhere reach the window behind. Unlike a
// widget mask it leaves the drawing whole. Main thread only.
class InputRegion {
public:
    virtual ~InputRegion() = default;

    // Clicks land only inside `region` (device pixels of the window); an empty region takes
    // none. Answers false when the window system cannot do it: the whole window takes clicks.
    virtual bool setInputRegion(WId window, const QRegion& region) = 0;
    // The whole window takes clicks again.
    virtual void clearInputRegion(WId window) = 0;
};

}  // namespace whiskerly
