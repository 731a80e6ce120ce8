/*
 * Tests DBusSessionEvents against fake logind and screen saver services on a private bus. The
 * fixture holds separate connections for the genuine services, for the layer under test and for an
 * impostor that sends the same signals without owning a service name. A test usually publishes its
 * fakes, builds the layer, waits until the session state is known, and only then attaches spies
 * and sends signals. An expected signal is awaited by condition, while an ignored one can only be
 * shown by letting a fixed time pass and counting again.
 */
#include "Platform/DBusSessionEvents.h"

#include "AppTestSupport.h"
#include "Platform/FakeSessionServices.h"
#include "Platform/PrivateBus.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// One private bus stands in for both the system and the session bus.
class DBusSessionEventsTest : public PrivateBusSuite<DBusSessionEventsTest> {
protected:

    void SetUp() override {
        ASSERT_TRUE(bus->isRunning());
        services = bus->connect();
        client = bus->connect();
        impostor = bus->connect();
    }

    // The layer works on the client connection, so it is destroyed before that connection is
    // closed.
    void TearDown() override {
        events.reset();
        PrivateBus::close(impostor);
        PrivateBus::close(client);
        PrivateBus::close(services);
    }

    // Has to run before any QSignalSpy is made, since the spies attach to the object created here.
    // The reference holds until TearDown or the next call, which replaces the object.
    DBusSessionEvents& makeEvents() {
        events = std::make_unique<DBusSessionEvents>(client, client, 2000);
        return *events;
    }

    // Waits until the layer has found the session and read its state.
    bool sessionFollowed() {
        // Needs logind on the bus: without it the session path stays empty and this would time
        // out. Tests that publish no logind wait on sessionLocked alone or on nothing.
        return waitUntil([&] { return !events->sessionPath().isEmpty() && events->sessionLocked().has_value(); });
    }

    // QDBusConnection has no default constructor, so a name that was never connected fills the
    // members until SetUp assigns real connections.
    QDBusConnection services{QStringLiteral("unset")};
    QDBusConnection client{QStringLiteral("unset")};
    QDBusConnection impostor{QStringLiteral("unset")};
    std::unique_ptr<DBusSessionEvents> events;
};

TEST_F(DBusSessionEventsTest, SleepAndWakeComeOnlyFromLogind) {
    FakeLogind logind;
    ASSERT_TRUE(logind.publishOn(services));
    makeEvents();
    ASSERT_TRUE(sessionFollowed());
    QSignalSpy sleeps(events.get(), &SessionEvents::willSleep);
    QSignalSpy wakes(events.get(), &SessionEvents::didWake);

    // The forged signal goes out before the genuine one. If it were believed, the count would
    // reach 2 instead of 1.
    FakeLogind::impersonateSleep(impostor, true);
    logind.prepareForSleep(true);
    ASSERT_TRUE(waitUntil([&] { return sleeps.size() == 1; }));
    FakeLogind::impersonateSleep(impostor, false);
    logind.prepareForSleep(false);
    ASSERT_TRUE(waitUntil([&] { return wakes.size() == 1; }));
    // The wait above could be satisfied by a forged signal alone, so a late second one gets time
    // to arrive before the exact counts are checked.
    spin(100);
    EXPECT_EQ(sleeps.size(), 1) << "the impostor's sleep was believed";
    EXPECT_EQ(wakes.size(), 1) << "the impostor's wake was believed";
}

TEST_F(DBusSessionEventsTest, OnlyLogindsStartOfAShutdownIsBelieved) {
    FakeLogind logind;
    ASSERT_TRUE(logind.publishOn(services));
    makeEvents();
    ASSERT_TRUE(sessionFollowed());
    QSignalSpy powerOffs(events.get(), &SessionEvents::willPowerOff);

    FakeLogind::impersonateShutdown(impostor, true);
    logind.prepareForShutdown(false);  // a shutdown called off
    spin(150);
    EXPECT_EQ(powerOffs.size(), 0) << "neither an impostor nor a called-off shutdown";
    logind.prepareForShutdown(true);
    ASSERT_TRUE(waitUntil([&] { return powerOffs.size() == 1; }));
    // Forged once more after the genuine signal, to show that an announced shutdown does not make
    // the layer accept other senders.
    FakeLogind::impersonateShutdown(impostor, true);
    spin(150);
    EXPECT_EQ(powerOffs.size(), 1);
}

