/*
 * Checks that display sleep follows the power save mode of a fake Mutter service on a private bus.
 * The object under test listens on the client connection while mode changes are announced either
 * by the name's owner or by an impostor. The first test walks one object through the service
 * appearing, changing mode and leaving; the second starts with a display that is already asleep.
 */
#include "Platform/MutterDisplaySleep.h"

#include "AppTestSupport.h"
#include "Platform/FakeMutterDisplayConfig.h"
#include "Platform/PrivateBus.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class MutterDisplaySleepTest : public PrivateBusSuite<MutterDisplaySleepTest> {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus && bus->isRunning());
        service = bus->connect();
        impostor = bus->connect();
        client = bus->connect();
    }
    void TearDown() override {
        PrivateBus::close(client);
        PrivateBus::close(impostor);
        PrivateBus::close(service);
    }
    QDBusConnection service{QStringLiteral("unset")};
    QDBusConnection impostor{QStringLiteral("unset")};
    QDBusConnection client{QStringLiteral("unset")};
};

TEST_F(MutterDisplaySleepTest, FollowsPowerSaveModeFromTheNamesOwnerOnly) {
    MutterDisplaySleep sleep(client, 1000);
    // Built before any service exists, so becoming available later has to come from noticing the
    // name's new owner.
    spin(100);
    EXPECT_FALSE(sleep.isAvailable()) << "no Mutter on the bus";
    EXPECT_FALSE(sleep.isAsleep());

    FakeMutterDisplayConfig mutter;
    QSignalSpy changes(&sleep, &DisplaySleep::asleepChanged);
    ASSERT_TRUE(mutter.publishOn(service));
    ASSERT_TRUE(waitUntil([&] { return sleep.isAvailable(); })) << "read once the name has an owner";
    EXPECT_FALSE(sleep.isAsleep());

    struct Step {
        const char* rule;
        bool fromOwner;
        QVariant mode;
        bool asleep;
    };
    // The steps share one object, so each starts from the state the previous one left. An ignored
    // step therefore expects the same value as the step before it: the impostor's standby leaves
    // the display awake, and its later on leaves it asleep.
    const Step steps[] = {
        {"off from the owner", true, 3, true},
        {"on from the owner", true, 0, false},
        {"standby from an impostor is ignored", false, 1, false},
        {"standby from the owner", true, 1, true},
        {"on from an impostor is ignored", false, 0, true},
        {"a text from the owner is ignored", true, QStringLiteral("0"), true},
        {"suspend is asleep too", true, 2, true},
        {"on again", true, 0, false},
    };
    // Counts the signals reaching the client from any sender. An ignored signal changes nothing in
    // the object under test, so this is the only proof that it was delivered at all.
    PowerSaveSignalCounter delivered(client);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.rule);
        // Taken before the announcement, so the wait below can't be satisfied by an earlier step's
        // signal.
        const int before = delivered.count;
        FakeMutterDisplayConfig::announce(step.fromOwner ? service : impostor, step.mode);
        ASSERT_TRUE(waitUntil([&] { return delivered.count > before; }));
        // The counter and the display-sleep object each take the signal in a delivery of their
        // own, posted one after the other: the second can still be on its way.
        if (sleep.isAsleep() != step.asleep)
            waitUntil([&] { return sleep.isAsleep() == step.asleep; });
        else
            spin(50);
        EXPECT_EQ(sleep.isAsleep(), step.asleep);
    }
    // off, on, standby, (ignored), (ignored), suspend stays asleep, on.
    EXPECT_EQ(changes.count(), 4);

    // Mutter going away leaves no source: never asleep.
    mutter.setMode(3);
    // The display must be asleep before the service leaves, or the return to awake would prove
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return sleep.isAsleep(); }));
    EXPECT_EQ(changes.count(), 5);
    // Only the name is given up; the connection stays open, so losing the owner alone must end
    // availability.
    service.unregisterService(MutterDisplaySleep::serviceName);
    ASSERT_TRUE(waitUntil([&] { return !sleep.isAvailable(); }));
    EXPECT_FALSE(sleep.isAsleep());
}

TEST_F(MutterDisplaySleepTest, ADisplayAlreadyAsleepIsReadAtOnce) {
    FakeMutterDisplayConfig mutter;
    // The mode is set before the object under test exists and no change is announced, so it can
    // only be learned by reading.
    mutter.mode = 2;
    ASSERT_TRUE(mutter.publishOn(service));
    MutterDisplaySleep sleep(client, 1000);
    ASSERT_TRUE(waitUntil([&] { return sleep.isAvailable(); }));
    // Checked with no further wait: once the object says it is available, the mode must already be
    // in place.
    EXPECT_TRUE(sleep.isAsleep());
    EXPECT_EQ(sleep.powerSaveMode(), 2);
    service.unregisterService(MutterDisplaySleep::serviceName);
    ASSERT_TRUE(waitUntil([&] { return !sleep.isAvailable(); }));
}

}  // namespace
