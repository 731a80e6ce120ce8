/*
 * Shows the working week as seven rows with a time bar each, beside the away threshold and the
 * pause controls, and places a ball handle at the current time on today's bar. Controls only write
 * to the model; its change signals lead back to `refreshRows` and `refreshPause`, which rewrite
 * the widgets from the stored values. Rows are fixed slots whose day is assigned at each refresh,
 * so handlers look the day up through the slot. The handle, the overlay and the flight they share
 * are tied together by position and lifetime: the flight is made first and goes last.
 */
#include "Settings/ScheduleSettingsView.h"

#include "Reminders/PauseLength.h"
#include "Reminders/WeekSummary.h"
#include "Settings/AwayPauseColumn.h"
#include "Settings/ClockFormat.h"
#include "Settings/DayTimeline.h"
#include "Settings/NowBallHandle.h"
#include "Settings/PinballOverlay.h"
#include "Settings/PinballSounds.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Settings/WorkHoursEditor.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/AppClock.h"
#include "Theme/IconBadge.h"
#include "Theme/PageArt.h"
#include "Theme/PillButton.h"
#include "Theme/SettingRow.h"
#include "Theme/SettingsSection.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeSwitch.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeText.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>
#include <QVBoxLayout>
#include <algorithm>

namespace whiskerly {

namespace {

// The card content that paints today's highlight behind its row, 10 points beyond it on each
// side.
class ScheduleHoursContent final : public QWidget {
public:
    // Borrowed from the rows; null while none of them is today's. `refreshRows` sets it and then
    // asks for a repaint.
    QWidget* highlighted = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!highlighted || !highlighted->isVisible()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Theme::accent.resolve(this);
        fill.setAlphaF(0.12f);
        QPainterPath path;
        // The row is a direct child, so its geometry is already in this widget's coordinates. The
        // 10 added on each side falls into the column's side margins.
        path.addRoundedRect(QRectF(highlighted->geometry()).adjusted(-10, 0, 10, 0), 10, 10);
        painter.fillPath(path, fill);
    }
};

// "Today" on an accent capsule.
class ScheduleTodayBadge final : public ThemeLabel {
public:
    ScheduleTodayBadge() : ThemeLabel(QStringLiteral("Today"), TextStyles::font(TextStyle::caption, QFont::Bold), Theme::onAccent) {
        setContentsMargins(6, 2, 6, 2);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(capsule, Theme::accent.resolve(this));
        // Only one painter may be active on a widget, so this one ends before the label paints its
        // text over the capsule.
        painter.end();
        ThemeLabel::paintEvent(event);
    }
};

// Index 0 is Sunday, which is weekday 1 for Calendar but 7 for QLocale, hence the step up by one
// and the conversion.
QString scheduleDayName(int index) { return QLocale().dayName(Calendar::qtDayOfWeek(index + 1), QLocale::LongFormat); }

// An empty widget of fixed width that stands in for a column, so the hour scale starts and ends
// where the bars do.
QWidget* scheduleSpacer(int width) {
    auto* spacer = new QWidget();
    spacer->setFixedSize(width, 1);
    return spacer;
}

QString scheduleMinutesText(qint64 minutes) { return QString::number(minutes) + QStringLiteral(" min"); }

}  // namespace

