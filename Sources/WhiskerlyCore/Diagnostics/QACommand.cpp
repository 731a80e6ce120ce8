/*
 * Turns one line of QA text into a QACommand value, or into nothing. parse cuts the line into verb
 * and argument and picks one of two tables: verbAlone for bare verbs, verbWithArgument for the
 * others, where each verb is paired with the parser for its argument. Those parsers are plain
 * functions or come from the number, keyword and text templates. The tables are constant, so no
 * line affects the next.
 */
#include "Diagnostics/QACommand.h"

#include "Platform/WholeNumber.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace whiskerly::QACommands {

namespace {

using Parser = std::function<std::optional<QACommand>(const QString& argument)>;

std::optional<QACommand> verbAlone(const QString& verb) {
    static const std::pair<const char*, QACommand> verbs[] = {
        {"hide-cat", HideCat{}},       {"show-cat", ShowCat{}},       {"open-panel", OpenPanel{}},
        {"close-panel", ClosePanel{}}, {"open-cat-menu", OpenCatMenu{}}, {"close-menus", CloseMenus{}},
        {"dump", Dump{}},
    };
    for (const auto& [name, command] : verbs)
        if (verb == QLatin1String(name)) return command;
    return std::nullopt;
}

// The name must equal an entry of `pages`, so "my-cat" passes and "myCat" gives nothing.
std::optional<QACommand> page(const QString& name) {
    if (std::ranges::none_of(pages, [&](const char* known) { return name == QLatin1String(known); }))
        return std::nullopt;
    return Page{name};
}

// Pieces that are not numbers are skipped; exactly two numbers must remain.
std::optional<QACommand> window(const QString& argument) {
    // "800 x 600" yields 800 and 600 because the "x" is skipped, while "800" alone leaves one
    // number and is refused.
    std::vector<qint64> numbers;
    for (const QString& piece : argument.split(u' ', Qt::SkipEmptyParts))
        if (const auto n = wholeNumber(piece)) numbers.push_back(*n);
    if (numbers.size() != 2) return std::nullopt;
    return Window{numbers[0], numbers[1]};
}

std::optional<QACommand> timeFormat(const QString& argument) {
    if (argument == u"system") return TimeFormat{ClockFormat::system};
    if (argument == u"12") return TimeFormat{ClockFormat::twelveHour};
    if (argument == u"24") return TimeFormat{ClockFormat::twentyFourHour};
    return std::nullopt;
}

// Stricter than window: a stray piece is not skipped but makes the count differ from two, and the
// line is refused.
std::optional<QACommand> reminderGoal(const QString& argument) {
    const QStringList pieces = argument.split(u' ', Qt::SkipEmptyParts);
    if (pieces.size() != 2) return std::nullopt;
    const auto kind = reminderKindFromString(pieces[0]);
    const auto goal = wholeNumber(pieces[1]);
    if (!kind || !goal) return std::nullopt;
    return ReminderGoal{*kind, *goal};
}

std::optional<QACommand> reduceMotion(const QString& argument) {
    if (argument == u"on") return ReduceMotion{true};
    if (argument == u"off") return ReduceMotion{false};
    return std::nullopt;
}

template <class Command>
Parser number() {
    return [](const QString& argument) -> std::optional<QACommand> {
        if (const auto n = wholeNumber(argument)) return Command{*n};
        return std::nullopt;
    };
}

// A raw value of one of the settings' enumerations.
template <class Command, class Value>
Parser keyword(std::optional<Value> (*fromString)(const QString&)) {
    // The function pointer is captured by value, since the returned parser outlives this call.
    return [fromString](const QString& argument) -> std::optional<QACommand> {
        if (const auto value = fromString(argument)) return Command{*value};
        return std::nullopt;
    };
}

template <class Command>
Parser text() {
    // Accepts whatever it gets; the argument is not empty here because parse sends empty ones to
    // verbAlone.
    return [](const QString& argument) -> std::optional<QACommand> { return Command{argument}; };
}

// No verb is in both tables, so "dump now" and a bare "page" both give nothing.
std::optional<QACommand> verbWithArgument(const QString& verb, const QString& argument) {
    static const std::pair<const char*, Parser> verbs[] = {
        {"page", page},
        {"window", window},
        {"appearance", keyword<Appearance>(appAppearanceFromString)},
        {"time-format", timeFormat},
        {"reminder-goal", reminderGoal},
        {"focus-goal", number<FocusGoal>()},
        {"reduce-motion", reduceMotion},
        {"appear-style", keyword<AppearStyle>(appearStyleFromString)},
        {"cat-look", text<CatLook>()},
        {"home-scene", keyword<HomeScene>(homeSceneFromString)},
        {"pause-hours", number<PauseHours>()},
        {"cat-name", text<CatName>()},
        {"behavior", text<Behavior>()},
        {"clock", text<Clock>()},
        {"simulate", text<Simulate>()},
    };
    for (const auto& [name, parser] : verbs)
        if (verb == QLatin1String(name)) return parser(argument);
    return std::nullopt;
}

}  // namespace

std::optional<QACommand> parse(const QString& line) {
    // Leading spaces are dropped; the first space after the verb ends it.
    const qsizetype start = std::ranges::find_if(line, [](QChar c) { return c != u' '; }) - line.begin();
    // An empty line, or one of spaces only, has no verb.
    if (start == line.size()) return std::nullopt;
    const qsizetype space = line.indexOf(u' ', start);
    if (space < 0) return verbAlone(line.sliced(start));
    const QString verb = line.sliced(start, space - start);
    const QString argument = line.sliced(space + 1);
    // "dump " with one trailing space still counts as the bare verb. With two, the argument is a
    // single space and the line goes to verbWithArgument, which does not know "dump".
    if (argument.isEmpty()) return verbAlone(verb);
    return verbWithArgument(verb, argument);
}

}  // namespace whiskerly::QACommands
