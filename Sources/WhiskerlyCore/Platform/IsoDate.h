#pragma once

#include "Platform/Date.h"

#include <QString>
#include <optional>

namespace whiskerly {

// ISO 8601 internet date-time in whole seconds, as the index files and the signed catalog hold it.
namespace IsoDate {

// "yyyy-MM-ddTHH:mm:ssZ" in UTC; a fraction of a second is dropped (rounded down).
QString write(Date date);
// `date` rounded down to its whole second since 1970.
Date floored(Date date);
// Date, "T", time with whole seconds, then "Z" or a "+HH:MM" / "-HH:MM" offset. A fraction of a
// second, a missing zone or anything else gives none.
std::optional<Date> read(const QString& text);

}  // namespace IsoDate
}  // namespace whiskerly