// `services.model` must not be null: it is dereferenced here, from the member because the
// parameter has been moved from.
ScheduleSettingsView::ScheduleSettingsView(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), model_(*services_.model) {
    const Clock& steady = services_.steadyClock ? *services_.steadyClock : ownSteadyClock_;
    // Must exist before the hours card is built, since the handle and the overlay take a reference
    // to it. The flight and its sounds run on the same steady clock.
    flight_ = std::make_unique<PinballFlight>(steady, std::make_unique<PinballSounds>(services_.sounds, steady, random_),
                                              services_.flightTimers);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new AdaptiveStack(breakpoint, 20);
    stack_->addFillingWidget(buildHoursCard());
    stack_->addWidget(buildAwayAndPause());
    layout->addWidget(stack_);

    // The away threshold is part of the schedule, so a schedule change refreshes the pause side as
    // well as the rows.
    connect(&model_, &ReminderSettingsViewModel::scheduleChanged, this, &ScheduleSettingsView::refresh);
    connect(&model_, &ReminderSettingsViewModel::isPausedChanged, this, &ScheduleSettingsView::refreshPause);
    connect(&model_, &ReminderSettingsViewModel::pauseHoursChanged, this, &ScheduleSettingsView::refreshPause);
    connect(&model_, &ReminderSettingsViewModel::idleDetectionAvailableChanged, this, &ScheduleSettingsView::refreshPause);
    // Only the rows write out clock times, so a new format leaves the pause side alone.
    if (services_.appClock)
        connect(services_.appClock, &AppClock::formatChanged, this, &ScheduleSettingsView::refreshRows);
    // The labels and menus were built empty; this first pass gives them their text and each row
    // its day.
    refresh();
}

ScheduleSettingsView::~ScheduleSettingsView() {
    // The views that follow the flight go before it.
    delete overlay_;
    // As a child of the content it would otherwise die in the base destructor, after the flight it
    // refers to is gone.
    delete handle_;
    // The sheet was opened over the window, and its `onSet` handler captures this view, so it must
    // not outlive it.
    if (editor_) delete editor_.data();
}

// Builds the card from top to bottom: presets, hour scale, seven rows, caption. The handle and the
// overlay come last, as they lie over all of that instead of in the column.
QWidget* ScheduleSettingsView::buildHoursCard() {
    auto* section = new SettingsSection(QStringLiteral("Working Hours"));
    section->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Today's highlight reaches 10 points beyond the rows; the card's inset gives the room.
    const int inset = qRound(section->card()->inset());
    // The 10 taken off here comes back as the column's own side margin. With an inset of 16, the
    // card keeps 6 and the column adds 10, so the rows still start at 16 while the highlight has
    // room.
    section->contentLayout()->setContentsMargins(inset - 10, inset, inset - 10, inset);
    auto* content = new ScheduleHoursContent();
    content_ = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(10, 0, 10, 0);
    column->setSpacing(8);

    auto* presetsRow = new QHBoxLayout();
    presetsRow->setSpacing(8);
    summary_ = new ThemeLabel(QString(), TextStyles::font(TextStyle::subheadline, QFont::DemiBold), Theme::textPrimary);
    presetsRow->addWidget(summary_);
    presetsRow->addStretch(1);
    presetsRow->addSpacing(8);
    // The buttons keep the order of `allPresets`; `refreshRows` pairs them with the presets by
    // position to mark those that match.
    for (WeekSummary::Preset preset : WeekSummary::allPresets) {
        auto* button = new PillButton(PillStyle::smallSecondaryPill, WeekSummary::title(preset));
        button->setAccessibleName(QStringLiteral("Work ") + WeekSummary::title(preset).toLower());
        // The click only writes. The selected look follows when the model reports the new
        // schedule.
        connect(button, &QPushButton::clicked, this, [this, preset] { model_.apply(preset); });
        presets_.push_back(button);
        presetsRow->addWidget(button);
    }
    column->addLayout(presetsRow);

    // Uses the same column widths and spacing of 12 as a row, which puts the hours exactly above
    // the bars.
    auto* scaleRow = new QHBoxLayout();
    scaleRow->setContentsMargins(0, 4, 0, 0);
    scaleRow->setSpacing(12);
    scaleRow->addWidget(scheduleSpacer(nameWidth));
    scaleRow->addWidget(new DayTimeline::Scale(services_.appClock), 1);
    scaleRow->addWidget(scheduleSpacer(controlsWidth));
    column->addLayout(scaleRow);

    for (int i = 0; i < 7; ++i) {
        if (i > 0) {
            column->addWidget(new ThemeDivider());
        }
        // `buildRow` takes the current number of rows as its slot, so each row must be appended
        // before the next is built.
        rows_.push_back(buildRow());
        column->addWidget(rows_.back().widget);
    }
    auto* caption = new CardCaption(QStringLiteral("An end time earlier than the start time runs past midnight."));
    caption->setContentsMargins(0, 4, 0, 0);
    column->addWidget(caption);
    section->contentLayout()->addWidget(content);

    // Created before the overlay so that it starts beneath it. Both are children of the content,
    // whose coordinates `placeHandle` uses.
    handle_ = new NowBallHandle(*flight_, content_);
    overlay_ = new PinballOverlay(*flight_, content_);
    overlay_->homeProvider = [this] { return homePoint(); };
    // Reports movement as long as one of the bars is still revealing itself.
    overlay_->contentMoving = [this] {
        return std::any_of(rows_.cbegin(), rows_.cend(), [](const Row& row) { return row.timeline->isRevealing(); });
    };
    // A new size or layout of the content can shift today's bar, and the handle must follow.
    content_->installEventFilter(this);
    return section;
}

