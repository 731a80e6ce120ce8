#pragma once

#include "Bubbles/BubbleDelay.h"
#include "Bubbles/BubbleKind.h"
#include "Bubbles/BubbleQueue.h"

#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

// Lets one speech bubble be on screen at a time. Presenters ask with their kind; the stage shows
// the bubble now, later or never, replaces the one on screen, or drops the request. Held from the
// start of launch until released. The composition root owns the one stage. Main thread only.
class BubbleStage {
public:
    // Compared by identity only.
    using Owner = const void*;
    // Asked as a waiting request leaves the queue: false drops it and the next one is taken.
    using StillWanted = std::function<bool()>;

    static constexpr double closeGap = 0.6;
    static constexpr double launchRelease = 3.0;

    explicit BubbleStage(BubbleDelay delay = mainThreadBubbleDelay());

    bool isHeld() const { return held_; }
    // From the start of launch until release(after:): pet requests are dropped, others wait.
    void hold() { held_ = true; }
    // Lets bubbles out; `after` seconds later the first waiting one is requested again.
    void release(double after);

    // `show` puts the bubble on screen, `dismiss` takes it down at once; the caller never learns
    // the decision. A request waiting with the same kind and owner is replaced.
    void request(BubbleKind kind, Owner owner, std::function<void()> show, std::function<void()> dismiss,
                 StillWanted stillWanted = {});
    // The owner's bubble has gone, for whatever reason. Another owner's report changes nothing.
    void closed(Owner owner);
    // Forgets every waiting request of `owner` (the bubble on screen is the owner's to close).
    void withdraw(Owner owner);

    std::optional<BubbleKind> currentKind() const;
    Owner currentOwner() const { return current_ ? current_->owner : nullptr; }
    bool hasWaiting() const { return !waiting_.isEmpty(); }

private:
    struct Waiting {
        std::function<void()> again;
        StillWanted stillWanted;
    };
    struct Current {
        BubbleKind kind;
        Owner owner;
        std::function<void()> dismiss;
        Waiting requestAgain;
    };

    void startNext();
    void later(double seconds, std::function<void()> step);

    BubbleDelay delay_;
    bool held_ = false;
    std::optional<Current> current_;
    BubbleQueue<Waiting> waiting_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace whiskerly
