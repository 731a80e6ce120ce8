/*
 * Builds DiagnosticsSnapshot values by hand, renders them to text and checks the result line by
 * line. A bare snapshot shows the fallback wording, a filled one shows each block with real
 * values, and a third test compares the rendered text and the settings JSON for what they reveal
 * about names and how they write dates. Timestamps are offsets from one fixed moment, so the
 * expected strings can be literals and no test depends on the clock.
 */
#include "Diagnostics/DiagnosticsReport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

const Date generated = Date::fromUnixSeconds(1797300000);  // 2026-12-15T02:00:00Z

// Both ids are fresh for each call, so two events with the same kind and action still count as
// separate records. Fields not set here keep the defaults of ReminderEvent.
ReminderEvent event(ReminderKind kind, ReminderAction action, Date at) {
    ReminderEvent e;
    e.eventID = QUuid::createUuid();
    e.occurrenceID = QUuid::createUuid();
    e.kind = kind;
    e.action = action;
    e.timestampUTC = at;
    return e;
}

// Sets just enough for a report to be rendered. Tests that need more start from this value and
// fill in fields, so whatever they leave alone still prints its fallback.
DiagnosticsSnapshot bare() {
    DiagnosticsSnapshot s;
    s.appVersion = QStringLiteral("1.4");
    s.systemVersion = QStringLiteral("Debian GNU/Linux 12 (bookworm), kernel 6.1.0");
    s.generatedAt = generated;
    s.catState = QStringLiteral("sitting");
    return s;
}

// Empty pieces are kept by the split, so blank lines in the report stay as entries and line
// positions remain true. A text ending in a newline yields a final empty entry.
QStringList linesOf(const QString& text) { return text.split(QLatin1Char('\n')); }

TEST(DiagnosticsReport, BareSnapshotPrintsEveryFallback) {
    const QString text = DiagnosticsReport::render(bare());
    const QStringList lines = linesOf(text);
    EXPECT_EQ(lines[0], QStringLiteral("Mewtide diagnostics"));
    EXPECT_EQ(lines[1], DiagnosticsReport::privacyNote);
    // These are compared as whole lines, not as substrings, so extra text on a line makes the
    // check fail. The bare snapshot has no time zone set, and its time is printed in UTC with a Z.
    for (const char* expected : {"Bundle: unbundled", "Generated: 2026-12-15T02:00:00Z", "Next: none",
                                 "Paused until: not paused", "History (last 7 days): none", "Hidden by: nothing (visible)",
                                 "Screen: unknown"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected)));
    }
    // Binding the reference to a member of the temporary snapshot keeps that whole temporary alive
    // until the end of the test. The interval is read from the defaults rather than written out,
    // so changing the default does not break this check.
    const ReminderSettings& r = bare().preferences.reminders;
    EXPECT_TRUE(lines.contains(QStringLiteral("stand: on, every %1 min").arg(r.stand.intervalMinutes)));
    // A missing header gives -1, so the index after it is 0, which is the title line. That line is
    // neither empty nor "(no entries)", so the checks below still fail as they should.
    const auto header = [&](const char* h) { return lines.indexOf(QString::fromUtf8(h)); };
    EXPECT_EQ(lines[header("== Capabilities ==") + 1], QString());
    EXPECT_EQ(lines[header("== Displays ==") + 1], QString());
    EXPECT_EQ(lines[header("== Log ==") + 1], QStringLiteral("(no entries)"));
    EXPECT_TRUE(text.endsWith(QStringLiteral("(no entries)\n")));
    // Together with the check above, this requires exactly one newline at the end of the report.
    EXPECT_FALSE(text.endsWith(QStringLiteral("\n\n")));
}

