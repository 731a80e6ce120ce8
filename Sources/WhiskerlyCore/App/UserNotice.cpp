/*
 * Derives a notice's topic from its variant alternative, keeping a chosen look's id and leaving
 * out `redownloading`.
 */
#include "App/UserNotice.h"

namespace whiskerly {

UserNotice::Topic UserNotice::topic() const {
    if (const auto* look = std::get_if<ChosenLookUnavailable>(&value)) return Topic::chosenLook(look->id);
    if (std::holds_alternative<BundledLookBroken>(value)) return Topic::bundledLook();
    return Topic::settings();
}

}  // namespace whiskerly
