/*
 * Drives the Focus page as a user does, through its buttons, switches and menus, and checks the
 * labels, dialogs, stored settings and painted regions that follow. The clock stands still until a
 * test moves it: tickAfter advances it and fires the controller's tick once, so a focus of 25
 * minutes passes in one step. Some changes reach the page through the event loop, and those are
 * read only after spin or settle. The painting tests near the end watch the page's widgets with an
 * event filter to see which areas a tick repaints.
 */
#include "Focus/FocusPageView.h"

#include "Focus/FocusClockLabel.h"
#include "Focus/FocusPageHarness.h"
#include "Focus/FocusPageText.h"
#include "Platform/FakeSystemLayers.h"
#include "Focus/PomodoroInfoView.h"
#include "Focus/SegmentedRing.h"
#include "Focus/SessionDots.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/AnimatedArtSlot.h"
#include "Theme/SettingRow.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeText.h"
#include "Theme/ThemedDialogView.h"

#include <QMenu>
#include <QPaintEvent>
#include <cmath>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class FocusPageViewTest : public FocusPageFixture {};

// The steps form one run: each starts in the phase the step before it left, so they can't be
// reordered or taken out singly.
TEST_F(FocusPageViewTest, ControlsFollowThePhase) {
    buildPage();
    struct Step {
        const char* rule;
        std::function<void(FocusPageViewTest&)> act;
        QStringList titles;
    } steps[] = {
        {"idle: start only", [](FocusPageViewTest&) {}, {"Start focus"}},
        {"focus: pause and reset", [](FocusPageViewTest& t) { t.control("Start focus")->click(); },
         {"Pause", "Reset"}},
        {"paused: resume and reset", [](FocusPageViewTest& t) { t.control("Pause")->click(); }, {"Resume", "Reset"}},
        {"a break: skip and reset",
         [](FocusPageViewTest& t) {
             t.control("Resume")->click();
             // No time passed while paused, so the full 25 minutes are still to go and this one
             // tick ends the focus and begins the break.
             t.tickAfter(25 * 60);
         },
         {"Skip break", "Reset"}},
        {"ready: start and reset", [](FocusPageViewTest& t) { t.control("Skip break")->click(); },
         {"Start focus", "Reset"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.rule);
        step.act(*this);
        EXPECT_EQ(controlTitles(), step.titles);
    }
}

TEST_F(FocusPageViewTest, ResetInIdleOpensNothing) {
    buildPage();
    // The idle row has no Reset button to click, as the first step of the test above shows, so the
    // control is triggered directly. The question must stay closed even then.
    page->trigger(FocusDisplay::Control::stop);
    EXPECT_FALSE(focus->confirmingStop());
    EXPECT_EQ(page->stopDialog(), nullptr);
}

TEST_F(FocusPageViewTest, StopDialogKeepGoingAndStop) {
    buildPage();
    control("Start focus")->click();
    tickAfter(60);

    control("Reset")->click();
    ASSERT_TRUE(focus->confirmingStop());
    ThemedDialogView* dialog = page->stopDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialog().title, QStringLiteral("Stop and start over at Focus 1?"));
    ASSERT_EQ(dialog->buttons().size(), 2u);
    EXPECT_EQ(dialog->buttons()[0]->text(), QStringLiteral("Keep Going"));
    dialog->buttons()[0]->click();
    // The dialog is looked for again only after the event loop has run, so that its removal has
    // had time to happen.
    spin(20);
    EXPECT_FALSE(focus->confirmingStop());
    EXPECT_EQ(page->stopDialog(), nullptr);
    EXPECT_EQ(focus->phase(), FocusPhase::focus);
    // Keep Going leaves the running focus alone, so no session has ended and nothing is stored
    // yet.
    EXPECT_TRUE(history.stored.empty());

    // A second focus, so the ring would show Focus 2 without the stop.
    tickAfter(25 * 60);
    control("Skip break")->click();
    control("Start focus")->click();
    EXPECT_EQ(page->ringTitle()->text(), QStringLiteral("Focus 2 of 4"));
    control("Reset")->click();
    ASSERT_NE(page->stopDialog(), nullptr);
    page->stopDialog()->buttons()[1]->click();
    spin(20);
    EXPECT_FALSE(focus->confirmingStop());
    EXPECT_EQ(page->stopDialog(), nullptr);
    EXPECT_EQ(focus->phase(), FocusPhase::idle);
    // One session comes from the first focus, which ran out, and one from the stop. The second is
    // stored even though the clock did not move between its start and its stop, and it is marked
    // as not completed.
    ASSERT_EQ(history.stored.size(), 2u);
    EXPECT_FALSE(history.stored.back().completed);
    EXPECT_EQ(page->ringTitle()->text(), QStringLiteral("Focus 1 of 4"));
}

