/*
 * Lays out the Reminders page and decides when each part of it is redrawn. Signals from the two
 * models and the app clock lead to one queued refreshValues(), which updates the cards, today's
 * progress, the options and the streak bubble. A separate single-shot timer redraws only the
 * next-reminder lines; showing the page starts it and hiding the page stops it. The cat sits
 * outside the layouts, so every change of geometry that could move its space has to end in
 * placeCat().
 */
#include "Settings/ReminderSettingsView.h"

#include "Bubbles/DrawnBubbleView.h"
#include "Bubbles/InlineCloudBubble.h"
#include "Platform/Clock.h"
#include "Reminders/HealthyStatsModel.h"
#include "Settings/PeekingCat.h"
#include "Settings/ReminderKindCard.h"
#include "Settings/ReminderOptionsCard.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Settings/TodayProgressCard.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/AppClock.h"
#include "Theme/ThemeEnvironment.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace whiskerly {

namespace {

// How far the options reach over the cat's frame.
constexpr int catCovered = 25;
constexpr int catTrailing = 28;

}  // namespace

ReminderSettingsView::ReminderSettingsView(Services services, QWidget* parent)
    : QWidget(parent), s_(std::move(services)) {
    // These four are used without further checks. The app clock, the bubble art and the art
    // function may be missing, and each is tested before use.
    Q_ASSERT(s_.model && s_.healthy && s_.clock && s_.calendar);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    stack_ = new AdaptiveStack(sideBySideFrom, columnSpacing, this);
    outer->addWidget(stack_);
    outer->addStretch(1);

    left_ = new QWidget(stack_);
    auto* leftColumn = new QVBoxLayout(left_);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(cardSpacing);
    auto* row = new QHBoxLayout;
    row->setSpacing(cardSpacing);
    for (ReminderKind kind : ReminderKinds::allCases) {
        auto* card = new ReminderKindCard(kind, *s_.model, s_.art ? s_.art(kind) : QImage(), left_);
        // The kind's numeric value is the index, here and in card(), so the kinds must stay within
        // 0 to 2.
        cards_[std::size_t(kind)] = card;
        row->addWidget(card);
    }
    leftColumn->addLayout(row);
    today_ = new TodayProgressCard(left_);
    leftColumn->addWidget(today_, 1);
    stack_->addWidget(left_);

    right_ = new QWidget(stack_);
    right_->setMinimumWidth(rightColumnMinimum);
    right_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* rightColumn = new QVBoxLayout(right_);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    cornerContent_ = new QWidget;
    cornerContent_->setToolTip(streakHelp);
    auto* corner = new QVBoxLayout(cornerContent_);
    corner->setContentsMargins(0, 0, 0, 0);
    corner->setSpacing(0);
    if (s_.bubbleArt) {
        bubble_ = new InlineCloudBubble(*s_.bubbleArt, s_.appearance, cornerContent_);
        bubble_->setScale(0.75);
        bubble_->setTextBoost(2);
        auto* bubbleRow = new QHBoxLayout;
        bubbleRow->setContentsMargins(0, 0, 16, 0);
        bubbleRow->addStretch(1);
        bubbleRow->addWidget(bubble_);
        corner->addLayout(bubbleRow);
    }
    // The cat is placed over this space by geometry; the options below it cover its foot.
    catSpace_ = new QWidget(cornerContent_);
    // The space is 25 shorter than the cat's shown height, so the last 25 fall beneath the options
    // card that follows.
    catSpace_->setFixedHeight(PeekingCat::shownHeight - catCovered);
    corner->addWidget(catSpace_);
    corner_ = new WideOnly(cornerContent_, right_);
    rightColumn->addWidget(corner_);
    options_ = new ReminderOptionsCard(*s_.model, right_);
    rightColumn->addWidget(options_);
    rightColumn->addStretch(1);
    cat_ = new PeekingCat(s_.art ? s_.art(ReminderKind::stand) : QImage(), right_);
    // The cat was created after the options and would be painted over them. Raising the options
    // lets them cover its foot.
    options_->raise();
    right_->installEventFilter(this);
    catSpace_->installEventFilter(this);
    stack_->addWidget(right_);

    minuteTimer_ = new QTimer(this);
    minuteTimer_->setSingleShot(true);
    // Qt's default coarse timer may be off by 5%, up to 3 seconds on a full minute, which would
    // show in a line that counts minutes.
    minuteTimer_->setTimerType(Qt::PreciseTimer);
    connect(minuteTimer_, &QTimer::timeout, this, &ReminderSettingsView::minuteTick);

    ReminderSettingsViewModel* model = s_.model;
    for (auto signal : {&ReminderSettingsViewModel::remindersChanged, &ReminderSettingsViewModel::scheduleChanged,
                        &ReminderSettingsViewModel::dueTimesChanged, &ReminderSettingsViewModel::pausedUntilChanged,
                        &ReminderSettingsViewModel::isHoldingChanged, &ReminderSettingsViewModel::isWorkingChanged,
                        &ReminderSettingsViewModel::notificationAuthorizationChanged})
        connect(model, signal, this, &ReminderSettingsView::scheduleRefresh);
    for (auto signal : {&HealthyStatsModel::todayChanged, &HealthyStatsModel::kindStreaksChanged,
                        &HealthyStatsModel::streakLineChanged})
        connect(s_.healthy, signal, this, &ReminderSettingsView::scheduleRefresh);
    if (s_.appClock) connect(s_.appClock, &AppClock::formatChanged, this, &ReminderSettingsView::scheduleRefresh);

    applyPageWidth();
    refreshValues();
}

