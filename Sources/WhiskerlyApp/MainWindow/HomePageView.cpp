/*
 * Lays out the home page and keeps it in step with the models and the wall clock. A refresh takes
 * one snapshot, then updates the scene, the cards, the clock, the badge and the chart from it; the
 * timers redraw from the stored snapshot without asking the models again. Widgets are built once,
 * except the week and focus cards, which come and go with the snapshot and clear `arranged_` so
 * that the layout is rebuilt. Width changes of the scroll area's viewport choose between the two
 * arrangements. The timers are armed on show and stopped on hide, and a refresh restarts them only
 * if they were already running.
 */
#include "MainWindow/HomePageView.h"

#include "MainWindow/HomeClockView.h"
#include "MainWindow/HomeProgressCard.h"
#include "MainWindow/HomeSceneView.h"
#include "MainWindow/PinnedColumnLayout.h"
#include "MainWindow/RoomPageLayout.h"
#include "MainWindow/WalkingPaws.h"
#include "MainWindow/WorkdayBadge.h"
#include "MainWindow/YourProgressChart.h"
#include "Dashboard/ProgressTimeline.h"
#include "Platform/TimeEvents.h"
#include "Theme/ArtLibrary.h"
#include "Theme/OverlayScrollers.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeBackground.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"
#include "Today/WorkdayStatus.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace whiskerly {

namespace {

// Width over height of the scene pictures.
constexpr double homeArtAspect = 1672.0 / 941.0;
// Compared exactly in weekLineCatName, so it has to stay equal to the display name given to a cat
// without a name.
const QString homeUnnamedCat = QStringLiteral("Your Cat");

// A soft shadow in the page's top colour behind text that sits on the picture.
void homeShadow(QWidget* widget, double alpha) {
    // The widget owns the effect, and setting a new one deletes the old. The colour is resolved
    // once, here, so it does not follow a later change of appearance; homeRecolourShadow does
    // that.
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 0);
    QColor color = Theme::backgroundTop.resolve(widget);
    color.setAlphaF(float(alpha));
    shadow->setColor(color);
    widget->setGraphicsEffect(shadow);
}

void homeRecolourShadow(QWidget* widget, double alpha) {
    // The cast gives null both for no effect and for an effect of another kind, and either is left
    // alone.
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(widget->graphicsEffect())) {
        QColor color = Theme::backgroundTop.resolve(widget);
        color.setAlphaF(float(alpha));
        shadow->setColor(color);
    }
}

// Milliseconds from `now` to the next multiple of `period` on the wall clock, a little after it.
int homeDelayToNext(Date now, int period) {
    // At 7.3 seconds past a minute with a period of 15000, `into` is 7300 and the delay 7700 + 5 =
    // 7705 ms. Exactly on a boundary `into` is 0 and a whole period follows, never a zero delay.
    // The extra 5 ms put the tick just past the boundary, so that it reads the new value and not
    // the old one.
    const double ms = now.unixSeconds() * 1000;
    const double into = std::fmod(ms, double(period));
    return int(std::ceil(double(period) - into)) + 5;
}

}  // namespace

HomePageView::HomePageView(Services services, QWidget* parent) : QWidget(parent), s_(std::move(services)) {
    // `now` and `calendar` are called without a check everywhere else, so they are filled in
    // before anything can refresh. The other services may stay empty and are tested where they are
    // used.
    if (!s_.now) s_.now = [] { return Date::fromQDateTime(QDateTime::currentDateTimeUtc()); };
    if (!s_.calendar) s_.calendar = [] { return Calendar::current(); };
    setObjectName(QStringLiteral("home"));
    setAttribute(Qt::WA_TranslucentBackground);
    build();
    // The scene pictures stay decoded while the window shows them.
    ArtLibrary::holdWhileVisible(this);
    if (s_.timeEvents) {
        connect(s_.timeEvents, &TimeEvents::dayChanged, this, [this] { refresh(); });
        connect(s_.timeEvents, &TimeEvents::clockChanged, this, [this] { refresh(); });
        connect(s_.timeEvents, &TimeEvents::timeZoneChanged, this, [this] { refresh(); });
    }
    // The first reading happens before the page is shown and is a full one whatever is asked. It
    // starts no timers, as none is running yet.
    refresh();
}

