/*
 * Checks how screen readings taken from Qt become the app's screens: which connectors count as
 * built in, what name and id a screen gets, and where its frame lands. The helpers are tried on
 * tables of cases first, then screensFrom turns whole readings into screens. The last test passes
 * those frames on to DisplayMapGeometry, so it depends on the conversion and the map layout
 * together.
 */
#include "Platform/ScreenGeometry.h"

#include "Settings/DisplayMapGeometry.h"

#include <gtest/gtest.h>

using namespace whiskerly;

TEST(ScreenNames, BuiltInPanelsGoByTheirConnector) {
    // Case does not matter and the dash may be missing, as edp-2 and eDP1 show, but DP-2 must stay
    // external although eDP ends in the same letters.
    const std::pair<const char*, bool> cases[] = {
        {"eDP-1", true}, {"eDP1", true},   {"edp-2", true}, {"LVDS-1", true}, {"DSI-1", true},
        {"HDMI-1", false}, {"DP-2", false}, {"", false},    {"VGA-1", false},
    };
    for (const auto& [connector, builtIn] : cases) {
        SCOPED_TRACE(connector);
        EXPECT_EQ(ScreenGeometry::isBuiltInConnector(QString::fromLatin1(connector)), builtIn);
    }
}

TEST(ScreenNames, NamesComeFromThePanelTheEdidOrTheConnector) {
    struct Case {
        const char* rule;
        const char* connector;
        QString manufacturer;
        QString model;
        const char* name;
    };
    // The built-in name wins even over a full EDID. Cleaning comes before the fallback: a maker
    // and model of nothing but control characters end up empty, so the connector is used. Only the
    // escape character itself goes, which leaves the printable [31m in the name.
    const Case cases[] = {
        {"a built-in panel", "eDP-1", QStringLiteral("BOE"), QStringLiteral("0x0BCA"), "Built-in Display"},
        {"maker and model", "HDMI-1", QStringLiteral("Dell"), QStringLiteral("U2720Q"), "Dell U2720Q"},
        {"the model already names the maker", "DP-1", QStringLiteral("DELL"), QStringLiteral("DELL U2720Q"),
         "DELL U2720Q"},
        {"control characters are dropped", "DP-2", QStringLiteral("LG\x01"),
         QStringLiteral("Ultra\nFine\x1b[31m"), "LG UltraFine[31m"},
        {"no EDID", "HDMI-2", QString(), QString(), "HDMI-2"},
        {"only control characters", "DP-3", QStringLiteral("\x02"), QStringLiteral("\t"), "DP-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ScreenReading reading{QString::fromLatin1(c.connector), QRect(0, 0, 10, 10), QRect(0, 0, 10, 10), 1,
                              c.manufacturer, c.model};
        EXPECT_EQ(ScreenGeometry::displayName(reading), QString::fromLatin1(c.name));
    }
}

TEST(ScreenNames, ScreensCarryTheirIdNameAndBuiltInFlag) {
    // A reading without a connector still needs an id, so it falls back to screen-unknown and
    // counts as external.
    const auto screens = ScreenGeometry::screensFrom(
        {{QStringLiteral("eDP-1"), QRect(0, 540, 1440, 900), QRect(0, 540, 1440, 900), 1, {}, {}},
         {QString(), QRect(1440, 0, 2560, 1440), QRect(1440, 0, 2560, 1440), 1, {}, {}}});
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].id, QStringLiteral("screen-eDP-1"));
    EXPECT_EQ(screens[0].name, QStringLiteral("Built-in Display"));
    EXPECT_TRUE(screens[0].isBuiltIn);
    EXPECT_EQ(screens[1].id, QStringLiteral("screen-unknown"));
    EXPECT_FALSE(screens[1].isBuiltIn);
}

// Qt's top-left rectangles, converted once, give the map the same faces as bottom-left frames.
TEST(ScreenNames, QtRectanglesGiveTheWorkedMap) {
    const auto screens = ScreenGeometry::screensFrom(
        {{QStringLiteral("eDP-1"), QRect(0, 540, 1440, 900), QRect(0, 540, 1440, 900), 1, {}, {}},
         {QStringLiteral("HDMI-1"), QRect(1440, 0, 2560, 1440), QRect(1440, 0, 2560, 1440), 1, {}, {}}});
    // Both rectangles end at y = 1440 in Qt's terms (540 + 900 and 0 + 1440), so the frames share
    // a bottom edge and the shorter laptop face starts lower, at 63.75.
    const auto layout = DisplayMapGeometry::layout({screens[0].frame, screens[1].frame}, 600, 170);
    ASSERT_EQ(layout.devices.size(), 2u);
    EXPECT_NEAR(layout.devices[0].faceLeft, 68.89, 0.01);
    EXPECT_NEAR(layout.devices[0].faceTop, 63.75, 0.01);
    EXPECT_NEAR(layout.devices[0].faceHeight, 100.25, 0.01);
    EXPECT_NEAR(layout.devices[1].faceLeft, 238.89, 0.01);
    EXPECT_NEAR(layout.devices[1].faceTop, 0, 0.01);
    EXPECT_NEAR(layout.devices[1].faceWidth, 292.22, 0.01);
}