// Makes a row without a day: name, hours, bar and switch hold provisional values until
// `refreshRows` assigns one.
ScheduleSettingsView::Row ScheduleSettingsView::buildRow() {
    Row row;
    row.widget = new QWidget();
    auto* line = new QHBoxLayout(row.widget);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);

    auto* names = new QWidget();
    // Fixed, so a long day name or the badge cannot push the bar out of line with the other rows.
    names->setFixedWidth(nameWidth);
    auto* nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(2);
    auto* title = new QHBoxLayout();
    title->setSpacing(6);
    row.name = new ThemeLabel(QString(), TextStyle::body, Theme::textPrimary);
    title->addWidget(row.name);
    auto* badge = new ScheduleTodayBadge();
    row.badge = badge;
    title->addWidget(badge);
    title->addStretch(1);
    nameColumn->addLayout(title);
    row.hours = new ThemeLabel(QString(), TextStyle::caption, Theme::textSecondary);
    nameColumn->addWidget(row.hours);
    line->addWidget(names);

    row.timeline = new DayTimeline(WorkDay::standard());
    // The handle's place depends on the bar within the row and on the row within the content, so
    // both are watched. Each row gets the filter because today's row changes.
    row.timeline->installEventFilter(this);
    row.widget->installEventFilter(this);
    line->addWidget(row.timeline, 1);

    auto* controls = new QWidget();
    controls->setFixedWidth(controlsWidth);
    auto* controlLine = new QHBoxLayout(controls);
    controlLine->setContentsMargins(0, 0, 0, 0);
    controlLine->setSpacing(8);
    controlLine->addStretch(1);
    row.edit = new PillButton(PillStyle::smallSecondaryPill, QStringLiteral("Edit"));
    controlLine->addWidget(row.edit);
    row.toggle = new ThemeSwitch(true);
    row.toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    controlLine->addWidget(row.toggle);
    line->addWidget(controls);

    // The slot's day changes with the week's order, so the handlers look it up when they run.
    const std::size_t slot = rows_.size();
    connect(row.edit, &QPushButton::clicked, this, [this, slot] { openEditor(rows_[slot].dayIndex); });
    row.toggle->onToggled = [this, slot](bool on) {
        const int index = rows_[slot].dayIndex;
        // Writes only a real difference, so a report of the state already stored causes no edit.
        if (model_.schedule().days[std::size_t(index)].enabled != on) model_.setDayEnabled(index, on);
    };
    return row;
}

// Day indices in display order, from a first weekday counted with Sunday as 1. For 2 the result is
// 1, 2, 3, 4, 5, 6, 0, Monday first. The second remainder keeps the result in 0 to 6 even for a
// first weekday of 0, where -1 becomes 6.
std::vector<int> ScheduleSettingsView::orderedDayIndices(int firstWeekday) {
    std::vector<int> order;
    for (int i = 0; i < 7; ++i) order.push_back(((firstWeekday - 1 + i) % 7 + 7) % 7);
    return order;
}

Date ScheduleSettingsView::now() const { return services_.clock ? services_.clock->now() : systemClock_.now(); }

const Calendar& ScheduleSettingsView::calendar() const {
    return services_.calendar ? *services_.calendar : ownCalendar_;
}

