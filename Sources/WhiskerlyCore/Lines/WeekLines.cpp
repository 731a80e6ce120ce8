/*
 * Chooses one sentence about the week from fixed templates. `line` leads the way: it sorts the
 * glance into a situation, gathers the values for the placeholders, takes the template list for
 * the situation and time of day, and drops templates whose values are missing. A seed made from
 * the day and slot then picks one of the rest, so the choice holds steady within a slot while the
 * situation and values stay the same. Filling in the names comes last, so that no rewording of the
 * template can touch them.
 */
#include "Lines/WeekLines.h"

#include "Lines/TimeOfDay.h"

#include <algorithm>
#include <array>

namespace whiskerly {

namespace {

// Packs both enums into one number so that a single switch can cover the pairs; constexpr lets the
// result serve as a case label. Keys stay distinct while the slots' numbers lie in 0 to 3.
constexpr int weekLinesPoolKey(WeekLines::Situation situation, WeekLines::Slot slot) {
    return int(situation) * 4 + int(slot);
}

const std::vector<QString>& weekLinesNightComplete() {
    static const std::vector<QString> p{QStringLiteral("Every goal met this week. Sleep well!")};
    return p;
}

// The night lists use no placeholder but {cat}, which can always be filled, so a night line is
// never lost for want of a value.
const std::vector<QString>& weekLinesNightOther() {
    static const std::vector<QString> p{QStringLiteral("It's late. {cat} says the breaks can wait for tomorrow."),
                                        QStringLiteral("Rest well. Your week will be here in the morning.")};
    return p;
}

// Nothing due yet counts as on pace.
double weekLinesScore(const WeekGlance::Row& row) {
    // The test also keeps the division away from zero. Scores may pass 1: three done with two due
    // by now gives 1.5, and three of five gives 0.6.
    return row.goalSoFar >= 1 ? double(row.done) / double(row.goalSoFar) : 1.0;
}

// Replaces "{cat}" and "{key}" in one pass, so nothing inserted is read as a placeholder again.
QString weekLinesSubstitute(const QString& line, const QString& catName, const WeekLines::Values& values) {
    QString out;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] == QLatin1Char('{')) {
            const qsizetype close = line.indexOf(QLatin1Char('}'), i + 1);
            // False when no closing brace follows, since indexOf then returns -1; the brace is
            // copied as plain text.
            if (close > i) {
                const QString key = line.mid(i + 1, close - i - 1);
                if (key == QLatin1String("cat")) {
                    out += catName;
                    i = close + 1;
                    continue;
                }
                if (const auto found = values.find(key); found != values.end()) {
                    out += found->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown key is not skipped as a whole: just its brace is copied and the scan goes on
        // with the next character. So in "{a{cat}" the inner {cat} is still filled.
        out += line[i];
        ++i;
    }
    return out;
}

}  // namespace

// Each list is built on first use and lives until the program ends, so the returned reference
// stays valid. A list may hold a single template; if that one needs a missing value, `line` has
// nothing to say. New placeholders other than {cat} must also be added to the keys that `line`
// checks.
const std::vector<QString>& WeekLines::pool(Situation situation, Slot slot) {
    switch (weekLinesPoolKey(situation, slot)) {
    case weekLinesPoolKey(Situation::fresh, Slot::morning): {
        static const std::vector<QString> p{
            QStringLiteral("A fresh week! {cat} will cheer you on through every break."),
            QStringLiteral("New week, clean slate. {cat}'s ready when you are.")};
        return p;
    }
    case weekLinesPoolKey(Situation::fresh, Slot::afternoon): {
        static const std::vector<QString> p{
            QStringLiteral("A fresh week! {cat} will cheer you on through every break."),
            QStringLiteral("Plenty of week ahead. One break gets it going.")};
        return p;
    }
    case weekLinesPoolKey(Situation::fresh, Slot::evening): {
        static const std::vector<QString> p{
            QStringLiteral("A quiet start, and that's fine. Tomorrow's a good day to begin.")};
        return p;
    }
    case weekLinesPoolKey(Situation::complete, Slot::morning): {
        static const std::vector<QString> p{QStringLiteral("Every goal met for the week! {cat} is so proud of you."),
                                            QStringLiteral("You did it, a whole week of healthy habits!")};
        return p;
    }
    case weekLinesPoolKey(Situation::complete, Slot::afternoon): {
        static const std::vector<QString> p{QStringLiteral("Every goal met for the week! {cat} is so proud of you."),
                                            QStringLiteral("You did it, a whole week of healthy habits!")};
        return p;
    }
    case weekLinesPoolKey(Situation::complete, Slot::evening): {
        static const std::vector<QString> p{QStringLiteral("Every goal met for the week. Rest easy tonight.")};
        return p;
    }
    // Some habit has met its goal here and another has not, so {done} and an open habit for {lag}
    // can both be found.
    case weekLinesPoolKey(Situation::goalReached, Slot::morning): {
        static const std::vector<QString> p{
            QStringLiteral("{done}'s done for the week! Let's give {lag} some love today.")};
        return p;
    }
    case weekLinesPoolKey(Situation::goalReached, Slot::afternoon): {
        static const std::vector<QString> p{QStringLiteral("{done} is complete for the week. Nicely done!")};
        return p;
    }
    case weekLinesPoolKey(Situation::goalReached, Slot::evening): {
        static const std::vector<QString> p{QStringLiteral("{done} is complete for the week. {cat} noticed!")};
        return p;
    }
    case weekLinesPoolKey(Situation::dayOff, Slot::morning): {
        static const std::vector<QString> p{QStringLiteral("It's your day off. {cat}'s keeping the week warm for you."),
                                            QStringLiteral("Day off! Your week's looking good.")};
        return p;
    }
    case weekLinesPoolKey(Situation::dayOff, Slot::afternoon): {
        static const std::vector<QString> p{QStringLiteral("It's your day off. {cat}'s keeping the week warm for you."),
                                            QStringLiteral("Day off! Your week's looking good.")};
        return p;
    }
    case weekLinesPoolKey(Situation::dayOff, Slot::evening): {
        static const std::vector<QString> p{QStringLiteral("Rest up. The week picks up again soon.")};
        return p;
    }
    case weekLinesPoolKey(Situation::onTrack, Slot::morning): {
        static const std::vector<QString> p{
            QStringLiteral("Every habit's on track. Let's keep the streak going today."),
            QStringLiteral("Right on pace. {cat} is so proud of you!")};
        return p;
    }
    case weekLinesPoolKey(Situation::onTrack, Slot::afternoon): {
        static const std::vector<QString> p{QStringLiteral("Every habit's on track. Wonderful week so far!"),
                                            QStringLiteral("You're right where you planned to be.")};
        return p;
    }
    case weekLinesPoolKey(Situation::onTrack, Slot::evening): {
        static const std::vector<QString> p{QStringLiteral("Right on track for the week. Well done today.")};
        return p;
    }
    // The scores that lead to this situation lie on both sides of 0.6, so `variables` finds two
    // different habits for {lead} and {lag}.
    case weekLinesPoolKey(Situation::leadLag, Slot::morning): {
        static const std::vector<QString> p{
            QStringLiteral("{lead}'s going great. {lag} could use a little love today."),
            QStringLiteral("Nice work on {lead}! Let's fit in some {lag} today.")};
        return p;
    }
    case weekLinesPoolKey(Situation::leadLag, Slot::afternoon): {
        static const std::vector<QString> p{
            QStringLiteral("{lead}'s on a roll. A quick {lag} break would balance the week."),
            QStringLiteral("{lag} is a little behind. {cat}'s happy to remind you.")};
        return p;
    }
    case weekLinesPoolKey(Situation::leadLag, Slot::evening): {
        static const std::vector<QString> p{
            QStringLiteral("{lead} had a great week so far. {lag} can catch up tomorrow.")};
        return p;
    }
    case weekLinesPoolKey(Situation::behind, Slot::morning): {
        static const std::vector<QString> p{QStringLiteral("One break at a time. {cat}'s right here with you."),
                                            QStringLiteral("A gentle start today is all it takes.")};
        return p;
    }
    case weekLinesPoolKey(Situation::behind, Slot::afternoon): {
        // {left} already carries its unit, "1 day" or "3 days", so the template adds none.
        static const std::vector<QString> p{QStringLiteral("Every break counts. Let's take the next one together."),
                                            QStringLiteral("There's still plenty of week left, {left} to go.")};
        return p;
    }
    case weekLinesPoolKey(Situation::behind, Slot::evening): {
        static const std::vector<QString> p{QStringLiteral("Today was a full one. Tomorrow's a fresh chance.")};
        return p;
    }
    case weekLinesPoolKey(Situation::steady, Slot::morning): {
        static const std::vector<QString> p{QStringLiteral("A steady week so far. Let's keep it rolling."),
                                            QStringLiteral("{cat}'s ready for today's breaks.")};
        return p;
    }
    case weekLinesPoolKey(Situation::steady, Slot::afternoon): {
        static const std::vector<QString> p{QStringLiteral("Steady going. {cat} is happy with your week.")};
        return p;
    }
    case weekLinesPoolKey(Situation::steady, Slot::evening): {
        static const std::vector<QString> p{QStringLiteral("A good steady day. Rest well.")};
        return p;
    }
    case weekLinesPoolKey(Situation::lastDayOnTrack, Slot::morning): {
        static const std::vector<QString> p{QStringLiteral("Last day of the week, and right on track. Finish strong!")};
        return p;
    }
    case weekLinesPoolKey(Situation::lastDayOnTrack, Slot::afternoon): {
        static const std::vector<QString> p{QStringLiteral("Last day of the week, and right on track. Finish strong!")};
        return p;
    }
    case weekLinesPoolKey(Situation::lastDayOnTrack, Slot::evening): {
        static const std::vector<QString> p{QStringLiteral("That's the week! {cat} is proud of every break you took.")};
        return p;
    }
    case weekLinesPoolKey(Situation::lastDayBehind, Slot::morning): {
        static const std::vector<QString> p{QStringLiteral("Last day of the week. Every break today still counts.")};
        return p;
    }
    case weekLinesPoolKey(Situation::lastDayBehind, Slot::afternoon): {
        static const std::vector<QString> p{QStringLiteral("Last day of the week. Every break today still counts.")};
        return p;
    }
    case weekLinesPoolKey(Situation::lastDayBehind, Slot::evening): {
        static const std::vector<QString> p{QStringLiteral("That's the week! {cat} is proud of every break you took.")};
        return p;
    }
    // Night pairs end up here and give an empty list. `line` never asks for them, as it turns to
    // the night lists first.
    default: break;
    }
    static const std::vector<QString> none;
    return none;
}

WeekLines::Slot WeekLines::slot(int hour) {
    // The same bands as every line's time of day; the slot keeps its own stored numbers.
    switch (TimesOfDay::ofHour(hour)) {
    case TimeOfDay::morning: return Slot::morning;
    case TimeOfDay::afternoon: return Slot::afternoon;
    case TimeOfDay::evening: return Slot::evening;
    case TimeOfDay::night: return Slot::night;
    }
    return Slot::night;
}

// The number of days since the reference date times four, plus the slot's number, so a new slot or
// day brings a new seed. It can be negative for dates before the reference; `line` takes care of
// that.
std::int64_t WeekLines::seed(Date now, const Calendar& calendar) {
    const int hour = calendar.components(now).hour;
    // Hours 0 to 4 belong to the night that began the evening before. With 100 for the first day,
    // 23:00 that day and 02:00 the next both give 100 × 4 plus the night number, so the line
    // doesn't change at midnight.
    const Date base = hour >= 5 ? now : calendar.addingDays(-1, now);
    const std::int64_t days = calendar.daysBetween(Date(0), base);
    return days * 4 + std::int64_t(slot(hour));
}

// A habit without a reminder kind counts as focus. `variables` also compares these names to tell
// whether {done} and {lag} would be the same.
QString WeekLines::name(const WeekGlance::Habit& habit) {
    const auto kind = habit.reminderKind();
    if (!kind) return QStringLiteral("Focus");
    switch (*kind) {
    case ReminderKind::stand: return QStringLiteral("Stand");
    case ReminderKind::stretch: return QStringLiteral("Stretch");
    case ReminderKind::water: return QStringLiteral("Water");
    }
    return {};
}

// The first matching test wins, so the order ranks the situations: an untouched week, then met
// goals, then a day off, then the last working day, and pace at the end. Moving a test changes
// what the later ones may take for granted.
std::optional<WeekLines::Situation> WeekLines::situation(const WeekGlance& glance, Date now, const Calendar& calendar,
                                                         const WorkSchedule& schedule, bool quiet) {
    const auto& rows = glance.rows;
    // Has to come first: all_of is true for an empty list, so a glance without rows would pass for
    // a fresh week.
    if (rows.empty()) return std::nullopt;
    if (std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row.done == 0; })) return Situation::fresh;
    // Measured against the goal of the whole week, whereas the scores below measure against what
    // is due so far. A habit can thus be on pace without being met.
    const auto met = [](const WeekGlance::Row& row) { return row.done >= row.goal; };
    if (std::all_of(rows.begin(), rows.end(), met)) return Situation::complete;
    // Not every row is met at this point, so at least one goal is still open.
    if (std::any_of(rows.begin(), rows.end(), met)) return Situation::goalReached;

    const Date today = calendar.startOfDay(now);
    if (schedule.isDayOff(today, calendar)) return Situation::dayOff;

    std::vector<double> scores;
    for (const auto& row : rows) scores.push_back(weekLinesScore(row));
    // One habit below its due count is enough to lose the pace; a high score elsewhere doesn't
    // make up for it.
    const bool onPace = std::all_of(scores.begin(), scores.end(), [](double s) { return s >= 1.0; });

    // With `quiet` set, the three situations that point out a shortfall turn into the neutral
    // steady one; the others pass through unchanged.
    const auto quieted = [quiet](Situation s) {
        const bool loud = s == Situation::leadLag || s == Situation::behind || s == Situation::lastDayBehind;
        return quiet && loud ? Situation::steady : s;
    };

    // Searches from the back, so `glance.days` must run in date order. With Monday to Sunday and
    // the weekend off it stops at Friday. It finds nothing when every day is off.
    const auto lastWorking = std::find_if(glance.days.rbegin(), glance.days.rend(),
                                          [&](Date day) { return !schedule.isDayOff(day, calendar); });
    // The days are compared for equality with the start of today, so they must be starts of days
    // in the same calendar.
    if (lastWorking != glance.days.rend() && *lastWorking == today)
        return quieted(onPace ? Situation::lastDayOnTrack : Situation::lastDayBehind);
    if (onPace) return Situation::onTrack;

    // From here on at least one score is below 1. The list isn't empty, so both iterators can be
    // read.
    const auto [low, high] = std::minmax_element(scores.begin(), scores.end());
    // Scores of 0.4 and 0.8 make a lead and a lag, 0.7 and 0.8 a steady week, 0.3 and 0.5 a week
    // behind. A lone habit can only be steady or behind.
    if (rows.size() >= 2 && *low < 0.6 && *high >= 0.6) return quieted(Situation::leadLag);
    return quieted(*high >= 0.6 ? Situation::steady : Situation::behind);
}

