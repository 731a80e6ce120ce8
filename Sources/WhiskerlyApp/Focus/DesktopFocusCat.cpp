#include "Focus/DesktopFocusCat.h"

#include "Desktop/CatController.h"

namespace whiskerly {

DesktopFocusCat::DesktopFocusCat(CatController& controller, Sight sight, std::function<QWidget*()> anchor)
    : controller_(controller), sight_(std::move(sight)), anchor_(std::move(anchor)) {}

bool DesktopFocusCat::isHidden() const { return controller_.isHidden(); }

bool DesktopFocusCat::isOutOfView() const {
    if (controller_.isHidden()) return true;
    const auto answers = [](const std::function<bool()>& question) { return question && question(); };
    if (answers(sight_.onlyActiveSpace) && !answers(sight_.isOnActiveDesktop)) return true;
    return !answers(sight_.hasBubbles);
}

bool DesktopFocusCat::isNapping() const { return controller_.isNapping(); }

void DesktopFocusCat::beginNap() { controller_.beginNap(NapReason::focus); }

void DesktopFocusCat::endNap() { controller_.endNap(NapReason::focus); }

QWidget* DesktopFocusCat::anchor() const { return anchor_ ? anchor_() : nullptr; }

}  // namespace whiskerly
