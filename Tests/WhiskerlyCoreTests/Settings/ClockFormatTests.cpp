/*
 * Checks how an instant becomes clock text in the 12-hour, 24-hour and system styles, and that
 * format and appearance names survive being stored. Locale and time zone are passed into each
 * call, so results do not depend on the settings of the machine. The fixed styles are compared
 * exactly under several locales, while the system style follows the locale except for seconds,
 * which the caller decides.
 */
#include "Settings/ClockFormat.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The date lies in December, so zones with summer time are on standard time: Berlin is one hour
// ahead of UTC and New York five behind.
Date utcTime(int hour, int minute, int second = 0) {
    return Calendar::utc().date(QDate(2026, 12, 16), hour, minute, second);
}

TEST(ClockFormat, FixedFormatsUseTheirExactPatterns) {
    struct Case {
        const char* rule;
        ClockFormat format;
        int hour, minute, second;
        bool seconds;
        const char* expected;
    };
    // In the 12-hour style midnight and noon both show 12, never 0, and the hour has no leading
    // zero. The 24-hour style pads the hour to two digits, so 9:07 becomes 09:07.
    const Case cases[] = {
        {"12-hour afternoon", ClockFormat::twelveHour, 15, 5, 9, false, "3:05 PM"},
        {"12-hour with seconds", ClockFormat::twelveHour, 15, 5, 9, true, "3:05:09 PM"},
        {"12-hour midnight", ClockFormat::twelveHour, 0, 0, 0, false, "12:00 AM"},
        {"12-hour noon", ClockFormat::twelveHour, 12, 0, 0, false, "12:00 PM"},
        {"24-hour afternoon", ClockFormat::twentyFourHour, 15, 5, 9, false, "15:05"},
        {"24-hour with seconds", ClockFormat::twentyFourHour, 15, 5, 9, true, "15:05:09"},
        {"24-hour midnight", ClockFormat::twentyFourHour, 0, 0, 0, false, "00:00"},
        {"24-hour morning keeps the leading zero", ClockFormat::twentyFourHour, 9, 7, 0, false, "09:07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(timeText(c.format, utcTime(c.hour, c.minute, c.second), c.seconds, QLocale(QLocale::English),
                           QTimeZone::utc()),
                  QString::fromLatin1(c.expected));
    }
}

TEST(ClockFormat, TheSystemFormatShowsSecondsOnlyWhenAsked) {
    // The C locale's short style has seconds of its own; English's has none.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_EQ(timeText(ClockFormat::system, utcTime(9, 5, 7), false, locale, QTimeZone::utc()), QStringLiteral("09:05"));
        EXPECT_EQ(timeText(ClockFormat::system, utcTime(9, 5, 7), true, locale, QTimeZone::utc()),
                  QStringLiteral("09:05:07"));
    }
}

TEST(ClockFormat, FixedFormatsIgnoreTheUsersLanguage) {
    // German usually writes 24-hour times, so AM and PM in the result show that the locale was not
    // consulted.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(timeText(ClockFormat::twelveHour, utcTime(15, 5), false, german, QTimeZone::utc()),
              QStringLiteral("3:05 PM"));
    EXPECT_EQ(hourText(ClockFormat::twelveHour, utcTime(15, 0), german, QTimeZone::utc()), QStringLiteral("3 PM"));
}

TEST(ClockFormat, TheZoneShiftsTheTimeAndNothingElse) {
    const Date instant = utcTime(15, 5);
    // One instant gives 16:05 in Berlin and 10:05 in New York. Only the zone passed in differs.
    EXPECT_EQ(timeText(ClockFormat::twentyFourHour, instant, false, QLocale::c(), QTimeZone("Europe/Berlin")),
              QStringLiteral("16:05"));
    EXPECT_EQ(timeText(ClockFormat::twentyFourHour, instant, false, QLocale::c(), QTimeZone("America/New_York")),
              QStringLiteral("10:05"));
}

TEST(ClockFormat, HourLabels) {
    // The 24-hour label keeps the minutes, but the 12-hour label drops them: 9:30 gives "09:30"
    // and "9 AM". The minutes are cut off, not rounded to the next hour.
    EXPECT_EQ(hourText(ClockFormat::twentyFourHour, utcTime(9, 30), QLocale::c(), QTimeZone::utc()),
              QStringLiteral("09:30"));
    EXPECT_EQ(hourText(ClockFormat::twelveHour, utcTime(9, 30), QLocale::c(), QTimeZone::utc()),
              QStringLiteral("9 AM"));
    // The system label depends on the locale, so only its presence is checked.
    EXPECT_FALSE(hourText(ClockFormat::system, utcTime(15, 0), QLocale(QLocale::English), QTimeZone::utc()).isEmpty());
    EXPECT_TRUE(timeText(ClockFormat::system, utcTime(15, 5, 9), true, QLocale(QLocale::German), QTimeZone::utc())
                    .contains(QStringLiteral("15:05:09")));
}

// The C locale's short style carries seconds: the system style must still leave them out when asked.
TEST(ClockFormat, SystemStyleShowsSecondsOnlyWhenAsked) {
    struct Case { QLocale locale; bool seconds; QString expected; };
    // Each locale is asked both ways, since seconds may have to be removed from one short style
    // and added to another.
    const Case cases[] = {
        {QLocale::c(), false, QStringLiteral("15:05")},
        {QLocale::c(), true, QStringLiteral("15:05:09")},
        {QLocale(QLocale::German), false, QStringLiteral("15:05")},
        {QLocale(QLocale::German), true, QStringLiteral("15:05:09")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeText(ClockFormat::system, utcTime(15, 5, 9), c.seconds, c.locale, QTimeZone::utc()), c.expected)
            << c.locale.name().toStdString() << " seconds " << c.seconds;
}

TEST(ClockFormat, StoredNamesAreExact) {
    // Going over allCases means a new format is tested as soon as it is listed there.
    for (auto format : ClockFormats::allCases) EXPECT_EQ(clockFormatFromString(toString(format)), format);
    // Matching is case-sensitive, and text in the style of a display name such as "12-hour" is not
    // a stored name. Changing what toString() returns would make existing stored values
    // unreadable.
    EXPECT_FALSE(clockFormatFromString(QStringLiteral("TwelveHour")).has_value());
    EXPECT_FALSE(clockFormatFromString(QStringLiteral("12-hour")).has_value());
    EXPECT_EQ(displayName(ClockFormat::twentyFourHour), QStringLiteral("24-hour"));
    for (auto appearance : AppAppearances::allCases)
        EXPECT_EQ(appAppearanceFromString(toString(appearance)), appearance);
    EXPECT_FALSE(appAppearanceFromString(QStringLiteral("Dark")).has_value());
    EXPECT_EQ(displayName(AppAppearance::light), QStringLiteral("Light"));
}

}  // namespace