TEST_F(DBusSessionEventsTest, FollowsTheSessionsActivityAndLockedHint) {
    FakeLogind logind;
    ASSERT_TRUE(logind.publishOn(services));
    makeEvents();
    ASSERT_TRUE(sessionFollowed());
    EXPECT_EQ(events->sessionPath(), FakeLogindSession::path);
    // Compares an optional with false, so an unknown state fails here as well as a locked one.
    EXPECT_EQ(events->sessionLocked(), false);
    QSignalSpy resigned(events.get(), &SessionEvents::sessionResignedActive);
    QSignalSpy became(events.get(), &SessionEvents::sessionBecameActive);
    QSignalSpy claims(events.get(), &SessionEvents::screenLockClaimed);

    logind.setActive(false);
    ASSERT_TRUE(waitUntil([&] { return resigned.size() == 1; }));
    logind.setActive(true);
    ASSERT_TRUE(waitUntil([&] { return became.size() == 1; }));

    logind.setLocked(true);
    ASSERT_TRUE(waitUntil([&] { return claims.size() == 1; }));
    EXPECT_TRUE(claims.at(0).at(0).toBool());
    EXPECT_EQ(events->sessionLocked(), true);

    // The same property change from someone else changes nothing.
    impostor.send(propertiesChanged(FakeLogindSession::path, QStringLiteral("org.freedesktop.login1.Session"),
                                    {{QStringLiteral("LockedHint"), false}, {QStringLiteral("Active"), false}}));
    // The forged values are the opposite of the current state, which is locked and active, so
    // believing either of them would change a count or the answer below.
    spin(150);
    EXPECT_EQ(claims.size(), 1);
    EXPECT_EQ(resigned.size(), 1);
    EXPECT_EQ(events->sessionLocked(), true);
}

TEST_F(DBusSessionEventsTest, AMissedUnlockIsRepairedByTheNextQuestion) {
    FakeLogind logind;
    ASSERT_TRUE(logind.publishOn(services));
    makeEvents();
    ASSERT_TRUE(sessionFollowed());
    logind.setLocked(true);
    ASSERT_TRUE(waitUntil([&] { return events->sessionLocked() == true; }));
    // Attached only after the lock has been seen, so the single claim expected below is the one
    // that reports the unlock.
    QSignalSpy claims(events.get(), &SessionEvents::screenLockClaimed);

    logind.session.setLockedSilently(false);
    // The first question answers what was known and asks again; a later one has the news.
    ASSERT_TRUE(waitUntil([&] { return events->sessionLocked() == false; }));
    ASSERT_TRUE(waitUntil([&] { return claims.size() == 1; }));
    EXPECT_FALSE(claims.at(0).at(0).toBool());
}

TEST_F(DBusSessionEventsTest, ScreenSaverSignalsAreBelievedOnlyFromTheOwnerOfTheirName) {
    FakeScreenSaver screenSaver;
    FakeGnomeScreenSaver gnome;
    // A connection of its own gives the GNOME name a different owner from the freedesktop name.
    // With a shared connection the second case could not tell the two apart.
    QDBusConnection gnomeConnection = bus->connect();
    ASSERT_TRUE(screenSaver.publishOn(services));
    ASSERT_TRUE(gnome.publishOn(gnomeConnection));
    makeEvents();
    ASSERT_TRUE(waitUntil([&] { return events->sessionLocked().has_value(); }))
        << "without logind the screen saver's own answer is the session state";
    QSignalSpy claims(events.get(), &SessionEvents::screenLockClaimed);

    struct Case {
        const char* rule;
        QDBusConnection sender;
        QString interface;
        bool believed;
    };
    const Case cases[] = {
        {"an impostor claiming a lock", impostor, QStringLiteral("org.freedesktop.ScreenSaver"), false},
        {"GNOME's shell speaking for the freedesktop name it does not own", gnomeConnection,
         QStringLiteral("org.freedesktop.ScreenSaver"), false},
        {"the freedesktop screen saver itself", services, QStringLiteral("org.freedesktop.ScreenSaver"), true},
        {"an impostor claiming GNOME's interface", impostor, QStringLiteral("org.gnome.ScreenSaver"), false},
        {"GNOME's shell on its own interface", gnomeConnection, QStringLiteral("org.gnome.ScreenSaver"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case counts from zero. The last case sends true although the freedesktop screen
        // saver has already claimed a lock, so a repeated claim must still be passed on.
        claims.clear();
        sendActiveChanged(c.sender, c.interface, true);
        if (c.believed) {
            ASSERT_TRUE(waitUntil([&] { return claims.size() == 1; }));
            EXPECT_TRUE(claims.at(0).at(0).toBool());
        } else {
            spin(150);
            EXPECT_EQ(claims.size(), 0);
        }
    }
    PrivateBus::close(gnomeConnection);
}

TEST_F(DBusSessionEventsTest, WithNeitherLogindNorAScreenSaverTheSessionStateIsUnknown) {
    makeEvents();
    // Nothing is expected to happen, so the test gives a wrong answer time to turn up before it
    // looks.
    spin(300);
    EXPECT_FALSE(events->sessionLocked().has_value());
    EXPECT_TRUE(events->sessionPath().isEmpty());
}

}  // namespace
