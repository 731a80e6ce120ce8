/*
 * Builds the page's cards once and refills them from one immutable snapshot at a time. Change
 * signals from the model and the optional services lead to markDirty, which folds them into one
 * queued recompute; that gathers the inputs, makes an ActivityPageData and passes it to apply,
 * which updates labels, charts, reminder rows and timeline. Switching the range, toggling the
 * timeline and clearing the history call recompute directly. The cards have to exist before the
 * first recompute, because apply writes to their widgets without checking them.
 */
#include "Activity/ActivityPageView.h"

#include "Activity/ActivityBreakChart.h"
#include "Activity/ActivityFocusChart.h"
#include "Activity/ActivityRowViews.h"
#include "Activity/ChartLegend.h"
#include "Activity/RangeSwitch.h"
#include "Focus/FocusController.h"
#include "Focus/FocusHistoryStore.h"
#include "MainWindow/DashboardModel.h"
#include "Platform/Calendar.h"
#include "Platform/Clock.h"
#include "Platform/Log.h"
#include "Reminders/HealthyStatsModel.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/AppClock.h"
#include "Theme/ArtSlot.h"
#include "Theme/PageArt.h"
#include "Theme/PillButton.h"
#include "Theme/Reveal.h"
#include "Theme/StreakMark.h"
#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"
#include "Theme/ThemedDialog.h"
#include "Theme/ThemedDialogView.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace whiskerly {

