/*
 * Checks dark mode, contrast and reduced motion as read from a fake desktop portal on a private
 * bus, with GNOME's own settings and the launch palette as fallbacks. Each table case publishes a
 * portal with chosen values, builds the object under test, waits until the portal's questions
 * stop, and compares the result. Other tests send changes from the owner and from an impostor and
 * count the signals that follow. The last test needs no bus and checks how a palette is judged
 * dark.
 */
#include "Platform/MotionPreference.h"
#include "Platform/SystemAppearance.h"

#include "AppTestSupport.h"
#include "Platform/FakePortalSettings.h"
#include "Platform/PrivateBus.h"

#include <QPalette>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

const QString freedesktopAppearance = QStringLiteral("org.freedesktop.appearance");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString gnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");

// The preference objects are built on the client connection by each test, after it has published
// its portal or chosen to have none.
class PortalAppearanceTest : public PrivateBusSuite<PortalAppearanceTest> {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus->isRunning());
        services = bus->connect();
        client = bus->connect();
        impostor = bus->connect();
    }
    void TearDown() override {
        // Both objects use the client connection, so they go before it is closed.
        appearance.reset();
        motion.reset();
        PrivateBus::close(impostor);
        PrivateBus::close(client);
        PrivateBus::close(services);
    }

    // Waits until the portal has had at least `reads` questions and no more come.
    bool answered(const FakePortalSettings& portal, int reads) {
        // Returns false only when the minimum number of questions never comes. After that it keeps
        // spinning in 80 ms rounds until a round adds no question; starting from -1 forces at
        // least one round, which also gives the last reply time to arrive.
        if (!waitUntil([&] { return portal.reads >= reads; })) return false;
        int seen = -1;
        while (seen != portal.reads) {
            seen = portal.reads;
            spin(80);
        }
        return true;
    }

    QDBusConnection services{QStringLiteral("unset")};
    QDBusConnection client{QStringLiteral("unset")};
    QDBusConnection impostor{QStringLiteral("unset")};
    std::unique_ptr<PortalSystemAppearance> appearance;
    std::unique_ptr<PortalMotionPreference> motion;
};

