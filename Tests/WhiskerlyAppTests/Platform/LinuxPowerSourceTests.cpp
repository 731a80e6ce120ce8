/*
 * Drives the power source against fake UPower and power-profiles services on a private bus, and
 * against a folder of fixture files for heat. The fakes publish on one connection, the source
 * listens on a second, and a third sends forged signals. A test publishes its fakes, starts the
 * source, turns the event loop until the reading arrives, and then compares it. Where nothing
 * should change there is no condition to wait for, so those tests spin for a fixed time instead.
 */
#include "Platform/LinuxPowerSource.h"

#include "AppTestSupport.h"
#include "Platform/FakePowerServices.h"
#include "Platform/PrivateBus.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

constexpr uint upowerBatteryType = 2;
constexpr uint upowerLinePowerType = 1;

// One private bus stands in for the system bus.
class LinuxPowerSourceTest : public PrivateBusSuite<LinuxPowerSourceTest> {
protected:
    // Each connect() gives a separate peer on the bus, which lets a test tell a signal sent by the
    // name's owner from the same signal sent by somebody else.
    void SetUp() override {
        ASSERT_TRUE(bus->isRunning()) << bus->log().toStdString();
        services = bus->connect();
        client = bus->connect();
        impostor = bus->connect();
    }
    void TearDown() override {
        // The source was built on the client connection, so it goes before that connection is
        // closed.
        source.reset();
        PrivateBus::close(impostor);
        PrivateBus::close(client);
        PrivateBus::close(services);
    }

    // An empty thermal folder: never hot.
    LinuxPowerSource& makeSource() {
        // The 30000 is the thermal polling time in ms, far longer than these tests run; the
        // thermal test builds its own source with 50 instead.
        source = std::make_unique<LinuxPowerSource>(client, thermal.path(), 30000, 2000);
        source->start();
        return *source;
    }

    QTemporaryDir thermal;
    // QDBusConnection has no default constructor, so the three members start under a placeholder
    // name until SetUp assigns real connections.
    QDBusConnection services{QStringLiteral("unset")};
    QDBusConnection client{QStringLiteral("unset")};
    QDBusConnection impostor{QStringLiteral("unset")};
    std::unique_ptr<LinuxPowerSource> source;
};

