#include "Bubbles/WeeklyRecapMemory.h"

#include <QVariant>
#include <cmath>

namespace whiskerly {

std::optional<Date> WeeklyRecapMemory::date(const QString& key) const {
    // Only numbers: a flag or a text under a date key is someone else's value, not a date.
    const QVariant value = defaults_.object(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double seconds = value.toDouble();
        if (!std::isfinite(seconds)) return std::nullopt;
        return Date(seconds);
    }
    default: return std::nullopt;
    }
}

}  // namespace whiskerly