// Calendar counts weekdays from 1, the schedule's days start at 0.
int ScheduleSettingsView::todayIndex() const { return calendar().weekday(now()) - 1; }

// 1050 becomes 17:30. The clamp maps 1440 to 23:59, because QTime has no 24:00 and would be
// invalid.
QTime ScheduleSettingsView::timeOf(qint64 minute) {
    const qint64 m = std::clamp<qint64>(minute, 0, 1439);
    return QTime(int(m / 60), int(m % 60));
}

// The way back from `timeOf`: 17:30 gives 1050. An invalid time counts as midnight, since its hour
// and minute are both -1 and would add up to -61.
qint64 ScheduleSettingsView::minuteOf(QTime time) { return time.isValid() ? time.hour() * 60 + time.minute() : 0; }

QString ScheduleSettingsView::hoursText(int index) const {
    const WorkDay& day = model_.schedule().days[std::size_t(index)];
    const ClockFormat format = services_.appClock ? services_.appClock->format() : ClockFormat::system;
    // A minute as a time of 2001-01-01 in UTC: a day without daylight-saving gaps.
    const auto text = [format](qint64 minute) {
        // Minute 540 becomes 32400 seconds and reads as nine o'clock. Formatting in UTC keeps the
        // local zone from shifting it.
        return timeText(format, Date(60.0 * double(minute)), false, QLocale(), QTimeZone::utc());
    };
    return text(day.startMinute) + QStringLiteral(" \u2013 ") + text(day.endMinute);
}

// Null when no row has that day. The pointer leads into `rows_`, which no longer grows once the
// card is built.
const ScheduleSettingsView::Row* ScheduleSettingsView::rowFor(int dayIndex) const {
    for (const auto& row : rows_)
        if (row.dayIndex == dayIndex) return &row;
    return nullptr;
}

void ScheduleSettingsView::refresh() {
    refreshRows();
    refreshPause();
}

// Rewrites every row from the stored schedule, today's date and the calendar's first weekday. It
// can run at any time after construction and leaves no trace of the day a slot held before.
void ScheduleSettingsView::refreshRows() {
    const WorkSchedule& schedule = model_.schedule();
    summary_->setText(WeekSummary::line(schedule));
    for (std::size_t i = 0; i < presets_.size(); ++i)
        presets_[i]->setSelection(WeekSummary::matches(WeekSummary::allPresets[i], schedule), Theme::textPrimary,
                                  Theme::card);
    // Remembered so that `tick` can notice when the day has changed.
    today_ = todayIndex();
    const auto order = orderedDayIndices(calendar().firstWeekday());
    auto* content = static_cast<ScheduleHoursContent*>(content_);
    // Cleared first, so the highlight cannot stay on a row that is no longer today's.
    content->highlighted = nullptr;
    for (std::size_t slot = 0; slot < rows_.size(); ++slot) {
        Row& row = rows_[slot];
        row.dayIndex = order[slot];
        const WorkDay& day = schedule.days[std::size_t(row.dayIndex)];
        const bool isToday = row.dayIndex == today_;
        const QString name = scheduleDayName(row.dayIndex);
        row.name->setText(name);
        row.name->setFont(TextStyles::font(TextStyle::body, isToday ? QFont::DemiBold : QFont::Normal));
        row.badge->setVisible(isToday);
        const QString hours = day.enabled ? hoursText(row.dayIndex) : QStringLiteral("Day off");
        row.hours->setText(hours);
        row.timeline->setDay(day);
        row.timeline->setShowsNow(isToday);
        // Only today's bar moves the handle on. The others are cleared so that the row which was
        // today's stops calling.
        row.timeline->onTick = isToday ? std::function<void()>([this] { tick(); }) : std::function<void()>();
        row.edit->setEnabled(day.enabled);
        // Dimmed while the day is off: the pill has no disabled look of its own. An effect at
        // full opacity would still paint the pill through an offscreen copy, so there is none.
        if (!day.enabled && !row.edit->graphicsEffect()) {
            auto* dim = new QGraphicsOpacityEffect(row.edit);
            dim->setOpacity(0.5);
            row.edit->setGraphicsEffect(dim);
        } else if (day.enabled && row.edit->graphicsEffect()) {
            // Qt deletes the installed effect here, so the next day off makes a new one.
            row.edit->setGraphicsEffect(nullptr);
        }
        row.edit->setAccessibleName(QStringLiteral("Edit ") + name + QStringLiteral(" hours"));
        {
            // Setting the switch to the stored value must not come back as an edit by the user.
            const QSignalBlocker quiet(row.toggle);
            row.toggle->setChecked(day.enabled);
        }
        row.toggle->setAccessibleName(name);
        // Read out as, for example, "Monday, today, " and the hours, or "Sunday, day off".
        row.widget->setAccessibleName(name + (isToday ? QStringLiteral(", today, ") : QStringLiteral(", ")) +
                                      (day.enabled ? hours : QStringLiteral("day off")));
        if (isToday) content->highlighted = row.widget;
    }
    // The highlight is painted by the content, not by the row, so the content has to repaint.
    content_->update();
    // Comes last because it needs the new `today_` and the days just given to the rows.
    placeHandle();
}

