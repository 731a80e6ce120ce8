/*
 * Words one past week's totals and carries them to and from JSON. The byte forms go through the
 * object forms, so both share one set of keys and checks. `needsSaving` looks only at the week,
 * not the counts: a stored week of zeros counts as stored, even though both `line` forms return
 * nothing for it.
 */
#include "Dashboard/LastWeekSummary.h"

#include <QStringList>

namespace whiskerly {

namespace {

// "1 break", "0 breaks", "2 focus sessions".
QString lastWeekCount(int n, const QString& noun) {
    // The plural is a bare "s", so this only suits nouns that form it that way.
    return n == 1 ? QStringLiteral("1 ") + noun : QString::number(n) + QLatin1Char(' ') + noun + QLatin1Char('s');
}

const QString lastWeekLead = QStringLiteral("Last week: ");

}  // namespace

std::optional<QString> LastWeekSummary::line() const {
    QStringList parts;
    if (breaks >= 1) parts << lastWeekCount(breaks, QStringLiteral("break"));
    if (focusSessions >= 1) parts << lastWeekCount(focusSessions, QStringLiteral("focus session"));
    // Counts below 1 were left out above, so a week with one kind of total has no " and ".
    if (parts.isEmpty()) return std::nullopt;
    return lastWeekLead + parts.join(QStringLiteral(" and ")) + QLatin1Char('.');
}

std::optional<QString> LastWeekSummary::line(int thisWeekBreaks) const {
    if (breaks >= 1) {
        QString text = lastWeekLead + lastWeekCount(breaks, QStringLiteral("break")) + QLatin1Char('.');
        // Against 3 breaks last week, 4 this week have beaten it, 3 reads "You're at 3 so far.",
        // and 0 adds nothing.
        if (thisWeekBreaks > breaks)
            text += QStringLiteral(" You've beaten it already!");
        else if (thisWeekBreaks >= 1)
            text += QStringLiteral(" You're at ") + QString::number(thisWeekBreaks) + QStringLiteral(" so far.");
        return text;
    }
    if (focusSessions >= 1)
        return lastWeekLead + lastWeekCount(focusSessions, QStringLiteral("focus session")) + QLatin1Char('.');
    return std::nullopt;
}

bool LastWeekSummary::needsSaving(const std::optional<LastWeekSummary>& stored, Date now, const Calendar& calendar) {
    if (!stored) return true;
    // Stepping back from the start of the week makes the weekday of `now` irrelevant: with weeks
    // from Monday, any day from the 15th to the 21st gives the 8th.
    const Date lastWeekStart = calendar.addingDays(-7, calendar.startOfWeek(now));
    // Comparing starts of days ignores the time of day in either date. A stored week equal to last
    // week, or later, is kept.
    return calendar.startOfDay(stored->weekStart) < calendar.startOfDay(lastWeekStart);
}

QJsonObject LastWeekSummary::toJson() const {
    // `fromJson` requires these same key names; changing one here alone would make saved summaries
    // unreadable.
    return {{QStringLiteral("weekStart"), Json::encode(weekStart)},
            {QStringLiteral("breaks"), breaks},
            {QStringLiteral("focusSessions"), focusSessions}};
}

QByteArray LastWeekSummary::toJsonBytes() const { return Json::compact(toJson()); }

std::expected<LastWeekSummary, JsonError> LastWeekSummary::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::unexpected(JsonError::wrongType);
    const QJsonObject object = value.toObject();
    // Keys are checked one by one, so with several bad ones the caller gets the error of the
    // first.
    auto weekStart = Json::required<Date>(object, QStringLiteral("weekStart"));
    if (!weekStart) return std::unexpected(weekStart.error());
    auto breaks = Json::required<int>(object, QStringLiteral("breaks"));
    if (!breaks) return std::unexpected(breaks.error());
    auto focusSessions = Json::required<int>(object, QStringLiteral("focusSessions"));
    if (!focusSessions) return std::unexpected(focusSessions.error());
    return LastWeekSummary{*weekStart, *breaks, *focusSessions};
}

std::optional<LastWeekSummary> LastWeekSummary::fromJsonBytes(const QByteArray& bytes) {
    const auto object = Json::parseObject(bytes);
    if (!object) return std::nullopt;
    auto summary = fromJson(*object);
    // The reason for the failure is dropped here; `fromJson` reports it.
    if (!summary) return std::nullopt;
    return *summary;
}

}  // namespace whiskerly
