/*
 * Drives the schedule settings page through its own widgets and then checks the stored week, the
 * labels and the ball's flight. Each test starts from a fresh fixture: it sets the clock, calendar
 * or stored days, calls build(), then acts on the view. Edits travel from a widget to the settings
 * store and come back to the rows as text, so tests read both ends. Flights run on a hand-moved
 * clock and fake timers, one frame per fire, while the paint tests also need a shown window and
 * real event processing. The paint tests count paint events and compare pixels to show what a
 * flying ball costs and that it leaves the page looking the same.
 */
#include "Settings/ScheduleSettingsView.h"

#include "Reminders/CoordinatorHarness.h"
#include "Settings/DayTimeline.h"
#include "Settings/NowBallHandle.h"
#include "Settings/PinballBall.h"
#include "Settings/PinballOverlay.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Settings/WorkHoursEditor.h"
#include "Theme/AppClock.h"
#include "Theme/PillButton.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeSwitch.h"
#include "Settings/AwayPauseColumn.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/SettingRow.h"
#include "Theme/ThemeText.h"

#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <set>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// 2025-05-14 is a Wednesday; Berlin is two hours ahead of UTC in summer.
Date berlin(int year, int month, int day, int hour, int minute) {
    // Seconds are fixed at 0, so berlin(2025, 5, 14, 10, 30) is exactly 08:30 UTC.
    return Calendar::named("Europe/Berlin").date(QDate(year, month, day), hour, minute, 0);
}

// Owns everything the view is handed by pointer. The view is declared last, so it is also
// destroyed before the model, clocks and timers it points to.
struct ScheduleFixture : ::testing::Test {
    CoordinatorHarness harness;
    Calendar calendar = Calendar::named("Europe/Berlin", 2);
    // Times drags and flight steps only. It is separate from harness.clock, which decides what day
    // and minute "now" is, so a flight can run for seconds without moving the ball's home.
    FixedClock steady{Date(100)};
    FakeTimers flightTimers;
    AppClock appClock;
    std::unique_ptr<ReminderSettingsViewModel> model;
    std::unique_ptr<ScheduleSettingsView> view;

    // The default locale is pinned to en_US while the app clock is set to 24 hours. A label that
    // took its format from the locale would show "9:00 AM" and fail the "09:00" checks.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        appClock.setFormat(ClockFormat::twentyFourHour);
        // Set before build() creates the coordinator, so that it and the view work from the same
        // calendar.
        harness.calendar = calendar;
        harness.clock.set(berlin(2025, 5, 14, 10, 30));
    }
    void TearDown() override {
        // The view goes while the test's locale is still in force. The default locale is shared by
        // the whole process, so it is then set to C rather than left as en_US for later tests.
        view.reset();
        QLocale::setDefault(QLocale::c());
    }
    ScheduleSettingsView& build() {
        // The coordinator is made on the first call and kept; the model and view are made anew
        // each time. A test can therefore call build() once per case, and days stored earlier
        // carry over into the next view.
        if (!harness.coordinator) harness.build();
        model = std::make_unique<ReminderSettingsViewModel>(
            harness.store, *harness.coordinator, harness.notifications,
            ReminderSettingsViewModel::AuthorizationChanges::ignore, [] { return AILineAvailability::unknown; });
        view = std::make_unique<ScheduleSettingsView>(ScheduleSettingsView::Services{
            model.get(), &appClock, &harness.clock, &calendar, &steady, nullptr, flightTimers.factory()});
        view->resize(1000, 900);
        return *view;
    }
    // Writes past the view, straight into the store, so a change seen in the view afterwards has
    // come through its own observation. Index 0 is Sunday and 6 is Saturday; hours are minutes
    // since midnight, so 540 to 1080 is 09:00 to 18:00.
    void store(int index, WorkDay day) {
        harness.store.update([&](AppPreferences& p) { p.schedule.days[std::size_t(index)] = day; });
    }
    WorkDay stored(int index) const { return harness.store.preferences().schedule.days[std::size_t(index)]; }
    // Lists names in the order the rows are shown, which differs from dayIndex when the week
    // starts on Monday.
    std::vector<QString> names() const {
        std::vector<QString> out;
        for (const auto& row : view->rows()) out.push_back(row.name->text());
        return out;
    }
    // Gives null when the editor does not open, as for a day that is switched off, so callers
    // assert on the result before using it.
    WorkHoursEditor* edit(int index) {
        view->openEditor(index);
        return view->editor();
    }
    // Four quick 10-point steps up and to the right from the ball's centre, then let go.
    void flingUpRight(NowBallHandle* handle) {
        // Positions are in the handle's own coordinates; it is 20 by 20, so (10, 10) is its
        // middle. Each step covers 10 points in 0.01 s on both axes, a speed of 1000 points per
        // second each way.
        const QPoint centre(10, 10);
        QTest::mousePress(handle, Qt::LeftButton, {}, centre);
        for (int i = 1; i <= 4; ++i) {
            // Time moves on before each move, so the samples lie 0.01 s apart and give the release
            // a speed to throw with.
            steady.advance(0.01);
            QTest::mouseMove(handle, centre + QPoint(10 * i, -10 * i));
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, centre + QPoint(40, -40));
    }
};

