#pragma once

#include "Bubbles/BubbleDelay.h"

#include <functional>
#include <memory>
#include <vector>

namespace whiskerly {

// Holds bubble presentations back while the cat's menu is open and replays them shortly after
// it closes. The composition root owns the one gate. Main thread only.
class BubbleGate {
public:
    static constexpr double replayDelay = 0.25;

    explicit BubbleGate(BubbleDelay delay = mainThreadBubbleDelay());

    bool isMenuOpen() const { return menuOpen_; }
    // The cat's menu opened.
    void menuOpened() { menuOpen_ = true; }
    // The menu closed: everything held runs, oldest first, `replayDelay` later.
    void menuClosed();
    // While the menu is open keeps `presentation` and answers true; otherwise runs it at once.
    bool hold(std::function<void()> presentation);

    // Presenters call it just before a bubble goes on screen.
    std::function<void()> onBubbleShown;
    void bubbleShown() const {
        if (onBubbleShown) onBubbleShown();
    }

private:
    BubbleDelay delay_;
    bool menuOpen_ = false;
    std::vector<std::function<void()>> waiting_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace whiskerly
