/*
 * Builds the focus page once and keeps it in step with the controller and the settings model it is
 * given. The constructor creates the timer card, the tiles and the settings sections, arranges
 * them for the page width and connects signals to a few refresh methods, which copy current values
 * into the existing widgets. User actions go the other way: buttons, switches and menus call the
 * controller or the model, whose change signals bring the result back. A single-shot timer keeps
 * the finish line current while the page is visible and no session runs. The widgets have to exist
 * before anything arranges or refreshes them.
 */
#include "Focus/FocusPageView.h"

#include "Focus/DoNotDisturbController.h"
#include "Focus/FocusClockLabel.h"
#include "Focus/FocusController.h"
#include "Focus/FocusPageText.h"
#include "Focus/FocusScore.h"
#include "Focus/FocusSettingsModel.h"
#include "Focus/FocusStreak.h"
#include "Focus/FocusSummary.h"
#include "Focus/PomodoroInfoView.h"
#include "Focus/ScorePartRow.h"
#include "Focus/SegmentedRing.h"
#include "Focus/SessionDots.h"
#include "Focus/StatChip.h"
#include "Platform/Calendar.h"
#include "Platform/Clock.h"
#include "Platform/TimeEvents.h"
#include "Settings/SettingsStore.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/AnimatedArtSlot.h"
#include "Theme/AppClock.h"
#include "Theme/ArtLibrary.h"
#include "Theme/IconBadge.h"
#include "Theme/PillButton.h"
#include "Theme/SettingRow.h"
#include "Theme/SettingsSection.h"
#include "Theme/Symbol.h"
#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"
#include "Theme/ThemedDialog.h"
#include "Theme/ThemedDialogView.h"
#include "Theme/TintedBar.h"
#include "Today/ReminderPlan.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>