TEST_F(FocusPageViewTest, TheControllerClosingTheQuestionClosesTheDialog) {
    buildPage();
    control("Start focus")->click();
    control("Reset")->click();
    ASSERT_NE(page->stopDialog(), nullptr);
    // The question is closed from the controller's side, with no click in the dialog, so the page
    // has to follow the controller's state rather than its own buttons.
    focus->setConfirmingStop(false);
    spin(20);
    EXPECT_EQ(page->stopDialog(), nullptr);
}

TEST_F(FocusPageViewTest, TimerOffDisablesTheRowAndShowsTheCaption) {
    buildPage();
    EXPECT_TRUE(page->controlRow()->isEnabled());
    // isHidden asks about the widget's own flag; isVisible would also depend on whether its
    // parents are shown.
    EXPECT_TRUE(page->offCaption()->isHidden());
    EXPECT_FALSE(page->finishLine()->isHidden());
    setFocus([](FocusSettings& f) { f.enabled = false; });
    EXPECT_FALSE(page->controlRow()->isEnabled());
    EXPECT_FALSE(page->offCaption()->isHidden());
    EXPECT_EQ(page->offCaption()->text(),
              QStringLiteral("The Pomodoro timer is off. Turn it on to start a focus session."));
    EXPECT_TRUE(page->finishLine()->isHidden());
    // The section's rows grey out; the switch itself stays usable.
    EXPECT_FALSE(page->durationRows()->isEnabled());
    // Qt disables the children of a disabled widget along with it, so this also shows that the
    // switch is not inside the greyed rows. Inside them it could not be used to turn the timer on
    // again.
    EXPECT_TRUE(page->timerSwitch()->isEnabled());
    EXPECT_FALSE(page->timerSwitch()->isChecked());
}

// The two limits are separate: 800 for the page as a whole and 760 for the settings sections.
// 799.5 checks that the width is compared as a fraction, since rounded to 800 it would count as
// wide.
TEST_F(FocusPageViewTest, WidthsChooseTheArrangements) {
    struct Case {
        const char* rule;
        double width;
        bool wide;
        bool sectionsSideBySide;
    } cases[] = {
        {"800 is wide", 800, true, true},
        {"799.5 is narrow", 799.5, false, true},
        {"760 keeps the sections side by side", 760, false, true},
        {"759 stacks them", 759, false, false},
    };
    buildPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Only the width in the environment changes; the window keeps its size. The arrangement
        // therefore follows the environment value and not the widget's geometry, and it does so
        // without the event loop running.
        ThemeEnvironment::set(window.get(), ThemeEnvironment::pageContentWidth, c.width);
        EXPECT_EQ(page->isWide(), c.wide);
        EXPECT_EQ(page->settingsStack()->isWide(), c.sectionsSideBySide);
    }
    // The card's width is a matter of layout, unlike the flags above, so the event loop runs
    // before it is measured. Even with 1200 to fill, the card keeps its fixed width.
    ThemeEnvironment::set(window.get(), ThemeEnvironment::pageContentWidth, 1200.0);
    spin(20);
    EXPECT_EQ(page->timerCard()->width(), FocusPageView::timerCardWidth);
}

