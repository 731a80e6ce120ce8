/*
 * Checks which home scene belongs to a time of day, which scenes count as night, and how scenes
 * map to raw names and art names. A scene is looked up from an instant and a calendar, so the
 * calendar's time zone decides the answer. The list of scenes is in order of start time, beginning
 * at 05:00, and the last one runs past midnight into the next morning.
 */
#include "Dashboard/HomeScene.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

const Calendar utcCalendar = calendarIn("UTC");

TEST(HomeScene, EachSceneRunsFromItsStartUntilTheNextStarts) {
    struct Case {
        const char* rule;
        int hour;
        int minute;
        HomeScene scene;
    };
    // Pairs such as 14:29 and 14:30 show that a start minute belongs to the new scene. 04:59 comes
    // before all the starts of its day, so it has to wrap round to the scene that began at 23:00
    // the evening before.
    const Case cases[] = {
        {"before 05:00 the night from 23:00 is still up", 4, 59, HomeScene::midnight},
        {"05:00 starts the morning", 5, 0, HomeScene::earlyMorning},
        {"07:00 starts mid-morning", 7, 0, HomeScene::midMorning},
        {"09:00 starts late morning", 9, 0, HomeScene::lateMorning},
        {"11:00 starts noon", 11, 0, HomeScene::noon},
        {"14:29 is still early afternoon", 14, 29, HomeScene::earlyAfternoon},
        {"14:30 starts mid-afternoon", 14, 30, HomeScene::midAfternoon},
        {"16:30 starts late afternoon", 16, 30, HomeScene::lateAfternoon},
        {"18:29 is still day", 18, 29, HomeScene::lateAfternoon},
        {"18:30 starts the night", 18, 30, HomeScene::earlyNight},
        {"22:59 is late night", 22, 59, HomeScene::lateNight},
        {"23:00 starts midnight", 23, 0, HomeScene::midnight},
        {"00:00 is midnight", 0, 0, HomeScene::midnight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(HomeScenes::at(localTime(utcCalendar, 2026, 12, 18, c.hour, c.minute), utcCalendar), c.scene);
    }
}

TEST(HomeScene, NightScenesAreTheLastThree) {
    for (const HomeScene scene : HomeScenes::allCases) {
        SCOPED_TRACE(toString(scene).toStdString());
        // Spelled out by name instead of by position, so a reordered list can't change what is
        // expected here.
        const bool night = scene == HomeScene::earlyNight || scene == HomeScene::lateNight || scene == HomeScene::midnight;
        EXPECT_EQ(HomeScenes::isNight(scene), night);
    }
}

TEST(HomeScene, TheSameInstantIsDayInOneZoneAndNightInAnother) {
    const Calendar tokyo = calendarIn("Asia/Tokyo");
    // Tokyo is nine hours ahead of UTC, which puts one instant on both sides of the 18:30 start of
    // night.
    const Date noonInUtc = localTime(utcCalendar, 2026, 6, 1, 12, 0);  // 21:00 in Tokyo
    EXPECT_EQ(HomeScenes::at(noonInUtc, utcCalendar), HomeScene::noon);
    EXPECT_EQ(HomeScenes::at(noonInUtc, tokyo), HomeScene::lateNight);
}

TEST(HomeScene, RawValuesAreTheCaseNamesInTheOrderOfTheDay) {
    const char* raws[] = {"earlyMorning", "midMorning",    "lateMorning", "noon",      "earlyAfternoon",
                          "midAfternoon", "lateAfternoon", "earlyNight",  "lateNight", "midnight"};
    ASSERT_EQ(HomeScenes::allCases.size(), std::size(raws));
    // Below any start minute in a day, so the first scene passes the comparison whatever its
    // start.
    int previousStart = -1;
    for (size_t i = 0; i < std::size(raws); ++i) {
        const HomeScene scene = HomeScenes::allCases[i];
        SCOPED_TRACE(raws[i]);
        EXPECT_EQ(toString(scene), QLatin1String(raws[i]));
        EXPECT_EQ(homeSceneFromString(QLatin1String(raws[i])), scene);
        EXPECT_EQ(HomeScenes::artName(scene), QStringLiteral("home-scene-") + QLatin1String(raws[i]));
        // Starts must rise strictly, without duplicates, or two scenes would claim the same
        // minute. It also means midnight has to keep its late start of 23:00: a start of 0 would
        // break the order, since it stands last.
        EXPECT_GT(HomeScenes::startMinute(scene), previousStart);
        previousStart = HomeScenes::startMinute(scene);
    }
    EXPECT_EQ(homeSceneFromString(QStringLiteral("Noon")), std::nullopt) << "raw values are exact";
    EXPECT_EQ(homeSceneFromString(QString()), std::nullopt);
}

}  // namespace