namespace whiskerly {

namespace {

// Hands back the same label, so a new label can be wrapped inside the expression that creates it.
ThemeLabel* wrapping(ThemeLabel* label) {
    label->setWordWrap(true);
    return label;
}

// The sessions and streak counts share this look; both start empty and get their text in
// refreshTiles.
ThemeLabel* bigNumber(const QString& text) {
    return new ThemeLabel(text, TextStyles::rounded(34, QFont::Bold), Theme::textPrimary);
}

QWidget* divider() { return new ThemeDivider(); }

// The info symbol with 14 points of room on every side; a plain button.
class InfoButton final : public QAbstractButton {
public:
    explicit InfoButton(QWidget* parent) : QAbstractButton(parent) {
        setAccessibleName(QStringLiteral("What is the Pomodoro technique?"));
        setCursor(Qt::PointingHandCursor);
        // The symbol's side is the title3 pixel size rounded up, plus 14 on each side: a size of
        // 20 makes a 48 by 48 button, and all of that square takes clicks.
        const int side = int(std::ceil(TextStyles::pixelSize(TextStyle::title3))) + 28;
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Insetting by the same 14 that the fixed size added leaves exactly the symbol's square,
        // so the two numbers have to change together.
        Symbol::paint(painter, QStringLiteral("info.circle"), QRectF(rect()).adjusted(14, 14, -14, -14),
                      Theme::textSecondary.resolve(this));
    }
};

// A tile's title with its chip after it on one line while both fit, else the chip under the
// title; so the chip never makes the tile wider than its column.
class TileHeading final : public QWidget {
public:
    // Both widgets become children here and are placed by hand in resizeEvent, since this widget
    // has no layout. The chip may be null; sizes and placement then follow the title alone.
    TileHeading(QWidget* title, QWidget* chip) : title_(title), chip_(chip) {
        title_->setParent(this);
        if (chip_) chip_->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // Needs a gap of at least 4 between the two. With a title of 120 and a chip of 60, a width of
    // 184 still holds both on one line, while 183 stacks them.
    bool fits(int width) const { return !chip_ || title_->sizeHint().width() + 4 + chip_->sizeHint().width() <= width; }
    QSize sizeHint() const override {
        const QSize t = title_->sizeHint();
        if (!chip_) return t;
        const QSize c = chip_->sizeHint();
        // Prefers a gap of 12 although fits() is content with 4: widths of 120 and 60 ask for 192,
        // and the heading can shrink by 8 before the chip drops.
        return {t.width() + 12 + c.width(), std::max(t.height(), c.height())};
    }
    QSize minimumSizeHint() const override {
        const QSize t = title_->sizeHint();
        // The two can stack, so the wider one sets the least width. Passing 0 makes heightForWidth
        // answer for the stacked form when there is a chip, which is the taller of the two forms.
        return {chip_ ? std::max(t.width(), chip_->sizeHint().width()) : t.width(), heightForWidth(0)};
    }
    // Makes the parent layout ask heightForWidth, without which a chip that drops under the title
    // would get no room of its own.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const QSize t = title_->sizeHint();
        if (!chip_) return t.height();
        const QSize c = chip_->sizeHint();
        // One line takes the taller height; stacking adds a gap of 6. Heights of 22 and 20
        // therefore give 22 or 48. resizeEvent has to place the widgets by the same numbers.
        return fits(width) ? std::max(t.height(), c.height()) : t.height() + 6 + c.height();
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const QSize t = title_->sizeHint();
        if (!chip_) {
            title_->setGeometry(0, 0, width(), t.height());
            return;
        }
        const QSize c = chip_->sizeHint();
        if (fits(width())) {
            const int h = std::max(t.height(), c.height());
            // On one line both are centred vertically within the taller height, and the chip sits
            // at the right edge rather than directly after the title.
            title_->setGeometry(0, (h - t.height()) / 2, t.width(), t.height());
            chip_->setGeometry(width() - c.width(), (h - c.height()) / 2, c.width(), c.height());
        } else {
            title_->setGeometry(0, 0, t.width(), t.height());
            chip_->setGeometry(0, t.height() + 6, c.width(), c.height());
        }
        // Crossing the limit in fits() changes the height this widget needs, so the parent layout
        // is told to ask again.
        updateGeometry();
    }

private:
    QWidget* title_;
    QWidget* chip_;
};

struct ControlLook {
    QString title;
    QString symbol;
    PillStyle style;
};

// Starting and resuming get the main pill style, the others the secondary one. The stop control is
// titled Reset, in line with its dialog, which says that the cycle starts over at Focus 1.
ControlLook look(FocusDisplay::Control control) {
    using C = FocusDisplay::Control;
    switch (control) {
    case C::startFocus: return {QStringLiteral("Start focus"), QStringLiteral("play.fill"), PillStyle::pill};
    case C::pause: return {QStringLiteral("Pause"), QStringLiteral("pause.fill"), PillStyle::secondaryPill};
    case C::resume: return {QStringLiteral("Resume"), QStringLiteral("play.fill"), PillStyle::pill};
    case C::skipBreak: return {QStringLiteral("Skip break"), QStringLiteral("forward.fill"), PillStyle::secondaryPill};
    case C::stop: return {QStringLiteral("Reset"), QStringLiteral("arrow.counterclockwise"), PillStyle::secondaryPill};
    }
    // Only a value outside the enumerators gets here. The switch has no default, so a compiler can
    // warn when a new control has no look.
    return {};
}

}  // namespace

FocusPageView::FocusPageView(Services services, QWidget* parent) : QWidget(parent), s_(std::move(services)) {
    // These five are used without further checks. The app clock, the time events and the store may
    // be null and are tested where they are needed.
    Q_ASSERT(s_.focus && s_.settings && s_.dnd && s_.clock && s_.calendar);
    setObjectName(QStringLiteral("focusPage"));
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(20);

    // The build methods create the tiles without placing them. arrange() puts them into a block
    // later, so each of them has to exist before it runs.
    buildTimerCard();
    buildSessionsTile();
    buildScoreTile();
    napHolder_ = new QWidget();
    // Taller than either nap picture (187 asleep, 172 awake), so the room is already reserved when
    // the picture arrives after the first paint.
    napHolder_->setMinimumHeight(190);
    napHolder_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* napLayout = new QVBoxLayout(napHolder_);
    napLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch takes up the spare height above, which pushes the picture added by refreshNap to
    // the bottom, next to the tile below it in the wide form.
    napLayout->addStretch(1);
    buildStreakTile();

    settingsStack_ = new AdaptiveStack(sectionsSideBySideFrom, 20);
    auto* pomodoro = new SettingsSection(QStringLiteral("Pomodoro"));
    pomodoro->contentLayout()->setSpacing(12);
    pomodoro->contentLayout()->addWidget(buildPomodoroSection());
    pomodoro->contentLayout()->addStretch(1);
    auto* dnd = new SettingsSection(QStringLiteral("Do Not Disturb"));
    dnd->contentLayout()->setSpacing(6);
    dnd->contentLayout()->addWidget(buildDoNotDisturbSection());
    dnd->contentLayout()->addStretch(1);
    // Side by side the two share the width equally.
    for (SettingsSection* section : {pomodoro, dnd}) {
        settingsStack_->addWidget(section, 1);
    }

    arrange();
    root_->addWidget(settingsStack_);

    minute_ = new QTimer(this);
    // Single shot, because scheduleMinute works out each wait anew from the clock. Late firings
    // therefore don't add up, and a page that no longer needs the timer simply doesn't start it
    // again.
    minute_->setSingleShot(true);
    connect(minute_, &QTimer::timeout, this, [this] {
        refreshFinishLine();
        scheduleMinute();
    });

    FocusController* focus = s_.focus;
    // remainingChanged can come with each tick of a session, and one change in the controller may
    // emit several of these signals. refreshTimer therefore has to stay cheap and give the same
    // result when it is repeated.
    for (auto signal : {&FocusController::phaseChanged, &FocusController::remainingChanged,
                        &FocusController::isPausedChanged, &FocusController::isAwayPausedChanged,
                        &FocusController::cycleChanged, &FocusController::configurationChanged})
        connect(focus, signal, this, &FocusPageView::refreshTimer);
    for (auto signal : {&FocusController::todayCompletedChanged, &FocusController::todayFocusedSecondsChanged,
                        &FocusController::scoreChanged, &FocusController::scorePartsChanged,
                        &FocusController::streakChanged, &FocusController::streakTodayLineChanged,
                        &FocusController::streakDetailLineChanged, &FocusController::configurationChanged})
        connect(focus, signal, this, &FocusPageView::refreshTiles);
    connect(focus, &FocusController::phaseChanged, this, &FocusPageView::refreshNap);
    connect(focus, &FocusController::confirmingStopChanged, this, &FocusPageView::syncStopDialog);
    // A settings change can reach all three areas: the idle clock and the enabled state of the
    // controls, the goal named in the tiles, and the menus and switches themselves.
    connect(s_.settings, &FocusSettingsModel::focusChanged, this, [this] {
        refreshSettings();
        refreshTimer();
        refreshTiles();
    });
    connect(s_.settings, &FocusSettingsModel::awaitingDNDSetupChanged, this, &FocusPageView::refreshSettings);
    for (auto signal : {&DoNotDisturbController::needsUpdateChanged, &DoNotDisturbController::lastErrorChanged})
        connect(s_.dnd, signal, this, &FocusPageView::refreshSettings);
    if (s_.appClock) connect(s_.appClock, &AppClock::formatChanged, this, &FocusPageView::refreshFinishLine);
    if (s_.timeEvents) {
        // A clock set or a new zone moves every time shown at once, not at the next minute.
        for (auto signal : {&TimeEvents::clockChanged, &TimeEvents::timeZoneChanged, &TimeEvents::dayChanged})
            connect(s_.timeEvents, signal, this, [this] {
                refreshFinishLine();
                scheduleMinute();
                refreshSettings();
            });
    }

    // Signals report only later changes, so the present state has to be copied in once. refreshNap
    // does nothing at this point, because the picture waits for the first show.
    refreshTimer();
    refreshTiles();
    refreshNap();
    refreshSettings();
}

FocusPageView::~FocusPageView() {
    // The callback is cleared before the delete, so a popover that closes on its way out can't
    // call back into a page that is already being destroyed.
    if (popover_) {
        popover_->onClosed = nullptr;
        delete popover_.data();
    }
    // The dialog's destroyed handler is still connected here, so a question left open is also
    // withdrawn from the controller.
    if (stopDialog_) delete stopDialog_.data();
}

// Phases other than focus share the awake picture, so a change from idle to ready, for example,
// keeps the name and with it the picture on screen.
QString FocusPageView::napName(FocusPhase phase) {
    return phase == FocusPhase::focus ? QStringLiteral("focus-sleep") : QStringLiteral("focus-awake");
}

QImage FocusPageView::napFallback(const QString& name, const QImage& art) {
    QImage still = ArtLibrary::image(name + QStringLiteral("_light@2x.png"));
    return still.isNull() ? art : still;
}

// --- the timer card ---

QWidget* FocusPageView::buildTimerCard() {
    timerCard_ = new ThemeCard(20);
    timerCard_->setObjectName(QStringLiteral("focusPage.timerCard"));
    timerCard_->setFillHeight(true);
    auto* column = timerCard_->contentLayout();
    column->setSpacing(16);
    column->setContentsMargins(column->contentsMargins() + QMargins(0, 8, 0, 8));

    auto* ringBox = new QWidget();
    ringBox->setFixedSize(ringSide, ringSide);
    // The ring is placed by hand to fill the fixed box, while the layout below positions only the
    // texts. That way both occupy the same area, which a box layout alone wouldn't allow.
    ring_ = new SegmentedRing(12, ringBox);
    ring_->setGeometry(0, 0, ringSide, ringSide);
    auto* texts = new QVBoxLayout(ringBox);
    texts->setContentsMargins(25, 0, 25, 0);
    texts->setSpacing(4);
    texts->addStretch(1);
    ringClock_ = new FocusClockLabel(TextStyles::rounded(44, QFont::Bold), Theme::textPrimary);
    ringClock_->setObjectName(QStringLiteral("focusPage.clock"));
    ringClock_->setAlignment(Qt::AlignCenter);
    // A fixed frame: a new time never moves or resizes anything around it.
    ringClock_->setFixedSize(150, ringClock_->fontMetrics().height());
    texts->addWidget(ringClock_, 0, Qt::AlignHCenter);
    ringTitle_ = new ThemeLabel(QString(), TextStyles::font(TextStyle::subheadline, QFont::DemiBold),
                                Theme::textPrimary);
    ringTitle_->setAlignment(Qt::AlignCenter);
    texts->addWidget(ringTitle_, 0, Qt::AlignHCenter);
    statusLine_ = wrapping(new ThemeLabel(QString(), TextStyle::caption, Theme::textSecondary));
    statusLine_->setAlignment(Qt::AlignCenter);
    // The width matches the clock's, and the height is capped at two lines plus 2: a line spacing
    // of 14 gives 30. A longer status can't push the clock and the title out of place.
    statusLine_->setFixedWidth(150);
    statusLine_->setMaximumHeight(2 * statusLine_->fontMetrics().lineSpacing() + 2);
    texts->addWidget(statusLine_, 0, Qt::AlignHCenter);
    texts->addStretch(1);
    // Puts the ring at the bottom of the stacking order, so it is drawn behind the labels.
    ring_->lower();
    column->addWidget(ringBox, 0, Qt::AlignHCenter);

    controlRow_ = new QWidget();
    auto* controls = new QHBoxLayout(controlRow_);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(10);
    column->addWidget(controlRow_, 0, Qt::AlignHCenter);
    finishLine_ = new ThemeLabel(QString(), TextStyle::caption, Theme::textSecondary);
    finishLine_->setObjectName(QStringLiteral("focusPage.finishLine"));
    finishLine_->setAlignment(Qt::AlignCenter);
    column->addWidget(finishLine_, 0, Qt::AlignHCenter);
    offCaption_ = new CardCaption(QStringLiteral("The Pomodoro timer is off. Turn it on to start a focus session."));
    offCaption_->setAlignment(Qt::AlignCenter);
    column->addWidget(offCaption_);
    column->addStretch(1);

    // Floats over the card outside its layout. Its position therefore has to be set again whenever
    // the card changes size, which the event filter installed below takes care of.
    infoButton_ = new InfoButton(timerCard_);
    connect(static_cast<QAbstractButton*>(infoButton_), &QAbstractButton::clicked, this, &FocusPageView::toggleInfo);
    timerCard_->installEventFilter(this);
    return timerCard_;
}

void FocusPageView::placeInfoButton() {
    // Flush with the top right corner; the 14 points of room inside the button keep the symbol
    // itself away from the edge.
    infoButton_->move(timerCard_->width() - infoButton_->width(), 0);
    // Stays above the card's contents, which could otherwise cover it and take its clicks.
    infoButton_->raise();
}

bool FocusPageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == timerCard_ && event->type() == QEvent::Resize) placeInfoButton();
    // The resize is only observed here: handing the event on to the base class lets the card
    // process it as usual.
    return QWidget::eventFilter(watched, event);
}