TEST_F(FocusPageViewTest, FinishLineTakesThePresentTime) {
    // A focus that ends at 10:10:30, seen at 10:00:45: the line is built now, not at 10:00:00.
    wall.set(calendar.date(QDate(2024, 5, 15), 9, 45, 30));
    buildPage();
    EXPECT_EQ(page->finishLine()->text(), QStringLiteral("Done at 10:10 if you start now"));
    control("Start focus")->click();
    // 9:45:30 plus 15 min 15 s is 10:00:45, with 9 min 45 s left. Counted from 10:00:00, the same
    // remainder would end at 10:09:45 and the line would read 10:09.
    tickAfter(15 * 60 + 15);
    EXPECT_EQ(page->finishLine()->text(), QStringLiteral("Ends at 10:10"));
    appClock.setFormat(ClockFormat::twelveHour);
    // The narrow no-break space in the literal is swapped for a plain one, so the label is
    // expected to hold a plain space before AM.
    EXPECT_EQ(page->finishLine()->text(), QStringLiteral("Ends at 10:10\u202FAM").replace(QChar(0x202F), QChar(' ')))
        << page->finishLine()->text().toStdString();
    control("Pause")->click();
    EXPECT_TRUE(page->finishLine()->isHidden());
    EXPECT_EQ(page->statusLine()->text(), QStringLiteral("Paused"));
}

TEST_F(FocusPageViewTest, ClockChangesRebuildTheFinishLineAtOnce) {
    FakeTimeEvents events;
    timeEvents = &events;
    // 9:59:10 plus 25 minutes is 10:24:10, shown without its seconds as 10:24. The hour added
    // below makes it 11:24.
    wall.set(calendar.date(QDate(2024, 5, 15), 9, 59, 10));
    buildPage();
    EXPECT_EQ(page->finishLine()->text(), QStringLiteral("Done at 10:24 if you start now"));
    // In idle the page has a minute timer of its own to keep the line up to date.
    EXPECT_TRUE(page->isMinuteTimerActive());
    // The wall clock is set an hour on: the line follows at once, not at the next minute.
    wall.advance(3600);
    Q_EMIT events.clockChanged();
    EXPECT_EQ(page->finishLine()->text(), QStringLiteral("Done at 11:24 if you start now"));
    // Running: the controller's tick carries the line; no timer of the page's own.
    control("Start focus")->click();
    EXPECT_FALSE(page->isMinuteTimerActive());
    // The focus is still running here, so hiding the window must leave the page's timer off.
    window->hide();
    EXPECT_FALSE(page->isMinuteTimerActive());
}

TEST_F(FocusPageViewTest, IdleRingShowsTheFullFocusLength) {
    setFocus([](FocusSettings& f) { f.focusMinutes = 90; });
    buildPage();
    // Minutes don't roll over into hours: 90 minutes read 90:00, not 1:30:00.
    EXPECT_EQ(page->ringClock()->text(), QStringLiteral("90:00"));
    EXPECT_EQ(page->menus()[0]->value(), QStringLiteral("90 min"));
}

TEST_F(FocusPageViewTest, StoredValuesOutOfRangeAreShownValidatedAndMenusOfferOnlyValidChoices) {
    // setFocus would validate these numbers first; setPreferences hands them to the store as they
    // are.
    setPreferences([](AppPreferences& p) {
        p.focus.focusMinutes = 500;
        p.focus.breakMinutes = -3;
        p.focus.streakGoal = 40;
    });
    buildPage();
    // The expected texts come from validated() itself, so the test doesn't repeat how a bad value
    // is corrected, only that the page shows the corrected one.
    const FocusSettings shown = settings->focus().validated();
    EXPECT_EQ(page->menus()[0]->value(), QString::number(shown.focusMinutes) + QStringLiteral(" min"));
    EXPECT_EQ(page->menus()[1]->value(), QString::number(shown.breakMinutes) + QStringLiteral(" min"));
    EXPECT_EQ(page->menus()[4]->value(), FocusPageText::sessionCount(shown.streakGoal));
    struct Range {
        int lower, upper, step;
    } ranges[] = {{5, 90, 5}, {1, 30, 1}, {5, 60, 5}, {2, 8, 1}, {1, 12, 1}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto actions = page->menus()[i]->menu()->actions();
        ASSERT_FALSE(actions.isEmpty());
        EXPECT_EQ(actions.first()->data().toInt(), ranges[i].lower);
        EXPECT_EQ(actions.last()->data().toInt(), ranges[i].upper);
        // Both ends are offered, hence the one added: 5 to 90 in steps of 5 is 85 / 5 + 1 = 18
        // entries.
        EXPECT_EQ(actions.size(), (ranges[i].upper - ranges[i].lower) / ranges[i].step + 1);
    }
}