TEST_F(ScheduleFixture, TheWeekRunsFromTheCalendarsFirstDay) {
    struct Case {
        const char* rule;
        int firstWeekday;
        std::vector<QString> names;
    };
    const Case cases[] = {
        {"Monday first", 2, {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}},
        {"Sunday first", 1, {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The first weekday is changed before build(), which passes the calendar on. 2 puts Monday
        // on top and 1 puts Sunday there.
        calendar = Calendar::named("Europe/Berlin", c.firstWeekday);
        build();
        EXPECT_EQ(names(), c.names);
    }
}

TEST_F(ScheduleFixture, TodaysRowIsHighlightedAndCarriesTheTickingBall) {
    build();
    for (const auto& row : view->rows()) {
        SCOPED_TRACE(row.name->text().toStdString());
        const bool today = row.dayIndex == 3;  // Wednesday
        // isHidden() tells whether the badge itself was hidden. isVisible() would be false on
        // every row here, since the view has not been shown.
        EXPECT_EQ(!row.badge->isHidden(), today);
        EXPECT_EQ(row.timeline->showsNow(), today);
        EXPECT_EQ(row.widget->accessibleName().contains(QStringLiteral(", today, ")), today);
    }
    EXPECT_EQ(view->rowFor(3)->widget->accessibleName(), QStringLiteral("Wednesday, today, 09:00 \u2013 18:00"));
}

TEST_F(ScheduleFixture, PresetsAndTheSummary) {
    build();
    // Nothing is stored yet, so these are the defaults: 7 days of 540 minutes (09:00 to 18:00)
    // make 63 hours. Weekdays alone make 5 times 9, or 45.
    EXPECT_EQ(view->summary()->text(), QStringLiteral("63 hours a week over 7 working days"));
    auto* weekdays = view->presetButtons()[0];
    auto* everyDay = view->presetButtons()[1];
    EXPECT_EQ(weekdays->accessibleName(), QStringLiteral("Work weekdays"));
    EXPECT_EQ(everyDay->accessibleName(), QStringLiteral("Work every day"));
    EXPECT_TRUE(everyDay->isSelected());
    QTest::mouseClick(weekdays, Qt::LeftButton);
    EXPECT_EQ(view->summary()->text(), QStringLiteral("45 hours a week over 5 working days"));
    EXPECT_TRUE(weekdays->isSelected());
    EXPECT_FALSE(everyDay->isSelected());
    // Saturday alone matches neither preset; no days is "No working days".
    for (int i = 0; i < 7; ++i) store(i, WorkDay{i == 6, 540, 1080});
    EXPECT_FALSE(weekdays->isSelected());
    EXPECT_FALSE(everyDay->isSelected());
    store(6, WorkDay{false, 540, 1080});
    EXPECT_EQ(view->summary()->text(), QStringLiteral("No working days"));
}

TEST_F(ScheduleFixture, ADayOffShowsSoAndItsSwitchStoresTheFlag) {
    // Stored before build(), so the row has to start out in the day-off state rather than be
    // changed into it.
    store(1, WorkDay{false, 540, 1080});
    build();
    // The same row pointer is read again after the switch is clicked, so the test relies on rows
    // being updated in place, not rebuilt.
    const auto* monday = view->rowFor(1);
    EXPECT_EQ(monday->hours->text(), QStringLiteral("Day off"));
    EXPECT_FALSE(monday->edit->isEnabled());
    EXPECT_FALSE(monday->toggle->isChecked());
    EXPECT_EQ(monday->widget->accessibleName(), QStringLiteral("Monday, day off"));
    view->openEditor(1);
    EXPECT_EQ(view->editor(), nullptr);
    // Only the flag changes. The stored 540 and 1080 outlive the day off, which is why 09:00 to
    // 18:00 comes back.
    monday->toggle->click();
    EXPECT_TRUE(stored(1).enabled);
    EXPECT_EQ(monday->hours->text(), QStringLiteral("09:00 \u2013 18:00"));
    EXPECT_TRUE(monday->edit->isEnabled());
}

TEST_F(ScheduleFixture, TheEditorStoresWhatSetHandsBack) {
    struct Case {
        const char* rule;
        QTime from;
        QTime to;
        WorkDay expected;
        QString shown;
    };
    // An end before the start is kept as a night shift: 18:00 to 17:00 is stored as 1080 and 1020.
    // Equal times would leave an empty span, so they are replaced by 540 and 1080. 07:45 is 7 * 60
    // + 45 = 465.
    const Case cases[] = {
        {"overnight", QTime(18, 0), QTime(17, 0), {true, 1080, 1020}, QStringLiteral("18:00 \u2013 17:00")},
        {"equal times become the standard day", QTime(10, 0), QTime(10, 0), {true, 540, 1080},
         QStringLiteral("09:00 \u2013 18:00")},
        {"to the minute", QTime(7, 45), QTime(16, 5), {true, 465, 965}, QStringLiteral("07:45 \u2013 16:05")},
    };
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Puts Monday back to the standard hours, so each case starts from the same day and not
        // from the result of the one before.
        store(1, WorkDay::standard());
        WorkHoursEditor* editor = edit(1);
        ASSERT_NE(editor, nullptr);
        editor->fromField()->setTime(c.from);
        editor->toField()->setTime(c.to);
        // Return in a field sets.
        QTest::keyClick(editor->toField(), Qt::Key_Return);
        EXPECT_EQ(stored(1), c.expected);
        EXPECT_EQ(view->rowFor(1)->hours->text(), c.shown);
        QCoreApplication::processEvents();
        // processEvents() does not run deferred deletes posted at this level, so they are sent by
        // hand before the editor is expected to be gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(view->editor(), nullptr);
    }
}

TEST_F(ScheduleFixture, EscapeClosesTheEditorAndStoresNothing) {
    build();
    // Stored after build(), so the editor must open with the day as it is now: 1320 / 60 = 22:00
    // and 360 / 60 = 06:00.
    store(1, WorkDay{true, 1320, 360});
    WorkHoursEditor* editor = edit(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->fromField()->time(), QTime(22, 0));
    EXPECT_EQ(editor->toField()->time(), QTime(6, 0));
    // Gives Escape a real edit to throw away; without it the stored day would be unchanged either
    // way.
    editor->fromField()->setTime(QTime(8, 0));
    QTest::keyClick(editor->fromField(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stored(1), (WorkDay{true, 1320, 360}));
    // Set without a change keeps the day.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor = edit(1);
    ASSERT_NE(editor, nullptr);
    editor->setButton()->click();
    EXPECT_EQ(stored(1), (WorkDay{true, 1320, 360}));
}

TEST_F(ScheduleFixture, ATimeInTheSpringForwardGapReadsAndStaysAsStored) {
    // Sunday 30 March 2025: Berlin's clocks jump from 02:00 to 03:00.
    harness.clock.set(berlin(2025, 3, 30, 12, 0));
    // 150 minutes is 02:30, a time that does not exist on this date. Turning it into a moment of
    // that day and back would shift it, so the row and the editor have to work from the plain
    // minutes.
    store(0, WorkDay{true, 150, 360});
    build();
    EXPECT_EQ(view->todayIndex(), 0);
    EXPECT_EQ(view->rowFor(0)->hours->text(), QStringLiteral("02:30 \u2013 06:00"));
    WorkHoursEditor* editor = edit(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->fromField()->time(), QTime(2, 30));
    // Saves with the fields untouched: 02:30 must turn back into exactly 150.
    editor->set();
    EXPECT_EQ(stored(0), (WorkDay{true, 150, 360}));
}

TEST_F(ScheduleFixture, TheFormatFollowsTheClockSettingInEveryLocale) {
    build();
    store(1, WorkDay{true, 1080, 1020});
    // Made apart from the view but on the same app clock, so one change of format has to reach
    // both.
    DayTimeline::Scale scale(&appClock);
    struct Case {
        const char* rule;
        ClockFormat format;
        QString hours;
        QString scaleLabel;
        QString field;
    };
    const Case cases[] = {
        {"24-hour in en_US", ClockFormat::twentyFourHour, QStringLiteral("18:00 \u2013 17:00"), QStringLiteral("18:00"),
         QStringLiteral("18:00")},
        {"12-hour", ClockFormat::twelveHour, QStringLiteral("6:00 PM \u2013 5:00 PM"), QStringLiteral("6 PM"),
         QStringLiteral("6:00 PM")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The view is not rebuilt between cases, so its row must follow the change by itself. In
        // 12-hour format the scale drops the minutes ("6 PM") while rows and fields keep them
        // ("6:00 PM").
        appClock.setFormat(c.format);
        EXPECT_EQ(view->rowFor(1)->hours->text(), c.hours);
        EXPECT_EQ(scale.label(18), c.scaleLabel);
        WorkHoursEditor* editor = edit(1);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->fromField()->text(), c.field);
        editor->cancel();
        // Clears away the cancelled editor, so the next case opens one made under its own format.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ScheduleFixture, AMidnightTickMovesTodayAndTheBall) {
    harness.clock.set(berlin(2025, 5, 14, 23, 59));
    build();
    view->show();
    // Widget positions are settled only once the window is laid out and shown, and the checks
    // below map timeline points into the content's space.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const auto* wednesday = view->rowFor(3);
    const auto* thursday = view->rowFor(4);
    const QPointF lateHome = view->handle()->centreInSpace();
    // The expected x is the bar's left edge within the content plus the offset of minute 1439, the
    // last of the day.
    EXPECT_NEAR(lateHome.x(), wednesday->timeline->mapTo(view->hoursContent(), QPoint(0, 0)).x() +
                                  wednesday->timeline->xOf(23 * 60 + 59), 1.0);
    harness.clock.set(berlin(2025, 5, 15, 0, 0));
    // Moving the fake clock notifies nobody here, so the tick is made by hand.
    view->tick();
    EXPECT_TRUE(thursday->badge->isVisibleTo(view.get()));
    EXPECT_FALSE(wednesday->badge->isVisibleTo(view.get()));
    EXPECT_TRUE(thursday->timeline->showsNow());
    EXPECT_FALSE(wednesday->timeline->showsNow());
    // 00:00: the ball's centre on the bar's left end.
    const QPointF home = view->handle()->centreInSpace();
    EXPECT_NEAR(home.x(), thursday->timeline->mapTo(view->hoursContent(), QPoint(0, 0)).x(), 1.0);
    // The ball's centre rests 6 points below the timeline's top.
    EXPECT_NEAR(home.y(), thursday->timeline->mapTo(view->hoursContent(), QPoint(0, 0)).y() + 6, 1.0);
}

TEST_F(ScheduleFixture, AFlingFromTheHandleFliesInTheCardsSpaceAndGlidesHome) {
    build();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    NowBallHandle* handle = view->handle();
    EXPECT_EQ(handle->size(), QSize(20, 20));
    EXPECT_EQ(handle->cursor().shape(), Qt::OpenHandCursor);
    const QPoint centre(10, 10);
    QTest::mousePress(handle, Qt::LeftButton, {}, centre);
    // One point is not a drag yet.
    QTest::mouseMove(handle, centre + QPoint(1, 0));
    EXPECT_EQ(view->flight().phase(), PinballFlight::Phase::resting);
    for (int i = 1; i <= 4; ++i) {
        // Same pace as flingUpRight(), but straight down: 40 points in 0.04 s.
        steady.advance(0.01);
        QTest::mouseMove(handle, centre + QPoint(0, 10 * i));
    }
    EXPECT_EQ(view->flight().phase(), PinballFlight::Phase::dragging);
    // The handle's centre stays at home during a drag; only the flight's position follows the
    // pointer, here 40 points lower.
    EXPECT_NEAR(view->flight().position().y(), handle->centreInSpace().y() + 40, 1.0);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, centre + QPoint(0, 40));
    EXPECT_EQ(view->flight().phase(), PinballFlight::Phase::bouncing);
    FakeTimer* timer = flightTimers.made.back().timer;
    // The cap is 2000 frames of 1/60 s, about 33 s of flight, so a ball that does not come home
    // fails the check below instead of hanging the test.
    for (int i = 0; i < 2000 && view->flight().phase() != PinballFlight::Phase::resting; ++i) {
        steady.advance(1.0 / 60);
        timer->fire();
    }
    EXPECT_EQ(view->flight().phase(), PinballFlight::Phase::resting);
    // An exact comparison: the glide has to end on the home point itself, not merely near it.
    EXPECT_EQ(view->flight().position(), handle->centreInSpace());
    EXPECT_FALSE(timer->active);
}

// Counts the overlay's paint events and the largest area one of them covers.
struct SchedulePaintCounter : QObject {
    QWidget* overlay = nullptr;
    int overlayPaints = 0;
    int largestOverlayArea = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the event go on to the widget, so counting does not change what is
        // painted.
        if (event->type() != QEvent::Paint) return false;
        if (watched == overlay) {
            ++overlayPaints;
            int area = 0;
            // Adds up the region's separate rectangles. Its bounding box would also take in the
            // untouched space between the ball's old and new squares and give far too large an
            // area.
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) area += r.width() * r.height();
            largestOverlayArea = std::max(largestOverlayArea, area);
        }
        return false;
    }
};