HomePageView::~HomePageView() = default;

QString HomePageView::weekLineCatName(const QString& displayName) {
    return displayName == homeUnnamedCat ? QString() : displayName;
}

QStringList HomePageView::wrapUpLines(const Snapshot& snapshot) {
    QStringList lines;
    if (snapshot.weekRecapLine) lines << *snapshot.weekRecapLine;
    if (snapshot.wrapUpLine) lines << *snapshot.wrapUpLine;
    return lines;
}

bool HomePageView::prefersWide(double contentWidth, double wideArrangementMinimum) {
    // Both limits count. With a left column that needs 420 points the arrangement needs 420 + 24 +
    // 340 = 784, so content 770 wide stays in one column although it is over 760.
    return contentWidth >= wideMinimum && contentWidth >= wideArrangementMinimum;
}

// A page 800 wide leaves 752 for the content, one column; at 808 it reaches 760, and from 1048 on
// it stays at 1000.
double HomePageView::contentWidth(double pageWidth) { return std::min(pageWidth - 2 * padding, maxContentWidth); }

void HomePageView::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("home.scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    // The viewport is watched rather than the page, since its size is what the content really
    // gets; see eventFilter.
    scroll_->viewport()->installEventFilter(this);
    outer->addWidget(scroll_);

    room_ = new QWidget();
    room_->setAutoFillBackground(false);
    roomLayout_ = new RoomPageLayout(room_);
    scene_ = new HomeSceneView(room_);
    roomLayout_->addWidget(scene_);
    auto* content = new QWidget(room_);
    auto* contentRow = new QHBoxLayout(content);
    contentRow->setContentsMargins(padding, padding, padding, padding);
    contentRow->setSpacing(0);
    column_ = new QWidget(content);
    column_->setMaximumWidth(int(maxContentWidth));
    // The column grows up to its maximum width, and the empty stretch after it takes what is left
    // in a wide window.
    contentRow->addWidget(column_, 1);
    contentRow->addStretch(0);
    roomLayout_->addWidget(content);
    // The room was made without a parent; the scroll area owns it from here.
    scroll_->setWidget(room_);
    // The page's backdrop shows through: the scroll area would fill its content.
    room_->setAutoFillBackground(false);
    OverlayScrollers::apply(scroll_);

    greetingBox_ = new QWidget(column_);
    greetingLayout_ = new QVBoxLayout(greetingBox_);
    greetingLayout_->setContentsMargins(0, 0, 0, 0);
    greetingLayout_->setSpacing(8);
    greeting_ = new ThemeLabel(QString(), TextStyles::font(TextStyle::largeTitle, QFont::Bold), Theme::textPrimary,
                               greetingBox_);
    ThemeAccessibility::mark(greeting_, ThemeAccessibility::Kind::heading);
    greeting_->setWordWrap(true);
    greetingLayout_->addWidget(greeting_);
    tipSlot_ = new QWidget(greetingBox_);
    auto* tipLayout = new QVBoxLayout(tipSlot_);
    tipLayout->setContentsMargins(0, 4, 0, 0);
    tipSlot_->hide();
    greetingLayout_->addWidget(tipSlot_, 0, Qt::AlignLeft);
    greetingLayout_->addStretch(1);

    // The clock draws its own halo: a blurred shadow would be composed again at every second.
    clock_ = new HomeClockView(column_);
    // Lets the clock ask whether the picture behind it is still fading.
    clock_->backdropMoving = [this] { return scene_ && scene_->isFading(); };
    badge_ = new WorkdayBadge({}, {}, [this] {
        if (s_.open) s_.open(AppPage::schedule);
    }, column_);
    homeShadow(badge_, 0.8);

    quoteRow_ = new QWidget(column_);
    quoteRow_->setMaximumWidth(quoteMaxWidth);
    auto* quoteLayout = new QHBoxLayout(quoteRow_);
    quoteLayout->setContentsMargins(0, 0, 0, 0);
    quoteLayout->setSpacing(12);
    paws_ = new WalkingPaws(1, quoteRow_);
    quoteLayout->addWidget(paws_, 0, Qt::AlignVCenter);
    QFont quoteFont = TextStyles::font(TextStyle::title3, QFont::Light);
    quoteFont.setItalic(true);
    quote_ = new ThemeLabel(QString(), quoteFont, Theme::textPrimary, quoteRow_);
    quote_->setWordWrap(true);
    quote_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    quoteLayout->addWidget(quote_, 1);
    homeShadow(quote_, 0.8);
    quoteRow_->hide();

    progress_ = new HomeProgressCard(true, [this](AppPage page) {
        if (s_.open) s_.open(page);
    }, column_);
    chart_ = new YourProgressChart(s_.appClock, column_);

    minuteTimer_ = new QTimer(this);
    // Both timers fire once and are armed again from the wall clock after each tick, so lateness
    // does not add up. They are precise because Qt's default coarse timer may be off by 5 percent,
    // 3 seconds in a minute, and could fire before the boundary.
    minuteTimer_->setSingleShot(true);
    minuteTimer_->setTimerType(Qt::PreciseTimer);
    connect(minuteTimer_, &QTimer::timeout, this, &HomePageView::onMinute);
    clockTimer_ = new QTimer(this);
    clockTimer_->setSingleShot(true);
    clockTimer_->setTimerType(Qt::PreciseTimer);
    connect(clockTimer_, &QTimer::timeout, this, &HomePageView::onClockTick);
}

