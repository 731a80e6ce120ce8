/*
 * Answers a quit request at once, or delays it while the cat leaves, with the animation's end and
 * a timer sharing one reply object.
 */
#include "App/ExitBeforeQuit.h"

#include "App/ExitingCat.h"
#include "App/QuitReply.h"

#include <QTimer>
#include <memory>

namespace whiskerly {

TerminateReply ExitBeforeQuit::shouldTerminate(ExitingCat* cat, std::function<void()> terminate) {
    if (!cat || !cat->panelShown()) return TerminateReply::now;
    // A second request while the cat leaves ends the program at once.
    if (exitPlaying_) return TerminateReply::now;
    // Never set back to false, so the exit plays at most once per object.
    exitPlaying_ = true;
    cat->stopTicking();

    auto reply = std::make_shared<QuitReply>(std::move(terminate));
    if (cat->panelOnScreen())
        cat->playExit([reply] { reply->answer(); });
    else
        reply->answer();
    QTimer::singleShot(int(deadline * 1000), &timers_, [reply] { reply->answer(); });
    return TerminateReply::later;
}

}  // namespace whiskerly
