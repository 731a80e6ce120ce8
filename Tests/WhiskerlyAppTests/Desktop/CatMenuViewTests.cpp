/*
 * Builds CatMenuView on its own, without a controller or popup, and checks what it shows and what
 * its buttons report. A view takes its opening values, two optional models and a picture function
 * when constructed; afterwards it follows the models' change signals and answers clicks through
 * callbacks such as run, doNow and setSize. The models are declared before the view in each test,
 * so they outlive it. Widgets are found by type, size, object name or accessible name, and where
 * only the drawing can tell, the view is rendered and its pixels are examined.
 */
#include "Desktop/CatMenuView.h"

#include "Desktop/FakeCatMenuModels.h"
#include "Desktop/FocusDial.h"
#include "Theme/MenuRow.h"
#include "Theme/PillButton.h"
#include "Theme/StreakBadge.h"
#include "Theme/Symbol.h"
#include "Theme/ThemeWidgetSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

using Card = CatMenuView::Card;

// Keeps the order in which findChildren() returns the rows, so comparing lists checks their order
// as well as their texts.
QStringList catMenuRowTitles(const CatMenuView& view) {
    QStringList titles;
    for (const MenuRow* row : view.findChildren<MenuRow*>()) titles << row->text();
    return titles;
}

// Asks the accessibility interface rather than accessibleName(), because Qt falls back to a
// button's text there when no name was set. A widget without an interface gives an empty string.
QString catMenuAccessibleName(QWidget* widget) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString();
}

TEST(CatMenuView, EverySymbolItDrawsShipsAndDrawsSomething) {
    const char* names[] = {"heart.fill", "arrow.turn.right.down", "eye.slash", "gearshape", "timer",
                           "chevron.right", "play.fill", "pause.fill", "forward.end.fill", "minus", "plus",
                           "arrow.up.left.and.arrow.down.right"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Symbol::exists(QString::fromLatin1(name)));
        // 24 points at a scale of 2 make the 48-pixel square expected next.
        const QImage image = Symbol::pixmap(QString::fromLatin1(name), 24, Qt::black, 2).toImage();
        ASSERT_EQ(image.size(), QSize(48, 48));
        // Counts only pixels more than half opaque, so faint smoothed edges do not pass for a
        // drawing.
        int opaque = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
        // 48 * 48 / 20 is 115 in whole numbers, so about a twentieth of the square must be
        // covered. An empty picture fails here, and a solid block fails at the corner below.
        EXPECT_GT(opaque, 48 * 48 / 20);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "drawn inside the grid, not filling it";
    }
}

// A suggestion joins the focus row, while a nudge takes its place and gives way to any suggestion.
// With the focus timer off there is neither a focus row nor a nudge.
TEST(CatMenuView, CardsFollowFocusSuggestionAndNudge) {
    struct Case {
        const char* rule;
        bool focusEnabled;
        bool suggestion;
        bool nudge;
        std::vector<Card> expected;
    };
    const Case cases[] = {
        {"focus on with a suggestion: the focus row, then the suggestion", true, true, false,
         {Card::focusRow, Card::suggestion}},
        {"focus on, a suggestion and a nudge: the nudge gives way", true, true, true,
         {Card::focusRow, Card::suggestion}},
        {"focus on, only a nudge: the nudge alone", true, false, true, {Card::nudge}},
        {"focus on, neither: the focus row alone", true, false, false, {Card::focusRow}},
        {"focus off with a suggestion: the suggestion", false, true, false, {Card::suggestion}},
        {"focus off, a nudge is never shown", false, false, true, {}},
        {"focus off, nothing: commands only", false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CatMenuView::cards(c.focusEnabled, c.suggestion, c.nudge), c.expected);

        // The built menu shows the same cards.
        FakeCatMenuFocus focus;
        FakeCatMenuDashboard dashboard;
        if (c.suggestion) dashboard.currentSuggestion = catMenuSuggestion();
        if (c.nudge) dashboard.nudge = QStringLiteral("Ready for a focus?");
        // The braces fill only the first member of Opening, the focus switch; the others keep
        // their defaults.
        CatMenuView view({c.focusEnabled}, &focus, &dashboard, {});
        EXPECT_EQ(view.shownCards(), c.expected);
        const bool hasFocusRow = std::find(c.expected.begin(), c.expected.end(), Card::focusRow) != c.expected.end();
        // The dial belongs to the focus row, so it is null whenever that row is absent, including
        // when the nudge stands alone.
        EXPECT_EQ(view.dial() != nullptr, hasFocusRow);
    }
}

