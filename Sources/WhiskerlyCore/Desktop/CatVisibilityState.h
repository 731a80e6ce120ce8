#pragma once

#include <optional>

namespace whiskerly {

// Why the cat is hidden. Each setter stores its flag and answers the new shown state (true:
// now shown) only when `isHidden` changed, so while the user has hidden the cat the other
// flags are only recorded.
struct CatVisibilityState {
    bool userHidden = false;
    bool fullscreenSuppressed = false;
    bool safeModeHidden = false;

    bool isHidden() const { return userHidden || fullscreenSuppressed || safeModeHidden; }

    [[nodiscard]] std::optional<bool> setUserHidden(bool hidden);
    [[nodiscard]] std::optional<bool> setFullscreenSuppressed(bool suppressed);
    [[nodiscard]] std::optional<bool> setSafeModeHidden(bool hidden);

    bool operator==(const CatVisibilityState&) const = default;
};

}  // namespace whiskerly
