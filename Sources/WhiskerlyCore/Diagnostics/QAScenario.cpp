#include "Diagnostics/QAScenario.h"

#include "Focus/FocusStreak.h"
#include "Reminders/PauseLength.h"

#include <QUuid>
#include <algorithm>
#include <map>

namespace whiskerly {

namespace {

constexpr double minute = 60;
constexpr double hour = 3600;

// The settings every scenario starts from: the fresh-install record with the built-in look, the
// reminder notifications on and today's wrap-up already shown. Set field by field so that a
// change of the fresh-install defaults does not change the fixtures.
AppPreferences basePreferences(Date now) {
    AppPreferences p;
    p.schemaVersion = 2;
    p.selectedCatID = QStringLiteral("orange-tabby");
    p.catName = QString();
    p.size = 140;
    p.activityLevel = ActivityLevel::normal;
    p.soundEnabled = true;
    p.dockPerchingEnabled = true;
    p.reminders = ReminderSettings({true, 60, 4}, {true, 45, 4}, {true, 30, 4}, 10, BubbleDuration::seconds30,
                                   true, true);
    p.schedule = WorkSchedule(std::vector<WorkDay>(7, WorkDay{true, 540, 1080}), 5, std::nullopt).validated();
    p.preferredDisplayID = std::nullopt;
    p.preferredDisplayName = std::nullopt;
    p.hideInFullscreen = true;
    p.reduceMotion = false;
    p.aiLinesEnabled = true;
    p.dailyWrapUpEnabled = true;
    p.wrapUpLastShownDay = now;
    p.wrapUpLastLine = std::nullopt;
    p.appearance = AppAppearance::system;
    p.showMenuBarIcon = true;
    p.onlyActiveSpace = false;
    p.focus = FocusSettings(true, 25, 5, 15, 4, 4, false, true, 2).validated();
    p.nameFollowsLook = false;
    p.clockFormat = ClockFormat::system;
    p.clockShowsSeconds = true;
    p.catShadow = true;
    p.puffSound = true;
    p.appearStyle = AppearStyle::jump;
    p.pauseHours = PauseLength::clamped(1);
    p.petSound = true;
    p.cheerSound = true;
    p.soundVolume = 0.5;
    p.soundChoices = SoundChoices{SoundChoice::randomMeow, SoundChoice::poof, SoundChoice::shortMeow,
                                  SoundChoice::glass, SoundChoice::hero};
    p.focusStreak = FocusStreakRecord{};
    p.catLevel = CatLevelRecord{};
    p.healthy = HealthyRecord{};
    p.lifetime = LifetimeTotals{};
    p.saveEnergyOnLowBattery = true;
    p.napWhenAway = true;
    p.calmWhenBusy = false;
    p.showFeelings = true;
    p.soundMuted = false;
    p.welcomeCompleted = false;
    p.outOfTheWay = OutOfTheWaySettings(true, 1.0, true, 1.0);
    p.lineTone = LineTone::calm;
    return p;
}

FocusSession session(Date end) {
    return FocusSession{QUuid::createUuid(), end - 1500, end, 25, 1500, true};
}

// Today at that local clock time; a time skipped by daylight saving means the next one.
Date todayAt(int clockHour, Date now, const Calendar& calendar) {
    return calendar.date(calendar.localDay(now), clockHour);
}

// Today's sessions first, then yesterday's, and so on. Today's end a few minutes after midnight
// or a few hours before `now`, whichever is later, but never after `now`: just after midnight
// the minutes after it have not happened yet. Past days' sessions end at 10:00, 11:00, ...
std::vector<FocusSession> focusDays(int days, int perDay, Date now, const Calendar& calendar) {
    const Date today = calendar.startOfDay(now);
    std::vector<FocusSession> sessions;
    for (int i = 0; i < days; ++i) {
        for (int k = 0; k < perDay; ++k) {
            if (i == 0)
                sessions.push_back(session(std::min(std::max(today + (k + 1) * minute, now - (k + 1) * hour), now)));
            else
                sessions.push_back(session(calendar.addingDays(-i, todayAt(10 + k, now, calendar))));
        }
    }
    return sessions;
}

// Sessions ending at 14:00, 15:00, ... on the day `daysBack` days before today.
std::vector<FocusSession> extraSessions(int count, int daysBack, Date now, const Calendar& calendar) {
    std::vector<FocusSession> sessions;
    for (int j = 0; j < count; ++j)
        sessions.push_back(session(calendar.addingDays(-daysBack, todayAt(14 + j, now, calendar))));
    return sessions;
}

// Completed breaks a minute apart going back from `now`, stand first, then stretch, then water;
// those that would fall before midnight are stamped at midnight.
std::vector<ReminderEvent> breaksToday(const std::map<ReminderKind, int>& counts, Date now, const Calendar& calendar) {
    const Date today = calendar.startOfDay(now);
    std::vector<ReminderEvent> events;
    int c = 0;
    for (const ReminderKind kind : ReminderKinds::allCases) {
        const auto count = counts.find(kind);
        if (count == counts.end()) continue;
        for (int n = 0; n < count->second; ++n) {
            ++c;
            events.push_back(ReminderEvent{QUuid::createUuid(), QUuid::createUuid(), kind, std::max(today, now - c * minute),
                                           ReminderAction::completed, ReminderEventSource::bubble});
        }
    }
    return events;
}

const std::map<ReminderKind, int> typicalBreaks{
    {ReminderKind::stand, 2}, {ReminderKind::stretch, 1}, {ReminderKind::water, 4}};

}  // namespace

std::optional<QAScenario> QAScenario::named(const QString& name, Date now, const Calendar& calendar) {
    if (std::ranges::none_of(names, [&](const char* known) { return name == QLatin1String(known); }))
        return std::nullopt;

    QAScenario scenario{name, basePreferences(now), {}, {}};
    AppPreferences& p = scenario.preferences;
    if (name == u"fresh") {
    } else if (name == u"empty-history") {
        p.catName = QStringLiteral("Mochii");
    } else if (name == u"streak-record") {
        p.catName = QStringLiteral("Mochii");
        scenario.focusSessions = focusDays(14, 2, now, calendar);
        const auto extra = extraSessions(2, 3, now, calendar);
        scenario.focusSessions.insert(scenario.focusSessions.end(), extra.begin(), extra.end());
        scenario.reminderEvents = breaksToday(
            {{ReminderKind::stand, 4}, {ReminderKind::stretch, 4}, {ReminderKind::water, 4}}, now, calendar);
    } else {
        p.catName = name == u"long-name" ? QString::fromUtf8(longCatName) : QStringLiteral("Mochii");
        scenario.focusSessions = focusDays(3, 2, now, calendar);
        scenario.reminderEvents = breaksToday(typicalBreaks, now, calendar);
        if (name == u"off-hours") p.schedule.days[calendar.weekday(now) - 1].enabled = false;
    }

    p.focusStreak = FocusStreak::rebuilt(scenario.focusSessions, p.focus.streakGoal, p.schedule, calendar);
    return scenario;
}

}  // namespace whiskerly
