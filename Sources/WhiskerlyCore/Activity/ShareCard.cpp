#include "Activity/ShareCard.h"

namespace whiskerly {

bool ShareCard::isGoodWeek(int done, int target) { return target >= 1 && double(done) / double(target) >= 0.6; }

}  // namespace whiskerly
