/*
 * Checks the adapter through which reminders use the desktop cat: when the cat counts as out of
 * view, which pose a cue leads to, what dropping a cue does and how visibility changes are passed
 * on. The fixture shows the cat first and then builds the adapter on its controller.
 */
#include "Desktop/DesktopReminderCat.h"

#include "Desktop/CatSightHarness.h"
#include "../QtPrinters.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

struct DesktopReminderCatTest : ::testing::Test, CatSightHarness {
    std::unique_ptr<DesktopReminderCat> cat;

    DesktopReminderCatTest() {
        showCat();
        makeCat();
    }
    // The new adapter is built before the old one is destroyed, so a test that needs the old one
    // gone first has to reset cat beforehand.
    void makeCat() { cat = std::make_unique<DesktopReminderCat>(*controller, sight()); }
};

TEST_F(DesktopReminderCatTest, OutOfViewWhenHiddenOnAnotherDesktopOrWithoutBubbles) {
    expectOutOfViewAsTheSightSays(*cat);
}

TEST_F(DesktopReminderCatTest, CuesBecomeTheCatsInterrupts) {
    struct Case {
        const char* rule;
        ReminderCat::Cue cue;
        CatState pose;
    };
    const Case cases[] = {
        {"a waiting reminder: the cat sits", ReminderCat::reminderWaiting(), CatState::sit},
        {"stand", ReminderCat::reminderCue(ReminderKind::stand), CatState::happy},
        {"stretch", ReminderCat::reminderCue(ReminderKind::stretch), CatState::stretch},
        {"water, after idling: groom first", ReminderCat::reminderCue(ReminderKind::water), CatState::groom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A fresh controller for each case, so the pose left by one cue cannot affect the next.
        CatControllerHarness h;
        h.showCat();
        DesktopReminderCat cat(*h.controller, {});
        cat.queueCue(c.cue, {});
        EXPECT_EQ(h.controller->state(), c.pose);
    }
}

TEST_F(DesktopReminderCatTest, DroppedCueNeverCallsBack) {
    controller->beginNap(NapReason::focus);  // a napping cat takes no cue
    int started = 0;
    cat->queueCue(ReminderCat::reminderWaiting(), [&] { ++started; });
    ASSERT_TRUE(controller->hasPendingCue());
    cat->dropPendingCue();
    EXPECT_FALSE(controller->hasPendingCue());
    // Fires the timers due by second 20, where a cue still held would have the chance to start.
    timeline.advanceTo(20);
    EXPECT_EQ(started, 0);
}

TEST_F(DesktopReminderCatTest, VisibilityChainCallsTheEarlierCallbackFirst) {
    QStringList heard;
    // The earlier callback has to be on the controller before the adapter is made, so the
    // fixture's adapter goes first and a new one is built after it.
    cat.reset();
    controller->onVisibilityChanged = [&](bool visible) { heard << QStringLiteral("earlier %1").arg(int(visible)); };
    makeCat();
    cat->onVisibilityChanged = [&](bool visible) { heard << QStringLiteral("reminders %1").arg(int(visible)); };
    controller->setFullscreenSuppressed(true);
    controller->setFullscreenSuppressed(false);
    EXPECT_EQ(heard, (QStringList{QStringLiteral("earlier 0"), QStringLiteral("reminders 0"),
                                  QStringLiteral("earlier 1"), QStringLiteral("reminders 1")}));

    heard.clear();
    cat.reset();
    controller->setFullscreenSuppressed(true);
    EXPECT_EQ(heard, QStringList{QStringLiteral("earlier 0")}) << "the chain outlives the adapter";
}

}  // namespace
