/*
 * Opens the panel through the fixture's controller and checks what its view shows and what its
 * buttons and keys do. The tests steer it from outside: preferences, reminders, dashboard cards
 * and a hand-set clock go in, and labels, child widgets and reminder snapshots are read back. A
 * new clock time shows up after refreshClock() or a tick of the panel's own timer. Answers,
 * pausing and resuming close the panel, so tests wait for it to hide before they look at the
 * result.
 */
#include "StatusItem/StatusPanelView.h"

#include "AppTestSupport.h"
#include "Focus/FocusCardView.h"
#include "Focus/FocusClockLabel.h"
#include "MainWindow/WorkdayBadge.h"
#include "StatusItem/StatusPanelHarness.h"
#include "StatusItem/StatusPanelMenu.h"
#include "Theme/MenuRow.h"
#include "Theme/PillButton.h"
#include "Theme/SymbolView.h"
#include "Theme/ThemeText.h"

#include <QApplication>
#include <QHash>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class StatusPanelViewTest : public StatusPanelFixture {
protected:
    // Moves just the panel's clock, on Wednesday 15 May 2024 in UTC. An open panel keeps its old
    // time until it is refreshed or ticks.
    void at(int hour, int minute) { panelClock.set(panelCalendar.date(QDate(2024, 5, 15), hour, minute, 0)); }
    // Waits for the hide as well, so that a following open() starts from a closed panel.
    void close() {
        popover->closePanel();
        waitUntil([this] { return !popover->isShown(); });
    }
    // Finds the first label below the widget, at any depth, whose text matches exactly, or gives
    // null. Hidden labels count too.
    static ThemeLabel* label(QWidget* in, const QString& text) {
        for (ThemeLabel* l : in->findChildren<ThemeLabel*>())
            if (l->text() == text) return l;
        return nullptr;
    }
};

TEST_F(StatusPanelViewTest, WithoutAReminderNothingHoldsTheFocusWithOneDoingItAndCtrlDAnswers) {
    StatusPanelView* view = &open();
    EXPECT_TRUE(view->reminderCard()->isHidden());
    EXPECT_EQ(view->defaultFocus(), nullptr);
    close();

    // The controller has already started the reminders, so this hides the cat and runs on to the
    // first reminder while the panel is closed.
    remindNow();
    const auto waiting = reminders.snapshot().active;
    ASSERT_TRUE(waiting);
    view = &open();
    ASSERT_FALSE(view->reminderCard()->isHidden());
    ASSERT_NE(view->button(QStringLiteral("Doing it")), nullptr);
    EXPECT_NE(view->button(QStringLiteral("Skip")), nullptr);
    EXPECT_NE(view->button(QStringLiteral("Snooze 10 min")), nullptr);
    EXPECT_EQ(view->defaultFocus(), view->button(QStringLiteral("Doing it")));
    EXPECT_TRUE(view->button(QStringLiteral("Doing it"))->hasFocus());
    // The key goes to the focused button, not to the panel, so the shortcut has to work from
    // there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([this] { return !popover->isShown(); })) << "the answer closes the panel first";
    EXPECT_FALSE(reminders.snapshot().active) << "and answers the reminder";
    ASSERT_FALSE(reminders.history.events.empty());
}

