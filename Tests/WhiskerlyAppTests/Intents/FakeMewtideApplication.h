#pragma once

#include "Intents/MewtideActions.h"

#include <QString>
#include <vector>

namespace whiskerly::testing {

// The application behind the bridge, as a test sets it: a state, whether acting works, and the
// actions it was asked to carry out.
struct FakeMewtideApplication {
    SiriState state;
    // Applied to `state` when an action is performed, so the reply reads the state after it.
    std::function<void(SiriState&, const SiriAction&)> effect;
    bool performs = true;
    std::vector<SiriAction> performed;

    MewtideActions bridge() {
        return MewtideActions([this] { return state; },
                              [this](const SiriAction& action) {
                                  performed.push_back(action);
                                  if (performs && effect) effect(state, action);
                                  return performs;
                              },
                              [](Date) { return QStringLiteral("17:30"); });
    }
};

}  // namespace whiskerly::testing