TEST_F(FocusPageViewTest, ChoosingAValueStoresIt) {
    buildPage();
    const auto actions = page->menus()[4]->menu()->actions();
    ASSERT_EQ(actions.size(), 12);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("1 session"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("2 sessions"));
    // Triggering the action stands for choosing it from the open menu; the store and the button's
    // text are read once the event loop has run.
    actions[0]->trigger();
    spin(20);
    EXPECT_EQ(store().preferences().focus.streakGoal, 1);
    EXPECT_EQ(page->menus()[4]->value(), QStringLiteral("1 session"));
    // The focus menu starts at 5 and goes up in fives, so its second entry is 10 minutes.
    page->menus()[0]->menu()->actions()[1]->trigger();
    spin(20);
    EXPECT_EQ(store().preferences().focus.focusMinutes, 10);
}

TEST_F(FocusPageViewTest, ShortDayCaption) {
    setPreferences([](AppPreferences& p) {
        // All seven days get the same 180 minutes, so the weekday of the fixed clock doesn't
        // matter. Four focuses with three short breaks take 115 minutes, the long break brings
        // that to 130 and a fifth focus to 155. A short break and a sixth focus would need 185, so
        // 5 fit. The count covers the whole day: from the present 10:00, only 120 minutes remain
        // and 4 would fit.
        p.schedule.days = std::vector<WorkDay>(7, WorkDay{true, 9 * 60, 12 * 60});
        p.focus.focusMinutes = 25;
        p.focus.breakMinutes = 5;
        p.focus.longBreakMinutes = 15;
        p.focus.longBreakEvery = 4;
        p.focus.streakGoal = 8;
    });
    buildPage();
    EXPECT_FALSE(page->shortDayCaption()->isHidden());
    EXPECT_EQ(page->shortDayCaption()->text(), QStringLiteral("Only about 5 fit in today's hours."));
    // A goal equal to the number that fits is within reach, so the caption goes away at 5 and not
    // only below it.
    setFocus([](FocusSettings& f) { f.streakGoal = 5; });
    EXPECT_TRUE(page->shortDayCaption()->isHidden());
}

TEST_F(FocusPageViewTest, DoNotDisturbRows) {
    buildPage();
    // Off: keep-focus greyed, its caption following the stored choice.
    EXPECT_FALSE(page->keepSwitch()->isEnabled());
    EXPECT_EQ(page->keepCaption()->text(),
              QStringLiteral("If you already have a Focus on, like Work or Personal, it stays as it is."));
    setFocus([](FocusSettings& f) { f.keepsCurrentFocus = false; });
    EXPECT_TRUE(page->keepCaption()->text().startsWith(QStringLiteral("Your current Focus is replaced")));

    // An old On/Off pair: the update is offered while the option is on, never while a set-up waits.
    {
        // The tool's state is changed under its lock, and the block releases it before settle
        // questions the tool.
        QMutexLocker guard(&tool->lock);
        tool->installed = {DoNotDisturbController::pairOn, DoNotDisturbController::pairOff};
    }
    setFocus([](FocusSettings& f) { f.doNotDisturb = true; });
    settle();
    // The groups below mean something only if the pair was recognised as outdated, so the test
    // stops here otherwise.
    ASSERT_TRUE(dnd->needsUpdate());
    EXPECT_TRUE(page->keepSwitch()->isEnabled());
    EXPECT_FALSE(page->updateGroup()->isHidden());
    EXPECT_TRUE(page->setUpGroup()->isHidden());
    // The two groups exclude each other, and they swap at once, without the event loop running.
    settings->setAwaitingDNDSetup(true);
    EXPECT_TRUE(page->updateGroup()->isHidden());
    EXPECT_FALSE(page->setUpGroup()->isHidden());
}

