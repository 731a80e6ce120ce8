/*
 * Drives the D-Bus service end to end: a generated proxy on one connection of a private bus calls
 * the service on another, and the service passes each call to a bridge over a fake application.
 * Three outcomes are told apart: a reply of true with text, a reply of false with the reason, and
 * a D-Bus error for arguments the service won't take. The fake keeps its state between calls, so
 * the order of calls within a test matters. Service and client share one thread, so a test has to
 * run the event loop while it waits for an answer.
 */
#include "Intents/IntentsService.h"

#include "AppTestSupport.h"
#include "Intents/FakeMewtideApplication.h"
#include "Platform/Log.h"
#include "Platform/PrivateBus.h"
#include "intents_actions_interface.h"

#include <QDBusMessage>
#include <QDBusPendingReply>
#include <algorithm>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

namespace A = SiriActions;

const QString serviceName = QStringLiteral("org.mewtide.Mewtide");

// The bridge made from app points back into app, so the service that holds it has to go before app
// does, which TearDown sees to.
class IntentsServiceTest : public PrivateBusSuite<IntentsServiceTest> {
protected:
    // Separate connections make each call cross the bus as one from another program would. The
    // object is published before the name is registered, so whoever finds the name finds the
    // object behind it. A failed assertion here skips the test body.
    void SetUp() override {
        ASSERT_TRUE(bus->isRunning());
        serverConnection = bus->connect();
        clientConnection = bus->connect();
        service = std::make_unique<IntentsService>();
        ASSERT_TRUE(service->publishOn(serverConnection));
        ASSERT_TRUE(serverConnection.registerService(serviceName));
        proxy = std::make_unique<OrgMewtideMewtideActionsInterface>(serviceName, IntentsService::objectPath,
                                                                     clientConnection);
    }
    void TearDown() override {
        // Users go before what they use: the proxy and the service before the connections they
        // were built on.
        proxy.reset();
        service.reset();
        serverConnection.unregisterService(serviceName);
        PrivateBus::close(clientConnection);
        PrivateBus::close(serverConnection);
    }

    // The answer, with the event loop serving the service in this process meanwhile.
    static QDBusPendingReply<bool, QString> answered(QDBusPendingReply<bool, QString> reply) {
        // A blocking wait on the reply would keep this thread from running the service that has to
        // produce it. On a time-out the reply comes back unfinished, with a failure recorded.
        EXPECT_TRUE(waitUntil([&] { return reply.isFinished(); }, 10000));
        return reply;
    }

    // QDBusConnection has no default constructor, so both start as a name with no connection
    // behind it until SetUp assigns real ones.
    QDBusConnection serverConnection{QStringLiteral("unset")};
    QDBusConnection clientConnection{QStringLiteral("unset")};
    std::unique_ptr<IntentsService> service;
    std::unique_ptr<OrgMewtideMewtideActionsInterface> proxy;
    FakeMewtideApplication app;
};

TEST_F(IntentsServiceTest, BeforeTheBridgeEveryMethodAnswersNotReady) {
    const QString notReady = QStringLiteral("Mewtide isn't ready yet. Try again in a moment.");
    // Building the list sends all eight calls before the first wait, so the service answers them
    // from a queue.
    for (auto reply : {proxy->StartFocus(), proxy->StopFocus(), proxy->PauseReminders(0), proxy->ResumeReminders(),
                       proxy->LogBreak(QStringLiteral("water")), proxy->HowsMyDay(), proxy->ShowCat(),
                       proxy->HideCat()}) {
        reply = answered(reply);
        // Not being ready is an ordinary reply with false, not a D-Bus error, so the caller gets a
        // sentence to show.
        ASSERT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
        EXPECT_FALSE(reply.argumentAt<0>());
        EXPECT_EQ(reply.argumentAt<1>(), notReady);
    }
    EXPECT_FALSE(service->isInstalled());
}

