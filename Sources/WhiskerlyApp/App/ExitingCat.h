#pragma once

#include <functional>

namespace whiskerly {

// What quitting needs of the desktop cat: whether it is out, and its way off the screen.
class ExitingCat {
public:
    virtual ~ExitingCat() = default;
    // The cat's panel is shown (false while the cat is hidden for any reason).
    virtual bool panelShown() const = 0;
    // The panel is visible with an alpha above 0.
    virtual bool panelOnScreen() const = 0;
    // No new action starts.
    virtual void stopTicking() = 0;
    // The exit animation (a fade under reduced motion); `completion` runs when it ends.
    virtual void playExit(std::function<void()> completion) = 0;
};

}  // namespace whiskerly
