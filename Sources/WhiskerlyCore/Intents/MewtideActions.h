#pragma once

#include "Intents/SiriAction.h"
#include "Intents/SiriReplies.h"
#include "Intents/SiriState.h"

#include <QString>
#include <functional>

namespace whiskerly {

// The bridge between requests from outside and the running application: it knows nothing of
// the application's controllers, only how to read its state, how to have an action carried
// out and how to say a time. Main thread only, like the application it reaches.
class MewtideActions {
public:
    using State = std::function<SiriState()>;
    // True when the action's effect is there afterwards.
    using Perform = std::function<bool(const SiriAction&)>;

    struct Answer {
        // Carried out; false for a refusal and for an action that did not happen.
        bool done = false;
        QString reply;
        bool operator==(const Answer&) const = default;
    };

    MewtideActions(State state, Perform perform, SiriReplies::TimeText time);

    // The refusal when the state refuses the action (nothing is performed); otherwise performs
    // it and words the reply from a fresh state, or the not-done reply.
    Answer run(const SiriAction& action) const;
    // The answer while no bridge is installed.
    static Answer notReady() { return {false, SiriReplies::notReady()}; }

private:
    State state_;
    Perform perform_;
    SiriReplies::TimeText time_;
};

}  // namespace whiskerly