namespace {

// setPixelSize takes whole pixels, so a fraction in the size is dropped.
QFont heroFont(double size) {
    QFont font;
    font.setPixelSize(int(size));
    font.setBold(true);
    return font;
}

// A plain text button in the accent text colour with the text-lift shadow.
class TintedTextButton final : public QAbstractButton {
public:
    TintedTextButton() {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The fixed size policy makes the layout use exactly this size, so the button follows its
    // text. A text 41.2 wide gives 42 + 4 = 46.
    QSize sizeHint() const override {
        const QFontMetricsF metrics(TextStyles::font(TextStyle::body));
        return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 4, int(std::ceil(metrics.height())) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(TextStyles::font(TextStyle::body));
        Theme::drawLiftedText(painter, QRectF(rect()), Qt::AlignCenter, text(), Theme::accentText.resolve(this),
                              Theme::textLift.resolve(this));
    }
    bool event(QEvent* event) override {
        // The colours are resolved in paintEvent, so a theme change needs only a repaint.
        if (event->type() == ThemeEnvironment::changedEventType()) update();
        return QAbstractButton::event(event);
    }
};

// Returned without a parent; the layout or stack it is added to has to take it over.
QWidget* column(int spacing) {
    auto* widget = new QWidget();
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

}  // namespace

ActivityPageView::ActivityPageView(Services services, QWidget* parent) : QWidget(parent), s_(std::move(services)) {
    // These three are used without a check. The focus, healthy, appClock and dashboard services
    // may be null and are tested wherever they are used.
    Q_ASSERT(s_.model && s_.clock && s_.calendar);
    setObjectName(QStringLiteral("activityPage"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(20);

    auto* switchRow = new QHBoxLayout();
    switchRow->addStretch(1);
    switch_ = new RangeSwitch();
    switchRow->addWidget(switch_);
    switchRow->addStretch(1);
    root->addLayout(switchRow);
    connect(switch_, &RangeSwitch::selectionChanged, this, &ActivityPageView::setRange);

    buildSummaryCard();
    buildFocusCard();
    buildByReminderCard();
    buildTimelineCard();

    stack_ = new AdaptiveStack(twoColumnsFrom, 20);
    QWidget* first = column(20);
    first->layout()->addWidget(summaryCard_);
    first->layout()->addWidget(focusCard_);
    // The stretch takes the spare height when the other column is taller, so both cards keep their
    // natural size at the top.
    static_cast<QVBoxLayout*>(first->layout())->addStretch(1);
    QWidget* second = column(20);
    second->layout()->addWidget(byReminderCard_);
    // The timeline card takes the spare height of this column, which goes with setFillHeight in
    // buildTimelineCard.
    static_cast<QVBoxLayout*>(second->layout())->addWidget(timelineCard_, 1);
    // Both columns take the full width: an equal share side by side, all of it stacked.
    stack_->addFillingWidget(first);
    stack_->addFillingWidget(second);
    root->addWidget(stack_);
    root->addStretch(1);

    observe();
    // Called directly, not through markDirty, so data_ is set and the widgets are filled before
    // the constructor returns.
    recompute();
}

ActivityPageView::~ActivityPageView() {
    // The sheet is presented on window(), not on this page, so it could outlast the page if it
    // were left alone.
    if (clearDialog_) delete clearDialog_.data();
}

// --- cards ---

void ActivityPageView::buildSummaryCard() {
    summaryCard_ = new ThemeCard(20);
    summaryCard_->setObjectName(QStringLiteral("activity.summaryCard"));
    auto* content = summaryCard_->contentLayout();
    content->setSpacing(14);

    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    QWidget* texts = column(4);
    // The labels start empty here and in the other cards; apply gives them their text.
    heroTitle_ = new ThemeLabel(QString(), TextStyle::subheadline, Theme::textSecondary);
    heroText_ = new ThemeLabel(QString(), heroFont(34), Theme::textPrimary);
    heroText_->setObjectName(QStringLiteral("activity.hero"));
    comparison_ = new ThemeLabel(QString(), TextStyle::subheadline, Theme::textSecondary);
    for (ThemeLabel* label : {heroTitle_, heroText_, comparison_}) texts->layout()->addWidget(label);
    top->addWidget(texts, 1, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(new PageArt(QStringLiteral("activity-cat"), 84, 3), 0, Qt::AlignTop);
    content->addLayout(top);

    breakChart_ = new ActivityBreakChart();
    content->addWidget(breakChart_);
    legend_ = new ChartLegend();
    content->addWidget(legend_);
}

void ActivityPageView::buildFocusCard() {
    focusCard_ = new ThemeCard(20);
    focusCard_->setObjectName(QStringLiteral("activity.focusCard"));
    auto* content = focusCard_->contentLayout();
    content->setSpacing(14);
    content->addWidget(new CardTitle(QStringLiteral("Focus")));

    QWidget* texts = column(8);
    focusHeadline_ = new ThemeLabel(QString(), heroFont(24), Theme::textPrimary);
    // Wrapping: the week's long headline never widens its column past the other one.
    focusHeadline_->setWordWrap(true);
    focusEmpty_ = new ThemeLabel(QString(), TextStyle::subheadline, Theme::textSecondary);
    balancedLine_ = new QWidget();
    auto* balanced = new QHBoxLayout(balancedLine_);
    balanced->setContentsMargins(0, 0, 0, 0);
    balanced->setSpacing(0);
    balanced->addWidget(new SymbolView(StreakMarks::symbol(StreakMark::healthy),
                                       TextStyles::pixelSize(TextStyle::subheadline),
                                       StreakMarks::color(StreakMark::healthy)));
    auto* balancedText = new ThemeLabel(QStringLiteral(" Balanced day: focus plus your stand, stretch and water breaks"),
                                        TextStyle::subheadline, Theme::textSecondary);
    balancedText->setWordWrap(true);
    balanced->addWidget(balancedText, 1);
    weekLine_ = new ThemeLabel(QString(), TextStyle::subheadline, Theme::textSecondary);
    weekLine_->setWordWrap(true);
    // A braced list needs one element type for the loop to deduce, hence the casts of the labels
    // to QWidget.
    for (QWidget* w : {static_cast<QWidget*>(focusHeadline_), static_cast<QWidget*>(focusEmpty_), balancedLine_,
                       static_cast<QWidget*>(weekLine_)})
        texts->layout()->addWidget(w);
    content->addWidget(texts);

    focusChart_ = new ActivityFocusChart();
    content->addWidget(focusChart_);
    content->addWidget(new ThemeLabel(QStringLiteral("Minutes focused"), TextStyle::caption, Theme::textSecondary));
}

void ActivityPageView::buildByReminderCard() {
    byReminderCard_ = new ThemeCard(20);
    byReminderCard_->setObjectName(QStringLiteral("activity.byReminderCard"));
    auto* content = byReminderCard_->contentLayout();
    content->setSpacing(12);
    content->addWidget(new CardTitle(QStringLiteral("By Reminder")));
    // The index ties three sequences together: row i shows ReminderKinds::allCases[i] and is later
    // filled from reminderRows[i] of the page data, so their orders must agree. Dividers go
    // between rows, with none above the first.
    for (std::size_t i = 0; i < reminderRows_.size(); ++i) {
        if (i > 0) content->addWidget(new ThemeDivider());
        reminderRows_[i] = new ActivityReminderRowView(ReminderKinds::allCases[i]);
        content->addWidget(reminderRows_[i]);
    }
}

void ActivityPageView::buildTimelineCard() {
    timelineCard_ = new ThemeCard(20);
    timelineCard_->setObjectName(QStringLiteral("activity.timelineCard"));
    timelineCard_->setFillHeight(true);
    auto* content = timelineCard_->contentLayout();
    content->setSpacing(10);
    content->addWidget(new CardTitle(QStringLiteral("Timeline")));

    emptyRow_ = new QWidget();
    auto* empty = new QHBoxLayout(emptyRow_);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(14);
    empty->addWidget(new ArtSlot(QStringLiteral("empty-state"), QImage(), QSizeF(120, 90)));
    emptyText_ = new ThemeLabel(QString(), TextStyle::body, Theme::textSecondary);
    emptyText_->setWordWrap(true);
    empty->addWidget(emptyText_, 1);
    content->addWidget(emptyRow_);

    auto* list = new QWidget();
    // Kept as a member because applyTimeline adds and replaces the rows in this layout.
    timelineList_ = new QVBoxLayout(list);
    timelineList_->setContentsMargins(0, 0, 0, 0);
    timelineList_->setSpacing(10);
    content->addWidget(list);
    // Takes up the free height between the rows and the footer, which keeps the footer at the
    // bottom of a stretched card.
    content->addStretch(1);

    auto* footer = new QHBoxLayout();
    footer->setContentsMargins(0, 0, 0, 0);
    showAll_button_ = new TintedTextButton();
    connect(showAll_button_, &QAbstractButton::clicked, this, &ActivityPageView::toggleTimeline);
    footer->addWidget(showAll_button_, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    clearButton_ = new PillButton(PillStyle::smallSecondaryPill, QStringLiteral("Clear History…"));
    clearButton_->setSelection(false, Theme::warning, Theme::card);
    connect(clearButton_, &QAbstractButton::clicked, this, &ActivityPageView::confirmClear);
    footer->addWidget(clearButton_, 0, Qt::AlignVCenter);
    content->addLayout(footer);
}

// --- redraws ---

void ActivityPageView::observe() {
    ReminderSettingsViewModel* model = s_.model;
    // The signals in one list must share a pointer type for the loop to deduce it, so each sender
    // has a list of its own.
    for (auto signal : {&ReminderSettingsViewModel::historyEventsChanged, &ReminderSettingsViewModel::recentEventsChanged,
                        &ReminderSettingsViewModel::remindersChanged, &ReminderSettingsViewModel::scheduleChanged})
        connect(model, signal, this, &ActivityPageView::markDirty);
    if (FocusController* focus = s_.focus) {
        // Not the per-second countdown: a session counts here only once it has ended.
        for (auto signal : {&FocusController::configurationChanged, &FocusController::phaseChanged,
                            &FocusController::todayCompletedChanged, &FocusController::todayFocusTimesChanged,
                            &FocusController::todayFocusedSecondsChanged, &FocusController::lifetimeChanged,
                            &FocusController::streakChanged})
            connect(focus, signal, this, &ActivityPageView::markDirty);
    }
    if (s_.healthy) connect(s_.healthy, &HealthyStatsModel::bestDaysChanged, this, &ActivityPageView::markDirty);
    if (s_.appClock) connect(s_.appClock, &AppClock::formatChanged, this, &ActivityPageView::markDirty);
    if (DashboardModel* dashboard = s_.dashboard) {
        for (auto signal : {&DashboardModel::tilesChanged, &DashboardModel::progressChanged,
                            &DashboardModel::greetingChanged, &DashboardModel::isWorkingChanged})
            connect(dashboard, signal, this, &ActivityPageView::markDirty);
        // Connected by itself because its pointer type belongs to CatMenuDashboard and would not
        // fit the DashboardModel list above.
        connect(dashboard, &CatMenuDashboard::changed, this, &ActivityPageView::markDirty);
    }
}

// Folds a burst of signals into one redraw: if three arrive before the event loop comes round, the
// first queues the call and the other two return at once.
void ActivityPageView::markDirty() {
    if (dirty_) return;
    dirty_ = true;
    // With this page as the context object, Qt drops the queued call if the page is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct recompute may have run since the call was queued. It has cleared the flag,
            // so the work is not done twice.
            if (dirty_) recompute();
        },
        Qt::QueuedConnection);
}

void ActivityPageView::recompute() {
    // Cleared before the inputs are read, so a change signalled during this pass queues another
    // one instead of being swallowed.
    dirty_ = false;
    ++recomputes_;
    // Read once, so the session look-back and everything derived from in.now refer to the same
    // instant.
    const Date now = s_.clock->now();
    ActivityPageData::Inputs in;
    in.range = range_;
    in.events = s_.model->historyEvents();
    // Without a focus controller the sessions stay at their default, and the page is made from the
    // reminder data alone.
    if (s_.focus) in.sessions = s_.focus->history().sessions(now - ActivityPageData::focusLookBack);
    in.reminders = s_.model->reminders();
    in.schedule = s_.model->schedule();
    if (s_.healthy) in.bestDays = s_.healthy->bestDays();
    in.clockFormat = s_.appClock ? s_.appClock->format() : ClockFormat::system;
    in.locale = QLocale();
    in.now = now;
    in.calendar = *s_.calendar;
    in.allTimelineRows = showAll_;
    // One const snapshot is shared by the page and both charts, so none of them can change what
    // another one reads.
    apply(std::make_shared<const ActivityPageData>(ActivityPageData::make(in)));
}

// Can run as often as needed: setShownIfChanged and the comparisons below leave widgets alone when
// their state already fits.
void ActivityPageView::apply(std::shared_ptr<const ActivityPageData> data) {
    data_ = std::move(data);
    const ActivityPageData& d = *data_;
    const bool week = d.range == ActivityRange::week;
    // Keeps the switch in step with the data. Should it signal this change back, setRange returns
    // early, as range_ already has that value.
    if (switch_->selection() != d.range) switch_->setSelection(d.range);

    setLabelText(heroTitle_, d.heroTitle);
    setLabelText(heroText_, d.heroText);
    // The optional is read only when it holds a value. Otherwise the label keeps its old text and
    // the next line hides it.
    if (d.comparisonText) setLabelText(comparison_, *d.comparisonText);
    setShownIfChanged(comparison_, d.comparisonText.has_value());
    const QString summary = d.heroTitle + QStringLiteral(", ") + d.heroText +
                            (d.comparisonText ? QStringLiteral(", ") + *d.comparisonText : QString());
    // The hero label carries the whole summary as its accessible name: title, hero text and, when
    // there is one, the comparison, joined by commas.
    if (heroText_->accessibleName() != summary) heroText_->setAccessibleName(summary);
    breakChart_->setData(data_);
    legend_->setCounts(d.kindTotals);

    // The card shows only with a focus controller whose configuration is enabled. Its contents are
    // filled in either way, so they are current when the card appears.
    setShownIfChanged(focusCard_, s_.focus && s_.focus->configuration().enabled);
    setLabelText(focusHeadline_, d.focusHeadline);
    setLabelText(focusEmpty_, d.focusEmptyText);
    setShownIfChanged(focusHeadline_, d.hasFocus);
    setShownIfChanged(focusEmpty_, !d.hasFocus);
    // This line speaks of today only, so the week range leaves it out.
    setShownIfChanged(balancedLine_, !week && d.todayBalanced);
    if (d.weekLine) setLabelText(weekLine_, *d.weekLine);
    setShownIfChanged(weekLine_, d.weekLine.has_value());
    focusChart_->setData(data_);

    for (std::size_t i = 0; i < reminderRows_.size(); ++i) reminderRows_[i]->setRow(d.reminderRows[i]);

    applyTimeline();
}

void ActivityPageView::applyTimeline() {
    const ActivityPageData& d = *data_;
    const std::size_t total = d.timeline.size();
    const std::size_t collapsed = std::size_t(ActivityPageData::collapsedTimelineRows);
    // If the limit were 5, a timeline of 8 would show 5 rows collapsed and 8 expanded, while one
    // of 4 would show 4 either way. It never exceeds total, which keeps the iterator range below
    // valid.
    const std::size_t shown = showAll_ || total <= collapsed ? total : collapsed;
    std::vector<ActivityTimelineEntry> entries(d.timeline.begin(), d.timeline.begin() + std::ptrdiff_t(shown));
    // Rows are rebuilt only when the visible entries differ, so a redraw caused by something else
    // keeps the existing widgets.
    if (entries != shownEntries_) {
        shownEntries_ = std::move(entries);
        // Deleting a widget also takes it out of its layout. Both vectors are cleared straight
        // after, before the loop refills them, so no dead pointer stays behind.
        for (QWidget* w : timelineRows_) delete w;
        for (QWidget* w : timelineDividers_) delete w;
        timelineRows_.clear();
        timelineDividers_.clear();
        for (std::size_t i = 0; i < shownEntries_.size(); ++i) {
            // Three entries give three rows and two dividers.
            if (i > 0) {
                timelineDividers_.push_back(new ThemeDivider());
                timelineList_->addWidget(timelineDividers_.back());
            }
            timelineRows_.push_back(new ActivityTimelineRowView(shownEntries_[i]));
            timelineList_->addWidget(timelineRows_.back());
        }
    }
    setLabelText(emptyText_, d.timelineEmptyText);
    setShownIfChanged(emptyRow_, total == 0);
    const QString toggle = showAll_ ? QStringLiteral("Show less") : QStringLiteral("Show all (%1)").arg(total);
    if (showAll_button_->text() != toggle) {
        showAll_button_->setText(toggle);
        showAll_button_->updateGeometry();
    }
    // Depends on the total, not on the rows shown, so the button stays in place to collapse an
    // expanded list.
    setShownIfChanged(showAll_button_, total > collapsed);
    // Asks the stores, not the visible timeline, so the button can be enabled while the list above
    // is empty.
    const bool clearable = hasAnythingToClear();
    if (clearButton_->isEnabled() != clearable) clearButton_->setEnabled(clearable);
}

void ActivityPageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They neither refresh the data nor replay the bars' reveal.
    if (event->spontaneous()) return;
    // Changes that these refreshes signal come back through markDirty and are drawn in a later
    // recompute.
    s_.model->refresh();
    if (s_.focus) s_.focus->refreshToday();
    breakChart_->reveal()->start();
    focusChart_->reveal()->start();
}

void ActivityPageView::setRange(ActivityRange range) {
    if (range == range_) return;
    range_ = range;
    // Started before recompute, so the logged time covers making the data, applying it and the
    // break chart's first paint.
    rangeTimer_.start();
    timingRange_ = true;
    // The callback stays installed after that paint, and timingRange_ limits it to one log line
    // per switch. A switch always leads to a repaint, since the chart's drawsTheSame compares the
    // range. A second switch before the paint restarts the timer, so only the later one is logged.
    breakChart_->onPainted = [this] {
        if (!timingRange_) return;
        timingRange_ = false;
        qCInfo(Log::performance).noquote()
            << QStringLiteral("Activity range shown in %1 ms").arg(rangeTimer_.elapsed());
    };
    recompute();
}

void ActivityPageView::toggleTimeline() {
    // recompute passes the flag on to the page data, and applyTimeline uses it for the row count
    // and the button text.
    showAll_ = !showAll_;
    recompute();
}

// --- clearing ---

// The focus history keeps 30 days, longer than the lists above show: any session in it counts.
bool ActivityPageView::hasAnythingToClear() const {
    if (!s_.model->recentEvents().empty() || !s_.model->historyEvents().empty()) return true;
    // The distant past as the start asks for every session still kept, not just those within
    // focusLookBack.
    return s_.focus && !s_.focus->history().sessions(Date::distantPast()).empty();
}

void ActivityPageView::confirmClear() {
    // While a sheet is open another call does nothing, so two sheets cannot be stacked.
    if (clearDialog_ || !clearButton_->isEnabled()) return;
    ThemedDialog dialog;
    dialog.title = QStringLiteral("Clear your activity history?");
    dialog.message = QStringLiteral(
        "Every recorded break and focus session on this computer goes. This can't be undone.");
    // The action may run after the page is gone. The guarded pointer is null by then, and the
    // action does nothing.
    QPointer<ActivityPageView> self = this;
    dialog.actions.emplace_back(QStringLiteral("Cancel"), ThemedDialog::Role::cancel);
    dialog.actions.emplace_back(QStringLiteral("Clear History"), ThemedDialog::Role::destructive, [self] {
        if (self) self->clearHistory();
    });
    clearDialog_ = ThemedDialogView::presentSheet(window(), std::move(dialog));
}

void ActivityPageView::clearHistory() {
    // The model refreshes its lists either way; what could not be cleared stays listed.
    if (!s_.model->clearHistory())
        qCWarning(Log::history) << "The activity history could not be cleared; the page shows what stayed";
    // Redraws at once instead of waiting for signals, and applyTimeline sets the clear button
    // again from what is left.
    recompute();
}

}  // namespace whiskerly