void FocusPageView::refreshTimer() {
    const FocusController& focus = *s_.focus;
    // Works on a validated copy, so the idle clock is based on a corrected focus length even if
    // the stored one is out of range.
    const FocusSettings configuration = focus.configuration().validated();
    const FocusPhase phase = focus.phase();
    const bool idle = phase == FocusPhase::idle || phase == FocusPhase::ready;
    const FocusCycle& cycle = focus.cycle();
    ring_->setSegments(cycle.segments, cycle.highlightIndex);
    // In the idle and ready phases nothing is counting down, so the clock shows the length of the
    // next focus: 25 minutes become 1500 seconds. In the other phases it shows the controller's
    // remaining time.
    ringClock_->setClockText(FocusDisplay::clockText(idle ? configuration.focusMinutes * 60.0 : focus.remaining()));
    setLabelText(ringTitle_, cycle.ringTitle);
    setLabelText(statusLine_, cycle.statusLine(focus.isPaused(), focus.isAwayPaused()));
    // Reads the clock and status labels back, so it has to come after they are updated. The name
    // is set only when it differs, which spares assistive technology repeated change events.
    const QString spoken = cycle.ringTitle + QStringLiteral(", ") + ringClock_->text() + QStringLiteral(" remaining, ") +
                           statusLine_->text();
    if (ring_->accessibleName() != spoken) ring_->setAccessibleName(spoken);
    refreshControls();
    refreshFinishLine();
    // A phase change can begin or end the need for the minute timer; this call settles it either
    // way.
    scheduleMinute();
}

