#pragma once

#include "App/SelfCheckOutcome.h"
#include "App/UserNotice.h"

#include <optional>
#include <set>
#include <vector>

namespace whiskerly {

// The one notice to give after the launch self-checks. Pure.
namespace SelfCheckSummary {

// The highest-ranked notice of the recorded outcomes whose topic was not shown yet: a broken
// built-in look before an unavailable chosen look before reset settings; among equals, the
// one recorded first. None when nothing is left to say.
std::optional<UserNotice> notice(const std::vector<SelfCheckOutcome>& outcomes,
                                 const std::set<UserNotice::Topic>& alreadyShown);

}  // namespace SelfCheckSummary

}  // namespace whiskerly
