#pragma once

#include "Desktop/DesktopReminderCat.h"
#include "Focus/FocusCat.h"

#include <functional>

namespace whiskerly {

class CatController;

// The desktop cat as the focus controller sees it, over the cat controller. Main thread only.
class DesktopFocusCat final : public FocusCat {
public:
    // Seen as the reminders see it; unset answers count as false.
    using Sight = DesktopReminderCat::Sight;

    // The controller must outlive this; `anchor` answers the cat's window.
    DesktopFocusCat(CatController& controller, Sight sight, std::function<QWidget*()> anchor);

    bool isHidden() const override;
    bool isOutOfView() const override;
    bool isNapping() const override;
    void beginNap() override;
    void endNap() override;
    QWidget* anchor() const override;

private:
    CatController& controller_;
    Sight sight_;
    std::function<QWidget*()> anchor_;
};

}  // namespace whiskerly
