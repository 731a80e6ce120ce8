/*
 * Pins down when the welcome opens, which steps it has and when the computer counts as ready. A
 * flow is a plain list of steps built from two facts, whether the requirements are met and how
 * many displays there are, and moving forward or back is a lookup in that list. The last two tests
 * feed the readiness answer, first from rows made by hand and then from rows that SystemCheck
 * derives from facts.
 */
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingPolicy.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using enum OnboardingStep;
using OnboardingFlow::Flow;

namespace {

TEST(OnboardingPolicy, ShowsUntilFinishedOrWhenAskedAgain) {
    struct Case {
        const char* rule;
        bool completed;
        bool replay;
        bool shown;
    };
    // A replay wins over completion, so of the four combinations only a finished welcome without a
    // replay stays closed.
    const Case cases[] = {
        {"a first run", false, false, true},
        {"a finished welcome stays closed", true, false, false},
        {"a replay of a finished welcome", true, true, true},
        {"a replay before finishing", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(OnboardingPolicy::shouldShow(c.completed, c.replay), c.shown);
    }
}

TEST(OnboardingFlow, StepsByRequirementsAndDisplays) {
    struct Case {
        const char* rule;
        bool requirementsMet;
        int displays;
        Flow steps;
    };
    // The two optional steps are independent of each other. A failed requirement puts checkMac
    // right after welcome, and a second display puts displayAndSize between reminders and dock, so
    // five steps grow to six or seven.
    const Case cases[] = {
        {"one display, all needed", true, 1, {welcome, cat, reminders, dock, done}},
        {"no display reads as one", true, 0, {welcome, cat, reminders, dock, done}},
        {"two displays add the display step", true, 2, {welcome, cat, reminders, displayAndSize, dock, done}},
        {"a missing requirement adds the check second", false, 1, {welcome, checkMac, cat, reminders, dock, done}},
        {"all seven", false, 3, {welcome, checkMac, cat, reminders, displayAndSize, dock, done}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(OnboardingFlow::steps(c.requirementsMet, c.displays), c.steps);
    }
}

TEST(OnboardingFlow, NeighboursStopAtTheEndsAndSkipStepsTheFlowLacks) {
    const Flow five = OnboardingFlow::steps(true, 1);
    const Flow seven = OnboardingFlow::steps(false, 2);
    for (const Flow& flow : {five, seven}) {
        EXPECT_EQ(OnboardingFlow::next(done, flow), std::nullopt);
        EXPECT_EQ(OnboardingFlow::previous(welcome, flow), std::nullopt);
        // The second step differs between the flows, cat in the short one and checkMac in the long
        // one, so the expectation reads it from the flow itself.
        EXPECT_EQ(OnboardingFlow::next(welcome, flow), flow[1]);
        EXPECT_EQ(OnboardingFlow::previous(done, flow), dock);
    }
    EXPECT_EQ(OnboardingFlow::next(reminders, five), dock);
    EXPECT_EQ(OnboardingFlow::next(displayAndSize, five), std::nullopt) << "not in the flow";
    EXPECT_EQ(OnboardingFlow::previous(checkMac, five), std::nullopt) << "not in the flow";
    EXPECT_EQ(OnboardingFlow::next(reminders, seven), displayAndSize);
    EXPECT_EQ(OnboardingFlow::previous(cat, seven), checkMac);
    // An empty flow holds no step to start from, so it answers like a step that is not listed.
    EXPECT_EQ(OnboardingFlow::next(welcome, Flow{}), std::nullopt);
}

TEST(OnboardingFlow, RequirementsMetWhenEveryRequiredRowIsReady) {
    using SystemCheck::Status;
    const auto row = [](bool required, Status status) {
        SystemCheck::Row r;
        r.required = required;
        r.status = status;
        return r;
    };
    struct Case {
        const char* rule;
        std::vector<SystemCheck::Row> rows;
        bool met;
    };
    // Only required rows count, and for those anything but ready fails, later included. A limited
    // optional row changes nothing.
    const Case cases[] = {
        {"both required ready, optional ones limited", {row(true, Status::ready), row(true, Status::ready), row(false, Status::limited)}, true},
        {"no compositor", {row(true, Status::ready), row(true, Status::unsupported), row(false, Status::ready)}, false},
        {"a required row still to come", {row(true, Status::later), row(true, Status::ready)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(OnboardingFlow::requirementsMet(c.rows), c.met);
    }
}

TEST(OnboardingFlow, RequirementsFromTheComputerCheckFacts) {
    SystemCheck::Facts facts;
    facts.session = QStringLiteral("X11");
    facts.sessionUsable = true;
    facts.compositing = true;
    const QString path = QStringLiteral("Settings → Accessibility");
    EXPECT_TRUE(OnboardingFlow::requirementsMet(SystemCheck::rows(facts, SystemCheck::Context::welcome, path)));
    facts.compositing = false;
    EXPECT_FALSE(OnboardingFlow::requirementsMet(SystemCheck::rows(facts, SystemCheck::Context::welcome, path)))
        << "no compositing manager";
    // Compositing is restored first, so the unusable session alone must make the second refusal.
    facts.compositing = true;
    facts.sessionUsable = false;
    facts.session = QStringLiteral("wayland");
    EXPECT_FALSE(OnboardingFlow::requirementsMet(SystemCheck::rows(facts, SystemCheck::Context::welcome, path)));
}

}  // namespace
