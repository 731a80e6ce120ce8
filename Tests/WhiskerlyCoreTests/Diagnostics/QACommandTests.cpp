/*
 * Feeds text lines to the QA command parser and compares the outcome with an expected command, or
 * with nullopt where the line must be refused. Most tests are tables run through one helper.
 * Together they describe a parser that drops leading spaces, cuts the verb off at the first space
 * and hands over the rest untouched, after which each verb applies its own rule to that argument.
 * Splitting on runs of spaces happens just for the verbs that take two values.
 */
#include "Diagnostics/QACommand.h"

#include "Dashboard/AppPage.h"

#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;

namespace {

namespace C = QACommands;

// One input line and its outcome. A command of nullopt means the parser must refuse the line, and
// the rule is used only to label a failure.
struct LineCase {
    const char* rule;
    QString line;
    std::optional<QACommand> command;
};

// Compares first whether there is a command, then which alternative of the variant it is, then its
// content, so a failure shows whether the verb or the value was wrong. The ASSERT leaves this
// helper, not just the loop step, so the remaining rows of that table are not run after such a
// mismatch. It also guards the dereference of the expected command below.
void expectCommands(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
        // The line is printed between quotes so that leading and trailing spaces can be seen in a
        // failure message.
        SCOPED_TRACE(::testing::Message() << c.rule << ": \"" << qPrintable(c.line) << '"');
        const auto parsed = C::parse(c.line);
        ASSERT_EQ(parsed.has_value(), c.command.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->index(), c.command->index());
            EXPECT_TRUE(*parsed == *c.command);
        }
    }
}

// Shows where verb and argument part. In "dump " the text after the first space is empty, which
// counts as no argument, so the command is accepted. In "dump  " one space is left over as an
// argument, and a verb that takes none refuses it. For verbs that need an argument, such as
// cat-name, the same empty remainder is a refusal. Tabs and no-break spaces stay part of the verb,
// which then matches nothing.
TEST(QACommand, VerbsWithoutAnArgument) {
    expectCommands({
        {"each verb alone", QStringLiteral("hide-cat"), C::HideCat{}},
        {"each verb alone", QStringLiteral("show-cat"), C::ShowCat{}},
        {"each verb alone", QStringLiteral("open-panel"), C::OpenPanel{}},
        {"each verb alone", QStringLiteral("close-panel"), C::ClosePanel{}},
        {"each verb alone", QStringLiteral("open-cat-menu"), C::OpenCatMenu{}},
        {"each verb alone", QStringLiteral("close-menus"), C::CloseMenus{}},
        {"each verb alone", QStringLiteral("dump"), C::Dump{}},
        {"one trailing space is no argument", QStringLiteral("dump "), C::Dump{}},
        {"leading spaces are dropped", QStringLiteral("  dump"), C::Dump{}},
        {"two trailing spaces leave a space as argument", QStringLiteral("dump  "), std::nullopt},
        {"a verb that takes none given a word", QStringLiteral("dump state"), std::nullopt},
        {"a verb that takes none given a word", QStringLiteral("hide-cat now"), std::nullopt},
        {"verbs match case", QStringLiteral("Dump"), std::nullopt},
        {"a tab does not separate", QStringLiteral("dump\t"), std::nullopt},
        {"no-break space is not a space", QStringLiteral("dump\u00A0"), std::nullopt},
        {"no-break space is not a space", QStringLiteral("\u00A0dump"), std::nullopt},
        {"a verb of the table without its argument", QStringLiteral("cat-name"), std::nullopt},
        {"a verb of the table without its argument", QStringLiteral("cat-name "), std::nullopt},
        {"a verb of the table without its argument", QStringLiteral("window"), std::nullopt},
        {"a verb of the table without its argument", QStringLiteral("page"), std::nullopt},
        {"an unknown verb", QStringLiteral("jump"), std::nullopt},
        {"an unknown verb with an argument", QStringLiteral("jump 3"), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"spaces only", QStringLiteral("   "), std::nullopt},
        {"a tab only", QStringLiteral("\t"), std::nullopt},
    });
}

