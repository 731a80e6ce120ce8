/*
 * Walks the rules for where a reminder appears (bubble, notification or menu) through tables of
 * inputs and expected results. A choice is made from the cat's visibility and the notification
 * flags; later visibility changes take the active choice and return an ordered list of actions
 * plus the new choice, which feeds the next change. A last table covers the separate rule that
 * weighs a claimed lock state against the session's.
 */
#include "Reminders/PresentationPolicy.h"
#include "Reminders/ScreenLockCheck.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using A = PresentationAction;
using C = PresentationChoice;

TEST(PresentationPolicy, ChooseFollowsTheCatThenThePermission) {
    struct Case {
        bool catHidden, enabled, authorized;
        C expected;
    };
    // A visible cat gives a bubble in each row, whatever the other two flags say. With the cat
    // hidden, a notification needs both enabled and authorized; one alone falls back to the menu.
    const Case cases[] = {
        {false, false, false, C::bubble},        {false, true, true, C::bubble},
        {false, true, false, C::bubble},         {true, true, true, C::notification},
        {true, true, false, C::menuOnly},        {true, false, true, C::menuOnly},
        {true, false, false, C::menuOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.catHidden << c.enabled << c.authorized);
        EXPECT_EQ(PresentationPolicy::choose(c.catHidden, c.enabled, c.authorized), c.expected);
    }
}

TEST(PresentationPolicy, OnlyANotificationReportsTheNotificationChannel) {
    EXPECT_EQ(channel(C::bubble), PresentationChannel::bubble);
    // A menu entry has no channel of its own and is reported as a bubble.
    EXPECT_EQ(channel(C::menuOnly), PresentationChannel::bubble);
    EXPECT_EQ(channel(C::notification), PresentationChannel::notification);
}

TEST(PresentationPolicy, VisibilityChanges) {
    struct Case {
        const char* rule;
        bool shown;
        std::optional<C> active;
        PresentationUpdate expected;
    };
    const Case cases[] = {
        {"shown: a notification is withdrawn before the bubble", true, C::notification,
         {{A::removeNotification, A::showBubble}, C::bubble}},
        {"shown: the menu entry becomes a bubble", true, C::menuOnly, {{A::showBubble}, C::bubble}},
        {"shown: a bubble stays", true, C::bubble, {{}, C::bubble}},
        {"shown: nothing active stays nothing", true, std::nullopt, {{}, std::nullopt}},
        {"hidden: a bubble moves to the menu", false, C::bubble, {{A::closeBubble}, C::menuOnly}},
        {"hidden: a notification stays posted", false, C::notification, {{}, C::notification}},
        {"hidden: the menu entry stays", false, C::menuOnly, {{}, C::menuOnly}},
        {"hidden: nothing active stays nothing", false, std::nullopt, {{}, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto update = c.shown ? PresentationPolicy::onCatShown(c.active) : PresentationPolicy::onCatHidden(c.active);
        EXPECT_EQ(update, c.expected);
    }

    // Hiding then showing a bubble returns to a bubble, never to a notification.
    const auto hidden = PresentationPolicy::onCatHidden(C::bubble);
    // The second call gets the choice returned by the first, menuOnly, as an owner would pass it
    // on.
    const auto shownAgain = PresentationPolicy::onCatShown(hidden.active);
    EXPECT_EQ(shownAgain, (PresentationUpdate{{A::showBubble}, C::bubble}));
}

TEST(ScreenLockCheck, OnlyAContradictingSessionRejectsASignal) {
    struct Case {
        bool claimed;
        std::optional<bool> session;
        bool confirmed;
    };
    // An absent session value can't contradict, so both claims pass; with a value present,
    // confirmation needs it to equal the claim.
    const Case cases[] = {
        {true, false, false}, {false, true, false}, {true, true, true},
        {false, false, true}, {true, std::nullopt, true}, {false, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.claimed << " " << c.session.value_or(-1));
        EXPECT_EQ(ScreenLockCheck::confirms(c.claimed, c.session), c.confirmed);
    }
}

}  // namespace