TEST_F(PortalAppearanceTest, ColorSchemeDecidesAndNoPreferenceKeepsThePaletteFallback) {
    struct Case {
        const char* rule;
        QVariant scheme;  // invalid: the key is missing
        bool fallbackDark;
        bool dark;
    };
    // Fallbacks are picked to expose mistakes: 1 is tried over a light palette and 2 over a dark
    // one, so the portal must really override it. The portal's value is an unsigned integer, so a
    // signed 1 counts as no preference and the light fallback stays.
    const Case cases[] = {
        {"1 is dark", QVariant(uint(1)), false, true},
        {"2 is light", QVariant(uint(2)), true, false},
        {"0 is no preference: the palette decides", QVariant(uint(0)), true, true},
        {"0 is no preference: the palette decides (light)", QVariant(uint(0)), false, false},
        {"a missing key keeps the palette", QVariant(), true, true},
        {"a signed integer is mistyped: no preference", QVariant(int(1)), false, false},
        {"a string is mistyped: no preference", QVariant(QStringLiteral("dark")), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto portal = std::make_unique<FakePortalSettings>();
        if (c.scheme.isValid()) portal->values[{freedesktopAppearance, QStringLiteral("color-scheme")}] = c.scheme;
        ASSERT_TRUE(portal->publishOn(services));
        appearance = std::make_unique<PortalSystemAppearance>(client, c.fallbackDark);
        // The event loop has not turned since construction, so this also shows that the
        // constructor does not wait for the portal.
        EXPECT_EQ(appearance->isDark(), c.fallbackDark) << "the fallback holds until the portal answers";
        // Questions about missing keys count as well, so the same minimum of three serves all
        // rows.
        ASSERT_TRUE(answered(*portal, 3));
        EXPECT_EQ(appearance->isDark(), c.dark);
        appearance.reset();
        // The services connection is shared by all cases, so the name and the object path must be
        // freed before the next portal can take them. The object under test is already gone and
        // does not see its portal leave.
        services.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        services.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        spin(30);
    }
}

TEST_F(PortalAppearanceTest, ChangesAreBelievedOnlyFromThePortalsOwner) {
    FakePortalSettings portal;
    portal.values[{freedesktopAppearance, QStringLiteral("color-scheme")}] = uint(2);
    ASSERT_TRUE(portal.publishOn(services));
    // The dark fallback differs from the portal's light value, so turning light proves that the
    // portal's answer has arrived.
    appearance = std::make_unique<PortalSystemAppearance>(client, true);
    ASSERT_TRUE(waitUntil([&] { return !appearance->isDark(); }));
    QSignalSpy changes(appearance.get(), &SystemAppearance::darkChanged);

    FakePortalSettings::impersonate(impostor, freedesktopAppearance, QStringLiteral("color-scheme"), uint(1));
    // A rejected signal leaves nothing to wait for, so the forged one gets a fixed time to do
    // harm.
    spin(150);
    EXPECT_FALSE(appearance->isDark()) << "a non-owner's signal was believed";
    EXPECT_EQ(changes.size(), 0);

    portal.change(freedesktopAppearance, QStringLiteral("color-scheme"), uint(1));
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 1; }));
    EXPECT_TRUE(appearance->isDark());
    // The signal carries the new state as its first argument.
    EXPECT_TRUE(changes.at(0).at(0).toBool());

    // Back to no preference: the palette read at launch again.
    portal.change(freedesktopAppearance, QStringLiteral("color-scheme"), uint(0));
    spin(100);
    EXPECT_TRUE(appearance->isDark()) << "the launch palette was dark";
    // Dark by the portal and then dark by the palette is the same result, so the switch must not
    // raise a second signal.
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(PortalAppearanceTest, WithoutAPortalEverythingFallsBack) {
    appearance = std::make_unique<PortalSystemAppearance>(client, true);
    motion = std::make_unique<PortalMotionPreference>(client);
    // No service owns the portal's name here, so whatever the objects ask fails and the starting
    // values must survive it.
    spin(200);
    EXPECT_TRUE(appearance->isDark());
    EXPECT_FALSE(appearance->highContrast());
    EXPECT_FALSE(motion->reduceMotion());
}