// A keyword argument must match in full, including case and surrounding spaces: "page  home"
// leaves " home" as the argument, which names no page. Which spelling is accepted differs by verb.
// Appearance takes the raw value, time-format takes 12, 24 or system and refuses the raw value
// twelveHour, and home-scene takes the case name earlyMorning rather than early-morning.
TEST(QACommand, PagesAndKeywordArgumentsMatchExactly) {
    expectCommands({
        {"the cat page under its own name", QStringLiteral("page my-cat"), C::Page{QStringLiteral("my-cat")}},
        {"the page identifier is not a name here", QStringLiteral("page myCat"), std::nullopt},
        {"page names match case", QStringLiteral("page Home"), std::nullopt},
        {"the argument keeps its trailing space", QStringLiteral("page settings "), std::nullopt},
        {"the argument keeps its leading space", QStringLiteral("page  home"), std::nullopt},
        {"a tab does not separate", QStringLiteral("page\thome"), std::nullopt},
        {"appearance raw values", QStringLiteral("appearance dark"), C::Appearance{AppAppearance::dark}},
        {"appearance raw values", QStringLiteral("appearance system"), C::Appearance{AppAppearance::system}},
        {"appearance matches case", QStringLiteral("appearance Dark"), std::nullopt},
        {"time formats", QStringLiteral("time-format 12"), C::TimeFormat{ClockFormat::twelveHour}},
        {"time formats", QStringLiteral("time-format 24"), C::TimeFormat{ClockFormat::twentyFourHour}},
        {"time formats", QStringLiteral("time-format system"), C::TimeFormat{ClockFormat::system}},
        {"time format is a keyword, not a number", QStringLiteral("time-format +12"), std::nullopt},
        {"time format raw value is not a keyword", QStringLiteral("time-format twelveHour"), std::nullopt},
        {"reduce motion", QStringLiteral("reduce-motion on"), C::ReduceMotion{true}},
        {"reduce motion", QStringLiteral("reduce-motion off"), C::ReduceMotion{false}},
        {"reduce motion takes only on and off", QStringLiteral("reduce-motion yes"), std::nullopt},
        {"reduce motion takes only on and off", QStringLiteral("reduce-motion On"), std::nullopt},
        {"appear styles", QStringLiteral("appear-style puff"), C::AppearStyle{AppearStyle::puff}},
        {"appear styles", QStringLiteral("appear-style pop"), C::AppearStyle{AppearStyle::pop}},
        {"appear styles", QStringLiteral("appear-style jump"), C::AppearStyle{AppearStyle::jump}},
        {"appear style unknown", QStringLiteral("appear-style fade"), std::nullopt},
        {"home scene case names", QStringLiteral("home-scene earlyMorning"), C::HomeScene{HomeScene::earlyMorning}},
        {"home scene case names", QStringLiteral("home-scene midnight"), C::HomeScene{HomeScene::midnight}},
        {"home scene is not the art name", QStringLiteral("home-scene early-morning"), std::nullopt},
    });
}

// Ties the parser's page list to AppPages::allCases, position by position. A page added, removed
// or moved in one list but not in the other fails here.
TEST(QACommand, PagesFollowTheSidebarUnderTheirOwnNames) {
    // Both lists are indexed with the same counter below, so unequal lengths must stop the test
    // first.
    ASSERT_EQ(C::pages.size(), AppPages::allCases.size());
    for (std::size_t i = 0; i < C::pages.size(); ++i) {
        const QString name = QLatin1String(C::pages[i]);
        const AppPage page = AppPages::allCases[i];
        SCOPED_TRACE(qPrintable(name));
        // One page has a command name that differs from its identifier; the others must use the
        // text of toString unchanged.
        EXPECT_EQ(name, page == AppPage::myCat ? QStringLiteral("my-cat") : toString(page));
        // Also sends the name through the parser, since being in the list does not by itself show
        // that the page command accepts it and carries it on unchanged.
        const auto parsed = C::parse(QStringLiteral("page ") + name);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_TRUE(*parsed == QACommand{C::Page{name}});
    }
}