// A missing model has to act like one with nothing to offer. Both the suggestion and the nudge are
// set in each case, so whatever is absent from the result is absent because of the null pointer.
TEST(CatMenuView, WithoutAFocusControllerOrADashboardOnlyTheCommandsShow) {
    struct Case {
        const char* rule;
        bool hasFocus;
        bool hasDashboard;
        std::vector<Card> expected;
    };
    const Case cases[] = {
        {"no focus controller: as with the focus timer off", false, true, {Card::suggestion}},
        {"no dashboard: no suggestion or nudge, the focus row alone", true, false, {Card::focusRow}},
        {"neither: commands only", false, false, {}},
        {"both: the focus row and the suggestion", true, true, {Card::focusRow, Card::suggestion}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        FakeCatMenuFocus focus;
        FakeCatMenuDashboard dashboard;
        dashboard.currentSuggestion = catMenuSuggestion();
        dashboard.nudge = QStringLiteral("Ready for a focus?");
        CatMenuView view({true}, c.hasFocus ? &focus : nullptr, c.hasDashboard ? &dashboard : nullptr, {});
        EXPECT_EQ(view.shownCards(), c.expected);
        // The command rows don't depend on either model, so they are the same in all four cases.
        EXPECT_EQ(catMenuRowTitles(view), (QStringList{"Pet", "Hide Cat"}));
        EXPECT_NE(view.sizeRow(), nullptr);
    }
}

TEST(CatMenuView, RowsAppearAsTheOpeningAllows) {
    CatMenuView::Opening all;
    all.showsHopDown = true;
    all.opensMainWindow = true;
    CatMenuView full(all, nullptr, nullptr, {});
    EXPECT_EQ(catMenuRowTitles(full), (QStringList{"Pet", "Hop down", "Hide Cat", "Settings…"}));

    // Default opening values, no models and an empty picture function: the least a view can be
    // built from.
    CatMenuView plain({}, nullptr, nullptr, {});
    EXPECT_EQ(catMenuRowTitles(plain), (QStringList{"Pet", "Hide Cat"}))
        << "no hop down on the floor, no settings without a main window";

    std::vector<CatContextAction> ran;
    // Set after the rows were built, so a click has to look the callback up at that moment instead
    // of keeping a copy from construction.
    full.run = [&](CatContextAction a) { ran.push_back(a); };
    for (MenuRow* row : full.findChildren<MenuRow*>()) {
        EXPECT_EQ(catMenuAccessibleName(row), row->text());
        row->click();
    }
    // The view only reports the commands. Closing the menu is left to its owner, which is why all
    // four rows can be clicked in turn.
    EXPECT_EQ(ran, (std::vector<CatContextAction>{CatContextAction::pet, CatContextAction::hopDown,
                                                  CatContextAction::hideCat, CatContextAction::openSettings}));
}

// One view lives through all the cases, so each label must come from a change signal and not from
// construction. Paused wins over the phase's own text, and idle and ready read alike.
TEST(CatMenuView, TheFocusRowReadsThePhase) {
    struct Case {
        FocusPhase phase;
        bool paused;
        QString detail;
    };
    const Case cases[] = {
        {FocusPhase::focus, true, "Paused"},         {FocusPhase::focus, false, "Focusing"},
        {FocusPhase::shortBreak, false, "On a break"}, {FocusPhase::longBreak, false, "Long break"},
        {FocusPhase::idle, false, "Ready when you are"}, {FocusPhase::ready, false, "Ready when you are"},
    };
    FakeCatMenuFocus focus;
    FakeCatMenuDashboard dashboard;
    CatMenuView view({true}, &focus, &dashboard, {});
    ASSERT_NE(view.focusDetailLabel(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail.toStdString());
        EXPECT_EQ(CatMenuView::focusDetail(c.phase, c.paused), c.detail);
        // The remaining 90 seconds are the same throughout and play no part in the text.
        focus.set(c.phase, c.paused, 90);
        EXPECT_EQ(view.focusDetailLabel()->text(), c.detail) << "the open menu follows the controller";
    }
}

TEST(CatMenuView, TheFocusRowWearsTheStreakBadgeFromTheFirstDay) {
    struct Case {
        const char* rule;
        int streak;
        const char* label;  // none: no badge
    };
    const Case cases[] = {
        {"no streak: no badge", 0, nullptr},
        {"a first day", 1, "1-day focus streak"},
        {"a longer run", 12, "12-day focus streak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        FakeCatMenuFocus focus;
        focus.streakDays = c.streak;
        FakeCatMenuDashboard dashboard;
        CatMenuView view({true}, &focus, &dashboard, {});
        ASSERT_NE(view.streakBadge(), nullptr);
        // The badge exists even without a streak and is merely hidden. The view is never shown
        // here, so isVisible() would be false either way; isVisibleTo() asks whether it would
        // appear along with the view.
        EXPECT_EQ(view.streakBadge()->isVisibleTo(&view), c.label != nullptr);
        if (!c.label) continue;
        EXPECT_EQ(view.streakBadge()->mark(), StreakMark::focus);
        EXPECT_EQ(catMenuAccessibleName(view.streakBadge()), QString::fromLatin1(c.label));
    }
    // While the menu is open, also after its cards were rebuilt, the badge follows the streak.
    FakeCatMenuFocus focus;
    FakeCatMenuDashboard dashboard;
    CatMenuView view({true}, &focus, &dashboard, {});
    // The streak is stored first because set() is what tells the view to read it again.
    focus.streakDays = 1;
    focus.set(FocusPhase::shortBreak, false, 300);
    ASSERT_NE(view.streakBadge(), nullptr);
    EXPECT_TRUE(view.streakBadge()->isVisibleTo(&view)) << "the first day's session just finished";
    dashboard.currentSuggestion = catMenuSuggestion();
    Q_EMIT dashboard.changed();
    // Deletes the widgets that the rebuild discarded, so the checks below can only succeed on the
    // new badge.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    focus.streakDays = 2;
    focus.set(FocusPhase::focus, false, 600);
    ASSERT_NE(view.streakBadge(), nullptr);
    EXPECT_EQ(view.streakBadge()->days(), 2);
    // A streak that falls back to 0 must hide a badge already showing.
    focus.streakDays = 0;
    focus.set(FocusPhase::idle, false, 0);
    EXPECT_FALSE(view.streakBadge()->isVisibleTo(&view));
}

TEST(CatMenuView, APausedFocusWithNinetySecondsLeft) {
    FakeCatMenuFocus focus;
    // The state is set before the view exists, so this covers the first reading of the model
    // rather than a later change.
    focus.set(FocusPhase::focus, true, 90);
    FakeCatMenuDashboard dashboard;
    CatMenuView view({true}, &focus, &dashboard, {});
    ASSERT_NE(view.dial(), nullptr);
    EXPECT_EQ(view.focusDetailLabel()->text(), "Paused");
    // The face offers what a tap would do, not the present state: while paused it shows play, and
    // its accessible name says resume.
    EXPECT_EQ(FocusDial::glyph(view.dial()->currentFace()), "play.fill");
    EXPECT_EQ(catMenuAccessibleName(view.dial()), "Resume focus");
}

TEST(CatMenuView, TheFocusLinkOpensTheFocusPageOnlyWithAMainWindow) {
    FakeCatMenuFocus focus;
    FakeCatMenuDashboard dashboard;
    // Fills the focus switch only; the main window flag is set on its own line.
    CatMenuView::Opening opening{true};
    opening.opensMainWindow = true;
    CatMenuView view(opening, &focus, &dashboard, {});
    std::vector<CatContextAction> ran;
    view.run = [&](CatContextAction a) { ran.push_back(a); };
    QAbstractButton* link = nullptr;
    for (QAbstractButton* b : view.findChildren<QAbstractButton*>())
        if (b->accessibleName() == "Focus") link = b;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->accessibleDescription(), "Opens the Focus page");
    link->click();
    EXPECT_EQ(ran, std::vector<CatContextAction>{CatContextAction::openFocus});

    // The same focus row, but with no page to open it must not contain a button named "Focus".
    CatMenuView without({true}, &focus, &dashboard, {});
    for (QAbstractButton* b : without.findChildren<QAbstractButton*>()) EXPECT_NE(b->accessibleName(), "Focus");
}

TEST(CatMenuView, CardsAreOneContainerEachAndTheirButtonsAct) {
    FakeCatMenuFocus focus;
    FakeCatMenuDashboard dashboard;
    dashboard.currentSuggestion = catMenuSuggestion(ReminderKind::stretch);
    CatMenuView view({false}, &focus, &dashboard, {});
    std::vector<ReminderKind> done;
    int nudged = 0;
    view.doNow = [&](ReminderKind k) { done.push_back(k); };
    view.startFocusFromNudge = [&] { ++nudged; };

    // Looks a card up by its container's accessible name and gives null if there is none, so
    // callers assert before using it.
    const auto card = [&](const QString& name) -> QWidget* {
        for (QWidget* w : view.findChildren<QWidget*>())
            if (w->accessibleName() == name) return w;
        return nullptr;
    };
    QWidget* suggestion = card("Today's suggestion");
    ASSERT_NE(suggestion, nullptr);
    auto* pill = suggestion->findChild<PillButton*>();
    ASSERT_NE(pill, nullptr);
    // The text is the suggestion's own and is not worked out from the kind: the kind here is
    // stretch, and that is what doNow receives below.
    EXPECT_EQ(pill->text(), "Drink Now");
    EXPECT_EQ(catMenuAccessibleName(pill), "Drink Now");
    pill->click();
    EXPECT_EQ(done, std::vector<ReminderKind>{ReminderKind::stretch});

    // The open menu follows the dashboard: with focus on and only a nudge, the nudge card.
    CatMenuView focusOn({true}, &focus, &dashboard, {});
    focusOn.startFocusFromNudge = [&] { ++nudged; };
    // Replaces both values at once, so the suggestion is withdrawn as the nudge arrives. The first
    // view listens too, but its focus timer is off and it shows no nudge.
    dashboard.setCards(std::nullopt, QStringLiteral("Ready for a focus?"));
    EXPECT_EQ(focusOn.shownCards(), std::vector<Card>{Card::nudge});
    QWidget* nudge = nullptr;
    // Cards replaced earlier may still be children of the view, so only one that would be visible
    // counts.
    for (QWidget* w : focusOn.findChildren<QWidget*>())
        if (w->accessibleName() == "Time to focus" && w->isVisibleTo(&focusOn)) nudge = w;
    ASSERT_NE(nudge, nullptr);
    auto* start = nudge->findChild<PillButton*>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), "Start Focus");
    start->click();
    // Both views share this counter, so 1 also shows that only the clicked one reacted.
    EXPECT_EQ(nudged, 1);
}

