/*
 * Links the local time, the scenes and their names through one constant table. A known scene is
 * found by its enum value as index, a time by scanning backwards, and a raw text by scanning
 * forwards.
 */
#include "Dashboard/HomeScene.h"

namespace whiskerly {

namespace {

struct SceneRow {
    HomeScene scene;
    const char* raw;
    int startMinute;
    bool night;
};

// Rows must follow the enum, for the index, and rise by start minute, for the scan in `at`. A
// scene lasts until the next row starts: noon covers minutes 660 to 779, that is 11:00 to 12:59.
constexpr std::array<SceneRow, 10> sceneRows{{
    {HomeScene::earlyMorning, "earlyMorning", 300, false},
    {HomeScene::midMorning, "midMorning", 420, false},
    {HomeScene::lateMorning, "lateMorning", 540, false},
    {HomeScene::noon, "noon", 660, false},
    {HomeScene::earlyAfternoon, "earlyAfternoon", 780, false},
    {HomeScene::midAfternoon, "midAfternoon", 870, false},
    {HomeScene::lateAfternoon, "lateAfternoon", 990, false},
    {HomeScene::earlyNight, "earlyNight", 1110, true},
    {HomeScene::lateNight, "lateNight", 1230, true},
    {HomeScene::midnight, "midnight", 1380, true},
}};

const SceneRow& sceneRow(HomeScene scene) { return sceneRows[size_t(scene)]; }

}  // namespace

namespace HomeScenes {

HomeScene at(Date date, const Calendar& calendar) {
    const DateComponents local = calendar.components(date);
    const int minute = local.hour * 60 + local.minute;
    // Going from the latest start, the first row that has begun is the current one: 14:45 is
    // minute 885, before 990 but past 870, so midAfternoon.
    for (auto row = sceneRows.rbegin(); row != sceneRows.rend(); ++row)
        if (row->startMinute <= minute) return row->scene;
    // Before 05:00 the night that began at 23:00 is still up.
    return HomeScene::midnight;
}

int startMinute(HomeScene scene) { return sceneRow(scene).startMinute; }

bool isNight(HomeScene scene) { return sceneRow(scene).night; }

// Built on the raw value, so changing a raw value also changes the picture's name.
QString artName(HomeScene scene) { return QStringLiteral("home-scene-") + toString(scene); }

}  // namespace HomeScenes

QString toString(HomeScene scene) { return QString::fromLatin1(sceneRow(scene).raw); }

std::optional<HomeScene> homeSceneFromString(const QString& raw) {
    for (const SceneRow& row : sceneRows)
        if (raw == QLatin1String(row.raw)) return row.scene;
    return std::nullopt;
}

}  // namespace whiskerly
