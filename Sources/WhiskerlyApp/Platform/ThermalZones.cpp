/*
 * Judges heat from small text files below a given folder, one zone at a time. A zone's temperature
 * is compared with the lowest of its usable trip points, and the search ends at the first hot
 * zone. Nothing is kept between calls, so each call reads the files afresh.
 */
#include "Platform/ThermalZones.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace whiskerly::ThermalZones {

namespace {

std::optional<QByteArray> thermalReadSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Trimming drops the trailing newline, without which the exact comparisons with the trip type
    // names would fail.
    return file.read(64).trimmed();
}

std::optional<qint64> thermalReadMilliDegrees(const QString& path) {
    const auto text = thermalReadSmallFile(path);
    if (!text) return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool thermalZoneIsHot(const QDir& zone) {
    const auto temperature = thermalReadMilliDegrees(zone.filePath(QStringLiteral("temp")));
    if (!temperature) return false;
    std::optional<qint64> lowestTrip;
    const QStringList types =
        zone.entryList({QStringLiteral("trip_point_*_type")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& typeFile : types) {
        const auto type = thermalReadSmallFile(zone.filePath(typeFile));
        if (!type || (*type != "passive" && *type != "hot" && *type != "critical")) continue;
        QString tempFile = typeFile;
        // The last four characters are "type", so trip_point_0_type leads to trip_point_0_temp.
        tempFile.replace(tempFile.size() - 4, 4, QStringLiteral("temp"));
        const auto trip = thermalReadMilliDegrees(zone.filePath(tempFile));
        // Drivers mark unused trip points with zero or far-negative temperatures.
        if (!trip || *trip <= 0) continue;
        if (!lowestTrip || *trip < *lowestTrip) lowestTrip = trip;
    }
    // With trips at 95000 and 80000, a reading of 80000 is already hot; a zone without a usable
    // trip never is.
    return lowestTrip && *temperature >= *lowestTrip;
}

}  // namespace

bool anyHot(const QString& root) {
    const QDir folder(root);
    const QStringList zones = folder.entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : zones)
        if (thermalZoneIsHot(QDir(folder.filePath(name)))) return true;
    return false;
}

}  // namespace whiskerly::ThermalZones
