/*
 * Checks how raw log lines become the short log shown in diagnostics. Lines from other categories,
 * old lines and garbled ones are dropped, continuations stay with the line they follow, and the
 * stamp shrinks to a time of day in the caller's zone. The current time is passed in, so results
 * do not depend on the clock.
 */
#include "Diagnostics/DiagnosticsLog.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const Date logNow = Date::fromUnixSeconds(1797300000);  // 2026-12-15T02:00:00Z

// Builds a raw line the way the formatter expects it; a negative age gives a stamp in the future.
QString stampLine(double secondsAgo, const QString& category, const QString& message) {
    const QString stamp = (logNow - secondsAgo).toUtc().toString(Qt::ISODateWithMs);
    return stamp + QStringLiteral(" info ") + category + QStringLiteral(": ") + message;
}

TEST(DiagnosticsLog, KeepsOurLastSixHoursNewestFiveHundred) {
    QStringList raw;
    raw << stampLine(7 * 3600, QStringLiteral("Whiskerly.launch"), QStringLiteral("too old"))
        << QStringLiteral("  continuation of the old line");
    // Entry i is 600 - i seconds old. The newest 500 are 100 to 599, so the first one kept is 500
    // seconds old: 02:00:00 minus 8:20 is 01:51:40.
    for (int i = 0; i < 600; ++i) raw << stampLine(600 - i, QStringLiteral("Whiskerly.reminders"), QStringLiteral("n%1").arg(i));
    raw << stampLine(10, QStringLiteral("qt.qpa.xcb"), QStringLiteral("someone else's"));
    const QStringList lines = DiagnosticsLog::format(raw, logNow, QTimeZone::utc());
    ASSERT_EQ(lines.size(), 500);
    EXPECT_EQ(lines.first(), QStringLiteral("01:51:40 [reminders] n100"));
    EXPECT_EQ(lines.last(), QStringLiteral("01:59:59 [reminders] n599"));
    // Matches both the old entry and its continuation, which must go together.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("old")));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("else")));
}

TEST(DiagnosticsLog, BadInput) {
    struct Case {
        const char* rule;
        QStringList raw;
        QStringList expected;
    };
    const QString big(5000, QLatin1Char('x'));
    const std::vector<Case> cases{
        {"a continuation joins the line before",
         {stampLine(5, QStringLiteral("Whiskerly.diagnostics"), QStringLiteral("first")), QStringLiteral("second")},
         {QStringLiteral("01:59:55 [diagnostics] first\nsecond")}},
        {"garbled lines are dropped, an orphan continuation too",
         {QStringLiteral("orphan"), QStringLiteral("2026-13-45T99:00:00Z info Whiskerly.launch: bad date")},
         {}},
        {"a stamp ahead of now is kept",
         {stampLine(-120, QStringLiteral("Whiskerly.launch"), QStringLiteral("clock was set back"))},
         {QStringLiteral("02:02:00 [launch] clock was set back")}},
        {"the zone is the caller's", {stampLine(0, QStringLiteral("Whiskerly.launch"), QStringLiteral("z"))}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The case is picked by the word "zone" in its rule, so no other rule may contain it.
        // Tokyo is nine hours ahead of UTC, which turns 02:00 into 11:00.
        if (QByteArray(c.rule).contains("zone")) {
            EXPECT_EQ(DiagnosticsLog::format(c.raw, logNow, QTimeZone(QByteArrayLiteral("Asia/Tokyo"))),
                      QStringList{QStringLiteral("11:00:00 [launch] z")});
            continue;
        }
        EXPECT_EQ(DiagnosticsLog::format(c.raw, logNow, QTimeZone::utc()), c.expected);
    }
    const QStringList cut =
        DiagnosticsLog::format({stampLine(1, QStringLiteral("Whiskerly.launch"), big)}, logNow, QTimeZone::utc());
    ASSERT_EQ(cut.size(), 1);
    // The extra 40 bytes leave room for the 18-byte time and category prefix and the ellipsis,
    // which takes 3 bytes in UTF-8.
    EXPECT_LE(cut[0].toUtf8().size(), DiagnosticsLog::maximumLineBytes + 40);
    EXPECT_TRUE(cut[0].endsWith(QStringLiteral("x…")));
}

}  // namespace
