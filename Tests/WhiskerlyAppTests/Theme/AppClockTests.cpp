/*
 * Checks that the clock setting tells listeners about real changes only, and that pickers follow
 * the default locale while the chosen format decides between 12 and 24 hours.
 */
#include "Theme/AppClock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(AppClock, SignalsOnlyRealChanges) {
    AppClock clock;
    EXPECT_EQ(clock.format(), ClockFormat::system);
    QSignalSpy changes(&clock, &AppClock::formatChanged);
    clock.setFormat(ClockFormat::system);
    EXPECT_EQ(changes.size(), 0) << "saving the same format publishes nothing";
    clock.setFormat(ClockFormat::twentyFourHour);
    clock.setFormat(ClockFormat::twentyFourHour);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<ClockFormat>(), ClockFormat::twentyFourHour);
}

TEST(AppClock, PickersGetTheCurrentLocaleAndAFormatWithTheChosenCycle) {
    // The default locale belongs to the whole process, so it is put back at the end; a failed
    // EXPECT does not leave the test early.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppClock clock;
    EXPECT_EQ(clock.pickerLocale(), QLocale());
    EXPECT_EQ(clock.timeEditFormat(), QLocale().timeFormat(QLocale::ShortFormat));
    clock.setFormat(ClockFormat::twentyFourHour);
    EXPECT_EQ(clock.timeEditFormat(), QStringLiteral("HH:mm")) << "a 12-hour locale shows 0 to 23";
    // Changed under a live clock, which has to follow the new locale without being told.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    clock.setFormat(ClockFormat::twelveHour);
    EXPECT_EQ(clock.timeEditFormat(), QStringLiteral("h:mm AP")) << "a 24-hour locale shows 1 to 12 with AM/PM";
    EXPECT_EQ(clock.pickerLocale().language(), QLocale::German) << "language and region stay the locale's";
    QLocale::setDefault(saved);
}

}  // namespace