void HomePageView::setTipPill(QWidget* pill) {
    // Setting the same pill again must stop here, or it would be deleted and then shown.
    if (pill == tipPill_) return;
    // Deleted later because this can be called from the pill's own dismissal, while its code is
    // still running.
    if (tipPill_) tipPill_->deleteLater();
    tipPill_ = pill;
    if (pill) {
        pill->setParent(tipSlot_);
        tipSlot_->layout()->addWidget(pill);
        pill->show();
    }
    tipSlot_->setVisible(pill != nullptr);
}

void HomePageView::setWeekAccessory(QWidget* accessory) {
    if (week_) week_->setAccessory(accessory);
}

void HomePageView::refreshSoon(Reading reading) {
    // Within a burst the request can only widen: today, all, today ends in one full reading.
    if (reading == Reading::all) queuedReading_ = Reading::all;
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // The flag and the queued reading are reset before the refresh, so a change announced
        // while it runs queues another one instead of being lost.
        refreshQueued_ = false;
        const Reading queued = queuedReading_;
        queuedReading_ = Reading::today;
        refresh(queued);
    });
}

void HomePageView::refresh(Reading reading) {
    const Date now = s_.now();
    const Calendar calendar = s_.calendar();
    if (s_.read) {
        // The snapshot is replaced as a whole, so the week is set aside first and put back after a
        // reading of today alone. The first reading is always full, as there is no earlier week to
        // keep.
        std::optional<WeekGlanceView::Content> week = snapshot_.week;
        snapshot_ = s_.read(now, calendar, read_ ? reading : Reading::all);
        if (read_ && reading == Reading::today) snapshot_.week = std::move(week);
    }
    read_ = true;
    // The scene first: a night scene darkens the page before new cards are made on it.
    updateScene(now, calendar);
    applySnapshot();
    updateCardOverArt();
    lastCalendar_ = calendar;
    updateClock(now, calendar);
    updateBadge(now, calendar);
    updateChart(now, calendar);
    // A running timer may be wrong by now: the clock may have been set, or seconds turned on while
    // up to 15 seconds were left to wait. A hidden page has no running timer and gets none here.
    if (timersRunning()) {
        armMinute();
        armClock();
    }
}