ReminderSettingsView::~ReminderSettingsView() = default;

int ReminderSettingsView::leftColumnWidth(double pageWidth) {
    // The gaps must match the row's spacing. At a page width of 980 this is 3 * 200 + 2 * 12 =
    // 624; below that it is 3 * 180 + 24 = 564.
    return 3 * ReminderKindCard::cardWidth(pageWidth) + 2 * cardSpacing;
}

QString ReminderSettingsView::timeText(Date date) const {
    // The zone is read at each call because the calendar object is replaced in place when the zone
    // changes.
    const QTimeZone zone = s_.calendar->timeZone();
    if (s_.appClock) return s_.appClock->timeText(date, false, zone);
    return AppClock().timeText(date, false, zone);
}

// The first change queues a refresh and those that follow find the flag set and return. If
// refreshValues() runs directly in the meantime it clears the flag, and the queued call then does
// nothing.
void ReminderSettingsView::scheduleRefresh() {
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refreshPending_) refreshValues();
    });
}

void ReminderSettingsView::refreshValues() {
    // Cleared before the values are read, so a change signalled during the refresh queues another
    // one instead of being lost.
    refreshPending_ = false;
    ++refreshes_;
    refreshLines();
    today_->refresh(*s_.model, *s_.healthy);
    options_->refresh();
    if (bubble_) bubble_->setText(s_.healthy->streakLine());
}

void ReminderSettingsView::refreshLines() {
    // One reading of the clock serves all the cards, so their lines can't fall on two sides of a
    // minute.
    const Date now = s_.clock->now();
    const auto time = [this](Date date) { return timeText(date); };
    for (ReminderKindCard* card : cards_) card->refresh(now, *s_.calendar, time);
}

void ReminderSettingsView::minuteTick() {
    refreshLines();
    armMinuteTimer();
}

void ReminderSettingsView::armMinuteTimer() {
    // From the wall clock each time, so a clock change is caught at the next minute.
    const double seconds = s_.clock->now().secondsSinceReferenceDate;
    // The start of the next minute: at 125.5 seconds it is (2 + 1) * 60 = 180, a wait of 54500 ms.
    // Exactly on a minute it is the following one. The wait is rounded up so the timer doesn't aim
    // before the boundary, and kept at 1 ms or more.
    const double next = (std::floor(seconds / 60) + 1) * 60;
    minuteTimer_->start(qMax(1, int(std::ceil((next - seconds) * 1000))));
}

void ReminderSettingsView::applyPageWidth() {
    const double width = ThemeEnvironment::pageWidth(this);
    // The cards and the column take the same page width; with different ones the three cards
    // wouldn't fill the column exactly.
    for (ReminderKindCard* card : cards_) card->setPageWidth(width);
    left_->setFixedWidth(leftColumnWidth(width));
}

void ReminderSettingsView::placeCat() {
    // Over the corner's cat space, trailing; hidden with the corner in the stacked layout.
    const bool shown = corner_->isVisibleTo(right_) && !corner_->isHidden();
    cat_->setVisible(shown);
    if (!shown) return;
    // The space is nested inside the corner while the cat is a child of the right column, so the
    // position has to be translated.
    const QPoint top = catSpace_->mapTo(right_, QPoint(0, 0));
    cat_->move(right_->width() - catTrailing - PeekingCat::side, top.y());
    options_->raise();
}

bool ReminderSettingsView::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == right_ || watched == catSpace_) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show ||
         event->type() == QEvent::Hide || event->type() == QEvent::LayoutRequest))
        placeCat();
    // The events are only watched. Passing them on lets both widgets handle them as usual.
    return QWidget::eventFilter(watched, event);
}

bool ReminderSettingsView::event(QEvent* event) {
    if (event->type() == ThemeEnvironment::changedEventType()) {
        applyPageWidth();
        placeCat();
    }
    return QWidget::event(event);
}

void ReminderSettingsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A taller right column stretches the left one, so "Today" takes the difference.
    const bool wide = stack_->isWide();
    // Zero in the stacked layout removes the minimum left over from a wide one.
    left_->setMinimumHeight(wide ? right_->sizeHint().height() : 0);
    placeCat();
}

void ReminderSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The models go first so the page opens with current values. Signals they emit queue a
    // refresh, which the direct refreshValues() below makes unnecessary.
    s_.model->refresh();
    s_.healthy->refresh();
    refreshValues();
    armMinuteTimer();
    placeCat();
}

void ReminderSettingsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    minuteTimer_->stop();
}

}  // namespace whiskerly