TEST(CatMenuView, CardPicturesComeFromTheLookWithTheClipOfTheKind) {
    // The stand kind has no clip of its own name and uses "idle"; water uses "drink".
    EXPECT_EQ(CatMenuView::clipFor(ReminderKind::stand), "idle");
    EXPECT_EQ(CatMenuView::clipFor(ReminderKind::stretch), "stretch");
    EXPECT_EQ(CatMenuView::clipFor(ReminderKind::water), "drink");
    FakeCatMenuFocus focus;
    FakeCatMenuDashboard dashboard;
    dashboard.currentSuggestion = catMenuSuggestion(ReminderKind::water);
    QStringList asked;
    CatMenuView view({false}, &focus, &dashboard, [&](const QString& clip) -> std::optional<QImage> {
        asked << clip;
        // Ten times as wide as high, so stretching or cropping it to a square would be plain to
        // see.
        QImage wide(300, 30, QImage::Format_ARGB32_Premultiplied);
        wide.fill(Qt::red);
        return wide;
    });
    // A single entry shows that building the card asks for the picture once, with the clip of its
    // kind.
    EXPECT_EQ(asked, QStringList{"drink"});
    // Lays the view out without showing it, so that child sizes and positions are valid below.
    view.adjustSize();
    // A picture of any shape is fitted into its 56-point square.
    QWidget* picture = nullptr;
    for (QWidget* w : view.findChildren<QWidget*>())
        if (w->size() == QSize(56, 56)) picture = w;
    ASSERT_NE(picture, nullptr);
    const QImage drawn = render(view);
    const QPoint origin = picture->mapTo(&view, QPoint());
    // Counts red pixels in the square's rows from top up to, but not including, bottom.
    const auto redIn = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 56; ++x) {
                // Thresholds instead of exact red, since scaling may blend the picture's edges
                // with the background.
                const QColor c = drawn.pixelColor(origin + QPoint(x, y));
                count += c.red() > 200 && c.green() < 60 && c.alpha() > 200;
            }
        return count;
    };
    // Scaled to 56 wide, the picture is 56 * 30 / 300 = 5.6 high and, centred, covers about y =
    // 25.2 to 30.8. Rows 26 to 29 are therefore red across, 4 * 56 = 224 pixels against the 160
    // required. The empty bands checked next stop a few rows short of the edges to leave room for
    // smoothing.
    EXPECT_GT(redIn(26, 30), 40 * 4) << "the picture spans the square's width at its middle";
    EXPECT_EQ(redIn(0, 22), 0) << "and keeps its shape: nothing above";
    EXPECT_EQ(redIn(34, 56), 0) << "nothing below";
}