// Sets a key only when there is something true to put in it; `line` reads a missing key as a
// reason to drop the template. The glance itself isn't changed, as the sorting works on a copy of
// its rows.
WeekLines::Values WeekLines::variables(const WeekGlance& glance, Date now, const Calendar& calendar,
                                       const WorkSchedule& schedule) {
    Values values;
    auto rows = glance.rows;
    // Fixes the order for ties: the searches below keep the first of equal rows, so the habit that
    // sorts lowest wins whatever order the glance came in.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.habit < b.habit; });

    const auto doneRow = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.done >= row.goal; });
    if (doneRow != rows.end()) values[QStringLiteral("done")] = name(doneRow->habit);

    // With a single habit there is nothing to compare, so neither {lead} nor {lag} is set.
    if (rows.size() >= 2) {
        const WeekGlance::Row* lead = &rows.front();
        for (const auto& row : rows)
            if (weekLinesScore(row) > weekLinesScore(*lead)) lead = &row;

        // The lagging habit is sought among the open goals, so that a finished habit isn't named
        // as needing attention. When every goal is met, all rows take part instead.
        std::vector<const WeekGlance::Row*> open;
        for (const auto& row : rows)
            if (row.done < row.goal) open.push_back(&row);
        if (open.empty())
            for (const auto& row : rows) open.push_back(&row);
        const WeekGlance::Row* lag = open.front();
        for (const auto* row : open)
            if (weekLinesScore(*row) < weekLinesScore(*lag)) lag = row;

        // The same habit can't be praised and nudged in one sentence, so {lead} is set only
        // together with a different {lag}.
        if (lead->habit != lag->habit) {
            values[QStringLiteral("lead")] = name(lead->habit);
            values[QStringLiteral("lag")] = name(lag->habit);
        } else if (const auto done = values.find(QStringLiteral("done"));
                   done != values.end() && done->second != name(lag->habit)) {
            // Reached when an open habit is ahead of its own pace and still the only one open.
            // With 3 done, 2 due and a goal of 10 it scores 1.5, while a finished 5 of 5 scores
            // 1.0. The first is then both lead and lag, and {lag} can still stand beside {done}.
            values[QStringLiteral("lag")] = name(lag->habit);
        }
    }

    // Today doesn't count as a day left. On a Wednesday, with a week that ends on Sunday and the
    // weekend off, Thursday and Friday remain and give "2 days".
    const Date today = calendar.startOfDay(now);
    const auto left = std::count_if(glance.days.begin(), glance.days.end(), [&](Date day) {
        return day > today && !schedule.isDayOff(day, calendar);
    });
    // With no working day left the key stays unset, which rules out templates such as "{left} to
    // go".
    if (left == 1)
        values[QStringLiteral("left")] = QStringLiteral("1 day");
    else if (left > 1)
        values[QStringLiteral("left")] = QString::number(left) + QStringLiteral(" days");
    return values;
}