void HomePageView::redrawNow() { refresh(); }

void HomePageView::applySnapshot() {
    setLabelText(greeting_, snapshot_.greeting);
    const QStringList lines = wrapUpLines(snapshot_);
    setLabelText(quote_, lines.join(QStringLiteral("\n\n")));
    // With neither a recap nor a wrap-up line the paws go too, as they sit in the same row.
    setShownIfChanged(quoteRow_, !lines.isEmpty());
    quote_->setAccessibleName(lines.join(QStringLiteral("\n\n")));

    if (snapshot_.week) {
        // An existing card is updated in place. Only making or deleting one clears `arranged_`,
        // because only then does the layout hold the wrong widgets.
        if (!week_) {
            week_ = new WeekGlanceView(*snapshot_.week, column_);
            arranged_ = false;
        } else {
            week_->setContent(*snapshot_.week);
        }
    } else if (week_) {
        delete week_;
        week_ = nullptr;
        arranged_ = false;
    }

    // The nudge is fixed in a card: a new one makes a new card in the same place.
    if (s_.makeFocusCard && (!focusCard_ || focusNudge_ != snapshot_.focusNudge)) {
        delete focusCard_;
        focusNudge_ = snapshot_.focusNudge;
        // Made on the page, so that it reads the page's appearance from the start.
        focusCard_ = s_.makeFocusCard(focusNudge_, column_);
        arranged_ = false;
    }
    progress_->setInputs(snapshot_.progress);
    // New cards are first placed in the current arrangement; the next call then measures with them
    // present and switches if the columns no longer fit or now do.
    if (!arranged_) arrange(wide_);
    updateArrangement();
}

int HomePageView::wideArrangementMinimum() const {
    // The left column needs the wider of the greeting and the week card. The right one has a fixed
    // width, so its contents do not matter here.
    int left = greetingBox_->minimumSizeHint().width();
    if (week_) left = std::max(left, week_->minimumSizeHint().width());
    return left + padding + rightColumnWidth;
}

void HomePageView::updateArrangement() {
    const double width = contentWidth(scroll_->viewport()->width());
    const bool wide = prefersWide(width, wideArrangementMinimum());
    // Resizing calls this over and over, while arrange rebuilds every layout, so it runs only when
    // the choice flips or a card came or went.
    if (wide != wide_ || !arranged_) arrange(wide);
}