// For these verbs the parser neither trims nor checks the argument. Just the one separating space
// is removed, so "cat-name  Mochi " carries " Mochi " with a space at either end. Text such as
// "nap 5" or a clock time is passed on as a plain string, so reading its meaning is left to
// whoever handles the command.
TEST(QACommand, FreeTextIsCarriedAsWritten) {
    expectCommands({
        {"two words and the space between", QStringLiteral("cat-name Captain Whiskers"),
         C::CatName{QStringLiteral("Captain Whiskers")}},
        {"further spaces are kept", QStringLiteral("cat-name  Mochi "), C::CatName{QStringLiteral(" Mochi ")}},
        {"tabs and no-break spaces are kept", QStringLiteral("cat-name Mo\tch\u00A0i"),
         C::CatName{QStringLiteral("Mo\tch\u00A0i")}},
        {"a look id", QStringLiteral("cat-look orange-tabby"), C::CatLook{QStringLiteral("orange-tabby")}},
        {"behaviour text", QStringLiteral("behavior nap 5"), C::Behavior{QStringLiteral("nap 5")}},
        {"clock text", QStringLiteral("clock 2026-03-29T01:59:00"), C::Clock{QStringLiteral("2026-03-29T01:59:00")}},
        {"simulate text", QStringLiteral("simulate idle 300"), C::Simulate{QStringLiteral("idle 300")}},
        {"free text verbs match case", QStringLiteral("Cat-name Mochi"), std::nullopt},
    });
}

// The argument must be one optional sign followed by ASCII decimal digits, with nothing around it,
// and must fit in a signed 64-bit integer. Range limits such as a sensible goal are not applied,
// so -3 is carried as it is. QString::toLongLong alone ignores surrounding whitespace and would
// take "5 ", which has to be refused here.
TEST(QACommand, WholeNumbersAreDecimalWithinSixtyFourBits) {
    // The two limits are accepted, while a value one past the largest is refused rather than
    // wrapped or clamped. The row with 4294967297 is 2^32 + 1, which would turn into 1 if it
    // passed through a 32-bit integer.
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    expectCommands({
        {"negative carried as written", QStringLiteral("focus-goal -3"), C::FocusGoal{-3}},
        {"zero", QStringLiteral("focus-goal 0"), C::FocusGoal{0}},
        {"a plus sign", QStringLiteral("pause-hours +8"), C::PauseHours{8}},
        {"plain", QStringLiteral("pause-hours 8"), C::PauseHours{8}},
        {"beyond 32 bits, no narrowing", QStringLiteral("pause-hours 4294967297"), C::PauseHours{4294967297}},
        {"the largest", QStringLiteral("focus-goal 9223372036854775807"), C::FocusGoal{max}},
        {"the smallest", QStringLiteral("focus-goal -9223372036854775808"), C::FocusGoal{min}},
        {"one past the largest", QStringLiteral("focus-goal 9223372036854775808"), std::nullopt},
        {"twenty digits", QStringLiteral("focus-goal 12345678901234567890"), std::nullopt},
        {"a fraction", QStringLiteral("focus-goal 2.5"), std::nullopt},
        {"a sign alone", QStringLiteral("focus-goal +"), std::nullopt},
        {"a sign alone", QStringLiteral("pause-hours -"), std::nullopt},
        {"two signs", QStringLiteral("focus-goal +-5"), std::nullopt},
        {"a space after the sign", QStringLiteral("focus-goal + 5"), std::nullopt},
        {"a trailing space", QStringLiteral("focus-goal 5 "), std::nullopt},
        {"a leading space", QStringLiteral("focus-goal  5"), std::nullopt},
        {"a trailing tab", QStringLiteral("pause-hours 8\t"), std::nullopt},
        {"a trailing no-break space", QStringLiteral("pause-hours 8\u00A0"), std::nullopt},
        {"digits of another script", QStringLiteral("pause-hours \u0668"), std::nullopt},
        {"full-width digits", QStringLiteral("pause-hours \uFF18"), std::nullopt},
        {"hexadecimal", QStringLiteral("focus-goal 0x10"), std::nullopt},
        {"grouping", QStringLiteral("focus-goal 1,000"), std::nullopt},
        {"a word", QStringLiteral("focus-goal four"), std::nullopt},
    });
}

