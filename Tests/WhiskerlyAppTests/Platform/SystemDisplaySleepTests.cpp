/*
 * Drives SystemDisplaySleep with two scripted sources, Mutter first and the X server as fallback,
 * and checks which one it believes and which it tells to stand by. Each test changes a source
 * through set(), whose signals reach the object under test, then reads back its state and the
 * sources' standingBy flags. The steps build on each other, so their order matters.
 */
#include "Platform/SystemDisplaySleep.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// A source whose state the test sets.
class ScriptedDisplaySleep final : public DisplaySleep {
public:
    bool available = false;
    bool asleep = false;
    bool standingBy = false;
    bool isAvailable() const override { return available; }
    bool isAsleep() const override { return asleep; }
    void setStandingBy(bool on) override { standingBy = on; }
    // Both fields are stored before either signal goes out, so a slot reading the source back sees
    // the new pair. Setting an unchanged value emits nothing.
    void set(bool isAvailable, bool isAsleep) {
        const bool availabilityChanges = available != isAvailable;
        const bool sleepChanges = asleep != isAsleep;
        available = isAvailable;
        asleep = isAsleep;
        if (availabilityChanges) Q_EMIT availabilityChanged(available);
        if (sleepChanges) Q_EMIT asleepChanged(asleep);
    }
};

TEST(SystemDisplaySleep, PrefersMutterAndRestsTheFallbackMeanwhile) {
    auto* mutter = new ScriptedDisplaySleep;
    auto* x11 = new ScriptedDisplaySleep;
    // Set directly, without a signal, so the constructor has to read the state itself.
    x11->available = true;
    SystemDisplaySleep sleep(mutter, x11);
    QSignalSpy changes(&sleep, &DisplaySleep::asleepChanged);

    EXPECT_TRUE(sleep.isAvailable()) << "the X server answers while Mutter does not";
    EXPECT_FALSE(x11->standingBy);
    x11->set(true, true);
    EXPECT_TRUE(sleep.isAsleep());

    mutter->set(true, false);
    EXPECT_FALSE(sleep.isAsleep()) << "Mutter's word wins";
    EXPECT_TRUE(x11->standingBy) << "no X polling while Mutter answers";
    // Waking first makes the next call a real change; repeating (true, true) would emit nothing to
    // ignore.
    x11->set(true, false);
    x11->set(true, true);
    EXPECT_FALSE(sleep.isAsleep()) << "a standing-by source is not heard";
    mutter->set(true, true);
    EXPECT_TRUE(sleep.isAsleep());

    mutter->set(false, false);
    EXPECT_FALSE(x11->standingBy);
    EXPECT_TRUE(sleep.isAsleep()) << "back to the X server";
    // The source still says asleep, so only its lost availability can turn the result to awake.
    x11->set(false, true);
    EXPECT_FALSE(sleep.isAvailable());
    EXPECT_FALSE(sleep.isAsleep()) << "unavailable is never asleep";
    // asleep (x11), awake (mutter), asleep (mutter), awake (unavailable).
    EXPECT_EQ(changes.count(), 4);
}

TEST(SystemDisplaySleep, StandingByRestsBothSourcesUntilAskedAgain) {
    auto* mutter = new ScriptedDisplaySleep;
    auto* x11 = new ScriptedDisplaySleep;
    x11->available = true;
    SystemDisplaySleep sleep(mutter, x11);

    sleep.setStandingBy(true);
    EXPECT_TRUE(mutter->standingBy);
    EXPECT_TRUE(x11->standingBy);
    mutter->set(false, false);
    EXPECT_TRUE(x11->standingBy) << "Mutter going away does not wake the X server's polling";

    sleep.setStandingBy(false);
    EXPECT_FALSE(mutter->standingBy);
    EXPECT_FALSE(x11->standingBy);
    mutter->set(true, false);
    EXPECT_TRUE(x11->standingBy) << "Mutter answering rests the X server again";
}

}  // namespace