TEST(CatMenuView, SizeTwoHundredIsTheLargest) {
    CatMenuView::Opening opening;
    opening.size = 200;
    CatMenuView view(opening, nullptr, nullptr, {});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The allowed sizes are 110, 140, 170 and 200, so the largest has index 3.
    EXPECT_EQ(view.currentSizeIndex(), 3);
    EXPECT_FALSE(view.biggerButton()->isEnabled());
    EXPECT_TRUE(view.smallerButton()->isEnabled());
    EXPECT_EQ(catMenuAccessibleName(view.sizeRow()), "Size, Large");
    EXPECT_EQ(view.sizeRow()->toolTip(), "Large");
    EXPECT_EQ(catMenuAccessibleName(view.smallerButton()), "Smaller");
    EXPECT_EQ(catMenuAccessibleName(view.biggerButton()), "Bigger");

    // Four accent dots, as drawn.
    QWidget* dots = view.findChild<QWidget*>("sizeDots");
    ASSERT_NE(dots, nullptr);
    const QImage drawn = render(*dots);
    const QColor accent = Theme::accent.resolve(&view);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The dots repeat every 10 pixels, so the samples fall at x = 3, 13, 23 and 33, inside
        // each dot and away from its smoothed rim.
        const QColor c = drawn.pixelColor(i * 10 + 3, 3);
        EXPECT_EQ(c.rgb(), accent.rgb());
    }

    // The disabled button is drawn at 35 %: its strongest pixel is about 0.35 opaque.
    const auto strongestAlpha = [](QWidget* w) {
        const QImage image = render(*w);
        int most = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) most = qMax(most, qAlpha(image.pixel(x, y)));
        return most;
    };
    // 0.35 * 255 is about 89, so values from 86 to 93 pass. Only the strongest pixel is of use,
    // because smoothed edges are fainter at any opacity.
    EXPECT_NEAR(strongestAlpha(view.biggerButton()), 0.35 * 255, 4);
    EXPECT_GT(strongestAlpha(view.smallerButton()), 240);
}