TEST_F(ScheduleFixture, AFlyingBallRepaintsOnlyItsSquaresOnTheOverlay) {
    build();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    NowBallHandle* handle = view->handle();
    flingUpRight(handle);
    ASSERT_EQ(view->flight().phase(), PinballFlight::Phase::bouncing);
    // What the release left pending is painted before counting.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    SchedulePaintCounter counter;
    counter.overlay = view->overlay();
    view->overlay()->installEventFilter(&counter);
    FakeTimer* timer = flightTimers.made.back().timer;
    for (int i = 0; i < 30; ++i) {
        steady.advance(1.0 / 60);
        timer->fire();
        QCoreApplication::processEvents();
    }
    // The ball must still be in the air, or some of the 30 frames counted would not have been
    // flight frames.
    ASSERT_NE(view->flight().phase(), PinballFlight::Phase::resting);
    EXPECT_GT(counter.overlayPaints, 0);
    // No frame paints more than the ball's old and new squares (with their margin).
    const int side = int(PinballBall::extent) + 4;
    // The side leaves 2 points of margin all round the ball. With an extent of 20, for example, it
    // would be 24 and the limit 2 * 24 * 24 = 1152.
    EXPECT_LE(counter.largestOverlayArea, 2 * side * side);

    for (int i = 0; i < 2000 && view->flight().phase() != PinballFlight::Phase::resting; ++i) {
        steady.advance(1.0 / 60);
        timer->fire();
    }
    ASSERT_EQ(view->flight().phase(), PinballFlight::Phase::resting);
    view->overlay()->removeEventFilter(&counter);
}