TEST_F(StatusPanelViewTest, TheFocusSlotShowsTheNudgeOnlyWithoutASuggestionAndWithFocusOn) {
    const QString nudge = QStringLiteral("A quiet hour ahead. Shall we focus?");
    setPreferences([](AppPreferences& p) { p.focus.enabled = true; });
    StatusPanelView& view = open();
    struct Case {
        const char* rule;
        bool suggestion;
        bool focusOn;
        bool nudgeShown;
    };
    // The nudge text is handed over in each case, so a missing nudge can come only from the
    // suggestion or from focus being off.
    const Case cases[] = {
        {"a nudge alone", false, true, true},
        {"a suggestion hides the nudge", true, true, false},
        {"focus off hides the nudge", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        setPreferences([&](AppPreferences& p) { p.focus.enabled = c.focusOn; });
        spin(20);
        dashboard.setCards(c.suggestion ? std::optional(catMenuSuggestion()) : std::nullopt, nudge);
        // Read straight after setCards() without a wait, so the slot has to be rebuilt within that
        // call.
        const bool nudgeShown = view.focusSlot()->findChild<QWidget*>(QStringLiteral("focusNudge")) != nullptr;
        EXPECT_EQ(nudgeShown, c.nudgeShown);
        // The slot holds either the nudge or the focus card: exactly one of them is found in each
        // case.
        EXPECT_EQ(view.focusSlot()->findChild<FocusCardView*>() != nullptr, !c.nudgeShown);
        EXPECT_EQ(!view.suggestionCard()->isHidden(), c.suggestion);
    }
    close();
}

TEST_F(StatusPanelViewTest, ThePauseAsksFirstNamesTheEndWithoutSecondsAndACloseForgetsTheQuestion) {
    // Seconds are switched on so that the test can tell the header, which shows them, from the
    // pause's end, which leaves them out.
    setPreferences([](AppPreferences& p) {
        p.pauseHours = 8;
        p.clockFormat = ClockFormat::twentyFourHour;
        p.clockShowsSeconds = true;
    });
    appClock.setFormat(ClockFormat::twentyFourHour);
    // Eight hours from 17:30 pass midnight, so the end must wrap to 01:30.
    at(17, 30);
    StatusPanelView* view = &open();
    PillButton* pause = view->button(QStringLiteral("Pause 8 hours"));
    ASSERT_NE(pause, nullptr);
    pause->click();
    EXPECT_TRUE(popover->isShown()) << "the first press only asks";
    EXPECT_TRUE(view->isConfirmingPause());
    EXPECT_NE(label(view, QStringLiteral("Pause reminders for 8 hours?")), nullptr);
    ASSERT_NE(view->pauseDetail(), nullptr);
    EXPECT_EQ(view->pauseDetail()->text(), QStringLiteral("Stand, stretch and water stop until 01:30. Focus keeps running."));
    EXPECT_EQ(view->shownTime(), QStringLiteral("17:30:00")) << "the header keeps its seconds";
    // The end moves on with the header's clock.
    at(17, 45);
    // Redraws at once instead of waiting for a tick. The question stays open and its end is worked
    // out anew: 17:45 plus 8 hours is 01:45.
    view->refreshClock();
    EXPECT_EQ(view->pauseDetail()->text(), QStringLiteral("Stand, stretch and water stop until 01:45. Focus keeps running."));
    close();
    view = &open();
    EXPECT_FALSE(view->isConfirmingPause()) << "a close forgets the question";
    view->button(QStringLiteral("Pause 8 hours"))->click();
    // Cancel drops the question but leaves the panel open, so the next press can use the same
    // view.
    view->button(QStringLiteral("Cancel"))->click();
    EXPECT_FALSE(view->isConfirmingPause());
    EXPECT_FALSE(reminders.snapshot().pausedUntil);
    view->button(QStringLiteral("Pause 8 hours"))->click();
    // This second button confirms; it alone starts the pause, and the panel closes with it.
    view->button(QStringLiteral("Pause"))->click();
    EXPECT_TRUE(waitUntil([this] { return !popover->isShown(); }));
    EXPECT_TRUE(reminders.snapshot().pausedUntil);
}

TEST_F(StatusPanelViewTest, WhilePausedResumeActsAtOnce) {
    // Built before the pause so that the reminders are running when it begins; open() then uses
    // this same controller.
    controller();
    reminders.coordinator->pauseFor(2);
    StatusPanelView& view = open();
    // With the default length of one hour this would be the pause button's text. Resume takes its
    // place.
    EXPECT_EQ(view.button(QStringLiteral("Pause 1 hour")), nullptr);
    PillButton* resume = view.button(QStringLiteral("Resume"));
    ASSERT_NE(resume, nullptr);
    resume->click();
    EXPECT_FALSE(view.isConfirmingPause());
    EXPECT_TRUE(waitUntil([this] { return !popover->isShown(); }));
    EXPECT_FALSE(reminders.snapshot().pausedUntil);
}

TEST_F(StatusPanelViewTest, TheFooterShowsWhatIsThere) {
    StatusPanelView& view = open();
    StatusPanelViewModel& m = popover->panelModel();
    struct Case {
        const char* rule;
        bool notice;
        std::optional<EnergyCause> cause;
        bool footer;
        bool dot;
        bool symbol;
        bool line;
    };
    // All cases run on one open panel, so each must also clear away what the one before it left in
    // the footer.
    const Case cases[] = {
        {"neither: no footer", false, std::nullopt, false, false, false, false},
        {"only an energy line: no dot", false, EnergyCause::away(), true, false, true, true},
        {"only the notice: no dot, no symbol", true, std::nullopt, true, false, false, false},
        {"both: the dot between", true, EnergyCause::hot(), true, true, true, true},
        {"a cause without a line: the notice alone", true, EnergyCause::screenLocked(), true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Starts from a copy of the present content so that the notice is the one thing that
        // changes.
        StatusPanelContent content = m.content();
        content.safeModeNotice = c.notice ? std::optional(StatusPanelModel::safeModeNotice) : std::nullopt;
        m.setContent(content);
        // Without a cause an empty energy is set, which takes away the line and symbol of an
        // earlier case.
        m.setEnergy(c.cause ? StatusEnergy::from({EnergyMode::saver, c.cause}) : StatusEnergy{});
        EXPECT_EQ(!view.footer()->isHidden(), c.footer);
        EXPECT_EQ(view.footer()->findChild<QWidget*>(QStringLiteral("footerDot")) != nullptr, c.dot);
        EXPECT_EQ(view.footer()->findChild<SymbolView*>(QStringLiteral("energySymbol")) != nullptr, c.symbol);
        EXPECT_EQ(view.footer()->findChild<QWidget*>(QStringLiteral("energyLine")) != nullptr, c.line);
        EXPECT_EQ(view.footer()->findChild<QWidget*>(QStringLiteral("safeModeNotice")) != nullptr, c.notice);
    }
    close();
}

TEST_F(StatusPanelViewTest, TheWeekdayTurnsToTheEveningColourAtSix) {
    StatusPanelView& view = open();
    const ThemeColor evening{0xC25AB4, 1, 0xB0479E, 1};
    struct Case {
        int hour;
        int minute;
        bool accent;
    };
    // Each pair sits on either side of a switch: the accent colour holds from 6:00 up to and
    // including 17:59, the evening colour from 18:00 to 5:59.
    const Case cases[] = {{17, 59, true}, {18, 0, false}, {5, 59, false}, {6, 0, true}};
    for (const Case& c : cases) {
        // Prints the time as one number in a failure, so 17:59 reads as 1759 and 5:59 as 559.
        SCOPED_TRACE(c.hour * 100 + c.minute);
        at(c.hour, c.minute);
        view.refreshClock();
        EXPECT_EQ(view.weekdayLabel()->color(), c.accent ? Theme::accentText : evening);
        // Qt counts weekdays from Monday as 1, so 3 is Wednesday. Taking the name from the default
        // locale lets the test pass in any language.
        EXPECT_EQ(view.weekdayLabel()->text(), QLocale().dayName(3, QLocale::LongFormat));
    }
    close();
}

TEST_F(StatusPanelViewTest, TheClockTicksOnlyWhileShown) {
    StatusPanelView& view = open();
    EXPECT_TRUE(view.isClockRunning());
    // The interval is in seconds: one while the header shows seconds, fifteen once they are
    // switched off.
    EXPECT_EQ(view.clockInterval(), 1);
    close();
    EXPECT_FALSE(view.isClockRunning()) << "closed, the panel keeps no timer";
    // Changed while the panel is closed, so the next opening has to choose the interval afresh.
    setPreferences([](AppPreferences& p) { p.clockShowsSeconds = false; });
    open();
    EXPECT_EQ(view.clockInterval(), 15);
    close();
}

// Records which widgets of a window paint, and where.
class PaintLog final : public QObject {
public:
    // Watches the window and the children it has at this moment; widgets added later go
    // unrecorded. Qt drops the filter when the log is destroyed, so a log can live for one pass of
    // a loop.
    explicit PaintLog(QWidget* window) {
        window->installEventFilter(this);
        for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    // Regions of repeated paints are joined, so a widget has one entry however often it paints.
    QHash<QWidget*, QRegion> painted;

protected:
    // Returns false so that the event still reaches its widget and the painting itself goes on as
    // usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on widgets alone, so the cast of the watched object holds.
        if (event->type() == QEvent::Paint)
            painted[static_cast<QWidget*>(watched)] += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST_F(StatusPanelViewTest, ATickRepaintsOnlyTheClockWithTheSamePixelsAsAPlainLabel) {
    setPreferences([](AppPreferences& p) { p.clockShowsSeconds = true; });
    StatusPanelView& view = open();
    auto* clock = view.findChild<FocusClockLabel*>(QStringLiteral("panelTime"));
    ASSERT_NE(clock, nullptr);
    // Qt repaints what lies under a widget that is not opaque, so the clock can repaint alone only
    // once it has its copy of the background.
    ASSERT_TRUE(waitUntil([&] { return clock->paintsOpaque(); })) << "the first paint makes the copy under it";
    QWidget* window = view.window();
    // The clock's place in window coordinates, because the grabs below are taken from the whole
    // window.
    const QRect inWindow(clock->mapTo(window, QPoint(0, 0)), clock->size());

    for (int second : {1, 59}) {
        SCOPED_TRACE(second);
        // Set without refreshClock(), so that the repaint comes from the timer as it does in real
        // use.
        panelClock.set(panelCalendar.date(QDate(2024, 5, 15), 10, 0, second));
        // A new log for each pass keeps the paints caused by the earlier grabs out of the count.
        PaintLog log(window);
        // The panel's own one-second timer draws the new time.
        ASSERT_TRUE(waitUntil([&] { return log.painted.contains(clock); }, 3000));
        // Runs on a little after the clock's paint so that a late repaint of another widget is
        // caught as well.
        spin(30);
        QStringList painters;
        for (auto it = log.painted.cbegin(); it != log.painted.cend(); ++it)
            painters << QString::fromLatin1(it.key()->metaObject()->className()) + QLatin1Char(' ') + it.key()->objectName();
        EXPECT_EQ(log.painted.size(), 1) << "nothing under or beside the clock repaints: "
                                         << painters.join(QStringLiteral(", ")).toStdString();
        // The clock must paint its whole rectangle, since nothing beneath it is drawn to fill a
        // gap.
        EXPECT_EQ(log.painted.value(clock), QRegion(clock->rect()));
        // The second is padded to two digits, so 1 gives 10:00:01.
        EXPECT_EQ(view.shownTime(), QStringLiteral("10:00:%1").arg(second, 2, 10, QLatin1Char('0')));

        // The hand-set clock stands still, so both grabs show the same time and any difference
        // comes from the way of painting. One common format makes the pixels comparable.
        const QImage opaque = window->grab(inWindow).toImage().convertToFormat(QImage::Format_ARGB32);
        // Out of date, the clock paints as a plain label over the card; compare with that.
        QEvent changed(QEvent::StyleChange);
        // Delivered at once, without the event queue. The check after it makes sure that the
        // second grab does not compare the opaque painting with itself.
        QApplication::sendEvent(clock, &changed);
        ASSERT_FALSE(clock->paintsOpaque());
        const QImage plain = window->grab(inWindow).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(opaque.size(), plain.size());
        int differing = 0;
        int worst = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb a = opaque.pixel(x, y), b = plain.pixel(x, y);
                // The largest difference among red, green, blue and alpha: channels off by 0, 2, 5
                // and 0 would give 5.
                const int d = qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                                   qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))));
                if (d > 0) ++differing;
                worst = qMax(worst, d);
            }
        EXPECT_EQ(differing, 0) << "worst channel difference " << worst;
        // The next pass needs an opaque clock again, or its background would repaint with it.
        ASSERT_TRUE(waitUntil([&] { return clock->paintsOpaque(); })) << "a new copy follows";
    }
    close();
}

