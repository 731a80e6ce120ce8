#pragma once

namespace whiskerly {

// The weekly share picture's rules.
namespace ShareCard {

// At least 60 % of a target of at least one break.
bool isGoodWeek(int done, int target);

}  // namespace ShareCard

}  // namespace whiskerly
