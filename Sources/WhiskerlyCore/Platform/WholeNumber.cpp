/*
 * Turns text into a 64-bit integer: the sign is set aside for the digit check but converted with
 * the digits, so -9223372036854775808 fits while 9223372036854775808 is refused.
 */
#include "Platform/WholeNumber.h"

#include <algorithm>

namespace whiskerly {

std::optional<qint64> wholeNumber(QStringView text) {
    QStringView digits = text;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) digits = digits.sliced(1);
    if (digits.isEmpty()) return std::nullopt;
    if (!std::ranges::all_of(digits, [](QChar c) { return c >= u'0' && c <= u'9'; })) return std::nullopt;
    bool fits = false;
    const qint64 value = text.toLongLong(&fits);
    if (!fits) return std::nullopt;
    return value;
}

}  // namespace whiskerly