TEST_F(FocusPageViewTest, TheSwitchsPaths) {
    enum class Listing { ready, fails, missing };
    struct Case {
        const char* rule;
        Listing listing;
        bool storedOn;
        bool errorShown;
        bool setUpOffered;
    } cases[] = {
        {"ready: stored on", Listing::ready, true, false, false},
        {"the listing fails: stays off, the error in full", Listing::fails, false, true, false},
        {"missing: stays off and offers the set-up", Listing::missing, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The controller and the store live on from case to case; only the page, the model and the
        // Do Not Disturb controller are new each time.
        buildPage();
        {
            QMutexLocker guard(&tool->lock);
            tool->installed.clear();
            if (c.listing == Listing::ready) tool->installed = {DoNotDisturbController::bundledName};
            // emplace stores an answer that is itself empty, which makes the listing fail.
            // Assigning std::nullopt would instead clear the prepared answer.
            if (c.listing == Listing::fails) tool->listAnswer.emplace(std::nullopt);
        }
        page->dndSwitch()->click();
        settle();
        // In the cases that stay off this is true from the start, so it is settle before it and
        // spin after it that give a mistaken switch-on time to show.
        EXPECT_TRUE(waitUntil([&] { return store().preferences().focus.doNotDisturb == c.storedOn; }, 2000));
        spin(20);
        EXPECT_EQ(page->dndSwitch()->isChecked(), c.storedOn);
        EXPECT_EQ(!page->dndError()->isHidden(), c.errorShown);
        if (c.errorShown) {
            EXPECT_EQ(page->dndError()->text(), FocusSettingsModel::listFailedMessage);
            // A long message has to wrap to be readable in full.
            EXPECT_TRUE(page->dndError()->wordWrap());
        }
        EXPECT_EQ(!page->setUpGroup()->isHidden(), c.setUpOffered);
        if (c.setUpOffered) {
            // The button installs the bundled command; the re-check then turns the option on.
            page->setUpButton()->click();
            EXPECT_TRUE(waitUntil([&] { return store().preferences().focus.doNotDisturb; }, 2000));
            spin(20);
            EXPECT_TRUE(page->dndSwitch()->isChecked());
            EXPECT_TRUE(page->setUpGroup()->isHidden());
            EXPECT_EQ(tool->installedFrom.size(), 1u);
        }
        // The store outlives the page, so the option is switched off again; the next case expects
        // to start with it off.
        page->dndSwitch()->setChecked(false);
        settle();
        // The same order as in TearDown. buildPage replaces the Do Not Disturb controller first,
        // so without these resets the old page would still point to one that is gone.
        window.reset();
        settings.reset();
        dnd.reset();
    }
}

TEST_F(FocusPageViewTest, NapPictureByPhaseWithItsFallbacks) {
    EXPECT_EQ(FocusPageView::napName(FocusPhase::focus), QStringLiteral("focus-sleep"));
    // Every phase but focus shows the cat awake, the wait before the next focus included.
    for (FocusPhase phase : {FocusPhase::idle, FocusPhase::shortBreak, FocusPhase::longBreak, FocusPhase::ready})
        EXPECT_EQ(FocusPageView::napName(phase), QStringLiteral("focus-awake"));
    QImage art(8, 8, QImage::Format_ARGB32);
    art.fill(Qt::red);
    // No still of that name: the cat's own picture; neither: nothing.
    EXPECT_EQ(FocusPageView::napFallback(QStringLiteral("no-such-nap"), art), art);
    EXPECT_TRUE(FocusPageView::napFallback(QStringLiteral("no-such-nap"), QImage()).isNull());

    buildPage(1000, art);
    // The slot carries the picture's name as its object name, so the choice can be checked without
    // comparing pixels.
    EXPECT_EQ(page->napSlot()->objectName(), QStringLiteral("focus-awake"));
    control("Start focus")->click();
    EXPECT_EQ(page->napSlot()->objectName(), QStringLiteral("focus-sleep"));
}

TEST_F(FocusPageViewTest, InfoPopoverOpensBelowTheButtonAndClosesWithEscape) {
    buildPage();
    EXPECT_FALSE(page->showingPomodoroInfo());
    page->toggleInfo();
    ASSERT_TRUE(page->showingPomodoroInfo());
    PomodoroInfoPopover* popover = page->popover();
    EXPECT_EQ(popover->content()->tips(), PomodoroInfoView::pageTips());
    const QPoint buttonBottom = page->infoButton()->mapToGlobal(QPoint(0, page->infoButton()->height()));
    // A point at the button's full height is the first row below it, so the popover touches the
    // button without covering it.
    EXPECT_EQ(popover->geometry().top(), buttonBottom.y());
    // The key goes to the popover itself, not to the page behind it.
    QTest::keyClick(popover, Qt::Key_Escape);
    spin(20);
    EXPECT_FALSE(page->showingPomodoroInfo());
}

// The frame is centred on the button, then moved to stay on the screen, while the arrow keeps
// pointing at the button's centre. At the right edge the centre is 970, so the frame would start
// at 800; it is held at 1000 - 340 = 660. At the bottom it would start at 740 and is raised to 800
// - 400 = 400, which puts it over the button.
TEST(PomodoroInfoPopover, PlacementStaysOnTheScreen) {
    const QRect screen(0, 0, 1000, 800);
    const QSize size(340, 400);
    struct Case {
        const char* rule;
        QRect anchor;
        QRect frame;
        // Measured from the frame's left edge: 970 - 660 = 310 at the right edge. At the left edge
        // the centre is only 5, so the arrow is moved in to clear the rounded corner.
        int arrowX;
    } cases[] = {
        {"centred below the button", QRect(480, 100, 40, 40), QRect(330, 140, 340, 400), 170},
        {"pushed in from the right edge", QRect(950, 100, 40, 40), QRect(660, 140, 340, 400), 310},
        {"pushed in from the left edge, arrow clear of the corner", QRect(0, 100, 10, 40), QRect(0, 140, 340, 400),
         PomodoroInfoPopover::radius + PomodoroInfoPopover::arrowHalfWidth},
        {"kept above the bottom", QRect(480, 700, 40, 40), QRect(330, 400, 340, 400), 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto placed = PomodoroInfoPopover::place(c.anchor, size, screen);
        EXPECT_EQ(placed.frame, c.frame);
        EXPECT_EQ(placed.arrowTip.x(), c.arrowX);
    }
}

// Records the region every widget of the page paints, in the page's coordinates.
class PaintRecorder : public QObject {
public:
    // Watches only the widgets that exist at this moment; a child made later goes unrecorded. Qt
    // drops the filters when the recorder is destroyed, so each test can use a fresh one for each
    // stretch it measures.
    explicit PaintRecorder(QWidget* root) : root_(root) {
        root->installEventFilter(this);
        for (QWidget* child : root->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    QRegion painted;
    // One entry for each paint event, as class and object name, so a failed check can say who
    // painted.
    QStringList painters;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            // A paint event gives its region in the widget's own coordinates; it is shifted to the
            // root's so that regions of different widgets can be added up.
            painted += region.translated(widget->mapTo(root_, QPoint(0, 0)));
            painters << widget->metaObject()->className() + QStringLiteral(":") + widget->objectName();
        }
        // The event is passed on, so the widgets paint as usual while they are watched.
        return false;
    }

private:
    QWidget* root_;
};

TEST_F(FocusPageViewTest, ATickRepaintsOnlyTheClockAndTheRingWhenItsArcMoves) {
    buildPage();
    control("Start focus")->click();
    // Lets the repaints caused by the click finish, so that they aren't counted as the first
    // tick's.
    spin(50);
    QApplication::processEvents();
    const QRect clock(page->ringClock()->mapTo(page, QPoint(0, 0)), page->ringClock()->size());
    const QRect ring(page->ring()->mapTo(page, QPoint(0, 0)), page->ring()->size());
    // Where the drawn fills end, in device pixels along the ring.
    auto fillEnds = [this] {
        SegmentedRing* r = page->ring();
        const double radius = r->width() / 2.0 - 6;
        std::vector<long> ends;
        // An arc's end is a fraction of the full circle. Times the circumference and the pixel
        // ratio it becomes a distance in device pixels, and rounding makes two ends equal when the
        // move is too small to draw.
        for (const auto& arc : SegmentedRing::arcs(r->segments(), 0, r->size(), 12, 1))
            if (arc.opacity == 1) ends.push_back(std::lround(arc.to * 2 * M_PI * radius * r->devicePixelRatioF()));
        return ends;
    };
    int ringTicks = 0;
    for (int tick = 0; tick < 10; ++tick) {
        SCOPED_TRACE(tick);
        PaintRecorder recorder(page);
        // Taken before the tick, because the ring's segments change with it.
        const auto before = fillEnds();
        tickAfter(1);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        const bool arcMoved = fillEnds() != before;
        // The clock shows another second after each tick, so a tick that paints nothing has failed
        // too.
        EXPECT_FALSE(recorder.painted.isEmpty());
        const QRegion outsideClock = recorder.painted.subtracted(QRegion(clock));
        if (arcMoved) {
            ++ringTicks;
            EXPECT_TRUE(QRegion(ring).contains(outsideClock.boundingRect()))
                << recorder.painters.join(QStringLiteral(", ")).toStdString();
        } else {
            EXPECT_TRUE(outsideClock.isEmpty()) << recorder.painters.join(QStringLiteral(", ")).toStdString();
        }
    }
    // A 25-minute focus moves its arc end by a pixel only every few seconds.
    EXPECT_GT(ringTicks, 0);
    EXPECT_LT(ringTicks, 10);
}

TEST_F(FocusPageViewTest, TheClockPaintsOverItsOwnBackdropAndLooksTheSame) {
    buildPage();
    control("Start focus")->click();
    spin(50);
    QApplication::processEvents();
    FocusClockLabel* clock = page->ringClock();
    ASSERT_TRUE(clock->paintsOpaque());
    const int made = clock->backdropsMade();
    const QRect area(clock->mapTo(page, QPoint(0, 0)), clock->size());

    // The same second drawn by the plain label over its parents and by the opaque copy.
    tickAfter(1);
    QApplication::processEvents();
    const QImage opaque = page->grab(area).toImage();
    // A style change makes the label drop its backdrop and paint over its parents. The second
    // picture is taken before events are processed again, since that is when the label makes a new
    // backdrop and turns opaque.
    QEvent restyled(QEvent::StyleChange);
    QApplication::sendEvent(clock, &restyled);
    ASSERT_FALSE(clock->paintsOpaque());
    const QImage plain = page->grab(area).toImage();
    EXPECT_EQ(opaque, plain);
    QApplication::processEvents();
    EXPECT_TRUE(clock->paintsOpaque());
    // Exactly one more: the tick above reused the old backdrop, and only the style change cost a
    // new one.
    EXPECT_EQ(clock->backdropsMade(), made + 1);

    // Ticks paint the clock alone, never the card or the ring's box behind it.
    PaintRecorder recorder(page);
    for (int tick = 0; tick < 5; ++tick) {
        tickAfter(1);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    // The ring is allowed as well, because its arc end may move by a pixel during the five ticks.
    for (const QString& painter : recorder.painters)
        EXPECT_TRUE(painter.startsWith(QStringLiteral("whiskerly::FocusClockLabel")) ||
                    painter.startsWith(QStringLiteral("whiskerly::SegmentedRing")))
            << painter.toStdString();
    EXPECT_EQ(clock->backdropsMade(), made + 1);

    // A new window size changes the gradient behind it: the label paints over its parents again.
    page->window()->resize(page->window()->size() + QSize(40, 0));
    QApplication::processEvents();
    QApplication::processEvents();
    // How many backdrops a resize costs is left open; it only has to be at least one.
    EXPECT_GT(clock->backdropsMade(), made + 1);
    EXPECT_TRUE(clock->paintsOpaque());
}

TEST_F(FocusPageViewTest, PausedRepaintsNothing) {
    buildPage();
    control("Start focus")->click();
    control("Pause")->click();
    // The pause's own repaints come first, later on a loaded machine: wait for two quiet spells.
    for (int quiet = 0, tries = 0; quiet < 2 && tries < 60; ++tries) {
        PaintRecorder settling(page);
        spin(50);
        QApplication::processEvents();
        quiet = settling.painted.isEmpty() ? quiet + 1 : 0;
    }
    PaintRecorder recorder(page);
    for (int tick = 0; tick < 3; ++tick) {
        // The wall clock moves on regardless, but the tick fires only if a repeating timer is
        // still active. Time passing during a pause must change nothing on the page either way.
        tickAfter(1);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    EXPECT_TRUE(recorder.painted.isEmpty()) << recorder.painters.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
