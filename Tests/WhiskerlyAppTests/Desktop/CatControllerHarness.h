#pragma once

#include "Desktop/CatBehaviorEngine.h"
#include "Desktop/CatController.h"
#include "Desktop/FakeTimeline.h"
#include "Desktop/RecordingCatPanel.h"
#include "../../WhiskerlyCoreTests/Desktop/ScriptedRandomSource.h"

#include <gtest/gtest.h>

#include <memory>

namespace whiskerly::testing {

// The real engine and controller over a recording panel, a steppable clock with its timers and
// random draws given one by one. The cat starts standing and holds its
// first pose 20 s, so nothing is drawn before then unless a test asks for it.
struct CatControllerHarness {
    FakeTimeline timeline;
    ScriptedRandomSource random{1.0};
    CatBehaviorEngine engine{timeline.clock, random, ActivityLevel::normal, timeline.clock.now(), true};
    RecordingCatPanel panel;
    std::unique_ptr<CatController> controller =
        std::make_unique<CatController>(engine, panel, timeline.clock, timeline.factory());

    // Started and shown as the composition root does it; the calls of getting there are forgotten.
    void showCat() {
        controller->start();
        controller->syncPanelVisibility();
        panel.calls.clear();
    }
    // At the standing pose's end the cat picks sleep (the last candidate after idle), sits 5 s on
    // its way and then sleeps 60 s: asleep from 25 s on the timeline, not napping.
    void sleepOnItsOwn() {
        random.push({0.999, 0, 0});
        timeline.advanceTo(25.3);
        ASSERT_EQ(controller->state(), CatState::sleep);
        ASSERT_FALSE(controller->isNapping());
        panel.calls.clear();
    }
};

}  // namespace whiskerly::testing
