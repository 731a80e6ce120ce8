/*
 * Checks when a machine counts as hot. Each row is written out as a folder laid out like Linux's
 * thermal zones, with temperatures in thousandths of a degree, and anyHot is asked about that
 * folder.
 */
#include "Platform/ThermalZones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace whiskerly;

namespace {

// Creates the zone's folder on the way. The file is closed on return, so its contents are on disk
// before anyHot reads them. A failed assertion here leaves only this helper, not the calling test.
void writeZoneFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

TEST(ThermalZones, HotAtOrOverTheLowestCoolingTripPoint) {
    struct Zone {
        QByteArray temp;
        // The position in this list becomes the number in the trip point's file names, so a row
        // can put the critical point ahead of the passive one.
        std::vector<std::pair<QByteArray, QByteArray>> trips;  // type, temperature
    };
    struct Case {
        const char* rule;
        std::vector<Zone> zones;
        bool hot;
    };
    // Several rows turn on a single number. 90000 is over the hot point of 88000 but under the
    // critical 95000, so only taking the lowest gives true. In the garbled row, counting the 0 or
    // the -273000 would make 50000 hot; with those skipped, just 90000 is left to compare with.
    const Case cases[] = {
        {"below every trip point", {{"60000\n", {{"passive\n", "85000\n"}, {"critical\n", "105000\n"}}}}, false},
        {"exactly at the passive point", {{"85000\n", {{"critical\n", "105000\n"}, {"passive\n", "85000\n"}}}}, true},
        {"the lowest of hot and critical", {{"90000", {{"hot", "88000"}, {"critical", "95000"}}}}, true},
        {"active trip points are fans, not heat", {{"70000", {{"active", "50000"}, {"critical", "100000"}}}}, false},
        {"no trip points", {{"99000", {}}}, false},
        {"a garbled temperature skips the zone, the next one counts",
         {{"warm", {{"passive", "10000"}}}, {"50000", {{"passive", "40000"}}}}, true},
        {"a garbled or unused trip point is skipped",
         {{"50000", {{"passive", "lots"}, {"critical", "-273000"}, {"hot", "0"}, {"critical", "90000"}}}}, false},
        {"no zones at all", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        QTemporaryDir root;
        for (std::size_t z = 0; z < c.zones.size(); ++z) {
            const QString zone = root.filePath(QStringLiteral("thermal_zone%1").arg(z));
            writeZoneFile(zone + QStringLiteral("/temp"), c.zones[z].temp);
            for (std::size_t t = 0; t < c.zones[z].trips.size(); ++t) {
                writeZoneFile(zone + QStringLiteral("/trip_point_%1_type").arg(t), c.zones[z].trips[t].first);
                writeZoneFile(zone + QStringLiteral("/trip_point_%1_temp").arg(t), c.zones[z].trips[t].second);
            }
        }
        // A cooling device sits beside the zones in every case and must not be taken for one; in
        // the row without zones it is all there is.
        writeZoneFile(root.filePath(QStringLiteral("cooling_device0/cur_state")), "1");
        EXPECT_EQ(ThermalZones::anyHot(root.path()), c.hot);
    }
}

}  // namespace
