/*
 * Checks at which goal a day's sessions stop being dots and become a bar, and how the bar and the
 * score row behave past the goal or with no goal. The dots cases each build a fresh widget; the
 * score row is one widget updated twice.
 */
#include "Focus/SessionDots.h"

#include "Focus/ScorePartRow.h"
#include "Theme/ThemeText.h"
#include "Theme/TintedBar.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(SessionDots, DotsOrBar) {
    struct Case {
        const char* rule;
        int done, goal;
        bool bar;
        int dots, filled;
        const char* more;
        double fraction;
    } cases[] = {
        {"2 of 4", 2, 4, false, 4, 2, "", 0},
        {"10 of 4: eight dots and +2", 10, 4, false, 8, 8, "+2", 0},
        {"goal 6 still dots", 0, 6, false, 6, 0, "", 0},
        {"goal 7 is a bar", 3, 7, true, 0, 0, "", 3.0 / 7},
        {"over the goal caps the bar", 9, 7, true, 0, 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The third number caps the dots: 10 of 4 fills 8 and leaves 10 - 8 = 2 for the text.
        SessionDots dots(c.done, c.goal, 8);
        EXPECT_EQ(dots.showsBar(), c.bar);
        EXPECT_EQ(dots.dotCount(), c.dots);
        EXPECT_EQ(dots.filledCount(), c.filled);
        EXPECT_EQ(dots.overflowText(), QString::fromLatin1(c.more));
        if (c.bar) {
            EXPECT_DOUBLE_EQ(dots.bar()->fraction(), c.fraction);
        }
        EXPECT_EQ(dots.accessibleName(), QStringLiteral("%1 of %2 focus sessions today").arg(c.done).arg(c.goal));
    }
    SessionDots reached(7, 7, 8);
    EXPECT_EQ(reached.countText(), QStringLiteral("7 of 7 \u2713"));
}

TEST(ScorePartRow, CountAndBar) {
    ScorePartRow row(QStringLiteral("Healthy breaks"), {2, 4}, Theme::accent);
    EXPECT_EQ(row.count()->text(), QStringLiteral("2 of 4"));
    EXPECT_DOUBLE_EQ(row.bar()->fraction(), 0.5);
    EXPECT_EQ(row.accessibleName(), QStringLiteral("Healthy breaks: 2 of 4"));
    // A goal of 0 must give an empty bar, not a division by zero.
    row.setPart({3, 0});
    EXPECT_EQ(row.bar()->fraction(), 0);
    // 6 of 4 would be 1.5, and the bar stops at 1.
    row.setPart({6, 4});
    EXPECT_EQ(row.bar()->fraction(), 1);
}

}  // namespace
