#pragma once

#include <QString>

namespace whiskerly {

// Whether the cat asks the user, once per break, to actually step away.
namespace TakeTheBreak {

inline constexpr double checkAfter = 60;        // seconds into the break
inline constexpr double stillWorkingIdle = 10;  // input idle below this means still working

// True exactly when the user is still working a minute into the break and was not asked yet;
// a value that is not a number gives false.
bool shouldNudge(double secondsIntoBreak, double idleSeconds, bool alreadyNudged);
QString line();

}  // namespace TakeTheBreak
}  // namespace whiskerly