TEST_F(IntentsServiceTest, EveryMethodReachesTheBridgeWithItsAction) {
    app.state.pomodoroOn = true;
    app.state.focusMinutes = 25;
    app.state.catName = QStringLiteral("Miso");
    app.state.enabledKinds = {ReminderKind::water};
    // Plays the application's part: it changes the state just enough that the reply and the next
    // call see the action as done.
    app.effect = [](SiriState& state, const SiriAction& action) {
        if (std::holds_alternative<A::StartFocus>(action)) state.focusPhase = FocusPhase::focus;
        if (std::holds_alternative<A::StopFocus>(action)) state.focusPhase = FocusPhase::idle;
        if (std::holds_alternative<A::PauseReminders>(action)) state.pausedUntil = Date(1000);
        if (std::holds_alternative<A::ResumeReminders>(action)) state.pausedUntil.reset();
        if (std::holds_alternative<A::HideCat>(action)) state.catHidden = true;
        if (std::holds_alternative<A::ShowCat>(action)) state.catHidden = false;
        if (std::holds_alternative<A::LogBreak>(action)) state.doneToday[ReminderKind::water] += 1;
    };
    service->install(app.bridge());
    ASSERT_TRUE(service->isInstalled());
    struct Case {
        const char* rule;
        std::function<QDBusPendingReply<bool, QString>()> call;
        SiriAction action;
        QString reply;
    };
    // The order counts, as each case starts from the state the one before it left. The pause gives
    // ResumeReminders something to undo, LogBreak takes water from 0 to 1 for HowsMyDay to report
    // as 1 of 4, and HideCat makes room for ShowCat, which is refused while the cat is already
    // out.
    const Case cases[] = {
        {"StartFocus", [&] { return proxy->StartFocus(); }, A::StartFocus{},
         QStringLiteral("Focus started: 25 minutes. Miso will nap with you.")},
        {"StopFocus", [&] { return proxy->StopFocus(); }, A::StopFocus{}, QStringLiteral("Focus stopped.")},
        {"PauseReminders with a length", [&] { return proxy->PauseReminders(2); }, A::PauseReminders{2},
         QStringLiteral("Reminders paused until 17:30.")},
        {"ResumeReminders", [&] { return proxy->ResumeReminders(); }, A::ResumeReminders{},
         QStringLiteral("Reminders are back on.")},
        {"PauseReminders(0) is the chosen length", [&] { return proxy->PauseReminders(0); }, A::PauseReminders{},
         QStringLiteral("Reminders paused until 17:30.")},
        {"LogBreak", [&] { return proxy->LogBreak(QStringLiteral("water")); }, A::LogBreak{ReminderKind::water},
         QStringLiteral("Nice! 1 of 4 sips today.")},
        {"HowsMyDay", [&] { return proxy->HowsMyDay(); }, A::HowsMyDay{},
         QStringLiteral("0 focus sessions. Water 1 of 4.")},
        {"HideCat", [&] { return proxy->HideCat(); }, A::HideCat{}, QStringLiteral("Miso is taking a break.")},
        {"ShowCat", [&] { return proxy->ShowCat(); }, A::ShowCat{}, QStringLiteral("Here's Miso!")},
    };
    Log::install(QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        app.performed.clear();
        const auto reply = answered(c.call());
        ASSERT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
        EXPECT_TRUE(reply.argumentAt<0>());
        EXPECT_EQ(reply.argumentAt<1>(), c.reply);
        ASSERT_EQ(app.performed.size(), 1u);
        EXPECT_EQ(app.performed.front(), c.action);
    }
    const QStringList lines = Log::recentLines();
    Log::uninstall();
    EXPECT_TRUE(std::ranges::any_of(lines, [](const QString& line) {
        return line.contains(QStringLiteral("info Whiskerly.siri: HideCat done: <private>"));
    })) << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_FALSE(std::ranges::any_of(lines, [](const QString& line) { return line.contains(QStringLiteral("Miso")); }))
        << "the reply names the cat: it stays private";

    // Refused and not carried out both answer false.
    app.performed.clear();
    // The cat is out after the last case, so this is refused before anything is performed; with
    // performs off the action is tried and fails, and the text differs.
    const auto refused = answered(proxy->ShowCat());
    EXPECT_FALSE(refused.argumentAt<0>());
    EXPECT_EQ(refused.argumentAt<1>(), QStringLiteral("Miso is already here."));
    EXPECT_TRUE(app.performed.empty());
    app.performs = false;
    const auto failed = answered(proxy->StartFocus());
    EXPECT_FALSE(failed.argumentAt<0>());
    EXPECT_EQ(failed.argumentAt<1>(), QStringLiteral("Mewtide couldn't do that right now. Try again in a moment."));
}