// An empty cat name becomes "your cat", which needs a capital where it opens a sentence: "Steady
// going. {cat} is happy" turns into "Steady going. Your cat is happy". A given name is inserted as
// it stands.
QString WeekLines::render(const QString& line, const QString& catName, const Values& values) {
    QString result = weekLinesSubstitute(line, catName.isEmpty() ? QStringLiteral("your cat") : catName, values);
    if (catName.isEmpty()) {
        const QString lower = QStringLiteral("your cat");
        const QString upper = QStringLiteral("Your cat");
        if (result.startsWith(lower)) result.replace(0, lower.size(), upper);
        // Sentence starts are recognised by the mark and one space before them, so a template must
        // separate its sentences that way.
        for (const char* stop : {". ", "! ", "? "})
            result.replace(QLatin1String(stop) + lower, QLatin1String(stop) + upper);
    }
    return result;
}

// Returns nullopt when the glance has no rows or when no template can be filled. Passing a seed
// replaces the one drawn from the clock, but the time still decides the situation and the slot.
std::optional<QString> WeekLines::line(const WeekGlance& glance, Date now, const Calendar& calendar,
                                       const WorkSchedule& schedule, const QString& catName, bool quiet,
                                       std::optional<std::int64_t> seedValue) {
    const auto found = situation(glance, now, calendar, schedule, quiet);
    if (!found) return std::nullopt;
    const Slot current = slot(calendar.components(now).hour);
    const Values values = variables(glance, now, calendar, schedule);

    // At night the situation matters only in one respect, whether every goal is met; even a day
    // off or a fresh week gets the general night lines.
    const auto& templates = current == Slot::night
                                ? (*found == Situation::complete ? weekLinesNightComplete() : weekLinesNightOther())
                                : pool(*found, current);
    std::vector<QString> kept;
    static const std::array<const char*, 4> keys{"lead", "lag", "done", "left"};
    for (const auto& candidate : templates) {
        const bool missing = std::any_of(keys.begin(), keys.end(), [&](const char* key) {
            const QString k = QString::fromLatin1(key);
            return candidate.contains(QLatin1Char('{') + k + QLatin1Char('}')) && !values.contains(k);
        });
        if (!missing) kept.push_back(candidate);
    }
    if (kept.empty()) return std::nullopt;

    // The magnitude as unsigned, so that every 64-bit seed has one.
    const std::int64_t s = seedValue.value_or(seed(now, calendar));
    // A seed of -7 gives 7, and with three templates 7 % 3 picks index 1. The lowest 64-bit value
    // gives 2^63, which a signed negation couldn't hold.
    const std::uint64_t magnitude = s < 0 ? 0 - std::uint64_t(s) : std::uint64_t(s);
    // The remainder is taken over the templates that were kept, so the same seed may pick another
    // sentence once a value appears or goes missing. The check for an empty list above keeps the
    // divisor from being zero.
    QString picked = kept[std::size_t(magnitude % kept.size())];

    // Said of focus sessions when focus is all the glance tracks. Done on the template so that the
    // cat's name ("Daybreak") keeps its letters.
    const bool focusOnly =
        std::all_of(glance.rows.begin(), glance.rows.end(), [](const auto& row) { return row.habit.isFocus(); });
    // The rows can't be empty here, since `situation` would have ended the call, so all_of has
    // real habits to judge. "Every break counts" becomes "Every focus session counts".
    if (focusOnly) {
        picked.replace(QStringLiteral("breaks"), QStringLiteral("focus sessions"));
        picked.replace(QStringLiteral("break"), QStringLiteral("focus session"));
    }
    return render(picked, catName, values);
}

}  // namespace whiskerly
