#pragma once

#include <optional>

namespace whiskerly {

// Whether a screen-locked or screen-unlocked signal is to be believed, judged against the
// session's own locked flag.
namespace ScreenLockCheck {

// A signal the session contradicts is looked at once more after this many seconds.
inline constexpr double recheckDelay = 1.0;

// True unless the session reports the opposite of the claim; a session that does not report its
// locked state confirms every claim.
constexpr bool confirms(bool claimedLocked, std::optional<bool> sessionLocked) {
    return !sessionLocked.has_value() || *sessionLocked == claimedLocked;
}

}  // namespace ScreenLockCheck
}  // namespace whiskerly