// An unknown size is treated as index 0 and not as the nearest allowed one. "+" therefore goes
// from 150 to 140, the size at index 1, and not up to 170.
TEST(CatMenuView, ASizeThatIsNotAllowedShowsAsTheSmallest) {
    CatMenuView::Opening opening;
    opening.size = 150;
    CatMenuView view(opening, nullptr, nullptr, {});
    std::vector<double> stored;
    view.setSize = [&](double s) { stored.push_back(s); };
    EXPECT_EQ(view.currentSizeIndex(), 0);
    EXPECT_FALSE(view.smallerButton()->isEnabled());
    EXPECT_EQ(catMenuAccessibleName(view.sizeRow()), "Size, Extra Small");
    view.biggerButton()->click();
    // One entry only: showing a size that is not allowed does not store a corrected one; just the
    // click does.
    EXPECT_EQ(stored, std::vector<double>{140});
    // This size() is the cat's size as a number, not the widget's dimensions, and the view updates
    // it by itself.
    EXPECT_EQ(view.size(), 140);
    EXPECT_EQ(catMenuAccessibleName(view.sizeRow()), "Size, Small");
    // Dots up to and including the current index take the accent colour, so index 1 lights two of
    // the four.
    const std::vector<QColor> dots = view.sizeDotColors();
    const QColor accent = Theme::accent.resolve(&view);
    EXPECT_EQ(dots[0], accent);
    EXPECT_EQ(dots[1], accent);
    EXPECT_NE(dots[2], accent);
    EXPECT_NE(dots[3], accent);
}

TEST(CatMenuView, SizeButtonsStepThroughTheAllowedSizes) {
    CatMenuView::Opening opening;
    opening.size = 170;
    CatMenuView view(opening, nullptr, nullptr, {});
    std::vector<double> stored;
    view.setSize = [&](double s) { stored.push_back(s); };
    // Five clicks follow but four sizes are stored: 170 goes to 200, the click on the disabled
    // button is ignored by Qt, then come 170, 140 and 110.
    view.biggerButton()->click();
    EXPECT_FALSE(view.biggerButton()->isEnabled());
    view.biggerButton()->click();  // disabled: nothing
    view.smallerButton()->click();
    view.smallerButton()->click();
    view.smallerButton()->click();
    EXPECT_FALSE(view.smallerButton()->isEnabled());
    EXPECT_EQ(stored, (std::vector<double>{200, 170, 140, 110}));
    EXPECT_EQ(CatMenuView::sizeIndex(110), 0);
    EXPECT_EQ(CatMenuView::sizeIndex(200), 3);
    // Sizes must match exactly; 170.5 is not rounded to 170 but falls back to index 0.
    EXPECT_EQ(CatMenuView::sizeIndex(170.5), 0);
}

}  // namespace