// The argument is split on runs of spaces, pieces that are not whole numbers are dropped, and
// exactly two numbers must remain. So "800 abc 600" gives 800 and 600, while "800 600.5" keeps
// just the 800 and is refused. "800x600" and "800\t600" are each a single piece that is not a
// number, leaving nothing. Neither sign nor size is checked, which is why -1 and 0 pass.
TEST(QACommand, WindowTakesExactlyTwoNumbers) {
    expectCommands({
        {"two numbers", QStringLiteral("window 800 600"), C::Window{800, 600}},
        {"runs of spaces", QStringLiteral("window   800   600  "), C::Window{800, 600}},
        {"pieces that are not numbers are skipped", QStringLiteral("window 800 abc 600"), C::Window{800, 600}},
        {"no range check", QStringLiteral("window -1 0"), C::Window{-1, 0}},
        {"beyond 32 bits, no narrowing", QStringLiteral("window 9223372036854775807 4294967296"),
         C::Window{std::numeric_limits<qint64>::max(), 4294967296}},
        {"joined by x", QStringLiteral("window 800x600"), std::nullopt},
        {"three numbers", QStringLiteral("window 1 2 3"), std::nullopt},
        {"one number", QStringLiteral("window 800"), std::nullopt},
        {"a fraction is not a number", QStringLiteral("window 800 600.5"), std::nullopt},
        {"a number too large is not a number", QStringLiteral("window 800 99999999999999999999"), std::nullopt},
        {"a tab does not separate", QStringLiteral("window 800\t600"), std::nullopt},
        {"a no-break space does not separate", QStringLiteral("window 800\u00A0600"), std::nullopt},
    });
}

// Splits on runs of spaces as window does, but does not skip pieces that fail to parse. There must
// be exactly two, first a kind in its exact spelling and then a whole number. The order is fixed,
// so "6 water" is refused, and a third piece is refused even if it is a number. The count follows
// the same 64-bit rule as the single-number verbs and has no lower limit, so -2 is carried
// through.
TEST(QACommand, ReminderGoalTakesAKindAndANumber) {
    expectCommands({
        {"kind and count", QStringLiteral("reminder-goal water 6"), C::ReminderGoal{ReminderKind::water, 6}},
        {"each kind", QStringLiteral("reminder-goal stand 1"), C::ReminderGoal{ReminderKind::stand, 1}},
        {"each kind", QStringLiteral("reminder-goal stretch +12"), C::ReminderGoal{ReminderKind::stretch, 12}},
        {"no range check", QStringLiteral("reminder-goal stand -2"), C::ReminderGoal{ReminderKind::stand, -2}},
        {"runs of spaces split too", QStringLiteral("reminder-goal  water  6 "), C::ReminderGoal{ReminderKind::water, 6}},
        {"beyond 32 bits, no narrowing", QStringLiteral("reminder-goal water 4294967296"),
         C::ReminderGoal{ReminderKind::water, 4294967296}},
        {"a word for the count", QStringLiteral("reminder-goal water six"), std::nullopt},
        {"the kind alone", QStringLiteral("reminder-goal water"), std::nullopt},
        {"three pieces", QStringLiteral("reminder-goal water 6 7"), std::nullopt},
        {"kinds match case", QStringLiteral("reminder-goal Water 6"), std::nullopt},
        {"an unknown kind", QStringLiteral("reminder-goal walk 6"), std::nullopt},
        {"count first", QStringLiteral("reminder-goal 6 water"), std::nullopt},
        {"a count too large", QStringLiteral("reminder-goal water 9223372036854775808"), std::nullopt},
    });
}

}  // namespace