void FocusPageView::refreshControls() {
    const bool enabled = s_.settings->focus().enabled;
    if (controlRow_->isEnabled() != enabled) controlRow_->setEnabled(enabled);
    setShownIfChanged(offCaption_, !enabled);
    auto controls = FocusDisplay::controls(s_.focus->phase(), s_.focus->isPaused());
    // During a session this runs about once a second. Leaving an unchanged row alone keeps its
    // buttons, along with their keyboard focus and pressed state; only a different set of controls
    // is built anew.
    if (controls == controls_ && controlButtons_.size() == controls.size()) return;
    controls_ = std::move(controls);
    for (PillButton* button : controlButtons_) delete button;
    controlButtons_.clear();
    for (const FocusDisplay::Control control : controls_) {
        const ControlLook l = look(control);
        auto* button = new PillButton(l.style, l.title);
        button->setSymbol(l.symbol, 0);
        // The button carries its control by value, so one handler serves all of them and trigger()
        // alone decides what a click means.
        connect(button, &QAbstractButton::clicked, this, [this, control] { trigger(control); });
        controlRow_->layout()->addWidget(button);
        controlButtons_.push_back(button);
    }
}

// Passes a click to the controller and changes no widget itself; the controller's signals lead
// back to the refresh methods.
void FocusPageView::trigger(FocusDisplay::Control control) {
    FocusController& focus = *s_.focus;
    switch (control) {
    case FocusDisplay::Control::startFocus: focus.start(); break;
    case FocusDisplay::Control::pause:
    case FocusDisplay::Control::resume: focus.pauseOrResume(); break;
    case FocusDisplay::Control::skipBreak: focus.skipBreak(); break;
    // Only raises the question. The flag makes syncStopDialog present the dialog, and on this page
    // performStop runs only from its Stop action. With the timer idle there is nothing to stop, so
    // nothing is asked.
    case FocusDisplay::Control::stop:
        if (focus.timer().phase() != FocusPhase::idle) focus.setConfirmingStop(true);
        break;
    }
}

void FocusPageView::refreshFinishLine() {
    const FocusController& focus = *s_.focus;
    // Remains empty while the Pomodoro timer is switched off, and finishLine may return nothing as
    // well. The label is then hidden and keeps its old text unseen.
    std::optional<QString> line;
    if (s_.settings->focus().enabled) {
        const QTimeZone zone = s_.calendar->timeZone();
        AppClock* appClock = s_.appClock;
        // Built with the present time: the live remaining time belongs with it, not with the
        // start of the minute.
        FinishTime& last = finishTime_;
        line = FocusDisplay::finishLine(
            focus.phase(), focus.isPaused(), std::max(0.0, focus.remaining()),
            focus.configuration().validated().focusMinutes, s_.clock->now(), [appClock, zone, &last](Date date) {
                // A running session's end stays put from one publish to the next: the same second,
                // zone and format give the same text (some locales' short times show seconds).
                const qint64 second = qint64(std::floor(date.secondsSinceReferenceDate));
                const QString zoneId = QString::fromUtf8(zone.id());
                // Without an app clock there is no chosen format to compare, so a fixed key takes
                // its place and a default AppClock does the formatting.
                const int format = appClock ? int(appClock->format()) : -2;
                // The key uses whole seconds: ends at 1600.2 and 1600.7 both give 1600 and reuse
                // the text. A null text means that nothing has been formatted yet.
                if (last.second != second || last.zone != zoneId || last.format != format || last.text.isNull())
                    last = {second, zoneId, format,
                            appClock ? appClock->timeText(date, false, zone) : AppClock().timeText(date, false, zone)};
                return last.text;
            });
    }
    if (line) setLabelText(finishLine_, *line);
    setShownIfChanged(finishLine_, line.has_value());
}

bool FocusPageView::showingPomodoroInfo() const { return popover_ != nullptr; }
PomodoroInfoPopover* FocusPageView::popover() const { return popover_; }
ThemedDialogView* FocusPageView::stopDialog() const { return stopDialog_; }

bool FocusPageView::isMinuteTimerActive() const { return minute_ && minute_->isActive(); }

// Starts, restarts or stops the minute timer to suit the present state, so callers can simply call
// it after a change without checking whether it is running.
void FocusPageView::scheduleMinute() {
    if (!minute_) return;
    const FocusPhase phase = s_.focus->phase();
    // A running session's line moves with its own publishes; a paused one shows none.
    const bool wanted = isVisible() && s_.settings->focus().enabled &&
                        (phase == FocusPhase::idle || phase == FocusPhase::ready);
    if (!wanted) {
        minute_->stop();
        return;
    }
    const double now = s_.clock->now().secondsSinceReferenceDate;
    // The floor keeps the result from 0 up to 60, even for times before the reference date, where
    // a plain remainder would be negative.
    const double intoMinute = now - 60 * std::floor(now / 60);
    // At 125.5 seconds the minute is 5.5 seconds old, so the wait is 54,500 milliseconds plus 5.
    // Rounding up and the extra 5 aim just past the turn of the minute; firing just before it
    // would produce the old minute's text again.
    minute_->start(int(std::ceil((60 - intoMinute) * 1000)) + 5);
}

// Makes the dialog follow the controller's flag, whoever changed it. A raised flag without a
// dialog presents one, a lowered flag with a dialog closes it, and the other two combinations are
// already in step.
void FocusPageView::syncStopDialog() {
    const bool confirming = s_.focus->confirmingStop();
    if (confirming && !stopDialog_) {
        ThemedDialog dialog;
        dialog.title = QStringLiteral("Stop and start over at Focus 1?");
        dialog.message = QStringLiteral("This focus is saved as stopped. Your other sessions today stay.");
        // The dialog's actions and close handlers hold the controller through this guarded
        // pointer, so they do nothing once it is gone.
        QPointer<FocusController> focus = s_.focus;
        dialog.actions.emplace_back(QStringLiteral("Keep Going"), ThemedDialog::Role::cancel, [focus] {
            if (focus) focus->setConfirmingStop(false);
        });
        dialog.actions.emplace_back(QStringLiteral("Stop"), ThemedDialog::Role::destructive, [focus] {
            if (!focus) return;
            // Settles the question before stopping: lowering the flag closes the dialog through
            // confirmingStopChanged, so it is no longer pending when the phase changes.
            focus->setConfirmingStop(false);
            focus->performStop();
        });
        stopDialog_ = ThemedDialogView::presentSheet(window(), std::move(dialog));
        // However it closes, the question is over.
        connect(stopDialog_, &QObject::destroyed, this, [focus] {
            if (focus && focus->confirmingStop()) focus->setConfirmingStop(false);
        });
        // Both handlers check the flag first. After one of the actions, or after the other
        // handler, it is already down and nothing more happens; closing the dialog in some other
        // way lowers it here.
        connect(stopDialog_, &QDialog::finished, this, [focus] {
            if (focus && focus->confirmingStop()) focus->setConfirmingStop(false);
        });
    } else if (!confirming && stopDialog_) {
        // The member is emptied before close(), because closing can emit finished and lead back
        // into this method. A second pass then finds no dialog to close.
        ThemedDialogView* view = stopDialog_;
        stopDialog_ = nullptr;
        view->close();
    }
}

