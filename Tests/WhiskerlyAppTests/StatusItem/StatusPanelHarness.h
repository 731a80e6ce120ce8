#pragma once

#include "Desktop/FakeCatMenuModels.h"
#include "Focus/FocusHarness.h"
#include "StatusItem/FakeStatusItem.h"
#include "StatusItem/StatusPanelView.h"
#include "StatusItem/StatusPanelViewModel.h"
#include "StatusItem/StatusPopoverController.h"
#include "Theme/AppClock.h"

#include <memory>

namespace whiskerly::testing {

// The tray controller over the focus fixture's reminders and focus timer, a hand-set dashboard
// and ring source, a fake tray item, and a panel clock of its own in UTC.
class StatusPanelFixture : public FocusFixture {
protected:
    StatusPopoverController& controller() {
        if (!focus) {
            build();
            reminders.start();
        }
        StatusPopoverController::Collaborators c;
        c.store = &store();
        c.coordinator = reminders.coordinator.get();
        c.dashboard = &dashboard;
        c.focus = focus.get();
        c.focusRing = &ring;
        c.appClock = &appClock;
        c.clock = &panelClock;
        c.calendar = &panelCalendar;
        auto fake = std::make_unique<FakeStatusItem>();
        item = fake.get();
        popover = std::make_unique<StatusPopoverController>(c, std::move(fake));
        return *popover;
    }
    // Opens the panel and waits until it is on screen.
    StatusPanelView& open() {
        if (!popover) controller();
        popover->openPanel(QRect(600, 0, 22, 22));
        waitUntil([this] { return popover->isShown(); });
        return *popover->panelView();
    }
    // A reminder waits: the cat is hidden, so it is presented at once.
    void remindNow() {
        reminders.cat.hidden = true;
        if (!focus) {
            build();
            reminders.start();
        }
        reminders.runToFirstReminder();
    }

    FakeCatMenuDashboard dashboard;
    FakeCatMenuFocus ring;
    AppClock appClock;
    FixedClock panelClock{Calendar::utc().date(QDate(2024, 5, 15), 10, 0, 0)};
    Calendar panelCalendar = Calendar::utc();
    FakeStatusItem* item = nullptr;
    std::unique_ptr<StatusPopoverController> popover;
};

}  // namespace whiskerly::testing