TEST_F(IntentsServiceTest, BadArgumentsAreRefusedAndNothingIsPerformed) {
    app.state.enabledKinds = {ReminderKind::water, ReminderKind::stand, ReminderKind::stretch};
    service->install(app.bridge());
    const QString kinds = QStringLiteral("Unknown break kind '%1': use stand, stretch or water.");
    struct Case {
        const char* rule;
        std::function<QDBusPendingReply<bool, QString>()> call;
        QString message;
    };
    // These come back as InvalidArgs errors, unlike the refusals that are replies of false.
    // 4294967295 is 2^32 - 1, which a signed 32-bit variable would hold as -1.
    const Case cases[] = {
        {"kinds match exactly", [&] { return proxy->LogBreak(QStringLiteral("Water")); },
         kinds.arg(QStringLiteral("Water"))},
        {"an empty kind", [&] { return proxy->LogBreak(QString()); }, kinds.arg(QString())},
        {"5 hours is no choice", [&] { return proxy->PauseReminders(5); },
         QStringLiteral("Pause length must be 1, 2, 3, 4 or 8 hours.")},
        {"the largest unsigned number", [&] { return proxy->PauseReminders(4294967295u); },
         QStringLiteral("Pause length must be 1, 2, 3, 4 or 8 hours.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto reply = answered(c.call());
        ASSERT_TRUE(reply.isError());
        EXPECT_EQ(reply.error().type(), QDBusError::InvalidArgs);
        EXPECT_EQ(reply.error().message(), c.message);
    }
    // The wrong types match no method of the interface.
    QDBusMessage wrong = QDBusMessage::createMethodCall(serviceName, IntentsService::objectPath,
                                                        QString::fromLatin1(proxy->staticInterfaceName()),
                                                        QStringLiteral("LogBreak"));
    // Sent as a raw message because the proxy's LogBreak takes a string and would not let a number
    // through.
    wrong << 7;
    QDBusPendingCall typed = clientConnection.asyncCall(wrong);
    ASSERT_TRUE(waitUntil([&] { return typed.isFinished(); }, 10000));
    EXPECT_TRUE(typed.isError());
    // The proxy would convert -2 to unsigned before sending, so this message is built by hand too.
    QDBusMessage hours = QDBusMessage::createMethodCall(serviceName, IntentsService::objectPath,
                                                        QString::fromLatin1(proxy->staticInterfaceName()),
                                                        QStringLiteral("PauseReminders"));
    hours << -2;  // a signed 32-bit number, not the interface's unsigned one
    QDBusPendingCall signedHours = clientConnection.asyncCall(hours);
    ASSERT_TRUE(waitUntil([&] { return signedHours.isFinished(); }, 10000));
    EXPECT_TRUE(signedHours.isError());
    EXPECT_TRUE(app.performed.empty());
}

TEST_F(IntentsServiceTest, RequestsAreAnsweredInTurnAndAGoneCallerBreaksNothing) {
    app.state.pomodoroOn = true;
    app.effect = [](SiriState& state, const SiriAction& action) {
        if (std::holds_alternative<A::StartFocus>(action)) state.focusPhase = FocusPhase::focus;
    };
    service->install(app.bridge());
    // Two at once: the second is refused from the state the first left.
    auto first = proxy->StartFocus();
    auto second = proxy->StartFocus();
    first = answered(first);
    second = answered(second);
    EXPECT_TRUE(first.argumentAt<0>());
    EXPECT_FALSE(second.argumentAt<0>());
    // The effect sets only the phase and no end time, hence 0 minutes.
    EXPECT_EQ(second.argumentAt<1>(), QStringLiteral("You're already focusing. 0 minutes to go."));
    EXPECT_EQ(app.performed.size(), 1u);

    // A caller that leaves before its answer.
    QDBusConnection leaving = bus->connect();
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, IntentsService::objectPath,
                                                       QString::fromLatin1(proxy->staticInterfaceName()),
                                                       QStringLiteral("HowsMyDay"));
    // send only queues the call and tracks no reply, so the service answers to a connection that
    // has been closed.
    ASSERT_TRUE(leaving.send(call));
    PrivateBus::close(leaving);
    spin(100);
    const auto after = answered(proxy->HowsMyDay());
    ASSERT_TRUE(after.isValid()) << qPrintable(after.error().message());
    EXPECT_TRUE(after.argumentAt<0>());
}

TEST_F(IntentsServiceTest, PublishesOnceAndOnlyOnABus) {
    // Both objects use the one objectPath, and a connection holds one object per path.
    IntentsService second;
    EXPECT_FALSE(second.publishOn(serverConnection)) << "the path is taken";
    EXPECT_FALSE(service->publishOn(serverConnection)) << "already published";
    IntentsService unconnected;
    // No connection was opened under this name, so there is nothing to publish on.
    EXPECT_FALSE(unconnected.publishOn(QDBusConnection(QStringLiteral("nowhere"))));
}

}  // namespace
