/*
 * Checks the caption and the switch of the welcome window's Dock step, first on a step built
 * directly, then inside the real window. The caption depends on two inputs, the accessibility
 * trust held by the app model and the perching flag in the draft, and shown() reduces the three
 * possible captions to one value. The window test adds the step's lifetime: trust signals count
 * while the Dock step is showing, and entering the step reads the trust afresh.
 */
#include "Onboarding/WelcomeDockStep.h"

#include "Onboarding/OnboardingView.h"
#include "Onboarding/WelcomeModel.h"
#include "Onboarding/WelcomeSupport.h"
#include "Reminders/AccessibilityTexts.h"
#include "Theme/SettingRow.h"
#include "Theme/ThemeText.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

enum class Shown { allowed, ask, walls };

// Asks isHidden() and not isVisible(), because isVisible() is false for every child of a window
// that was never shown, as in the first two tests. The allowed text is judged by its parent
// widget, the part that is hidden as a whole.
Shown shown(const WelcomeDockStep& step) {
    const int visible = int(!step.allowed()->parentWidget()->isHidden()) + int(!step.askCaption()->isHidden()) +
                        int(!step.wallsCaption()->isHidden());
    EXPECT_EQ(visible, 1) << "exactly one of the three";
    if (!step.allowed()->parentWidget()->isHidden()) return Shown::allowed;
    return step.askCaption()->isHidden() ? Shown::walls : Shown::ask;
}

struct WelcomeDockStepTest : ::testing::Test, WelcomeFixture {
    std::unique_ptr<AppSettingsViewModel> app =
        std::make_unique<AppSettingsViewModel>(store, AppSettingsViewModel::Services{});
    WelcomeModel model{store, *app, {}};
};

TEST_F(WelcomeDockStepTest, TheCaptionFollowsTrustAndPerching) {
    struct Case {
        const char* rule;
        bool trusted;
        bool perching;
        Shown expected;
    };
    const Case cases[] = {
        {"trusted and perching: allowed", true, true, Shown::allowed},
        {"trusted without perching: still allowed", true, false, Shown::allowed},
        {"perching without trust: the settings open at the end", false, true, Shown::ask},
        {"neither: the sides are walls", false, false, Shown::walls},
    };
    // One step serves all the cases, so each case also checks that the caption leaves the state of
    // the case before it.
    WelcomeDockStep step(model, *app);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        app->setAccessibilityTrusted(c.trusted);
        model.edit([&](WelcomeDraft& d) { d.dockPerchingEnabled = c.perching; });
        EXPECT_EQ(shown(step), c.expected);
    }
    EXPECT_EQ(step.askCaption()->text(), WelcomeDockStep::askText);
    EXPECT_TRUE(WelcomeDockStep::explanation().endsWith(QStringLiteral("it needs your OK in ") +
                                                        AccessPermission::path() + QStringLiteral(".")));
    EXPECT_EQ(step.allowed()->text(), QStringLiteral("Mewtide is allowed in Accessibility."));
}

TEST_F(WelcomeDockStepTest, TheSwitchChangesOnlyTheDraft) {
    WelcomeDockStep step(model, *app);
    // Perching starts out on in the draft, so the single click below turns it off. With no trust
    // set either, the caption goes to walls.
    ASSERT_TRUE(step.perching()->isChecked());
    step.perching()->click();
    EXPECT_FALSE(model.draft().dockPerchingEnabled);
    EXPECT_EQ(shown(step), Shown::walls);
    EXPECT_EQ(store.writes, 0);
}

TEST_F(WelcomeDockStepTest, OnTheWindowsDockStepATrustChangeTurnsItGreenAndLeavingStopsFollowing) {
    auto controller = makeController();
    controller->show();
    OnboardingView* view = controller->view();
    view->setStep(OnboardingStep::dock);
    auto* step = view->findChild<WelcomeDockStep*>();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(shown(*step), Shown::ask);
    // The field answers a later read and the signal tells a listener at once, so the test has to
    // set both.
    trust.trusted = true;
    Q_EMIT trust.trustChanged(true);
    EXPECT_EQ(shown(*step), Shown::allowed) << "at once, no polling";
    view->setStep(OnboardingStep::done);
    // The signal says false while trust.trusted is still true. The app model keeping true shows
    // that the signal no longer arrives after the step was left.
    Q_EMIT trust.trustChanged(false);
    EXPECT_TRUE(controller->appModel().accessibilityTrusted()) << "only the Dock step follows";
    // No signal is sent this time, so the ask caption can only come from a read made on entering
    // the step.
    trust.trusted = false;
    view->setStep(OnboardingStep::dock);
    EXPECT_EQ(shown(*view->findChild<WelcomeDockStep*>()), Shown::ask) << "coming back reads the trust at once";
}

}  // namespace
