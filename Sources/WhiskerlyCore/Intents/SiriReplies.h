#pragma once

#include "Intents/SiriAction.h"
#include "Intents/SiriState.h"
#include "Platform/Date.h"

#include <QString>
#include <functional>
#include <optional>

namespace whiskerly {

// Every sentence the application answers a request with. Pure: the time of the pause end is
// the one text made elsewhere, by `time`, called at most once per reply.
namespace SiriReplies {

using TimeText = std::function<QString(Date)>;

// The refusal of `action` in `state`, or nothing when it may go ahead. Asked before acting.
std::optional<QString> blocked(const SiriAction& action, const SiriState& state, const TimeText& time);
// The confirmation, from a state taken after acting (its counts include what was just done).
QString done(const SiriAction& action, const SiriState& state, const TimeText& time);
// The answer when the application tried and did not manage to act.
QString notDone(const SiriAction& action);
// The answer while nothing in the application can take requests yet.
QString notReady();

}  // namespace SiriReplies
}  // namespace whiskerly