TEST(DiagnosticsReport, FixtureShowsEveryBlock) {
    DiagnosticsSnapshot s = bare();
    s.bundleID = QStringLiteral("org.mewtide.Mewtide");
    // In December this zone is one hour ahead of UTC, so the generated time of 02:00Z must print
    // as 03:00 with the offset +01:00.
    s.timeZone = QTimeZone(QByteArrayLiteral("Europe/Berlin"));
    s.next = NextReminder{ReminderKind::water, generated + 600};
    s.pausedUntil = generated + 3600;
    s.capabilities = {{QStringLiteral("Accessibility trusted"), QStringLiteral("no")}};
    // The two flags are main and chosen, in that order, as the expected tags below show. The three
    // displays cover both tags, one tag and no brackets at all.
    s.displays = {{QStringLiteral("screen-0"), QStringLiteral("DP-1"), QStringLiteral("(0, 0, 1920, 1080)"), 2.0, true, true},
                  {QStringLiteral("screen-1"), QStringLiteral("HDMI-1"), QStringLiteral("(1920, 0, 1280, 1024)"), 1.5, false, true},
                  {QStringLiteral("screen-2"), QStringLiteral("VGA"), QStringLiteral("(0, 0, 1, 1)"), 1.0, false, false}};
    s.visibilityReasons = {QStringLiteral("user"), QStringLiteral("fullscreen")};
    // The limit is 7 * 86400 = 604800 seconds. The first event lies exactly on it and counts, the
    // second is one second older and drops out, which leaves "stand presented: 1". The events are
    // out of key order so that the sorting is tested as well.
    s.history = {event(ReminderKind::stand, ReminderAction::presented, generated - 604800),
                 event(ReminderKind::stand, ReminderAction::presented, generated - 604801),
                 event(ReminderKind::stretch, ReminderAction::skipped, generated + 10),
                 event(ReminderKind::stand, ReminderAction::completed, generated - 5),
                 event(ReminderKind::stand, ReminderAction::completed, generated - 6)};
    // A section with an empty list must still appear, with "(none)" as its body, whereas a section
    // with lines prints them.
    s.sections = {{QStringLiteral("Focus"), {}}, {QStringLiteral("Crashes and hangs"), {QStringLiteral("None recorded.")}}};
    s.log = DiagnosticsSnapshot::LogUnavailable{QStringLiteral("no log file")};
    const QString text = DiagnosticsReport::render(s);
    const QStringList lines = linesOf(text);

    struct Case { const char* rule; const char* line; };
    const Case cases[] = {
        {"bundle id", "Bundle: org.mewtide.Mewtide"},
        {"times in the snapshot's zone", "Generated: 2026-12-15T03:00:00+01:00"},
        {"next reminder", "Next: water at 2026-12-15T03:10:00+01:00"},
        {"pause end", "Paused until: 2026-12-15T04:00:00+01:00"},
        {"capability", "Accessibility trusted: no"},
        {"main and chosen", "screen-0 \"DP-1\" frame (0, 0, 1920, 1080) scale 2.0 [main, chosen]"},
        {"chosen only", "screen-1 \"HDMI-1\" frame (1920, 0, 1280, 1024) scale 1.5 [chosen]"},
        {"no tags", "screen-2 \"VGA\" frame (0, 0, 1, 1) scale 1.0"},
        {"reasons joined", "Hidden by: user, fullscreen"},
        {"exactly 7 days back counts, a second earlier not", "  stand presented: 1"},
        {"keys sorted, counted", "  stand completed: 2"},
        {"future events count", "  stretch skipped: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.line)));
    }
    const qsizetype historyAt = lines.indexOf(QStringLiteral("History (last 7 days):"));
    ASSERT_GE(historyAt, 0);
    // Three consecutive lines are compared because the membership checks above do not see order.
    // Keys sort by kind and then action, so completed comes before presented although it was added
    // later.
    EXPECT_EQ(lines.mid(historyAt + 1, 3), (QStringList{QStringLiteral("  stand completed: 2"),
                                                       QStringLiteral("  stand presented: 1"),
                                                       QStringLiteral("  stretch skipped: 1")}));
    const qsizetype focus = lines.indexOf(QStringLiteral("== Focus =="));
    EXPECT_EQ(lines.mid(focus, 4), (QStringList{QStringLiteral("== Focus =="), QStringLiteral("(none)"), QString(),
                                                QStringLiteral("== Crashes and hangs ==")}));
    EXPECT_TRUE(text.endsWith(QStringLiteral("== Log ==\n(log unavailable: no log file)\n")));
}

TEST(DiagnosticsReport, SettingsHoldNoNameAndReadableDates) {
    struct Case {
        const char* rule;
        QString catName;
        std::optional<QString> wrapUp;
        const char* name;
        const char* line;  // empty: key absent
    };
    // The third field separates an absent last line from an empty one. With nullopt the key must
    // be missing from the JSON, while a present but empty string is written as "(default)".
    const Case cases[] = {
        {"a name", QStringLiteral("Whiskers"), QStringLiteral("Great day, Alexandra!"), "(set)", "(set)"},
        {"a single space is still set", QStringLiteral(" "), std::nullopt, "(set)", ""},
        {"no name", QString(), QString(), "(default)", "(default)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        DiagnosticsSnapshot s = bare();
        s.preferences.catName = c.catName;
        s.preferences.wrapUpLastLine = c.wrapUp;
        s.preferences.wrapUpLastShownDay = generated;
        s.preferences.schedule.pausedUntil = generated + 60;
        s.preferences.lifetime.since = generated - 60;
        const QString text = DiagnosticsReport::render(s);
        EXPECT_FALSE(text.contains(QStringLiteral("Alexandra")));
        EXPECT_FALSE(text.contains(QStringLiteral("Whiskers")));
        const QString json = DiagnosticsReport::settingsJson(s.preferences);
        const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
        // Text that fails to parse gives an empty object, in which any key is absent. Stopping
        // here keeps the absence check below from passing for that reason.
        ASSERT_FALSE(object.isEmpty());
        EXPECT_EQ(object.value(QStringLiteral("catName")).toString(), QString::fromUtf8(c.name));
        if (*c.line) {
            EXPECT_EQ(object.value(QStringLiteral("wrapUpLastLine")).toString(), QString::fromUtf8(c.line));
        } else {
            EXPECT_FALSE(object.contains(QStringLiteral("wrapUpLastLine")));
        }
        // Dates at the top level and inside nested objects must both be converted: 60 seconds
        // after 02:00:00Z is 02:01:00Z in the schedule, and 60 seconds before it is 01:59:00Z in
        // the lifetime block.
        EXPECT_EQ(object.value(QStringLiteral("wrapUpLastShownDay")).toString(), QStringLiteral("2026-12-15T02:00:00Z"));
        EXPECT_EQ(object.value(QStringLiteral("schedule")).toObject().value(QStringLiteral("pausedUntil")).toString(),
                  QStringLiteral("2026-12-15T02:01:00Z"));
        EXPECT_EQ(object.value(QStringLiteral("lifetime")).toObject().value(QStringLiteral("since")).toString(),
                  QStringLiteral("2026-12-15T01:59:00Z"));
        // Stored form unchanged: seconds since 2001.
        EXPECT_TRUE(s.preferences.toJson()->value(QStringLiteral("wrapUpLastShownDay")).isDouble());
        EXPECT_TRUE(json.contains(QStringLiteral("\n    \"")));  // indented
    }
}

}  // namespace