TEST_F(PortalAppearanceTest, ContrastFromThePortalElseGnome) {
    struct Case {
        const char* rule;
        QVariant contrast;
        QVariant gnome;
        bool on;
    };
    // An invalid QVariant means the key is left out of the portal. GNOME's switch is a boolean, so
    // an unsigned 1 there does not turn contrast on.
    const Case cases[] = {
        {"contrast 1", QVariant(uint(1)), QVariant(), true},
        {"contrast 0, GNOME off", QVariant(uint(0)), QVariant(false), false},
        {"no contrast key, GNOME high contrast", QVariant(), QVariant(true), true},
        {"neither", QVariant(), QVariant(), false},
        {"GNOME's value mistyped", QVariant(), QVariant(uint(1)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto portal = std::make_unique<FakePortalSettings>();
        if (c.contrast.isValid()) portal->values[{freedesktopAppearance, QStringLiteral("contrast")}] = c.contrast;
        if (c.gnome.isValid()) portal->values[{gnomeA11y, QStringLiteral("high-contrast")}] = c.gnome;
        ASSERT_TRUE(portal->publishOn(services));
        appearance = std::make_unique<PortalSystemAppearance>(client, false);
        ASSERT_TRUE(answered(*portal, 3));
        EXPECT_EQ(appearance->highContrast(), c.on);
        appearance.reset();
        services.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        services.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        spin(30);
    }
}

TEST_F(PortalAppearanceTest, ReducedMotionFromThePortalElseGnomesAnimationsOnAnOlderPortal) {
    struct Case {
        const char* rule;
        bool readOne;
        QVariant reduced;
        QVariant animations;
        bool reduce;
    };
    // GNOME's setting runs the other way round: animations off means less motion. The first row
    // has reduced-motion 1 with animations on, so the portal's request must win. A text "false" is
    // not a boolean and must not be read as animations off.
    const Case cases[] = {
        {"reduced-motion 1", true, QVariant(uint(1)), QVariant(true), true},
        {"reduced-motion 0, animations on", true, QVariant(uint(0)), QVariant(true), false},
        {"GNOME animations off", true, QVariant(), QVariant(false), true},
        {"Read only: the extra variant layer is taken off", false, QVariant(), QVariant(false), true},
        {"Read only: reduced-motion 1", false, QVariant(uint(1)), QVariant(), true},
        {"mistyped animations count as no preference", true, QVariant(), QVariant(QStringLiteral("false")), false},
        {"nothing set", true, QVariant(), QVariant(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto portal = std::make_unique<FakePortalSettings>();
        // When false, the fake acts as an older portal that has only Read, whose reply wraps the
        // value in one more variant.
        portal->readOne = c.readOne;
        if (c.reduced.isValid()) portal->values[{freedesktopAppearance, QStringLiteral("reduced-motion")}] = c.reduced;
        if (c.animations.isValid())
            portal->values[{gnomeInterface, QStringLiteral("enable-animations")}] = c.animations;
        ASSERT_TRUE(portal->publishOn(services));
        motion = std::make_unique<PortalMotionPreference>(client);
        // The older portal has to be asked at least four times instead of two, so stopping at two
        // could compare the result too early.
        ASSERT_TRUE(answered(*portal, c.readOne ? 2 : 4));
        EXPECT_EQ(motion->reduceMotion(), c.reduce);
        motion.reset();
        services.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        services.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        spin(30);
    }
}

TEST_F(PortalAppearanceTest, MotionChangesComeOnlyFromTheOwner) {
    FakePortalSettings portal;
    portal.values[{gnomeInterface, QStringLiteral("enable-animations")}] = true;
    ASSERT_TRUE(portal.publishOn(services));
    motion = std::make_unique<PortalMotionPreference>(client);
    // The start-up questions must be over before the spy is made, so that it counts later changes
    // only.
    ASSERT_TRUE(answered(portal, 2));
    QSignalSpy changes(motion.get(), &MotionPreference::reduceMotionChanged);

    FakePortalSettings::impersonate(impostor, gnomeInterface, QStringLiteral("enable-animations"), false);
    spin(150);
    EXPECT_FALSE(motion->reduceMotion());

    portal.change(gnomeInterface, QStringLiteral("enable-animations"), false);
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 1; }));
    EXPECT_TRUE(motion->reduceMotion());
    // The order keeps less motion in force throughout: reduced-motion 1 arrives while animations
    // are still off, and only then do they come back on. Swapped, the preference would drop and
    // return, adding signals to the single one expected below.
    portal.change(freedesktopAppearance, QStringLiteral("reduced-motion"), uint(1));
    portal.change(gnomeInterface, QStringLiteral("enable-animations"), true);
    spin(150);
    EXPECT_TRUE(motion->reduceMotion()) << "reduced-motion 1 still asks for less motion";
    EXPECT_EQ(changes.size(), 1);
}

TEST(SystemAppearancePalette, DarkBelowHalfLightness) {
    EXPECT_TRUE(SystemAppearance::paletteIsDark(QPalette(QColor(0x20, 0x20, 0x20))));
    EXPECT_TRUE(SystemAppearance::paletteIsDark(QPalette(QColor(127, 127, 127))));
    EXPECT_FALSE(SystemAppearance::paletteIsDark(QPalette(QColor(128, 128, 128))));
    EXPECT_FALSE(SystemAppearance::paletteIsDark(QPalette(QColor(0xEF, 0xEF, 0xEF))));
}

}  // namespace
