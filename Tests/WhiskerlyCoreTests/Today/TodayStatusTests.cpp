/*
 * Checks the greeting and the encouraging line shown for today. The hour is mapped to a part of
 * the day, and that part selects extra lines which are added after the base lines of a family:
 * doing great, keep going or rest. A seed then picks one line by its position, so the order and
 * length of each list are part of the behaviour. If a line is added, removed or moved, the list
 * test and the seed tests have to change with it.
 */
#include "Today/TodayStatus.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using TodayStatus::DayPart;

namespace {

// Lets the tables below use plain string literals; they are read as UTF-8 and kept in the given
// order.
std::vector<QString> texts(std::initializer_list<const char*> lines) {
    std::vector<QString> result;
    for (const char* line : lines) result.push_back(QString::fromUtf8(line));
    return result;
}

// Morning starts at 5, afternoon at 12, evening at 18 and night at 22. Each boundary is tried with
// the hour before it and the hour itself, so a shift by one hour shows up.
TEST(TodayStatus, DayPartBoundaries) {
    struct Case {
        int hour;
        DayPart part;
    };
    // Hours outside 0 to 23 count as night and don't wrap: 24 would also be night as hour 0, but
    // -1 and 24 are there to show that such input is accepted.
    const Case cases[] = {
        {4, DayPart::night},       {5, DayPart::morning},   {11, DayPart::morning}, {12, DayPart::afternoon},
        {17, DayPart::afternoon},  {18, DayPart::evening},  {21, DayPart::evening}, {22, DayPart::night},
        {23, DayPart::night},      {0, DayPart::night},     {-1, DayPart::night},   {24, DayPart::night},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        EXPECT_EQ(TodayStatus::dayPart(c.hour), c.part);
    }
}

// The greeting has no wording for night, so hours from 22 to 4 say evening although dayPart calls
// them night.
TEST(TodayStatus, GreetingByHourAndName) {
    struct Case {
        const char* rule;
        int hour;
        // Both a missing name and an empty one leave out the comma and the name.
        std::optional<QString> name;
        const char* expected;
    };
    const Case cases[] = {
        {"morning starts at 5", 5, QStringLiteral("Anna"), "Good morning, Anna!"},
        {"4 in the night still says evening", 4, QString(), "Good evening!"},
        {"11 is morning", 11, std::nullopt, "Good morning!"},
        {"noon is afternoon", 12, std::nullopt, "Good afternoon!"},
        {"17 is afternoon", 17, QStringLiteral("Bo"), "Good afternoon, Bo!"},
        {"18 is evening", 18, std::nullopt, "Good evening!"},
        {"21 is evening while the day part is evening", 21, std::nullopt, "Good evening!"},
        {"2 is evening while the day part is night", 2, QStringLiteral("Anna"), "Good evening, Anna!"},
        {"out of range hours say evening", 30, std::nullopt, "Good evening!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(TodayStatus::greeting(c.hour, c.name), QString::fromUtf8(c.expected));
    }
}

// The rule is that twice the number done must reach the number expected. For 2 of 3 that is 4
// against 3, so it holds; for 1 of 3 it is 2 against 3, so it doesn't.
TEST(TodayStatus, DoingGreatNeedsHalfOfWhatIsExpected) {
    struct Case {
        qint64 done, expected;
        bool great;
    };
    // An expected count of 0 or less never counts as doing great, even with 5 done. Without that
    // condition 0 of 0 would pass the half test.
    const Case cases[] = {{2, 4, true}, {1, 3, false}, {2, 3, true}, {0, 0, false},
                          {5, 0, false}, {0, 1, false}, {1, 1, true}, {3, -1, false}};
    for (const auto& c : cases) {
        // Puts both numbers into the failure message, since these rows have no rule text.
        SCOPED_TRACE(::testing::Message() << c.done << " of " << c.expected);
        EXPECT_EQ(TodayStatus::isDoingGreat(c.done, c.expected), c.great);
    }
}

// Compares each list in full and in order, because a seed selects a line by its index. Swapping
// two lines would change what a given seed shows.
TEST(TodayStatus, LinePoolsHoldTheirLinesInOrder) {
    struct Case {
        const char* pool;
        const std::vector<QString>& lines;
        std::vector<QString> expected;
    };
    // The two working families have 6 base lines and 5 for each part of the day, 11 together. Rest
    // has 4 and 4, which makes 8, and unlike the others it has a list of its own for night.
    const Case cases[] = {
        {"doing great", TodayStatus::doingGreatLines(),
         texts({"You're doing great. Your back says thanks.", "Look at you go! Your body says thank you.",
                "Purr-fect pace today. Keep it rolling!", "Standing, stretching, sipping: you're nailing it!",
                "Your buddy is proud of you today.", "Great rhythm! Keep those little breaks coming."})},
        {"keep going", TodayStatus::keepGoingLines(),
         texts({"Every small break counts.", "A quick stretch is a great place to start.",
                "Small steps, happy body. Let's take one now.", "Your buddy saved you a spot for a break.",
                "A sip of water is a win, too.", "No rush. One little break at a time."})},
        {"rest", TodayStatus::restLines(),
         texts({"Rest up. Your buddy will be here tomorrow.", "Off the clock. Enjoy your evening!",
                "Time to relax. You've earned it.", "Cozy time. See you next workday."})},
        {"doing great morning", TodayStatus::doingGreatLines(DayPart::morning),
         texts({"What a bright start! Your morning self is on it.", "Morning breaks done right. Coffee would be proud.",
                "You woke up and chose healthy. Love that.", "Fresh morning, fresh stretches. You're glowing!",
                "Early wins stack up. Keep the morning going!"})},
        {"doing great afternoon", TodayStatus::doingGreatLines(DayPart::afternoon),
         texts({"Halfway through and still going strong!", "No afternoon slump here. Nicely done!",
                "Your afternoon rhythm is purr-fect.", "Lunch, breaks and focus. You're balancing it all.",
                "Steady afternoon. Your buddy is impressed."})},
        {"doing great evening", TodayStatus::doingGreatLines(DayPart::evening),
         texts({"Finishing strong! What a healthy day.", "Look at that day you had. Proud of you!",
                "Still taking breaks this late? You're a star.", "A strong finish. Wrap up when you're ready.",
                "You took good care of yourself today."})},
        {"keep going morning", TodayStatus::keepGoingLines(DayPart::morning),
         texts({"Good morning! A stretch is a nice way to wake up.", "Start the day with a sip of water.",
                "Morning shoulders are tight. Give them a roll.", "One small break now sets up the whole day.",
                "Your buddy is up and ready. Are you?"})},
        {"keep going afternoon", TodayStatus::keepGoingLines(DayPart::afternoon),
         texts({"Afternoon dip? A quick stand helps a lot.", "Time for a sip. Afternoons get thirsty.",
                "Stretch out that lunch sit. You'll feel lighter.", "Still plenty of day left for little breaks.",
                "Eyes off the screen for a moment. Ahh."})},
        {"keep going evening", TodayStatus::keepGoingLines(DayPart::evening),
         texts({"Long day? One gentle stretch goes a long way.", "Almost there. A sip of water before you wrap up.",
                "Stand up, roll your neck, then finish strong.", "Late work counts too. Take a tiny break.",
                "Your buddy is getting sleepy. Stretch with them?"})},
        {"rest morning", TodayStatus::restLines(DayPart::morning),
         texts({"No work this morning. Slow coffee, soft blanket.", "A lazy morning is a good morning.",
                "Sleep in, stretch out. Your buddy approves.", "Morning off! Go do something that makes you smile."})},
        {"rest afternoon", TodayStatus::restLines(DayPart::afternoon),
         texts({"A free afternoon. Nap like a cat.", "Off the clock. Sunshine and snacks, maybe?",
                "Go outside, wander a little. You've earned it.", "Afternoon off. Your buddy is sunbathing too."})},
        {"rest evening", TodayStatus::restLines(DayPart::evening),
         texts({"Off the clock. Enjoy your evening!", "Dinner, a show, and a cozy blanket.",
                "Evening is for you. Leave work for tomorrow.", "Lights low, feet up. Purr."})},
        {"rest night", TodayStatus::restLines(DayPart::night),
         texts({"It's late. Your buddy is already curled up.", "Screens off soon? Good sleep makes good days.",
                "Sweet dreams when you're ready.", "Night night. Tomorrow will be a good one."})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pool);
        EXPECT_EQ(c.lines, c.expected);
    }
    // Evening and night share one list in the working families.
    EXPECT_EQ(TodayStatus::doingGreatLines(DayPart::night), TodayStatus::doingGreatLines(DayPart::evening));
    // The shared list matters for the seed test, where hour 2 expects a line from the evening
    // list.
    EXPECT_EQ(TodayStatus::keepGoingLines(DayPart::night), TodayStatus::keepGoingLines(DayPart::evening));
}

// The index is the seed modulo the size of the pool, and it must not be negative. In C++ -1 % 6 is
// -1, so a plain remainder would point before the first line; the expected result for -1 is index
// 5, the last line.
TEST(TodayStatus, EncouragementPicksBySeedFromTheFamilysPools) {
    struct Case {
        const char* rule;
        bool doingGreat, working;
        // Empty means that only the base lines are used, so the pool is shorter and the same seed
        // can pick another line.
        std::optional<int> hour;
        qint64 seed;
        const char* catName;
        const char* expected;
    };
    // Without an hour, seed 7 in the 6 base lines gives index 1. At hour 9 the pool has 11 lines,
    // so seed 10 is the last morning line and seed 6 at hour 14 is the first afternoon one. For
    // rest at hour 23, seed 7 is 4 base lines plus index 3 of the night list. Seed 8 wraps back to
    // index 0.
    const Case cases[] = {
        {"seed 7 of six base lines is the second", true, true, std::nullopt, 7, "",
         "Look at you go! Your body says thank you."},
        {"a negative seed counts from the end", true, true, std::nullopt, -1, "",
         "Great rhythm! Keep those little breaks coming."},
        {"a negative multiple of the pool size is the first", true, true, std::nullopt, -12, "",
         "You're doing great. Your back says thanks."},
        {"the hour appends the morning lines after the base lines", true, true, 9, 10, "",
         "Early wins stack up. Keep the morning going!"},
        {"seed 6 with an hour is the first day-part line", true, true, 14, 6, "",
         "Halfway through and still going strong!"},
        {"night draws the shared evening list", true, true, 23, 6, "", "Finishing strong! What a healthy day."},
        {"the cat's name replaces Your buddy", false, true, std::nullopt, 3, "Miso",
         "Miso saved you a spot for a break."},
        {"without a name the line is unchanged", false, true, std::nullopt, 3, "",
         "Your buddy saved you a spot for a break."},
        {"keep going at night", false, true, 2, 10, "Miso", "Miso is getting sleepy. Stretch with them?"},
        {"off hours rest whatever doingGreat says", true, false, std::nullopt, 2, "",
         "Time to relax. You've earned it."},
        {"rest with an hour has eight lines", false, false, 23, 7, "", "Night night. Tomorrow will be a good one."},
        {"rest evening after the four base lines", false, false, 19, 5, "", "Dinner, a show, and a cozy blanket."},
        {"rest seed wraps around eight lines", false, false, 6, 8, "Miso",
         "Rest up. Miso will be here tomorrow."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The name is applied after the line is picked, so it doesn't affect which one is chosen.
        // It replaces "Your buddy" at the start of a line as well as inside one, as in "Rest up.
        // Miso will be here tomorrow."
        EXPECT_EQ(TodayStatus::encouragement(c.doingGreat, c.working, c.hour, c.seed, QString::fromUtf8(c.catName)),
                  QString::fromUtf8(c.expected));
    }
}

// Steps through a whole pool once, so that a skipped or repeated line would be noticed, which
// single seeds can miss.
TEST(TodayStatus, ConsecutiveSeedsWalkThePoolInOrder) {
    const auto& base = TodayStatus::keepGoingLines();
    const auto& morning = TodayStatus::keepGoingLines(DayPart::morning);
    std::vector<QString> walked;
    // Hour 8 is in the morning, so the pool holds 6 base lines and 5 morning lines. Seeds 0 to 10
    // therefore reach each position exactly once.
    for (qint64 seed = 0; seed < 11; ++seed) walked.push_back(TodayStatus::encouragement(false, true, 8, seed, {}));
    // Builds the expected pool from the lists themselves, base lines first. The wording is left to
    // the list test; only the order in which the two lists are joined matters here.
    std::vector<QString> expected(base.begin(), base.end());
    expected.insert(expected.end(), morning.begin(), morning.end());
    EXPECT_EQ(walked, expected);
    // Seed 11 equals the size of the pool, so it starts again at the first base line. If a list
    // changes length, both this number and the limit of the loop must follow.
    EXPECT_EQ(TodayStatus::encouragement(false, true, 8, 11, {}), base.front());
}

}  // namespace
