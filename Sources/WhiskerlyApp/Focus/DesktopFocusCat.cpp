/*
 * Answers a focus session's questions about the cat, and starts and ends its nap, by forwarding to
 * a controller held by reference, which must outlive this object.
 */
#include "Focus/DesktopFocusCat.h"

#include "Desktop/CatController.h"

namespace whiskerly {

DesktopFocusCat::DesktopFocusCat(CatController& controller, Sight sight, std::function<QWidget*()> anchor)
    : controller_(controller), sight_(std::move(sight)), anchor_(std::move(anchor)) {}

bool DesktopFocusCat::isHidden() const { return controller_.isHidden(); }

bool DesktopFocusCat::isOutOfView() const { return sight_.hides(controller_); }

bool DesktopFocusCat::isNapping() const { return controller_.isNapping(); }

// beginNap and endNap name the same reason, so the two calls match.
void DesktopFocusCat::beginNap() { controller_.beginNap(NapReason::focus); }

void DesktopFocusCat::endNap() { controller_.endNap(NapReason::focus); }

QWidget* DesktopFocusCat::anchor() const { return anchor_ ? anchor_() : nullptr; }

}  // namespace whiskerly