void HomePageView::arrange(bool wide) {
    wide_ = wide;
    arranged_ = true;
    // A widget takes only one layout at a time, so the old one goes first. Deleting it deletes its
    // nested layouts but not the widgets, which belong to the column and are placed again below.
    delete column_->layout();
    auto add = [](QBoxLayout* box, QWidget* widget, Qt::Alignment align = {}) {
        // The week and focus cards can be null.
        if (widget) box->addWidget(widget, 0, align);
    };
    clock_->setTrailing(wide);
    // The limit has to be lifted again for one column, or the card would stay at 380 after a
    // switch.
    if (week_) week_->setMaximumWidth(wide ? weekMaxWidth : QWIDGETSIZE_MAX);
    progress_->setInColumn(wide);
    // Greeting and week card stand on the left; clock, badge, quote and the other two cards on the
    // right. The chart comes last in the outer layout and so spans both columns.
    if (wide) {
        auto* page = new PinnedColumnLayout(padding, column_);
        auto* row = new QHBoxLayout();
        row->setSpacing(padding);
        auto* left = new PinnedColumnLayout(padding);
        left->addWidget(greetingBox_);
        if (week_) left->addWidget(week_);
        auto* right = new PinnedColumnLayout(padding);
        right->setFixedWidth(rightColumnWidth);
        auto* top = new QVBoxLayout();
        top->setSpacing(16);
        add(top, clock_, Qt::AlignRight);
        add(top, badge_, Qt::AlignRight);
        add(top, quoteRow_, Qt::AlignRight);
        // Takes the spare height, so the clock, badge and quote stay together at the top instead
        // of spreading out.
        top->addStretch(1);
        auto* cards = new QVBoxLayout();
        cards->setSpacing(16);
        add(cards, focusCard_);
        add(cards, progress_);
        right->addLayout(top);
        right->addLayout(cards);
        row->addLayout(left, 1);
        row->addLayout(right, 0);
        page->addLayout(row);
        page->addWidget(chart_);
    } else {
        auto* page = new PinnedColumnLayout(80, column_);
        auto* top = new QVBoxLayout();
        top->setSpacing(16);
        add(top, greetingBox_);
        add(top, clock_, Qt::AlignLeft);
        add(top, badge_, Qt::AlignLeft);
        add(top, quoteRow_, Qt::AlignLeft);
        top->addStretch(1);
        auto* cards = new QVBoxLayout();
        cards->setSpacing(16);
        add(cards, week_);
        add(cards, focusCard_);
        add(cards, progress_);
        cards->addSpacing(8);
        add(cards, chart_);
        page->addLayout(top);
        page->addLayout(cards);
    }
    // The flag depends on `wide_`, which has just been set, and cards made since the last call do
    // not have it yet.
    updateCardOverArt();
    column_->updateGeometry();
}

void HomePageView::updateCardOverArt() {
    // True only with two columns and a picture. Otherwise an invalid value clears the setting,
    // which is not the same as storing false. It is written only where it differs, so repeated
    // calls leave the cards undisturbed.
    const QVariant overArt = wide_ && hasArt() ? QVariant(true) : QVariant();
    for (QWidget* card : {static_cast<QWidget*>(week_), focusCard_, static_cast<QWidget*>(progress_)})
        if (card && ThemeEnvironment::value(card, ThemeEnvironment::cardOverArt) != overArt)
            ThemeEnvironment::set(card, ThemeEnvironment::cardOverArt, overArt);
}

std::optional<HomeScene> HomePageView::scene() const { return scene_->scene(); }

bool HomePageView::hasArt() const { return scene_->hasArt(); }

void HomePageView::updateScene(Date now, const Calendar& calendar) {
    const HomeScene scene = HomeScenes::at(now, calendar);
    // Compared before setScene, which replaces the old scene.
    const bool changed = scene_->scene() != scene;
    const bool art = scene_->setScene(scene);
    // The clock lies over the picture: it paints over the new one (through the fade) again.
    if (changed) clock_->invalidateBackdrop();
    roomLayout_->setArtAspect(art ? std::optional(homeArtAspect) : std::nullopt);
    const bool night = HomeScenes::isNight(scene);
    // The appearance itself is checked besides `night_`, so it is set again if the two have come
    // apart. On a first pass by day both agree and nothing is touched.
    if (night != night_ || ThemeEnvironment::value(this, ThemeEnvironment::appearance).isValid() != night) {
        night_ = night;
        // At night the page is dark whatever the system's appearance, on its own backdrop.
        ThemeEnvironment::set(this, ThemeEnvironment::appearance, night ? QVariant(ThemeEnvironment::dark) : QVariant());
        // Must follow the change of appearance, because the shadow colour is resolved through the
        // widget and would otherwise be that of the old one.
        homeRecolourShadow(badge_, 0.8);
        homeRecolourShadow(quote_, 0.8);
        update();
    }
    updateCardOverArt();
}

void HomePageView::updateClock(Date now, const Calendar& calendar) {
    // Draws from the stored snapshot, so a tick every second costs no reading of the models.
    clock_->setFace(HomeClockView::face(now, calendar, snapshot_.clockFormat, snapshot_.clockShowsSeconds));
}

