#include "Intents/MewtideActions.h"

#include <utility>

namespace whiskerly {

MewtideActions::MewtideActions(State state, Perform perform, SiriReplies::TimeText time)
    : state_(std::move(state)), perform_(std::move(perform)), time_(std::move(time)) {}

MewtideActions::Answer MewtideActions::run(const SiriAction& action) const {
    // The first state only serves the refusal; the reply after acting reads a fresh one.
    if (auto refusal = SiriReplies::blocked(action, state_ ? state_() : SiriState{}, time_))
        return {false, std::move(*refusal)};
    if (!perform_ || !perform_(action)) return {false, SiriReplies::notDone(action)};
    return {true, SiriReplies::done(action, state_ ? state_() : SiriState{}, time_)};
}

}  // namespace whiskerly