void FocusPageView::toggleInfo() {
    // A click while the popover is open closes it. Its onClosed callback then empties popover_, so
    // the next click creates a new one.
    if (popover_) {
        popover_->close();
        return;
    }
    popover_ = new PomodoroInfoPopover(infoButton_);
    QPointer<FocusPageView> self = this;
    popover_->onClosed = [self] {
        if (self) self->popover_ = nullptr;
    };
    popover_->present();
}

// --- the tiles ---

ThemeCard* FocusPageView::tile(const QString& title, const QString& help, StatChip* chip, QWidget* content) {
    // The common frame of the tiles: the heading stays at the top, and two equal stretches centre
    // the content in whatever height the row gives the card. The help text serves as tooltip and
    // as accessible description, and the chip may be null.
    auto* card = new ThemeCard(20);
    card->setFillHeight(true);
    card->setToolTip(help);
    card->setAccessibleName(title);
    card->setAccessibleDescription(help);
    auto* column = card->contentLayout();
    column->setSpacing(12);
    column->addWidget(new TileHeading(new CardTitle(title), chip));
    column->addStretch(1);
    column->addWidget(content);
    column->addStretch(1);
    return card;
}

QWidget* FocusPageView::buildSessionsTile() {
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    sessionsNumber_ = bigNumber(QString());
    focusedText_ = new ThemeLabel(QString(), TextStyle::subheadline, Theme::textSecondary);
    // Baseline alignment lets the large number and the smaller text stand on one line of writing
    // despite their different sizes.
    row->addWidget(sessionsNumber_, 0, Qt::AlignBaseline);
    row->addWidget(focusedText_, 0, Qt::AlignBaseline);
    row->addStretch(1);
    column->addLayout(row);
    // Starts with no dots at all; refreshTiles supplies today's count and the goal.
    dots_ = new SessionDots(0, 0, 8);
    column->addWidget(dots_);
    sessionsTile_ = tile(QStringLiteral("Today's Sessions"),
                         QStringLiteral("Completed focus sessions today. Faint tomatoes are the rest of today's round."),
                         nullptr, content);
    return sessionsTile_;
}

QWidget* FocusPageView::buildScoreTile() {
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    sessionsPart_ = new ScorePartRow(QStringLiteral("Focus sessions"), {}, Theme::accent);
    breaksPart_ = new ScorePartRow(QStringLiteral("Healthy breaks"), {}, Theme::color(ReminderKind::stand).opaque());
    column->addWidget(sessionsPart_);
    column->addWidget(breaksPart_);
    scoreChip_ = new StatChip(QStringLiteral("sparkles"), FocusScore::line(0));
    // The tooltip is left empty here because its wording names both goals, which can change;
    // refreshTiles writes it.
    scoreTile_ = tile(QStringLiteral("Today's Goals"), QString(), scoreChip_, content);
    return scoreTile_;
}

QWidget* FocusPageView::buildStreakTile() {
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    row->addWidget(new SymbolView(StreakMarks::symbol(StreakMark::focus), 26, StreakMarks::color(StreakMark::focus)),
                   0, Qt::AlignVCenter);
    streakNumber_ = bigNumber(QString());
    streakDays_ = new ThemeLabel(QString(), TextStyle::headline, Theme::textSecondary);
    row->addWidget(streakNumber_, 0, Qt::AlignBaseline);
    row->addWidget(streakDays_, 0, Qt::AlignBaseline);
    row->addStretch(1);
    column->addLayout(row);
    streakToday_ = new ThemeLabel(QString(), TextStyles::font(TextStyle::subheadline, QFont::DemiBold), Theme::accentText);
    legibleTint(streakToday_);
    column->addWidget(streakToday_);
    streakDetail_ = wrapping(new ThemeLabel(QString(), TextStyle::caption, Theme::textSecondary));
    column->addWidget(streakDetail_);
    // Starts at 0 and is shown only while the streak has a milestone fraction, which refreshTiles
    // decides.
    streakBar_ = new TintedBar(0, Theme::accent, 8);
    streakBar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(streakBar_);
    streakTile_ = tile(QStringLiteral("Current Streak"), QString(), nullptr, content);
    return streakTile_;
}