TEST_F(LinuxPowerSourceTest, BatteryPercentComesFromTheFirstPowerSupplyBattery) {
    struct Case {
        const char* rule;
        double energy, energyFull, percentage;
        std::optional<int> expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The percentage column disagrees with the energies in the first three rows, so a source that
    // read the wrong property would fail: 1 of 3 is 33.3 and gives 33, not 99. 1 of 8 is 12.5 and
    // gives 13. With a full energy of 0 there is nothing to divide by, and 41.5 rounds to 42.
    const Case cases[] = {
        {"1 of 3 is 33", 1, 3, 99, 33},
        {"2 of 3 is 67", 2, 3, 1, 67},
        {"a half rounds away from zero", 1, 8, 0, 13},
        {"no full energy falls back to the percentage", 5, 0, 41.5, 42},
        {"a non-finite energy falls back to the percentage", nan, 50, 64, 64},
        {"nothing finite is no percent", nan, nan, nan, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case has its own daemon connection; closing it at the end takes the name and the
        // devices off the bus before the next case publishes.
        QDBusConnection daemon = bus->connect();
        FakeUPower upower;
        // The order matters: the battery under test must be devices[2], behind two that have to be
        // skipped. Reading the mouse would give 1 and reading the last battery 90.
        upower.addDevice(upowerBatteryType, false, 1, 100, 1);           // a mouse's battery
        upower.addDevice(upowerLinePowerType, true, 0, 0, 0);             // the mains supply
        upower.addDevice(upowerBatteryType, true, c.energy, c.energyFull, c.percentage);
        upower.addDevice(upowerBatteryType, true, 90, 100, 90);           // a second battery is not read
        ASSERT_TRUE(upower.publishOn(daemon));
        makeSource();
        // The last row expects no percent, so the percent itself can't be waited for. The path is
        // awaited instead, and the spin gives the remaining replies time to arrive.
        ASSERT_TRUE(waitUntil([&] { return !source->batteryPath().isEmpty(); }));
        spin(50);
        EXPECT_EQ(source->batteryPath(), upower.devices[2]->path);
        EXPECT_EQ(source->reading().batteryPercent, c.expected);
        source.reset();
        PrivateBus::close(daemon);
    }
}

TEST_F(LinuxPowerSourceTest, UnpluggingChangesOnlyOnBatteryAndTellsOnce) {
    FakeUPower upower;
    FakeUPowerDevice& battery = upower.addDevice(upowerBatteryType, true, 80, 100, 80);
    ASSERT_TRUE(upower.publishOn(services));
    makeSource();
    ASSERT_TRUE(waitUntil([&] { return source->reading().batteryPercent == 80; }));
    // Lets any late change from start-up pass before the spy begins counting.
    spin(50);
    QSignalSpy changes(source.get(), &PowerSource::changed);

    upower.setOnBattery(true);
    ASSERT_TRUE(waitUntil([&] { return source->reading().onBattery; }));
    // Gives a second, unwanted signal time to show up before the count is checked.
    spin(50);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(source->reading().batteryPercent, 80);

    battery.setCharge(15, 15, services);
    ASSERT_TRUE(waitUntil([&] { return source->reading().batteryPercent == 15; }));
}

TEST_F(LinuxPowerSourceTest, SignalsFromANonOwnerOrWronglyTypedAreIgnored) {
    FakeUPower upower;
    upower.addDevice(upowerBatteryType, true, 50, 100, 50);
    ASSERT_TRUE(upower.publishOn(services));
    FakePowerProfiles profiles(LinuxPowerSource::profilesName);
    ASSERT_TRUE(profiles.publishOn(services));
    makeSource();
    // Both services must already be followed here; otherwise the forged signals could go unnoticed
    // just because the source was not listening yet.
    ASSERT_TRUE(waitUntil([&] { return source->reading().batteryPercent == 50 && !source->profilesSource().isEmpty(); }));

    // If believed, these three would switch to battery, drop the charge to 5 of 100 and turn on
    // low power mode, so each would show in the reading.
    impostor.send(propertiesChanged(FakeUPower::path, QStringLiteral("org.freedesktop.UPower"),
                                    {{QStringLiteral("OnBattery"), true}}));
    impostor.send(propertiesChanged(upower.devices[0]->path, QStringLiteral("org.freedesktop.UPower.Device"),
                                    {{QStringLiteral("Energy"), 5.0}}));
    impostor.send(propertiesChanged(profiles.objectPath(), profiles.name,
                                    {{QStringLiteral("ActiveProfile"), QStringLiteral("power-saver")}}));
    // These two come from the real owner but carry a text where a boolean belongs and a number
    // where a text belongs.
    services.send(propertiesChanged(FakeUPower::path, QStringLiteral("org.freedesktop.UPower"),
                                    {{QStringLiteral("OnBattery"), QStringLiteral("yes")}}));
    services.send(propertiesChanged(profiles.objectPath(), profiles.name, {{QStringLiteral("ActiveProfile"), 7}}));
    spin(200);
    EXPECT_EQ(source->reading(), (PowerReading{false, 50, false, false}));

    // The owner is believed.
    profiles.setProfile(QStringLiteral("power-saver"));
    // Proves the source was still listening, so the unchanged reading above came from rejecting
    // the signals.
    ASSERT_TRUE(waitUntil([&] { return source->reading().lowPowerMode; }));
    profiles.setProfile(QStringLiteral("performance"));
    ASSERT_TRUE(waitUntil([&] { return !source->reading().lowPowerMode; }));
}

TEST_F(LinuxPowerSourceTest, NoBatteryAndNoServicesKeepTheDefaults) {
    {
        FakeUPower upower;
        upower.addDevice(upowerLinePowerType, true, 0, 0, 0);
        ASSERT_TRUE(upower.publishOn(services));
        makeSource();
        // Without a battery the reading never moves, so the fake's count of enumerations is the
        // sign that the source has asked.
        ASSERT_TRUE(waitUntil([&] { return upower.enumerations >= 1; }));
        spin(100);
        EXPECT_EQ(source->reading(), PowerReading{});
        EXPECT_TRUE(source->batteryPath().isEmpty());
        source.reset();
    }
    PrivateBus::close(services);
    // TearDown closes this connection too, so a new one takes the place of the one just closed.
    services = bus->connect();
    makeSource();  // nothing on the bus at all
    spin(200);
    EXPECT_EQ(source->reading(), PowerReading{});
}

TEST_F(LinuxPowerSourceTest, TheOlderProfilesNameAnswersWhenTheNewOneIsMissing) {
    FakePowerProfiles old(LinuxPowerSource::oldProfilesName);
    ASSERT_TRUE(old.publishOn(services));
    // The profile is set before the source exists, so it has to be found by reading; the later
    // switch to balanced tests the signal.
    old.setProfile(QStringLiteral("power-saver"));
    makeSource();
    ASSERT_TRUE(waitUntil([&] { return source->reading().lowPowerMode; }));
    EXPECT_EQ(source->profilesSource(), LinuxPowerSource::oldProfilesName);
    old.setProfile(QStringLiteral("balanced"));
    ASSERT_TRUE(waitUntil([&] { return !source->reading().lowPowerMode; }));
}

// A failed ASSERT returns from this helper only, not from the calling test. WriteOnly truncates,
// so a second call replaces the earlier contents, and the file is flushed and closed when it
// leaves scope.
void writePowerFixtureFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

TEST_F(LinuxPowerSourceTest, ThermalZonesAreReadOnTheTimer) {
    QTemporaryDir root;
    writePowerFixtureFile(root.filePath(QStringLiteral("thermal_zone0/trip_point_0_type")), "passive");
    // Linux gives these temperatures in thousandths of a degree: the passive trip point is 80 °C,
    // the zone starts at 40 °C and later reaches 81 °C, just past the trip point.
    writePowerFixtureFile(root.filePath(QStringLiteral("thermal_zone0/trip_point_0_temp")), "80000");
    writePowerFixtureFile(root.filePath(QStringLiteral("thermal_zone0/temp")), "40000");
    source = std::make_unique<LinuxPowerSource>(client, root.path(), 50, 2000);
    source->start();
    EXPECT_FALSE(source->reading().thermalHot);
    writePowerFixtureFile(root.filePath(QStringLiteral("thermal_zone0/temp")), "81000");
    ASSERT_TRUE(waitUntil([&] { return source->reading().thermalHot; }));
}

}  // namespace
