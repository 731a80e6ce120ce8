/*
 * Covers the draft that holds the welcome's edits until it finishes, and the display picker's
 * texts and selection. A draft is built from the stored preferences, changed through its fields
 * and setters, and then merged by applied() into the record that is current at that moment, which
 * may differ from the one it started from. Because of that merge, a test often needs two records:
 * the one seen at opening and the one present at finishing. The picker functions hold no state and
 * work from the chosen id and the display list.
 */
#include "Onboarding/WelcomeDisplayChoices.h"
#include "Onboarding/WelcomeDraft.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using WeekSummary::Preset;

namespace {

// Four emoji joined by three zero-width joiners: eleven UTF-16 units that a reader sees as one
// character. Cutting by units would split it.
const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");

AppPreferences storedWithLook(const QString& look, const QString& name = QStringLiteral("Mochi")) {
    AppPreferences p;
    p.selectedCatID = look;
    p.catName = name;
    return p;
}

// The stored look is tuxedo, yet the draft starts on orange-tabby; the other values checked here
// come over from the record. Each is set explicitly beforehand, so a field forgotten in the
// constructor is likely to show up.
TEST(WelcomeDraft, StartsFromTheStoredRecordWithTheWelcomeLook) {
    AppPreferences p = storedWithLook(QStringLiteral("tuxedo"));
    p.size = 200;
    p.catShadow = false;
    p.dockPerchingEnabled = false;
    p.nameFollowsLook = true;
    p.preferredDisplayID = QStringLiteral("screen-1");
    p.preferredDisplayName = QStringLiteral("HDMI-1");
    p.schedule.days[2].startMinute = 600;
    const WelcomeDraft draft(p);
    EXPECT_EQ(draft.selectedCatID, QStringLiteral("orange-tabby"));
    EXPECT_EQ(draft.catName, QStringLiteral("Mochi"));
    EXPECT_EQ(draft.size, 200);
    EXPECT_FALSE(draft.catShadow);
    EXPECT_FALSE(draft.dockPerchingEnabled);
    EXPECT_TRUE(draft.nameFollowsLook);
    EXPECT_EQ(draft.preferredDisplayName, QStringLiteral("HDMI-1"));
    EXPECT_EQ(draft.schedule, p.schedule);
    EXPECT_EQ(draft.reminders, p.reminders);

    // A fresh record shows the starting values of a first run: no name, no chosen display, shadow
    // and dock perching on.
    const AppPreferences fresh;
    const WelcomeDraft first(fresh);
    EXPECT_TRUE(first.catName.isEmpty());
    EXPECT_TRUE(first.catShadow);
    EXPECT_TRUE(first.dockPerchingEnabled);
    EXPECT_FALSE(first.nameFollowsLook);
    EXPECT_EQ(first.preferredDisplayID, std::nullopt);
}

TEST(WelcomeDraft, TheNameIsCutByWholeCharacters) {
    struct Case {
        const char* rule;
        QString typed;
        QString stored;
    };
    const QString forty = QString(40, QLatin1Char('a'));
    const QString accented = QStringLiteral("e\u0301");  // e and a combining acute: one character
    // The limit is thirty visible characters, not UTF-16 units. The accented case keeps 60 units
    // because each letter carries a mark, and 29 letters plus the family keep all 40. The Hebrew
    // word has four letters, so eight copies make 32 and the cut leaves seven words and two
    // letters. Blank names are neither trimmed nor replaced.
    const Case cases[] = {
        {"forty letters keep thirty", forty, QString(30, QLatin1Char('a'))},
        {"29 letters and a family emoji keep the emoji whole", QString(29, QLatin1Char('b')) + family,
         QString(29, QLatin1Char('b')) + family},
        {"the thirty-first character goes whole", QString(30, QLatin1Char('c')) + family, QString(30, QLatin1Char('c'))},
        {"combining marks stay on their letter", accented.repeated(31), accented.repeated(30)},
        {"right-to-left text", QStringLiteral("\u05D7\u05EA\u05D5\u05DC").repeated(8),
         QStringLiteral("\u05D7\u05EA\u05D5\u05DC").repeated(7) + QStringLiteral("\u05D7\u05EA")},
        {"spaces only are kept", QStringLiteral("   "), QStringLiteral("   ")},
        {"a pasted line break counts as one", QStringLiteral("Tom\r\nCat"), QStringLiteral("Tom\r\nCat")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WelcomeDraft::cutName(c.typed), c.stored);
        WelcomeDraft draft{AppPreferences()};
        // Assigning the field does not cut anything, so the draft can hold an overlong name. The
        // limit has to be applied again when the draft is merged, which the next line checks
        // alongside the direct call.
        draft.catName = c.typed;
        EXPECT_EQ(draft.applied(AppPreferences(), std::nullopt).catName, c.stored);
    }
}

TEST(WelcomeDraft, TheNameThatIsStoredByFollowingTheLook) {
    struct Case {
        const char* rule;
        QString storedLook;
        bool follows;
        std::optional<QString> lookName;
        QString stored;
    };
    const QString forty = QString(40, QLatin1Char('n'));
    // Which name gets stored depends on the look in the current record, not on the draft's
    // orange-tabby. The look's own name is used only when following is on, the stored look is a
    // different one and its name is known. If that name is unknown, the stored Mochi stays and the
    // typed name is dropped. The limit of thirty applies to typed names, so a look's name of forty
    // letters passes whole.
    const Case cases[] = {
        {"not following: the typed name, cut", QStringLiteral("tuxedo"), false, QStringLiteral("Tuxedo"),
         QString(30, QLatin1Char('n'))},
        {"following with the welcome look stored: the typed name", QStringLiteral("orange-tabby"), true,
         QStringLiteral("Tuxedo"), QString(30, QLatin1Char('n'))},
        {"following another look without its name: the stored name", QStringLiteral("tuxedo"), true, std::nullopt,
         QStringLiteral("Mochi")},
        {"following another look: its name, uncut", QStringLiteral("tuxedo"), true, forty, forty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const AppPreferences current = storedWithLook(c.storedLook);
        WelcomeDraft draft(current);
        draft.catName = forty;
        draft.nameFollowsLook = c.follows;
        const AppPreferences result = draft.applied(current, c.lookName);
        EXPECT_EQ(result.catName, c.stored);
        EXPECT_EQ(result.selectedCatID, c.storedLook) << "the look is never written";
    }
}

TEST(WelcomeDraft, FollowingTheLookTakesItsNameOnlyWhenSwitchedOnWithOne) {
    WelcomeDraft draft{AppPreferences()};
    draft.catName = QStringLiteral("Tom");
    // Without a known look name the switch still turns on, but the typed name has to stay, or the
    // field would go blank.
    draft.setNameFollowsLook(true, std::nullopt);
    EXPECT_TRUE(draft.nameFollowsLook);
    EXPECT_EQ(draft.catName, QStringLiteral("Tom"));
    draft.setNameFollowsLook(true, QStringLiteral("Orange Tabby"));
    EXPECT_EQ(draft.catName, QStringLiteral("Orange Tabby"));
    // Switching off ignores the name passed in and keeps the one last taken, so Tom does not come
    // back either.
    draft.setNameFollowsLook(false, QStringLiteral("Other"));
    EXPECT_FALSE(draft.nameFollowsLook);
    EXPECT_EQ(draft.catName, QStringLiteral("Orange Tabby"));
}

TEST(WelcomeDraft, PresetsSetTheDaysAndKeepTheirHours) {
    WelcomeDraft draft{AppPreferences()};
    // Days 0 and 6 are the ones the weekdays preset turns off. Their unusual hours show that a
    // preset changes only the enabled flags, so turning a day on again brings its old hours back.
    draft.schedule.days[0] = {true, 600, 700};
    draft.schedule.days[6] = {true, 500, 800};
    draft.apply(Preset::weekdays);
    EXPECT_EQ(draft.schedule.days[0], (WorkDay{false, 600, 700}));
    EXPECT_EQ(draft.schedule.days[6], (WorkDay{false, 500, 800}));
    EXPECT_TRUE(draft.schedule.days[3].enabled);
    EXPECT_TRUE(WeekSummary::matches(Preset::weekdays, draft.schedule));
    draft.apply(Preset::everyDay);
    EXPECT_EQ(draft.schedule.days[0], (WorkDay{true, 600, 700}));
    EXPECT_TRUE(std::ranges::all_of(draft.schedule.days, &WorkDay::enabled));
}

TEST(WelcomeDraft, TheShownHoursAreTheFirstEnabledDaysOrNineToSix) {
    WelcomeDraft draft{AppPreferences()};
    // Day 1 has hours but is off, so the search must pass over it and stop at day 2, 8:00 to
    // 17:00. Day 3 is on as well and proves that the first match wins.
    draft.schedule.days[1] = {false, 100, 200};
    draft.schedule.days[2] = {true, 480, 1020};
    draft.schedule.days[3] = {true, 600, 660};
    draft.schedule.days[0].enabled = false;
    EXPECT_EQ(draft.shownHours(), (WorkDay{true, 480, 1020}));
    for (auto& day : draft.schedule.days) day.enabled = false;
    EXPECT_EQ(draft.shownHours(), WorkDay::standard()) << "no day enabled, hours that differ";
    // The end bound comes from the standard hours just shown, 1080 or 18:00, and the start becomes
    // 8:30. Every day receives the hours, but none is switched on by it.
    draft.setAllHours(510, draft.shownHours().endMinute);
    for (const WorkDay& day : draft.schedule.days) EXPECT_EQ(day, (WorkDay{false, 510, 1080}));
    // The pick stays shown, so picking the other bound keeps it.
    EXPECT_EQ(draft.shownHours().startMinute, 510);
    draft.setAllHours(draft.shownHours().startMinute, 1020);
    EXPECT_EQ(draft.schedule.days[4], (WorkDay{false, 510, 1020}));
}

// The merge goes field by field. Copying the draft's whole schedule or reminders over the record
// would undo changes made elsewhere while the welcome was open.
TEST(WelcomeDraft, FinishingWritesOnlyWhatTheWelcomeEditsOverTheRecordCurrentThen) {
    const AppPreferences atShow;
    WelcomeDraft draft(atShow);
    // The welcome's own edits.
    draft.reminders.set(ReminderKind::stand, {false, 90, 4});
    draft.reminders.set(ReminderKind::water, {true, 20, 4});
    draft.apply(Preset::weekdays);
    draft.setAllHours(510, 1020);
    draft.size = 200;
    draft.catShadow = false;
    draft.dockPerchingEnabled = false;
    draft.chooseDisplay(QStringLiteral("screen-1"), {{QStringLiteral("screen-0"), QStringLiteral("eDP-1"), true},
                                                     {QStringLiteral("screen-1"), QStringLiteral("HDMI-1"), false}});

    // Meanwhile, elsewhere: a pause from the tray, a goal, the snooze and more.
    AppPreferences current = atShow;
    current.schedule.pausedUntil = Date(800000000.0);
    current.schedule.idleThresholdMinutes = 9;
    current.reminders.set(ReminderKind::stand, {true, 60, 7});
    current.reminders.snoozeMinutes = 20;
    current.reminders.bubbleDuration = BubbleDuration::untilDismissed;
    current.reminders.notificationsEnabled = true;
    current.reminders.playsSound = false;
    current.appearance = AppAppearance::dark;

    const AppPreferences result = draft.applied(current, std::nullopt);
    EXPECT_EQ(result.reminders.stand, (ReminderTypeSettings{false, 90, 7})) << "its flag and interval, the new goal";
    EXPECT_EQ(result.reminders.water.intervalMinutes, 20);
    EXPECT_EQ(result.reminders.snoozeMinutes, 20);
    EXPECT_EQ(result.reminders.bubbleDuration, BubbleDuration::untilDismissed);
    EXPECT_TRUE(result.reminders.notificationsEnabled);
    EXPECT_FALSE(result.reminders.playsSound);
    EXPECT_EQ(result.schedule.pausedUntil, Date(800000000.0)) << "a pause started while open survives";
    EXPECT_EQ(result.schedule.idleThresholdMinutes, 9);
    // Day 0 is off through the preset but still gets the new hours, since setAllHours writes to
    // disabled days too.
    EXPECT_EQ(result.schedule.days[0], (WorkDay{false, 510, 1020}));
    EXPECT_EQ(result.schedule.days[1], (WorkDay{true, 510, 1020}));
    EXPECT_EQ(result.size, 200);
    EXPECT_FALSE(result.catShadow);
    EXPECT_FALSE(result.dockPerchingEnabled);
    EXPECT_EQ(result.preferredDisplayID, QStringLiteral("screen-1"));
    EXPECT_EQ(result.preferredDisplayName, QStringLiteral("HDMI-1"));
    EXPECT_EQ(result.appearance, AppAppearance::dark);
    EXPECT_TRUE(result.welcomeCompleted);

    // A pause that ended while open stays ended.
    AppPreferences paused = atShow;
    paused.schedule.pausedUntil = Date(800000000.0);
    // The draft copied the pause along with the schedule when it was built. The merge must take
    // the pause from the current record, even when it is empty there, or finishing would bring an
    // ended pause back.
    WelcomeDraft fromPaused(paused);
    AppPreferences resumed = paused;
    resumed.schedule.pausedUntil.reset();
    EXPECT_EQ(fromPaused.applied(resumed, std::nullopt).schedule.pausedUntil, std::nullopt);
}

TEST(WelcomeDraft, FinishingUnchangedStillMarksTheWelcomeDone) {
    AppPreferences replay;
    replay.welcomeCompleted = true;
    replay.catName = QStringLiteral("Mochi");
    AppPreferences first;
    // Whole records are compared, so a field changed by an unedited draft would fail here. The
    // first record goes from not completed to completed, and the replay stays completed.
    for (const AppPreferences& current : {first, replay}) {
        AppPreferences expected = current;
        expected.welcomeCompleted = true;
        EXPECT_EQ(WelcomeDraft(current).applied(current, std::nullopt), expected);
    }
}

TEST(WelcomeDraft, ChoosingADisplay) {
    const std::vector<DisplayInfo> displays{{QStringLiteral("screen-0"), QStringLiteral("eDP-1"), true},
                                            {QStringLiteral("screen-1"), QStringLiteral("HDMI-1"), false}};
    WelcomeDraft draft{AppPreferences()};
    // The name is looked up in the list by id and stored beside it, so a display can still be
    // named when only the record is at hand.
    draft.chooseDisplay(QStringLiteral("screen-1"), displays);
    EXPECT_EQ(draft.preferredDisplayName, QStringLiteral("HDMI-1"));
    draft.chooseDisplay(QStringLiteral("screen-7"), displays);
    EXPECT_EQ(draft.preferredDisplayID, QStringLiteral("screen-7"));
    EXPECT_EQ(draft.preferredDisplayName, QStringLiteral("HDMI-1")) << "an unlisted id keeps the name";
    // Choosing no display clears both fields, unlike an unlisted id, which replaces the id alone.
    draft.chooseDisplay(std::nullopt, displays);
    EXPECT_EQ(draft.preferredDisplayID, std::nullopt);
    EXPECT_EQ(draft.preferredDisplayName, std::nullopt);
}

TEST(WelcomeDisplayChoices, SelectionAndLabelByTheDraftsDisplay) {
    const std::vector<DisplayInfo> two{{QStringLiteral("screen-0"), QStringLiteral("eDP-1"), true},
                                       {QStringLiteral("screen-1"), QStringLiteral("HDMI-1"), false}};
    struct Case {
        const char* rule;
        std::optional<QString> chosen;
        std::vector<DisplayInfo> displays;
        std::optional<QString> selection;
        QString label;
    };
    // The main display's id turns into an empty selection, because the picker offers that display
    // only as its first, unnamed choice. An id that is no longer connected stays selected, so the
    // choice is not lost, while the label falls back to the main display.
    const Case cases[] = {
        {"none follows the main display", std::nullopt, two, std::nullopt, QStringLiteral("Main display")},
        {"the main display named", QStringLiteral("screen-0"), two, std::nullopt, QStringLiteral("Main display")},
        {"another display", QStringLiteral("screen-1"), two, QStringLiteral("screen-1"), QStringLiteral("HDMI-1")},
        {"a display gone", QStringLiteral("screen-4"), two, QStringLiteral("screen-4"), QStringLiteral("Main display")},
        {"no displays at all", QStringLiteral("screen-1"), {}, QStringLiteral("screen-1"), QStringLiteral("Main display")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(WelcomeDisplayChoices::selection(c.chosen, c.displays), c.selection);
        EXPECT_EQ(WelcomeDisplayChoices::label(c.chosen, c.displays), c.label);
    }
    using Choice = WelcomeDisplayChoices::Choice;
    EXPECT_EQ(WelcomeDisplayChoices::choices(two),
              (std::vector<Choice>{{std::nullopt, QStringLiteral("Main display")},
                                   {QStringLiteral("screen-1"), QStringLiteral("HDMI-1")}}))
        << "the main display is never listed by name";
    // Even without displays the list keeps its first entry, so the picker is not empty.
    EXPECT_EQ(WelcomeDisplayChoices::choices({}), (std::vector<Choice>{{std::nullopt, QStringLiteral("Main display")}}));
}

}  // namespace