// Refills both menus and shows either the resume button or the pause row, never both.
void ScheduleSettingsView::refreshPause() {
    const qint64 minutes = model_.schedule().idleThresholdMinutes;
    threshold_->setValue(scheduleMinutesText(minutes));
    // Choices are added anew on each refresh; without clearing they would pile up. Both ends of
    // the range are offered, and the entry equal to the stored value is marked as current.
    threshold_->clearChoices();
    for (qint64 m = WorkSchedule::idleThresholdRange.lowerBound; m <= WorkSchedule::idleThresholdRange.upperBound; ++m)
        threshold_->addChoice(scheduleMinutesText(m), QVariant::fromValue(m), m == minutes);
    // The caption explains missing idle detection, so it shows only while detection is
    // unavailable.
    awayCaption_->setVisible(!model_.idleDetectionAvailable());

    const bool paused = model_.isPaused();
    resume_->setVisible(paused);
    pauseRow_->setVisible(!paused);
    const qint64 hours = model_.pauseHours();
    pauseLength_->setValue(PauseLength::label(hours));
    pauseLength_->clearChoices();
    for (qint64 h : PauseLength::choices) pauseLength_->addChoice(PauseLength::label(h), QVariant::fromValue(h), h == hours);
}

// Builds the two cards without values. `refreshPause` fills in the menus and decides what is
// visible, so it has to run before the page is usable.
QWidget* ScheduleSettingsView::buildAwayAndPause() {
    auto* settings = new QWidget();
    auto* cards = new QVBoxLayout(settings);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(22);

    auto* away = new SettingsSection(QStringLiteral("Away"));
    auto* icon = new IconRow(QStringLiteral("figure.walk.departure"), Theme::textSecondary);
    threshold_ = new ValueMenu(QString());
    threshold_->setAccessibleName(QStringLiteral("Treat me as away after"));
    // The choice was stored as a qint64, and is read back as one. The menu's own text changes once
    // the model reports the new schedule.
    threshold_->onChoose = [this](const QVariant& value) { model_.setIdleThreshold(value.toLongLong()); };
    icon->contentLayout()->addWidget(new SettingRow(QStringLiteral("Treat me as away after"), threshold_));
    awayCaption_ = new CardCaption(QStringLiteral("Your cat can't tell when you're away, so reminders follow the clock."));
    icon->contentLayout()->addWidget(awayCaption_);
    away->contentLayout()->addWidget(icon);
    cards->addWidget(away);

    auto* pause = new SettingsSection(QStringLiteral("Pause"));
    auto* pauseColumn = new QVBoxLayout();
    pauseColumn->setSpacing(10);
    resume_ = new PillButton(PillStyle::pill, QStringLiteral("Resume reminders"));
    connect(resume_, &QPushButton::clicked, this, [this] { model_.resumeReminders(); });
    pauseColumn->addWidget(resume_, 0, Qt::AlignLeft);
    // One widget around the button, the word and the menu, so that they are hidden and shown
    // together.
    pauseRow_ = new QWidget();
    auto* row = new QHBoxLayout(pauseRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    pause_ = new PillButton(PillStyle::secondaryPill, QStringLiteral("Pause reminders"));
    connect(pause_, &QPushButton::clicked, this, [this] { model_.pauseReminders(); });
    row->addWidget(pause_);
    row->addWidget(new ThemeLabel(QStringLiteral("for"), TextStyle::body, Theme::textSecondary));
    pauseLength_ = new ValueMenu(QString());
    pauseLength_->setAccessibleName(QStringLiteral("Pause for"));
    pauseLength_->onChoose = [this](const QVariant& value) { model_.setPauseHours(value.toLongLong()); };
    row->addWidget(pauseLength_);
    row->addStretch(1);
    pauseColumn->addWidget(pauseRow_);
    pauseColumn->addWidget(
        new CardCaption(QStringLiteral("Pausing stops reminders, not your cat. To hide your cat, use Hide Cat.")));
    pause->contentLayout()->addLayout(pauseColumn);
    cards->addWidget(pause);

    column_ = new AwayPauseColumn(settings, new PageArt(QStringLiteral("schedule-cat"), 190, 3));
    return column_;
}

// Does nothing while another editor is open, for an index outside 0 to 6, or for a day that is
// off.
void ScheduleSettingsView::openEditor(int dayIndex) {
    if (editor_ || dayIndex < 0 || dayIndex > 6) return;
    const WorkDay& day = model_.schedule().days[std::size_t(dayIndex)];
    if (!day.enabled) return;
    editor_ = WorkHoursEditor::presentSheet(window(), scheduleDayName(dayIndex), timeOf(day.startMinute), timeOf(day.endMinute),
                                            services_.appClock);
    // Captures the day and not its slot, so the hours reach the right day even if the rows are
    // reordered while the sheet is open.
    editor_->onSet = [this, dayIndex](QTime start, QTime end) {
        // An end before the start goes through as it is: 22:00 to 06:00 is written as 1320 and
        // 360, a shift past midnight.
        model_.setDayHours(dayIndex, minuteOf(start), minuteOf(end));
    };
}

// Usually only the handle moves. When the day has changed, say from 6 to 0 after Saturday, the
// full refresh also moves the badge, the highlight and the tick itself.
void ScheduleSettingsView::tick() {
    // At midnight (or after a zone change) another row is today's.
    if (todayIndex() != today_)
        refreshRows();
    else
        placeHandle();
}

// Where the ball rests, in the content's coordinates; nothing as long as there is no handle.
std::optional<QPointF> ScheduleSettingsView::homePoint() const {
    if (!handle_) return std::nullopt;
    return handle_->centreInSpace();
}

// Needs a row for `today_` and a handle, and otherwise leaves everything where it is.
void ScheduleSettingsView::placeHandle() {
    const Row* today = rowFor(today_);
    if (!today || !handle_) return;
    const int minute = calendar().minuteOfDay(now());
    const QPointF onBar(today->timeline->xOf(minute), DayTimeline::height / 2.0);
    // `xOf` counts from the bar's left edge, so the bar's position in the content is added. A bar
    // at (150, 80) with the minute at 200 puts the centre at x 350, and at 80 plus half the bar's
    // height.
    handle_->placeCentre(QPointF(today->timeline->mapTo(content_, QPoint(0, 0))) + onBar);
    if (overlay_) {
        // Under the overlay without raising it: a raise repaints all of it.
        overlay_->keepOnTop();
        // Follows `keepOnTop`, so the handle ends up directly below the overlay and above the
        // rows.
        handle_->stackUnder(overlay_);
        overlay_->sync();
    }
}

// The model signals only values that changed, so the second call is needed for what depends on the
// time alone: today's row and the handle's place.
void ScheduleSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.refresh();
    refresh();
}

// Keeps the handle on its bar when the layout shifts. Events of the other rows are ignored, and
// none is swallowed.
bool ScheduleSettingsView::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::LayoutRequest) {
        const Row* today = rowFor(today_);
        if (watched == content_ || (today && (watched == today->timeline || watched == today->widget))) placeHandle();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace whiskerly
