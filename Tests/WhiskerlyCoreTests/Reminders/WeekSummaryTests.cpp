/*
 * Checks the one-line summary of a working week and the presets that switch its days on and off.
 * The minutes of each enabled day feed the weekly total, which the line words as hours, half hours
 * or hours and minutes. Days are indexed from Sunday at 0 to Saturday at 6, and times are minutes
 * since midnight. Presets touch only the enabled flags.
 */
#include "Reminders/WeekSummary.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using WeekSummary::Preset;

namespace {

// Carries real times, 9:00 to 18:00, so a sum that ignored the flag would give a wrong total.
constexpr WorkDay off{false, 540, 1080};

// A week with the given days enabled and every other day off, unnormalised.
WorkSchedule weekOf(std::vector<WorkDay> days) {
    WorkSchedule schedule;
    schedule.days = std::move(days);
    return schedule;
}

// Puts the single working day at index 1, Monday, so the weekly total equals that day's minutes.
WorkSchedule oneDay(qint64 start, qint64 end) {
    return weekOf({off, {true, start, end}, off, off, off, off, off});
}

// An end that is not after the start runs into the next day: 1320 to 360 is 360 - 1320 + 1440 =
// 480 minutes. Equal times follow the same rule and give 1440, not 0.
TEST(WeekSummary, MinutesOfOneDay) {
    struct Case {
        const char* rule;
        WorkDay day;
        qint64 minutes;
    };
    const Case cases[] = {
        {"standard day", WorkDay::standard(), 540},
        {"a day off with times set", {false, 540, 1080}, 0},
        {"past midnight", {true, 1320, 360}, 480},
        {"equal start and end is a whole day", {true, 600, 600}, 1440},
        {"one minute", {true, 600, 601}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WeekSummary::minutes(c.day), c.minutes);
    }
}

TEST(WeekSummary, Line) {
    const WorkDay standard = WorkDay::standard();
    struct Case {
        const char* rule;
        WorkSchedule schedule;
        const char* expected;
    };
    // The total picks the wording. 63 hours is 7 days of 540 minutes. A remainder of exactly 30
    // minutes becomes a half sign, and any other remainder switches to the "h" and "min" form, so
    // 165 minutes reads "2 h 45 min". Singular and plural are chosen separately for hours and
    // days: two days of 30 minutes give "1 hour" over "2 working days".
    const Case cases[] = {
        {"all days off whatever their minutes", weekOf(std::vector<WorkDay>(7, {false, 0, 1439})), "No working days"},
        {"the default week", WorkSchedule(), "63 hours a week over 7 working days"},
        {"five weekdays", weekOf({off, standard, standard, standard, standard, standard, off}),
         "45 hours a week over 5 working days"},
        {"one hour", oneDay(540, 600), "1 hour a week over 1 working day"},
        {"twenty minutes", oneDay(540, 560), "0 h 20 min a week over 1 working day"},
        {"hours and minutes", oneDay(540, 705), "2 h 45 min a week over 1 working day"},
        {"half an hour writes the zero", oneDay(540, 570), "0\u00bd hours a week over 1 working day"},
        {"an hour and a half", oneDay(540, 630), "1\u00bd hours a week over 1 working day"},
        {"a night shift", oneDay(1320, 360), "8 hours a week over 1 working day"},
        {"sixty minutes over two days is one hour",
         weekOf({off, {true, 540, 570}, {true, 540, 570}, off, off, off, off}), "1 hour a week over 2 working days"},
        {"a whole-day entry", oneDay(0, 0), "24 hours a week over 1 working day"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WeekSummary::line(c.schedule), QString::fromUtf8(c.expected));
    }
}

TEST(WeekSummary, PresetTitlesInButtonOrder) {
    // Stops the test here on a wrong size, since the next lines index into the list.
    ASSERT_EQ(WeekSummary::allPresets.size(), 2u);
    EXPECT_EQ(WeekSummary::title(WeekSummary::allPresets[0]), QStringLiteral("Weekdays"));
    EXPECT_EQ(WeekSummary::title(WeekSummary::allPresets[1]), QStringLiteral("Every day"));
}

TEST(WeekSummary, PresetsSetOnlyTheEnabledDays) {
    // Different times on every day, a threshold and a pause that must all survive.
    WorkSchedule schedule;
    // Even indexes are on, so Sunday and Saturday must be switched off and Monday, Wednesday and
    // Friday on. The casts are needed because brace initialisation rejects narrowing from size_t.
    for (std::size_t i = 0; i < schedule.days.size(); ++i)
        schedule.days[i] = {i % 2 == 0, qint64(480 + i * 10), qint64(1000 + i * 5)};
    schedule.idleThresholdMinutes = 12;
    schedule.pausedUntil = Date(800000000);

    const WorkSchedule weekdays = WeekSummary::applied(Preset::weekdays, schedule);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(weekdays.days[i].enabled, i >= 1 && i <= 5);
        EXPECT_EQ(weekdays.days[i].startMinute, schedule.days[i].startMinute);
        EXPECT_EQ(weekdays.days[i].endMinute, schedule.days[i].endMinute);
    }
    EXPECT_EQ(weekdays.idleThresholdMinutes, 12);
    EXPECT_EQ(weekdays.pausedUntil, schedule.pausedUntil);

    // The same unusual times fail to match before the preset and match after it, which shows that
    // matching looks at the enabled flags and not at the hours.
    EXPECT_FALSE(WeekSummary::matches(Preset::weekdays, schedule));
    EXPECT_TRUE(WeekSummary::matches(Preset::weekdays, weekdays));
    EXPECT_FALSE(WeekSummary::matches(Preset::everyDay, weekdays));
}

TEST(WeekSummary, EveryDayPreset) {
    const WorkSchedule allOff = weekOf(std::vector<WorkDay>(7, off));
    const WorkSchedule everyDay = WeekSummary::applied(Preset::everyDay, allOff);
    for (const auto& day : everyDay.days) EXPECT_TRUE(day.enabled);
    EXPECT_TRUE(WeekSummary::matches(Preset::everyDay, everyDay));
    // The default week has all seven days on, so it already counts as the every-day preset.
    EXPECT_TRUE(WeekSummary::matches(Preset::everyDay, WorkSchedule()));
    EXPECT_FALSE(WeekSummary::matches(Preset::weekdays, WorkSchedule()));
}

}  // namespace
