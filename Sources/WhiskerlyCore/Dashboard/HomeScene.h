#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// The ten times of day, each with its own picture; the raw values are the case names.
enum class HomeScene { earlyMorning, midMorning, lateMorning, noon, earlyAfternoon, midAfternoon, lateAfternoon, earlyNight, lateNight, midnight };

namespace HomeScenes {

// In the order of the day, from 05:00.
inline constexpr std::array<HomeScene, 10> allCases{
    HomeScene::earlyMorning, HomeScene::midMorning,    HomeScene::lateMorning,   HomeScene::noon,
    HomeScene::earlyAfternoon, HomeScene::midAfternoon, HomeScene::lateAfternoon, HomeScene::earlyNight,
    HomeScene::lateNight,    HomeScene::midnight};

// The scene of `date` on the calendar's local clock; midnight runs from 23:00 to 05:00.
HomeScene at(Date date, const Calendar& calendar);
// The minute of the day the scene starts at.
int startMinute(HomeScene scene);
bool isNight(HomeScene scene);
// "home-scene-" followed by the raw value.
QString artName(HomeScene scene);

}  // namespace HomeScenes

QString toString(HomeScene scene);
std::optional<HomeScene> homeSceneFromString(const QString& raw);

}  // namespace whiskerly
