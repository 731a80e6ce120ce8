/*
 * Checks when a new day and a new time zone are announced. One test moves a fixed clock past
 * midnight in Berlin without a bus; the other sends property changes over a private bus, from the
 * owner of the timedate name and from a connection that does not own it. Both count signals with a
 * spy while events are processed.
 */
#include "Platform/SystemTimeEvents.h"

#include "AppTestSupport.h"
#include "Platform/FakeSessionServices.h"
#include "Platform/PrivateBus.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

Calendar berlin() { return Calendar::named("Europe/Berlin"); }

TEST(SystemTimeEvents, TellsOfANewDayOnlyOnceMidnightHasPassed) {
    // The clock reads 23:59:59.7, which leaves 0.3 s to midnight and so the 300 ms expected of the
    // timer.
    FixedClock clock(berlin().date(QDate(2024, 3, 30), 23, 59, 59) + 0.7);
    QDBusConnection none(QStringLiteral("no bus"));
    SystemTimeEvents events(none, clock, &berlin);
    EXPECT_TRUE(events.watchesClockJumps());
    EXPECT_NEAR(events.dayTimerInterval(), 300, 1);
    QSignalSpy days(&events, &TimeEvents::dayChanged);

    // The timer fires while the clock still reads the old day: nothing, and it waits again.
    spin(700);
    EXPECT_EQ(days.size(), 0);

    // Clocks go forward in Berlin on this day, so the next midnight is 23 hours less one second
    // away, 82,799 s, far more than the 900 s the timer may wait.
    clock.set(berlin().date(QDate(2024, 3, 31), 0, 0, 1));
    ASSERT_TRUE(waitUntil([&] { return days.size() == 1; }));
    // The next midnight is a day away, but the timer looks again within a quarter hour.
    EXPECT_EQ(events.dayTimerInterval(), 15 * 60 * 1000);
}

TEST(SystemTimeEvents, TimeZoneChangesComeOnlyFromTimedate) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection timedate = bus.connect();
    QDBusConnection client = bus.connect();
    QDBusConnection impostor = bus.connect();
    // The name is taken before the events object exists, so its owner lookup has an owner to find.
    ASSERT_TRUE(timedate.registerService(QStringLiteral("org.freedesktop.timedate1")));
    {
        // This scope ends the events object before the connection it listens on is closed.
        FixedClock clock(Date(7.5e8));
        SystemTimeEvents events(client, clock, &berlin);
        QSignalSpy zones(&events, &TimeEvents::timeZoneChanged);
        spin(100);  // the owner lookup

        const QString path = QStringLiteral("/org/freedesktop/timedate1");
        const QString interface = QStringLiteral("org.freedesktop.timedate1");
        // The same message is accepted from timedate below, so the sender alone makes the
        // difference.
        impostor.send(propertiesChanged(path, interface, {{QStringLiteral("Timezone"), QStringLiteral("Asia/Tokyo")}}));
        timedate.send(propertiesChanged(path, interface, {{QStringLiteral("NTP"), true}}));
        spin(150);
        EXPECT_EQ(zones.size(), 0) << "an impostor's zone, or another property, is no zone change";

        timedate.send(propertiesChanged(path, interface, {{QStringLiteral("Timezone"), QStringLiteral("Asia/Tokyo")}}));
        ASSERT_TRUE(waitUntil([&] { return zones.size() == 1; }));
        timedate.send(propertiesChanged(path, interface, {}, {QStringLiteral("Timezone")}));
        ASSERT_TRUE(waitUntil([&] { return zones.size() == 2; })) << "an invalidated zone counts too";
    }
    PrivateBus::close(impostor);
    PrivateBus::close(client);
    PrivateBus::close(timedate);
}

}  // namespace
