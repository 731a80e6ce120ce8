#pragma once

#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace whiskerly {

// A decimal integer as people and scripts type it: an optional "+" or "-", ASCII digits and
// nothing else (no blanks, grouping or other digit sets), within 64 bits. QString::toLongLong
// alone also accepts blanks around the digits.
std::optional<qint64> wholeNumber(QStringView text);

}  // namespace whiskerly