void FocusPageView::refreshTiles() {
    const FocusController& focus = *s_.focus;
    // Taken from the settings model for the help texts, while the dots below use the goal in the
    // controller's own configuration.
    const int goal = s_.settings->focus().validated().streakGoal;
    setLabelText(sessionsNumber_, QString::number(focus.todayCompleted()));
    setLabelText(focusedText_, FocusSummary::durationText(focus.todayFocusedSeconds()) + QStringLiteral(" focused"));
    dots_->set(focus.todayCompleted(), focus.configuration().validated().streakGoal);

    scoreChip_->setText(FocusScore::line(focus.score()));
    sessionsPart_->setPart(focus.scoreParts().sessions);
    breaksPart_->setPart(focus.scoreParts().breaks);
    // Put together on each refresh, since either goal may have changed, but set on the tile only
    // when the words differ.
    const QString scoreHelp = QStringLiteral("Today's goals: ") + QString::number(goal) +
                              QStringLiteral(" focus sessions (Daily focus goal), and ") +
                              QString::number(focus.scoreParts().breaks.goal) +
                              QStringLiteral(" healthy breaks (each reminder's goal, from Reminders). Starts again each day.");
    if (scoreTile_->toolTip() != scoreHelp) scoreTile_->setToolTip(scoreHelp);

    const int streak = focus.streak();
    setLabelText(streakNumber_, QString::number(streak));
    setLabelText(streakDays_, FocusPageText::dayWord(streak));
    setLabelText(streakToday_, focus.streakTodayLine());
    const QString detail = focus.streakDetailLine();
    // An empty detail hides the line and leaves its text as it was, so the tile doesn't keep a
    // blank row.
    setShownIfChanged(streakDetail_, !detail.isEmpty());
    if (!detail.isEmpty()) setLabelText(streakDetail_, FocusPageText::keepingLastWordsTogether(detail));
    // When there is no fraction for this streak, the bar is hidden rather than drawn empty, which
    // would look like no progress.
    const std::optional<double> milestone = FocusStreak::milestoneFraction(streak);
    setShownIfChanged(streakBar_, milestone.has_value());
    if (milestone) streakBar_->setFraction(*milestone);
    // The noun follows the goal: 1 reads "1 completed session", 3 reads "3 completed sessions".
    const QString streakHelp = QStringLiteral("Days in a row with at least ") + QString::number(goal) +
                               QStringLiteral(" completed ") +
                               (goal == 1 ? QStringLiteral("session") : QStringLiteral("sessions")) +
                               QStringLiteral(". Days off in your schedule don't break it.");
    if (streakTile_->toolTip() != streakHelp) streakTile_->setToolTip(streakHelp);
}

void FocusPageView::refreshNap() {
    // Phase changes before the first show end here, so no picture is created for a page that
    // hasn't been opened.
    if (!napReady_) return;
    const QString name = napName(s_.focus->phase());
    // The slot's object name doubles as the record of what is shown, which is why it is set right
    // after a slot is created. An unchanged name lets the running animation continue.
    if (napSlot_ && napSlot_->objectName() == name) return;
    // A new picture plays its own sequence from the start.
    delete napSlot_;
    const bool sleeping = name == QStringLiteral("focus-sleep");
    napSlot_ = new AnimatedArtSlot(name, napFallback(name, s_.art), sleeping ? QSizeF(220, 187) : QSizeF(240, 172), 5,
                                   2, ArtSlot::FallbackPlacement::trimmedAndCentred);
    napSlot_->setObjectName(name);
    static_cast<QVBoxLayout*>(napHolder_->layout())->addWidget(napSlot_, 0, Qt::AlignHCenter | Qt::AlignBottom);
}

// --- the settings ---

QWidget* FocusPageView::durationRow(const QString& title, const QString& symbol, int lower, int upper, int step,
                                    const QString& unit, int FocusSettings::*field) {
    // The four number rows share this builder: the pointer to member says which field a choice
    // writes. Limits, step and unit travel with the menu as dynamic properties, which
    // refreshSettings reads back to fill it. Until then the menu is empty.
    auto* row = new IconRow(symbol, Theme::textSecondary);
    auto* menu = new ValueMenu(QString());
    menu->setAccessibleName(title);
    menu->setProperty("lower", lower);
    menu->setProperty("upper", upper);
    menu->setProperty("step", step);
    menu->setProperty("unit", unit);
    QPointer<FocusSettingsModel> settings = s_.settings;
    menu->onChoose = [settings, field](const QVariant& value) {
        if (!settings) return;
        const int chosen = value.toInt();
        // Writes only to the model. The menu's label and mark change when focusChanged leads to
        // refreshSettings, so the page shows what was stored, not merely what was clicked.
        settings->update([field, chosen](FocusSettings& focus) { focus.*field = chosen; });
    };
    row->contentLayout()->addWidget(new SettingRow(title, menu));
    // The position in this list is how refreshSettings finds each menu, so a new row must not
    // shift the others unnoticed.
    menus_.push_back(menu);
    return row;
}

