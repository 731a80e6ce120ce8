#pragma once

#include <QObject>
#include <functional>

namespace whiskerly {

class ExitingCat;

enum class TerminateReply { now, later };

// Lets the cat leave with its exit animation before the program ends, never holding a quit
// longer than the deadline. Main thread.
class ExitBeforeQuit {
public:
    static constexpr double deadline = 1.5;

    // The answer to a quit request. `later` means `terminate` runs once, when the animation
    // ends or at the deadline, whichever comes first. Without a cat out on the screen, or on a
    // second request while the exit plays, the answer is `now`.
    TerminateReply shouldTerminate(ExitingCat* cat, std::function<void()> terminate);

    bool exitPlaying() const { return exitPlaying_; }

private:
    bool exitPlaying_ = false;
    // Scopes the deadline to this object's life.
    QObject timers_;
};

}  // namespace whiskerly
