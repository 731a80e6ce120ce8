/*
 * Turns a week's glance and a few figures into the texts of the share picture. `content` sums the
 * break rows first, then hands those sums to `title`, `isGoodWeek` and the smaller text helpers,
 * so the texts agree with the numbers shown. Nothing here keeps state: the moment and the calendar
 * come in as arguments, and equal inputs give equal texts. The month names and day order are fixed
 * in code rather than taken from a locale.
 */
#include "Activity/ShareCard.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <cmath>

namespace whiskerly {

namespace {

QString shareCardName(const QString& catName) { return catName.isEmpty() ? QStringLiteral("my cat") : catName; }

// The first character (a whole grapheme) upper-cased by the full mapping, the rest as it is.
QString shareCardCapitalised(const QString& name) {
    if (name.isEmpty()) return name;
    // Working by grapheme keeps a letter and its combining accents together, and the full mapping
    // may lengthen the text: "ßa" becomes "SSa". `toNextBoundary` gives -1 when it finds no
    // further boundary, so the length then falls back to 1.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = finder.toNextBoundary();
    const qsizetype first = end > 0 ? end : 1;
    return name.left(first).toUpper() + name.mid(first);
}

// "Dec 8", fixed English whatever the locale.
QString shareCardDay(const DateComponents& c) {
    static const std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 1 to 12 falls back to January, which keeps the index below within 0 to 11;
    // month 12 reads entry 11, "Dec".
    const int month = c.month >= 1 && c.month <= 12 ? c.month : 1;
    return QLatin1String(months[std::size_t(month - 1)]) + QLatin1Char(' ') + QString::number(c.day);
}

const QString shareCardDash = QStringLiteral(" \u2013 ");

}  // namespace

QString ShareCard::Content::breaksAfterNumber() const {
    // Meeting the target exactly keeps the "of" form: 12 done of 12 reads "of 12 breaks", while 14
    // of 12 reads "breaks". The plural follows the number printed just before the word, so it
    // looks at the done count here and at the target below.
    if (breaksTarget < 1 || breaksTarget < breaksDone)
        return breaksDone == 1 ? QStringLiteral("break") : QStringLiteral("breaks");
    return QStringLiteral("of ") + QString::number(breaksTarget) +
           (breaksTarget == 1 ? QStringLiteral(" break") : QStringLiteral(" breaks"));
}

QString ShareCard::Content::breaksText() const {
    return QString::number(breaksDone) + QLatin1Char(' ') + breaksAfterNumber();
}

ShareCard::Content ShareCard::content(const WeekGlance& glance, const QString& catName, int focusSessions,
                                      double focusedSeconds, int focusStreak, int everyBreakStreak, bool isBestWeek,
                                      int /*pick*/, Date now, const Calendar& calendar) {
    Content content;
    for (const WeekGlance::Row& row : glance.rows) {
        // A row whose habit has no reminder kind, such as focus, adds to neither sum and gets no
        // habit text; focus reaches the card through `focusLine` instead.
        const auto kind = row.habit.reminderKind();
        if (!kind) continue;
        content.breaksDone += row.done;
        // Done counts go in uncapped while each row's target stops at its goal, so extra breaks of
        // one kind make up for another. Rows of 5 done against a goal of 4, and 1 done where 3 are
        // due so far, sum to 6 of 7.
        content.breaksTarget += target(row);
        const int n = row.done;
        QString text = QString::number(n);
        switch (*kind) {
        case ReminderKind::stand: text += n == 1 ? QStringLiteral(" stand") : QStringLiteral(" stands"); break;
        case ReminderKind::stretch: text += n == 1 ? QStringLiteral(" stretch") : QStringLiteral(" stretches"); break;
        case ReminderKind::water: text += QStringLiteral(" water"); break;
        }
        content.habits.push_back({*kind, text});
    }
    // The streak must be settled before the dates, because the year is added to the dates only
    // when there is no streak to show.
    content.streak = streak(focusStreak, everyBreakStreak);
    content.title = title(content.breaksDone, content.breaksTarget, catName, isBestWeek);
    content.dates = dates(now, calendar, !content.streak);
    const QString name = shareCardName(catName);
    // The same test on the same sums picks the title, so the closing line and the title always
    // tell the same story. A best week that misses the 60 % still gets the fresh-start line.
    if (!isGoodWeek(content.breaksDone, content.breaksTarget))
        content.line = QStringLiteral("Next week's a fresh start.");
    else if (isBestWeek)
        content.line = shareCardCapitalised(name) + QStringLiteral(" is proud.");
    else
        content.line = QStringLiteral("Every break counts.");
    content.focusLine = focusLine(focusSessions, focusedSeconds);
    content.stamp = stamp(now, calendar);
    return content;
}

// The target check comes first and keeps the division away from zero. Dividing as doubles matters,
// as whole numbers would drop the fraction: 6 of 10 passes at exactly 0.6, 7 of 12 fails at about
// 0.58.
bool ShareCard::isGoodWeek(int done, int target) { return target >= 1 && double(done) / double(target) >= 0.6; }

int ShareCard::target(const WeekGlance::Row& row) {
    // With a goal of 20 and 12 due so far, 20 done gives a target of 20, 9 done gives 12. The
    // minimum below keeps a so-far figure from exceeding the goal.
    if (row.done >= row.goal) return row.goal;
    return std::min(row.goalSoFar, row.goal);
}

std::optional<ShareCard::Streak> ShareCard::streak(int focus, int everyBreak) {
    // A streak of one day is not worth showing: 1 and 1 give nothing, 1 and 4 give "4 days of
    // every break", 3 and 3 give the focus text.
    if (std::max(focus, everyBreak) < 2) return std::nullopt;
    if (focus >= everyBreak)
        return Streak{Streak::Kind::focus, QString::number(focus) + QStringLiteral("-day focus streak")};
    return Streak{Streak::Kind::everyBreak, QString::number(everyBreak) + QStringLiteral(" days of every break")};
}

QString ShareCard::title(int done, int target, const QString& catName, bool isBestWeek) {
    const QString name = shareCardName(catName);
    // The good-week test comes before the best-week one, so a record week below 60 % still reads
    // "Small steps with". The name is capitalised only where it opens the sentence: "Best week
    // with my cat", but "My cat kept me moving".
    if (!isGoodWeek(done, target)) return QStringLiteral("Small steps with ") + name;
    if (isBestWeek) return QStringLiteral("Best week with ") + name;
    return shareCardCapitalised(name) + QStringLiteral(" kept me moving");
}

QString ShareCard::dates(Date now, const Calendar& calendar, bool year) {
    // The span ends at today rather than at the end of the week, so the text grows as the week
    // goes on.
    const DateComponents s = calendar.components(calendar.startOfWeek(now));
    const DateComponents e = calendar.components(now);
    const QString suffix = year ? QStringLiteral(", ") + QString::number(e.year) : QString();
    // On the week's first day both ends are the same date; without this case the text would read
    // "Dec 8 – 8".
    if (s.year == e.year && s.month == e.month && s.day == e.day) return shareCardDay(e) + suffix;
    // A week across New Year needs a year on both ends, as in "Dec 29, 2025 – Jan 2, 2026".
    // Without `year` it falls through to the last line and reads "Dec 29 – Jan 2".
    if (s.year != e.year && year)
        return shareCardDay(s) + QStringLiteral(", ") + QString::number(s.year) + shareCardDash + shareCardDay(e) +
               suffix;
    // Within one month the second month name is dropped: "Dec 8 – 12, 2026".
    if (s.year == e.year && s.month == e.month)
        return shareCardDay(s) + shareCardDash + QString::number(e.day) + suffix;
    return shareCardDay(s) + shareCardDash + shareCardDay(e) + suffix;
}

std::optional<QString> ShareCard::focusLine(int sessions, double seconds) {
    if (sessions < 1) return std::nullopt;
    // Cut towards zero; a reading that is not a number counts as no time.
    const double wholeMinutes = std::isfinite(seconds) ? std::trunc(seconds / 60) : 0;
    // Converting a double beyond the range of qint64 is undefined, so the value is clamped to
    // limits that fit before the cast.
    const qint64 minutes = qint64(std::clamp(wholeMinutes, -9.0e15, 9.0e15));
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    QString duration;
    // 4530 seconds are 75.5 minutes, cut to 75 and shown as "1 h 15 m"; 3600 seconds read "1 h"
    // without a zero rest, and 2700 read "45 m".
    if (minutes < 60)
        duration = QString::number(minutes) + QStringLiteral(" m");
    else if (rest == 0)
        duration = QString::number(hours) + QStringLiteral(" h");
    else
        duration = QString::number(hours) + QStringLiteral(" h ") + QString::number(rest) + QStringLiteral(" m");
    return QString::number(sessions) + QStringLiteral(" focus ") +
           (sessions == 1 ? QStringLiteral("session") : QStringLiteral("sessions")) + QStringLiteral(" \u00B7 ") +
           duration;
}

QString ShareCard::stamp(Date now, const Calendar& calendar) {
    const DateComponents c = calendar.components(now);
    // Hours 0 and 12 both leave a remainder of 0 and must read 12, while 13 reads 1. The am or pm
    // is taken from the 24-hour value, since `hour12` no longer tells them apart.
    const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
    return QStringLiteral("%1.%2.%3 \u00B7 %4.%5%6")
        .arg(c.year, 4, 10, QLatin1Char('0'))
        .arg(c.month, 2, 10, QLatin1Char('0'))
        .arg(c.day, 2, 10, QLatin1Char('0'))
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(c.minute, 2, 10, QLatin1Char('0'))
        .arg(c.hour < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QString ShareCard::fileName(Date at, const Calendar& calendar) {
    // Fields run from year to minute with leading zeros, so names sort by time. Two pictures made
    // in the same minute get the same name.
    const DateComponents c = calendar.components(at);
    return QStringLiteral("mewtide-week-update-%1-%2-%3-%4%5.png")
        .arg(c.year, 4, 10, QLatin1Char('0'))
        .arg(c.month, 2, 10, QLatin1Char('0'))
        .arg(c.day, 2, 10, QLatin1Char('0'))
        .arg(c.hour, 2, 10, QLatin1Char('0'))
        .arg(c.minute, 2, 10, QLatin1Char('0'));
}

}  // namespace whiskerly