QWidget* FocusPageView::buildPomodoroSection() {
    auto* section = new QWidget();
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* timerRow = new IconRow(QStringLiteral("timer"), Theme::accent);
    timerSwitch_ = new SwitchRow(QStringLiteral("Pomodoro timer"), s_.settings->focus().enabled);
    QPointer<FocusSettingsModel> settings = s_.settings;
    timerSwitch_->onToggled = [settings](bool on) {
        if (settings) settings->update([on](FocusSettings& focus) { focus.enabled = on; });
    };
    timerRow->contentLayout()->addWidget(timerSwitch_);
    column->addWidget(timerRow);
    column->addWidget(divider());

    // Gathers the rows in one widget, so switching the timer off disables them together while the
    // switch above stays usable.
    durationRows_ = new QWidget();
    auto* rows = new QVBoxLayout(durationRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    const QString minutes = QStringLiteral("min");
    // The order of these calls fills menus_ from 0 to 3 and has to match the values array in
    // refreshSettings: focus, break, long break, then sessions between long breaks.
    rows->addWidget(durationRow(QStringLiteral("Focus duration"), QStringLiteral("hourglass"), 5, 90, 5, minutes,
                                &FocusSettings::focusMinutes));
    rows->addWidget(durationRow(QStringLiteral("Break"), QStringLiteral("cup.and.saucer.fill"), 1, 30, 1, minutes,
                                &FocusSettings::breakMinutes));
    rows->addWidget(durationRow(QStringLiteral("Long break"), QStringLiteral("bed.double.fill"), 5, 60, 5, minutes,
                                &FocusSettings::longBreakMinutes));
    rows->addWidget(durationRow(QStringLiteral("Long break every"), QStringLiteral("repeat"), 2, 8, 1,
                                QStringLiteral("sessions"), &FocusSettings::longBreakEvery));

    auto* goalRow = new IconRow(QStringLiteral("flame"), Theme::textSecondary);
    auto* goalMenu = new ValueMenu(QString());
    goalMenu->setAccessibleName(QStringLiteral("Daily focus goal"));
    QPointer<FocusController> focus = s_.focus;
    goalMenu->onChoose = [settings, focus](const QVariant& value) {
        if (!settings) return;
        const int chosen = value.toInt();
        settings->update([chosen](FocusSettings& f) { f.streakGoal = chosen; });
        // Today's figures and the streak depend on the goal, so the controller works them out
        // again right away instead of at the next show.
        if (focus) focus->refreshToday();
    };
    // Has to be the fifth entry, as refreshSettings takes the goal menu from index 4.
    menus_.push_back(goalMenu);
    goalRow->contentLayout()->addWidget(new SettingRow(QStringLiteral("Daily focus goal"), goalMenu));
    goalRow->contentLayout()->addWidget(
        new CardCaption(QStringLiteral("Focus sessions to aim for each day. Reaching it keeps your streak going.")));
    shortDay_ = new CardCaption(QString());
    goalRow->contentLayout()->addWidget(shortDay_);
    rows->addWidget(goalRow);
    column->addWidget(durationRows_);
    return section;
}

QWidget* FocusPageView::buildDoNotDisturbSection() {
    auto* section = new QWidget();
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QPointer<FocusSettingsModel> settings = s_.settings;
    QPointer<DoNotDisturbController> dnd = s_.dnd;
    // Shared by the set-up and the update button. The flag is raised before the controller is
    // called, so the page can already show the set-up hint while setUp() runs.
    auto setUp = [settings, dnd] {
        if (!settings) return;
        settings->setAwaitingDNDSetup(true);
        if (dnd) dnd->setUp();
    };

    auto* dndRow = new IconRow(QStringLiteral("moon.fill"), Theme::level);
    dndSwitch_ = new SwitchRow(QStringLiteral("Turn on Do Not Disturb during focus"), s_.settings->focus().doNotDisturb);
    dndSwitch_->onToggled = [settings](bool on) {
        // Uses the model's own method for this setting, where the timer and keep switches go
        // through update().
        if (settings) settings->setDoNotDisturb(on);
    };
    dndRow->contentLayout()->addWidget(dndSwitch_);

    setUpGroup_ = new QWidget();
    auto* setUpColumn = new QVBoxLayout(setUpGroup_);
    setUpColumn->setContentsMargins(0, 0, 0, 0);
    setUpColumn->setSpacing(6);
    setUpColumn->addWidget(new CardCaption(
        QStringLiteral("Click Set up Do Not Disturb… to add the command to your commands folder, then come back.")));
    setUpButton_ = new PillButton(PillStyle::secondaryPill, QStringLiteral("Set up Do Not Disturb…"));
    connect(setUpButton_, &QAbstractButton::clicked, this, setUp);
    setUpColumn->addWidget(setUpButton_, 0, Qt::AlignLeft);
    dndRow->contentLayout()->addWidget(setUpGroup_);

    updateGroup_ = new QWidget();
    auto* updateColumn = new QVBoxLayout(updateGroup_);
    updateColumn->setContentsMargins(0, 0, 0, 0);
    updateColumn->setSpacing(6);
    updateColumn->addWidget(new CardCaption(QStringLiteral(
        "Update the command so a Focus you already have on, like Work, is kept during sessions.")));
    updateButton_ = new PillButton(PillStyle::secondaryPill, QStringLiteral("Update Command…"));
    connect(updateButton_, &QAbstractButton::clicked, this, setUp);
    updateColumn->addWidget(updateButton_, 0, Qt::AlignLeft);
    dndRow->contentLayout()->addWidget(updateGroup_);

    dndRow->contentLayout()->addWidget(new CardCaption(
        QStringLiteral("Uses a small command in your commands folder, \"") + DoNotDisturbController::bundledName +
        QStringLiteral("\". Do Not Disturb turns on for each focus and off again afterwards.")));
    column->addWidget(dndRow);
    auto* line = divider();
    column->addSpacing(4);
    column->addWidget(line);
    column->addSpacing(4);

    auto* keepRow = new IconRow(QStringLiteral("person.crop.circle.badge.checkmark"), Theme::textSecondary);
    keepSwitch_ = new SwitchRow(QStringLiteral("Keep my current Focus"), s_.settings->focus().keepsCurrentFocus);
    keepSwitch_->onToggled = [settings](bool on) {
        if (settings) settings->update([on](FocusSettings& focus) { focus.keepsCurrentFocus = on; });
    };
    keepRow->contentLayout()->addWidget(keepSwitch_);
    keepCaption_ = new CardCaption(QString());
    keepRow->contentLayout()->addWidget(keepCaption_);
    column->addWidget(keepRow);

    dndError_ = wrapping(new ThemeLabel(QString(), TextStyle::caption, Theme::warning));
    dndError_->setObjectName(QStringLiteral("focusPage.dndError"));
    column->addWidget(dndError_);
    return section;
}

// Copies the model's state into the controls. It runs after the user's own choices as well as
// after outside changes, so it must not write to the model, or the two would call each other in
// turn.
void FocusPageView::refreshSettings() {
    const FocusSettings focus = s_.settings->focus().validated();
    {
        // Blocks the switch's Qt signals while the stored value is copied in, so a refresh isn't
        // announced as a user's toggle. The two switches further down get the same treatment.
        const QSignalBlocker quiet(timerSwitch_);
        timerSwitch_->setChecked(focus.enabled);
    }
    if (durationRows_->isEnabled() != focus.enabled) durationRows_->setEnabled(focus.enabled);
    // Same order as the rows were built in: the loop pairs values[i] with menus_[i].
    const int values[] = {focus.focusMinutes, focus.breakMinutes, focus.longBreakMinutes, focus.longBreakEvery};
    for (std::size_t i = 0; i < 4; ++i) {
        ValueMenu* menu = menus_[i];
        const QString unit = menu->property("unit").toString();
        auto label = [&unit](int value) { return QString::number(value) + QLatin1Char(' ') + unit; };
        // An untouched menu has neither label nor "shown" value, so the first refresh fills it.
        // Afterwards only a different value rebuilds the choices, which also moves the mark to the
        // new one.
        if (menu->value() == label(values[i]) && menu->property("shown").toInt() == values[i]) continue;
        menu->setValue(label(values[i]));
        menu->setProperty("shown", values[i]);
        menu->clearChoices();
        const int upper = menu->property("upper").toInt();
        const int step = menu->property("step").toInt();
        // Both limits are included: 5 to 90 in steps of 5 makes 18 choices. A value between two
        // steps would still appear as the menu's label, but no choice would be marked.
        for (int value = menu->property("lower").toInt(); value <= upper; value += step)
            menu->addChoice(label(value), value, value == values[i]);
    }
    ValueMenu* goalMenu = menus_[4];
    // The label alone is enough to notice a change here, since the range of 1 to 12 and the
    // wording are fixed.
    if (goalMenu->value() != FocusPageText::sessionCount(focus.streakGoal)) {
        goalMenu->setValue(FocusPageText::sessionCount(focus.streakGoal));
        goalMenu->clearChoices();
        for (int value = 1; value <= 12; ++value)
            goalMenu->addChoice(FocusPageText::sessionCount(value), value, value == focus.streakGoal);
    }
    std::optional<QString> shortDay;
    // The work schedule comes from the store. Without a store no caption is worked out, and the
    // label is hidden just as when shortDayCaption returns nothing.
    if (s_.store)
        shortDay = FocusPageText::shortDayCaption(
            ReminderPlan::focusSessionsToday(focus, s_.store->preferences().schedule, s_.clock->now(), *s_.calendar),
            focus.streakGoal);
    if (shortDay) setLabelText(shortDay_, *shortDay);
    setShownIfChanged(shortDay_, shortDay.has_value());

    {
        const QSignalBlocker quiet(dndSwitch_);
        dndSwitch_->setChecked(focus.doNotDisturb);
    }
    const bool awaiting = s_.settings->awaitingDNDSetup();
    setShownIfChanged(setUpGroup_, awaiting);
    // Requires that no set-up is pending, so this group and the one above can't be visible
    // together. The update is offered only while Do Not Disturb is in use.
    setShownIfChanged(updateGroup_, !awaiting && s_.dnd->needsUpdate() && focus.doNotDisturb);
    {
        const QSignalBlocker quiet(keepSwitch_);
        keepSwitch_->setChecked(focus.keepsCurrentFocus);
    }
    // The choice only matters with Do Not Disturb on. Switching that off disables this switch but
    // leaves its stored value alone.
    if (keepSwitch_->isEnabled() != focus.doNotDisturb) keepSwitch_->setEnabled(focus.doNotDisturb);
    setLabelText(keepCaption_,
                     focus.keepsCurrentFocus
                         ? QStringLiteral("If you already have a Focus on, like Work or Personal, it stays as it is.")
                         : QStringLiteral("Your current Focus is replaced by Do Not Disturb during focus. Afterwards "
                                          "Do Not Disturb turns off, and the earlier Focus doesn't come back on its own."));
    const std::optional<QString>& error = s_.dnd->lastError();
    if (error) setLabelText(dndError_, *error);
    setShownIfChanged(dndError_, error.has_value());
}

// --- arrangement and lifecycle ---

void FocusPageView::arrange() {
    const bool wide = ThemeEnvironment::pageWidth(this) >= wideFrom;
    // arranged_ lets the first call through, before wide_ holds a result. Later calls rebuild only
    // when the width crosses wideFrom, and a width equal to it counts as wide.
    if (arranged_ && wide == wide_) return;
    arranged_ = true;
    wide_ = wide;
    // Each arrangement gets a new container, because a widget that already has a layout can't be
    // given another.
    auto* block = new QWidget();
    block->setObjectName(QStringLiteral("focusPage.progress"));
    block->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (wide) {
        auto* row = new QHBoxLayout(block);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(20);
        auto* left = new QVBoxLayout();
        left->setSpacing(20);
        left->addWidget(sessionsTile_);
        left->addWidget(scoreTile_);
        auto* right = new QVBoxLayout();
        right->setSpacing(20);
        right->addWidget(napHolder_);
        right->addWidget(streakTile_);
        // The card keeps its width while the columns on either side, with a stretch of 1 each,
        // share the rest equally.
        timerCard_->setFixedWidth(timerCardWidth);
        row->addLayout(left, 1);
        row->addWidget(timerCard_);
        row->addLayout(right, 1);
    } else {
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(20);
        // setFixedWidth in the wide form sets both limits, so the maximum has to be lifted again
        // here or the card would stay narrow in its own row.
        timerCard_->setMinimumWidth(timerCardWidth);
        timerCard_->setMaximumWidth(QWIDGETSIZE_MAX);
        column->addWidget(timerCard_);
        auto* first = new QHBoxLayout();
        first->setSpacing(20);
        first->addWidget(sessionsTile_, 1, Qt::AlignTop);
        first->addWidget(napHolder_, 1, Qt::AlignTop);
        auto* second = new QHBoxLayout();
        second->setSpacing(20);
        second->addWidget(scoreTile_, 1, Qt::AlignTop);
        second->addWidget(streakTile_, 1, Qt::AlignTop);
        // Adding a sublayout to the block's layout also makes the block the parent of the tiles
        // inside it, so this is where they leave the old block.
        column->addLayout(first);
        column->addLayout(second);
    }
    // By now the tiles belong to the new block, so the delete removes only the old frame. Done any
    // earlier, it would destroy the tiles along with their former parent.
    delete block_;
    block_ = block;
    // Index 0 keeps the progress block above the settings sections, both the first time and when
    // it is replaced.
    root_->insertWidget(0, block_);
}

bool FocusPageView::event(QEvent* event) {
    // The form depends on the page width from the theme environment, so it is checked when that
    // environment changes or a new parent brings another one.
    if (event->type() == ThemeEnvironment::changedEventType() || event->type() == QEvent::ParentChange) arrange();
    return QWidget::event(event);
}

void FocusPageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the page again before the queued call has run queues a second one; that one finds
    // the same picture name and changes nothing.
    if (!napReady_) {
        // The nap's frames are decoded after the page's first paint, so the switch to it is quick.
        QTimer::singleShot(0, this, [this] {
            napReady_ = true;
            refreshNap();
        });
    }
    // Today's figures and the settings state may have moved on while the page was hidden, for
    // example over midnight, so both are brought up to date.
    s_.focus->refreshToday();
    s_.settings->recheck();
    // The minute timer doesn't run while the page is hidden, so the line may be out of date.
    // scheduleMinute can start it here because isVisible() is already true during a show event.
    refreshFinishLine();
    scheduleMinute();
}

void FocusPageView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Nobody can see the line now; the next show refreshes it and starts the timer again.
    if (minute_) minute_->stop();
    // The popover is anchored to a button that has just left the screen, so it goes with the page.
    if (popover_) popover_->close();
}

}  // namespace whiskerly
