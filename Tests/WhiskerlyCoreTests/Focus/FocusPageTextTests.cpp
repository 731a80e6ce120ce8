/*
 * Checks the wording helpers of the focus page: where text may break, how counts take their plural
 * and when the caption about a short day appears. The helpers are called directly with plain
 * values, so no page is built.
 */
#include "Focus/FocusPageText.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(FocusPageText, KeepingLastWordsTogetherReplacesTheLastTwoSpaces) {
    // A no-break space keeps its two neighbours on one line, so a wrapped text does not end in a
    // lone word.
    const QString nbsp(QChar(0x00A0));
    struct Case {
        const char* rule;
        QString text, expected;
    } cases[] = {
        {"no space: unchanged", QStringLiteral("Streak"), QStringLiteral("Streak")},
        {"one space: that one", QStringLiteral("Best streak"), QStringLiteral("Best") + nbsp + QStringLiteral("streak")},
        {"three spaces: the last two", QStringLiteral("Your best is 12"),
         QStringLiteral("Your best") + nbsp + QStringLiteral("is") + nbsp + QStringLiteral("12")},
        {"empty", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(FocusPageText::keepingLastWordsTogether(c.text), c.expected);
    }
}

TEST(FocusPageText, CountsAndWords) {
    EXPECT_EQ(FocusPageText::sessionCount(1), QStringLiteral("1 session"));
    EXPECT_EQ(FocusPageText::sessionCount(2), QStringLiteral("2 sessions"));
    EXPECT_EQ(FocusPageText::dayWord(0), QStringLiteral("days"));
    EXPECT_EQ(FocusPageText::dayWord(1), QStringLiteral("day"));
    EXPECT_EQ(FocusPageText::dayWord(2), QStringLiteral("days"));
}

// Both conditions must hold: at least one session fits and fewer fit than the goal. With 5 of 8
// there is a caption; 0 of 8 gives none, like a day without hours.
TEST(FocusPageText, ShortDayCaptionOnlyWhenFewerFitThanTheGoal) {
    struct Case {
        const char* rule;
        std::optional<qint64> fitting;
        int goal;
        std::optional<QString> caption;
    } cases[] = {
        {"five fit, goal eight", 5, 8, QStringLiteral("Only about 5 fit in today's hours.")},
        {"the goal fits", 8, 8, std::nullopt},
        {"no working hours today", std::nullopt, 8, std::nullopt},
        {"none fit", 0, 8, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(FocusPageText::shortDayCaption(c.fitting, c.goal), c.caption);
    }
}

}  // namespace
