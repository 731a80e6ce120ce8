/*
 * Recognises a progress text by its wording, an "of" between spaces or a final "today", and passes
 * other countdowns through unchanged.
 */
#include "Today/RingDetail.h"

namespace whiskerly::RingDetail {

std::optional<QString> text(const std::optional<QString>& countdown, bool enabled, bool workDay) {
    if (!enabled || !countdown) return std::nullopt;
    if (countdown->contains(QStringLiteral(" of ")) || countdown->endsWith(QStringLiteral("today")))
        return workDay ? QStringLiteral("Off hours") : QStringLiteral("Day off");
    return *countdown;
}

}  // namespace whiskerly::RingDetail
