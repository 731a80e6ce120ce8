#pragma once

#include <QString>

namespace whiskerly {

// The kernel's thermal zones under a sysfs folder ("/sys/class/thermal").
namespace ThermalZones {

// True when some zone's temperature is at or over its lowest passive, hot or critical trip
// point. Zones and trip points that cannot be read or make no sense are skipped.
bool anyHot(const QString& root);

}  // namespace ThermalZones
}  // namespace whiskerly
