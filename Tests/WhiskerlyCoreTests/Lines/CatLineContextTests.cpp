/*
 * Checks the circumstances that a cat line depends on: the band of the day, the cleaned-up names,
 * and which parts of a context form the key of the book. A context holds more than its key, so two
 * contexts can differ and still share waiting lines.
 */
#include "Lines/CatLineBook.h"
#include "Lines/CatLineContext.h"
#include "Lines/TimeOfDay.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

// The hours sit on both sides of each border: morning runs from 5 to 11, afternoon from 12 to 16,
// evening from 17 to 21, and night covers the rest across midnight.
TEST(TimeOfDay, BandsByHourInTheGivenCalendar) {
    const struct {
        int hour;
        TimeOfDay expected;
    } cases[] = {{0, TimeOfDay::night},    {4, TimeOfDay::night},      {5, TimeOfDay::morning},
                 {11, TimeOfDay::morning}, {12, TimeOfDay::afternoon}, {16, TimeOfDay::afternoon},
                 {17, TimeOfDay::evening}, {21, TimeOfDay::evening},   {22, TimeOfDay::night},
                 {23, TimeOfDay::night}};
    const auto utc = Calendar::utc();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        EXPECT_EQ(TimesOfDay::at(localTime(utc, 2026, 3, 2, c.hour, 30), utc), c.expected);
    }
    // 12:00 UTC is 07:00 in New York.
    const Date noon = localTime(utc, 2026, 3, 2, 12);
    EXPECT_EQ(TimesOfDay::at(noon, utc), TimeOfDay::afternoon);
    EXPECT_EQ(TimesOfDay::at(noon, calendarIn("America/New_York")), TimeOfDay::morning);
    EXPECT_EQ(timeOfDayFromString(QStringLiteral("evening")), TimeOfDay::evening);
    // Parsing is case-sensitive, and an unknown name gives no value instead of a default.
    EXPECT_FALSE(timeOfDayFromString(QStringLiteral("Evening")).has_value());
}

TEST(CatLineContext, TrimsTheCatNameButKeepsTheFirstName) {
    const auto blank = CatLineContext::make(QStringLiteral(" \n\t "), TimeOfDay::morning, 0, false, 0, std::nullopt,
                                            std::nullopt, LineTone::friendly, QStringLiteral("  Ada "));
    EXPECT_TRUE(blank.catName.isEmpty());
    EXPECT_EQ(blank.firstName, QStringLiteral("  Ada "));
    // The voice equals one made with plain "Ada", so the stray spaces don't reach the spoken line
    // although the context keeps them.
    EXPECT_EQ(blank.voice(), LineVoice(LineTone::friendly, QStringLiteral("Ada")));
    EXPECT_FALSE(blank.voice().alwaysName);
    // Only the first three numbers are added, 2 + 1 + 0; the 5 and the 3 after them don't count as
    // completed breaks.
    EXPECT_EQ((WrapUpCounts{2, 1, 0, 5, 3}.completed()), 3);
}

// Counts change with each reminder, so having them in the key would throw away written lines all
// the time.
TEST(CatLineContext, CountsMakeContextsUnequalButShareTheBookKey) {
    auto a = CatLineContext::make(QStringLiteral("Tom"), TimeOfDay::evening, 1, false, 0, std::nullopt, Date(0),
                                  LineTone::buddy, QStringLiteral("Ada"));
    auto b = a;
    b.countToday = 4;
    b.lastWasSnoozedOrSkipped = true;
    EXPECT_NE(a, b);
    EXPECT_EQ(CatLineBook::Key::of(a), CatLineBook::Key::of(b));
    // No day at all is a different key from Date(0), so an absent day isn't treated as the zero
    // date.
    b.day = std::nullopt;
    EXPECT_NE(CatLineBook::Key::of(a), CatLineBook::Key::of(b));
}

}  // namespace