// Counts paint events on the card content's widgets other than the overlay.
struct ScheduleBeneathCounter : QObject {
    QWidget* overlay = nullptr;
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched != overlay) ++paints;
        return false;
    }
};

// Pixels that differ between two grabs of the same size, outside `skip`.
int scheduleDifferingPixels(const QImage& a, const QImage& b, const QRegion& skip) {
    // Compares whole pixel values, so a difference of one step in a single colour channel counts.
    // Both images must be the same size, as the loops take their bounds from the first.
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!skip.contains(QPoint(x, y)) && a.pixel(x, y) != b.pixel(x, y)) ++differing;
    return differing;
}

TEST_F(ScheduleFixture, WhileTheBallFliesTheContentBeneathIsNotRepaintedYetLooksTheSame) {
    struct Case {
        const char* rule;
        bool dayOff;  // a dimmed Edit pill: its effect cannot be copied
        bool dark;
        bool opaque;
    };
    const Case cases[] = {{"every day on: flies over a copy", false, false, true},
                          {"dark: flies over a copy", false, true, true},
                          {"a day off: flies see-through", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The store outlives each case's view, so Sunday is written every time, also when it
        // should be on.
        store(0, c.dayOff ? WorkDay{false, 540, 1080} : WorkDay::standard());
        build();
        ThemeEnvironment::set(view.get(), ThemeEnvironment::appearance,
                              c.dark ? ThemeEnvironment::dark : ThemeEnvironment::light);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // A copy would stop the bars growing in: until they are full the ball flies see-through.
        const auto revealing = [this] {
            return std::any_of(view->rows().cbegin(), view->rows().cend(),
                               [](const auto& row) { return row.timeline->isRevealing(); });
        };
        // Waits in real time, at most 100 * 20 ms = 2 s, because the bars do not grow on the fake
        // timers.
        for (int i = 0; i < 100 && revealing(); ++i) QTest::qWait(20);
        ASSERT_FALSE(revealing());
        PinballOverlay* overlay = view->overlay();
        NowBallHandle* handle = view->handle();
        // At rest means two grabs alike: a slow machine may still be fading a dimmed pill in.
        QImage before = view->grab().toImage();
        for (int i = 0; i < 50; ++i) {
            QTest::qWait(20);
            const QImage again = view->grab().toImage();
            if (again == before) break;
            before = again;
        }
        // Taken in the view's coordinates, the same as the grabs it is cut out of.
        const QRect home(handle->mapTo(view.get(), QPoint(0, 0)), handle->size());

        flingUpRight(handle);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(overlay->paintsOpaque(), c.opaque);

        ScheduleBeneathCounter beneath;
        beneath.overlay = overlay;
        // findChildren() goes through all levels but leaves out the content widget itself, which
        // therefore gets the filter separately.
        const auto widgets = view->hoursContent()->findChildren<QWidget*>();
        for (QWidget* w : widgets) w->installEventFilter(&beneath);
        view->hoursContent()->installEventFilter(&beneath);
        FakeTimer* timer = flightTimers.made.back().timer;
        for (int i = 0; i < 30; ++i) {
            steady.advance(1.0 / 60);
            timer->fire();
            QCoreApplication::processEvents();
        }
        ASSERT_NE(view->flight().phase(), PinballFlight::Phase::resting);
        // Qt has to repaint what lies under a see-through widget, but can leave it alone under an
        // opaque one. This is checked before the grab below, since a grab paints the content too.
        if (c.opaque)
            EXPECT_EQ(beneath.paints, 0);
        else
            EXPECT_GT(beneath.paints, 0);

        // Apart from the ball's square and its empty home, the page looks as it did at rest.
        const double half = PinballBall::extent / 2 + 2;
        // The flight's position is relative to the overlay, so the overlay's place in the view is
        // added to compare it with the grab.
        const QPointF ball = QPointF(overlay->mapTo(view.get(), QPoint(0, 0))) + view->flight().position();
        const QRegion skip = QRegion(home.adjusted(-2, -2, 2, 2)) +
                             QRectF(ball.x() - half, ball.y() - half, 2 * half, 2 * half).toAlignedRect();
        EXPECT_EQ(scheduleDifferingPixels(before, view->grab().toImage(), skip), 0);

        if (c.opaque) {
            // A hover on a pill beneath changes how it looks: a new copy.
            const int made = overlay->backdropsMade();
            // Sent straight to Tuesday's pill, so the real pointer does not matter. One hover must
            // cost exactly one new copy, not one per frame.
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(view->rowFor(2)->edit, &enter);
            QCoreApplication::processEvents();
            EXPECT_EQ(overlay->backdropsMade(), made + 1);
            EXPECT_TRUE(overlay->paintsOpaque());
        }
        for (QWidget* w : widgets) w->removeEventFilter(&beneath);
        view->hoursContent()->removeEventFilter(&beneath);

        for (int i = 0; i < 2000 && view->flight().phase() != PinballFlight::Phase::resting; ++i) {
            steady.advance(1.0 / 60);
            timer->fire();
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(view->flight().phase(), PinballFlight::Phase::resting);
        EXPECT_FALSE(overlay->paintsOpaque()) << "at home the content paints itself again";
        view.reset();
    }
}

// With a layer the ball's frames go to the window straight, drawn as Qt would draw them; without
// one, and once the ball is home, Qt paints.
TEST_F(ScheduleFixture, AFlyingBallsFramesGoToThePresenterWithThePixelsQtWouldPaint) {
    struct Case {
        const char* rule;
        bool layer;
    };
    const Case cases[] = {{"a layer takes the frames", true}, {"no layer: Qt paints them", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        build();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        for (int i = 0; i < 100 && std::any_of(view->rows().cbegin(), view->rows().cend(),
                                               [](const auto& row) { return row.timeline->isRevealing(); });
             ++i)
            QTest::qWait(20);
        PinballOverlay* overlay = view->overlay();
        struct Presented {
            QImage pixels;
            QRect area;
            QPoint at;
        };
        std::vector<Presented> presented;
        // Each picture made, by its serial number (the high half of its cache key).
        std::set<qint64> pictures;
        overlay->setFramePresenter([&](const QImage& pixels, const QRect& area, QPoint at) {
            // A deep copy, because the overlay draws later frames into the same pictures and would
            // change the ones kept here.
            if (c.layer) presented.push_back({pixels.copy(), area, at});
            // Drawing into an existing image changes only the low half of its key, so the set
            // grows only when a new picture is made.
            pictures.insert(pixels.cacheKey() >> 32);
            // The answer tells the overlay whether the frame was taken; false leaves it to Qt.
            return c.layer;
        });

        NowBallHandle* handle = view->handle();
        flingUpRight(handle);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_TRUE(overlay->paintsOpaque());

        struct OverlayPaints : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) ++paints;
                return false;
            }
        } paints;
        overlay->installEventFilter(&paints);
        // The drag's own moves may have gone to the presenter already.
        const int presentedAtRelease = overlay->framesPresented();
        FakeTimer* timer = flightTimers.made.back().timer;
        // Pictures arrive with their place in the window. Subtracting the overlay's origin gives
        // the part of the overlay they show.
        const QPoint origin = overlay->mapTo(view.get(), QPoint(0, 0));
        for (int i = 0; i < 20; ++i) {
            // Marks where this frame's pictures begin, since one frame may hand over more than
            // one.
            const std::size_t before = presented.size();
            steady.advance(1.0 / 60);
            timer->fire();
            QCoreApplication::processEvents();
            ASSERT_NE(view->flight().phase(), PinballFlight::Phase::resting);
            if (!c.layer) continue;
            ASSERT_GT(presented.size(), before) << "frame " << i;
            const int paintsBefore = paints.paints;
            EXPECT_EQ(paintsBefore, 0) << "a presented frame paints nothing through Qt";
            // One of this frame's pictures holds the ball where it is now.
            bool holdsBall = false;
            for (std::size_t k = before; k < presented.size(); ++k) {
                const QRect shown(presented[k].at - origin, presented[k].pixels.size());
                EXPECT_EQ(presented[k].area, presented[k].pixels.rect());
                holdsBall = holdsBall || shown.contains(view->flight().position().toPoint());
                // Grabs the same part of the overlay through Qt. Both sides are converted to one
                // format so that the comparison is about pixels, not how they are stored.
                const QImage qt = overlay->grab(shown).toImage().convertToFormat(QImage::Format_ARGB32);
                EXPECT_EQ(presented[k].pixels.convertToFormat(QImage::Format_ARGB32), qt) << "frame " << i;
            }
            EXPECT_TRUE(holdsBall) << "frame " << i;
            paints.paints = paintsBefore;  // the grabs above are the test's own paints
        }
        if (c.layer) {
            // Counts frames, not pictures: 20 timer steps add exactly 20, and the grabs in between
            // add none.
            EXPECT_EQ(overlay->framesPresented(), presentedAtRelease + 20);
            // Frames are drawn into kept pictures, one per size, not into a new one each.
            EXPECT_LE(pictures.size(), 4u) << presented.size() << " pictures presented";

            // Something above the content moves it within the window (as a scroll does): the
            // frames after it show where the overlay lies now.
            QWidget* above = overlay->parentWidget()->parentWidget();
            // Nothing on the overlay itself changes, only where it lies in the window. Pictures
            // placed with a remembered origin would land 7 points too high.
            above->move(above->pos() + QPoint(0, 7));
            const QPoint moved = overlay->mapTo(view.get(), QPoint(0, 0));
            ASSERT_NE(moved, origin);
            presented.clear();
            // No single frame is required to reach the presenter here, because the first ones
            // after the move may still go through Qt.
            for (int i = 0; i < 6; ++i) {
                const std::size_t before = presented.size();
                steady.advance(1.0 / 60);
                timer->fire();
                QCoreApplication::processEvents();
                ASSERT_NE(view->flight().phase(), PinballFlight::Phase::resting);
                for (std::size_t k = before; k < presented.size(); ++k) {
                    const QRect shown(presented[k].at - moved, presented[k].pixels.size());
                    EXPECT_TRUE(overlay->rect().contains(shown)) << "frame " << i;
                    EXPECT_EQ(presented[k].pixels.convertToFormat(QImage::Format_ARGB32),
                              overlay->grab(shown).toImage().convertToFormat(QImage::Format_ARGB32))
                        << "frame " << i;
                }
            }
            EXPECT_FALSE(presented.empty()) << "frames go to the presenter again once copied anew";
        }
        else {
            EXPECT_TRUE(presented.empty());
            EXPECT_EQ(overlay->framesPresented(), 0);
            EXPECT_GT(paints.paints, 0) << "no layer: each frame is painted through Qt";
        }

        // Clears the paints from the flight, so the count below shows only those that come with
        // the ball's return.
        paints.paints = 0;
        for (int i = 0; i < 2000 && view->flight().phase() != PinballFlight::Phase::resting; ++i) {
            steady.advance(1.0 / 60);
            timer->fire();
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(view->flight().phase(), PinballFlight::Phase::resting);
        EXPECT_GT(paints.paints, 0) << "home: Qt paints the content live again";
        EXPECT_FALSE(overlay->paintsOpaque());
        overlay->removeEventFilter(&paints);
        // The presenter holds references to this case's local lists, so the view goes before they
        // do. The next case also needs a new overlay, whose count of presented frames starts at 0.
        view.reset();
    }
}

TEST_F(ScheduleFixture, AwayAndPause) {
    build();
    EXPECT_EQ(view->thresholdMenu()->value(), QStringLiteral("5 min"));
    EXPECT_EQ(view->thresholdMenu()->menu()->actions().size(), 30);
    // Calls the menu's handler directly, without opening it. The choice travels as a qint64 inside
    // a QVariant.
    view->thresholdMenu()->onChoose(QVariant::fromValue(qint64(12)));
    EXPECT_EQ(harness.store.preferences().schedule.idleThresholdMinutes, 12);
    EXPECT_EQ(view->thresholdMenu()->value(), QStringLiteral("12 min"));
    // The caption is hidden exactly when idle detection is available, so the check holds whichever
    // answer this machine gives.
    EXPECT_TRUE(view->awayCaption()->isHidden() == model->idleDetectionAvailable());

    view->pauseMenu()->onChoose(QVariant::fromValue(qint64(8)));
    EXPECT_EQ(view->pauseMenu()->value(), QStringLiteral("8 hours"));
    // Choosing a length only sets up the pause; it starts with the button.
    EXPECT_FALSE(model->isPaused());
    view->pauseButton()->click();
    EXPECT_TRUE(model->isPaused());
    // The button may be hidden itself or sit inside something hidden; either counts.
    EXPECT_TRUE(view->pauseButton()->isHidden() || !view->pauseButton()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->resumeButton()->isHidden());
    ASSERT_TRUE(model->pausedUntil());
    // 8 hours are 28800 seconds from the harness clock's now, with one second of tolerance.
    EXPECT_NEAR(*model->pausedUntil() - harness.clock.now(), 8 * 3600, 1);
    view->resumeButton()->click();
    EXPECT_FALSE(model->isPaused());
    // Resuming ends the pause but keeps the chosen length for the next one.
    EXPECT_EQ(view->pauseMenu()->value(), QStringLiteral("8 hours"));
}

TEST_F(ScheduleFixture, ANarrowPageStacksTheColumnUnderTheHours) {
    QWidget page;
    // The layout follows this width handed down from the page, not the widget's real size: nothing
    // is resized here, yet the switch from 1000 to 700 turns both the stack and the column narrow.
    ThemeEnvironment::set(&page, ThemeEnvironment::pageContentWidth, 1000.0);
    build();
    view->setParent(&page);
    EXPECT_TRUE(view->stack()->isWide());
    EXPECT_TRUE(view->column()->isWide());
    ThemeEnvironment::set(&page, ThemeEnvironment::pageContentWidth, 700.0);
    EXPECT_FALSE(view->stack()->isWide());
    EXPECT_FALSE(view->column()->isWide());
    // A QWidget deletes its children, and page dies at the end of this test while the fixture
    // still owns the view. Taking the view out first keeps it from being deleted twice.
    view->setParent(nullptr);
}

}  // namespace