TEST_F(StatusPanelViewTest, TheMenuRows) {
    struct Case {
        const char* rule;
        bool share;
        bool updates;
        QStringList titles;
    };
    const Case cases[] = {
        {"a share maker, no updates: four rows", true, false,
         {QStringLiteral("Open Mewtide"), QStringLiteral("Share Your Week…"), QStringLiteral("Settings…"),
          QStringLiteral("Quit")}},
        {"neither", false, false, {QStringLiteral("Open Mewtide"), QStringLiteral("Settings…"), QStringLiteral("Quit")}},
        {"updates configured", false, true,
         {QStringLiteral("Open Mewtide"), QStringLiteral("Settings…"), QStringLiteral("Check for Updates…"),
          QStringLiteral("Quit")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Drops the last case's controller, since its share maker or update handler would
        // otherwise bring rows into this one.
        popover.reset();
        controller();
        // The row depends on a maker being set, not on what it returns: this one gives no file.
        if (c.share) popover->makeShareFile = [] { return std::optional<QString>(); };
        if (c.updates) popover->setOnCheckForUpdates([] {});
        StatusPanelView& view = open();
        QStringList titles;
        // Taken in display order, so the comparison covers the order as well as the presence of
        // rows.
        for (MenuRow* row : view.menu()->rows()) titles << row->text();
        EXPECT_EQ(titles, c.titles);
        close();
    }
}

TEST_F(StatusPanelViewTest, CtrlCommaAndCtrlQCloseThePanelBeforeTheyAct) {
    controller();
    QStringList calls;
    // Notes whether the panel is still up when the handler runs; closing too late would record
    // "settings, open".
    popover->onOpenSettings = [&] { calls << (popover->isShown() ? QStringLiteral("settings, open") : QStringLiteral("settings")); };
    popover->onQuit = [&] { calls << (popover->isShown() ? QStringLiteral("quit, open") : QStringLiteral("quit")); };
    open();
    // Without a reminder nothing in the panel takes the focus, so there may be no focus widget and
    // the key then goes to the popup itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : popover->popover(), Qt::Key_Comma,
                    Qt::ControlModifier);
    open();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : popover->popover(), Qt::Key_Q,
                    Qt::ControlModifier);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("settings"), QStringLiteral("quit")}));
    EXPECT_FALSE(popover->isShown());
}

TEST_F(StatusPanelViewTest, TheHeadersWorkdayBadgeFollowsTheWorkingHoursAndOpensSchedule) {
    controller();
    std::vector<AppPage> opened;
    popover->onOpenPage = [&](AppPage page) { opened.push_back(page); };
    at(10, 0);
    StatusPanelView& view = open();
    ASSERT_NE(view.workdayBadge(), nullptr);
    EXPECT_TRUE(view.workdayBadge()->style().compact);
    EXPECT_TRUE(view.workdayBadge()->style().trailing);
    EXPECT_TRUE(view.workdayBadge()->status().isWorking) << "a Wednesday at 10:00";
    // Late in the evening the same Wednesday is outside the working hours, but the badge learns of
    // it at the refresh.
    at(22, 0);
    view.refreshClock();
    EXPECT_FALSE(view.workdayBadge()->status().isWorking);
    ASSERT_TRUE(view.workdayBadge()->isButton());
    // The click closes the panel and then opens a page; the list must hold Schedule exactly once.
    QTest::mouseClick(view.workdayBadge(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this] { return !popover->isShown(); }));
    EXPECT_EQ(opened, std::vector<AppPage>{AppPage::schedule});
}

}  // namespace