void HomePageView::updateBadge(Date now, const Calendar& calendar) {
    const ClockFormat format = snapshot_.clockFormat;
    const QTimeZone zone = calendar.timeZone();
    // The formatter uses the zone of the same calendar as the status, so times in the badge's text
    // agree with the clock beside it.
    badge_->setStatus(WorkdayStatus::status(snapshot_.schedule, now, calendar, [format, zone](Date d) {
        return timeText(format, d, false, QLocale(), zone);
    }));
}

void HomePageView::updateChart(Date now, const Calendar& calendar) {
    auto series = HomeProgress::series(snapshot_.progress);
    std::vector<Date> all;
    // The times of all series are gathered before the series are moved into the chart, since the
    // window is worked out from them together with the schedule and the moment.
    for (const auto& s : series) all.insert(all.end(), s.times.begin(), s.times.end());
    const auto window = ProgressTimeline::window(snapshot_.schedule, now, all, calendar);
    chart_->setData(std::move(series), window, now, calendar);
}

int HomePageView::clockPeriod() const { return snapshot_.clockShowsSeconds ? secondsPeriodMs : clockPeriodMs; }

bool HomePageView::timersRunning() const { return minuteTimer_->isActive() || clockTimer_->isActive(); }

void HomePageView::armMinute() { minuteTimer_->start(homeDelayToNext(s_.now(), minuteMs)); }

void HomePageView::armClock() { clockTimer_->start(homeDelayToNext(s_.now(), clockPeriod())); }

// Moves on what depends on the time alone: the scene, and the chart's window over figures already
// read. It also takes a fresh calendar for the clock ticks of the coming minute. Clock and badge
// are left to the other timer.
void HomePageView::onMinute() {
    const Date now = s_.now();
    const Calendar calendar = s_.calendar();
    lastCalendar_ = calendar;
    updateScene(now, calendar);
    updateChart(now, calendar);
    armMinute();
}

void HomePageView::onClockTick() {
    const Date now = s_.now();
    // The zone as last read: a change of zone redraws at once through the time events, and the
    // minute reads it again; asking the system every second would cost more than the repaint.
    const Calendar& calendar = lastCalendar_;
    updateClock(now, calendar);
    // The badge moves on the quarter minutes only, also while the clock shows seconds.
    const double second = std::fmod(now.unixSeconds(), 60.0);
    // With the 15 second period every tick updates the badge. With seconds shown, a tick at 15.006
    // leaves a remainder of 0.006 and updates it, while one at 16.006 leaves 1.006 and does not.
    if (clockPeriod() == clockPeriodMs || std::fmod(second, 15.0) < 1.0) updateBadge(now, calendar);
    armClock();
}

void HomePageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The models' own refresh announces what changed, which is read once after it; a page
    // shown again reads at once, as its last reading may be old.
    if (s_.onShown) s_.onShown();
    // On the first show the constructor's reading still stands, and only changes announced by the
    // models lead to a new one.
    if (shownBefore_) refresh();
    shownBefore_ = true;
    // Armed after the refresh, which starts no timers on a page that was hidden. The arrangement
    // is then checked against the width the page has now.
    armMinute();
    armClock();
    updateArrangement();
}

void HomePageView::hideEvent(QHideEvent* event) {
    // With both stopped timersRunning is false, so a refresh while hidden updates the widgets but
    // does not start the ticking again.
    minuteTimer_->stop();
    clockTimer_->stop();
    QWidget::hideEvent(event);
}

void HomePageView::paintEvent(QPaintEvent*) {
    // By day nothing is painted and the translucent page lets the window's backdrop through. At
    // night the page covers it with its own dark one.
    if (!night_) return;
    QPainter painter(this);
    ThemeBackground::paint(painter, rect(), this);
}

bool HomePageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
        // The room is kept at least as high as the viewport, so short content still fills the
        // page. The event is only observed and goes on to the scroll area as usual.
        roomLayout_->setMinHeight(scroll_->viewport()->height());
        updateArrangement();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace whiskerly
