/*
 * Checks how the session kind is worked out from the platform name and two environment values, and
 * how a probe turns a set of injected source functions into one record of facts. A fake presenter
 * takes the place of the notification service and counts its refreshes, while a shared call list
 * records the order in which the other sources run. The probe test is one sequence, so its later
 * steps depend on the presenter state that the earlier ones leave behind.
 */
#include "Diagnostics/SystemCheckProbe.h"

#include "Reminders/NotificationPresenting.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

struct FakePresenter : NotificationPresenting {
    bool available = true;
    NotificationAuthorization answer = NotificationAuthorization::authorized;
    int refreshes = 0;
    bool isAvailable() const override { return available; }
    NotificationAuthorization authorization() const override { return answer; }
    void refreshAuthorization() override { ++refreshes; }
    void requestAuthorization() override {}
    void post(const ReminderOccurrence&, const QString&, qint64, bool, std::function<void(bool)> completion) override {
        // Reports failure at once. The check is needed because calling an empty std::function
        // throws.
        if (completion) completion(false);
    }
    void remove(const QUuid&) override {}
    void removeAll() override {}
    using NotificationPresenting::postMessage;
    // The using-declaration above keeps the other base overloads of this name visible; this
    // override alone would hide them.
    void postMessage(const QString&, const QString&, const QString&, std::optional<MessageButtons>,
                     std::function<void()>) override {}
};

TEST(SystemFacts, SessionFromPlatformAndEnvironment) {
    struct Case {
        const char* rule;
        QString platform, wayland, type;
        SessionFacts expected;
    };
    // The strings are the platform, the Wayland display and the session type. With xcb either
    // Wayland hint is enough for XWayland: "wayland-0" with no type, or the type "wayland" with no
    // display. The flag is true for the xcb rows alone.
    const std::vector<Case> cases{
        {"xcb on X11", QStringLiteral("xcb"), {}, QStringLiteral("x11"), {QStringLiteral("X11"), true}},
        {"xcb with a Wayland display", QStringLiteral("xcb"), QStringLiteral("wayland-0"), {}, {QStringLiteral("XWayland"), true}},
        {"xcb in a Wayland session", QStringLiteral("xcb"), {}, QStringLiteral("wayland"), {QStringLiteral("XWayland"), true}},
        {"native Wayland cannot place the cat", QStringLiteral("wayland"), QStringLiteral("wayland-0"), {},
         {QStringLiteral("wayland"), false}},
        {"offscreen", QStringLiteral("offscreen"), {}, {}, {QStringLiteral("offscreen"), false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(SystemFacts::session(c.platform, c.wayland, c.type), c.expected);
    }
}

TEST(SystemCheckProbe, FactsFromTheSourcesAndARefreshChain) {
    FakePresenter presenter;
    QStringList calls;
    SystemCheckProbe::Sources s;
    s.session = [] { return SessionFacts{QStringLiteral("X11"), true}; };
    s.compositing = [] { return true; };
    s.accessibilityTrusted = [] { return false; };
    s.notifications = [&]() -> NotificationPresenting* { return &presenter; };
    s.dndShortcuts = [] { return SystemCheck::ShortcutsState::missing; };
    // This source has to call next itself, because the chain moves on to the voice commands
    // through that callback.
    s.refreshDnd = [&](std::function<void()> next) {
        calls << QStringLiteral("dnd");
        next();
    };
    s.loginItem = [] { return SystemCheck::LoginItem::off; };
    s.voiceCommandsAdded = [] { return std::optional<int>(3); };
    s.refreshVoiceCommands = [&](std::function<void()> done) {
        calls << QStringLiteral("voice");
        done();
    };
    s.openFocusPage = [&] { calls << QStringLiteral("focus page"); };
    SystemCheckProbe probe(s);

    const SystemCheck::Facts f = probe.facts();
    EXPECT_EQ(f.session, QStringLiteral("X11"));
    EXPECT_TRUE(f.sessionUsable && f.compositing);
    EXPECT_FALSE(f.accessibility);
    EXPECT_EQ(f.notifications, SystemCheck::Permission::allowed);
    EXPECT_EQ(f.dndShortcuts, SystemCheck::ShortcutsState::missing);
    // No source was set for this fact or for siriEnabled below, so both must come out as unknown
    // instead of as a plain no.
    EXPECT_EQ(f.aiLines, AILineAvailability::unknown);
    EXPECT_EQ(f.loginItem, SystemCheck::LoginItem::off);
    EXPECT_EQ(f.voiceCommandsAdded, 3);
    EXPECT_FALSE(f.siriEnabled.has_value());

    struct Mapping {
        NotificationAuthorization answer;
        bool available;
        SystemCheck::Permission expected;
    };
    // Availability outranks the stored answer: authorized with available set to false gives
    // unavailable, not allowed.
    for (const Mapping& m : {Mapping{NotificationAuthorization::notDetermined, true, SystemCheck::Permission::notAsked},
                             Mapping{NotificationAuthorization::denied, true, SystemCheck::Permission::off},
                             Mapping{NotificationAuthorization::authorized, false, SystemCheck::Permission::unavailable}}) {
        presenter.answer = m.answer;
        presenter.available = m.available;
        EXPECT_EQ(probe.facts().notifications, m.expected);
    }

    bool completed = false;
    presenter.available = true;
    probe.refresh([&] {
        calls << QStringLiteral("done");
        completed = true;
    });
    EXPECT_TRUE(completed);
    // The order matters as well as the content: the completion may run only after both slow
    // sources have finished.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("dnd"), QStringLiteral("voice"), QStringLiteral("done")}));
    EXPECT_EQ(presenter.refreshes, 1);
    presenter.available = false;
    // Also passes an empty completion, which the probe has to accept.
    probe.refresh({});
    EXPECT_EQ(presenter.refreshes, 1);  // an unavailable service is not asked

    probe.open(SystemCheck::Fix::focusPage);
    probe.open(SystemCheck::Fix::siriSettings);  // nothing to open: logged only
    EXPECT_EQ(calls.last(), QStringLiteral("focus page"));
}

}  // namespace
