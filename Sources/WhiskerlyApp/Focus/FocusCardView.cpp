/*
 * Builds the focus card once and then adapts it to the focus controller's state by showing, hiding
 * and refilling its parts. The constructor creates both the idle and the running parts, and the
 * controller's change signals all lead to refresh(), which reads the state afresh. Clicks go to
 * the controller, and the card changes when its signals come back. Because refresh() may run
 * often, it touches visibility only where it differs from what is wanted.
 */
#include "Focus/FocusCardView.h"

#include "Focus/FocusController.h"
#include "Focus/FocusDisplay.h"
#include "Focus/SegmentedCycleBar.h"
#include "Theme/PillButton.h"
#include "Theme/StreakBadge.h"
#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeText.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>

namespace whiskerly {

namespace {

// A plain button around the card's title row: the whole rectangle takes the click.
class CardTitleButton final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // QAbstractButton leaves painting to its subclasses; nothing is drawn here, so only the
    // symbol, text and chevron inside the button are seen.
    void paintEvent(QPaintEvent*) override {}
    // Without a layout the size is invalid, which Qt reads as no preferred size.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
};

}  // namespace

FocusCardView::FocusCardView(FocusController& focus, FocusCardForm form, std::function<void()> onOpen,
                             std::optional<QString> nudge, QWidget* parent)
    : QWidget(parent), focus_(focus), onOpen_(std::move(onOpen)), nudge_(std::move(nudge)) {
    const bool compact = form == FocusCardForm::compact;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new ThemeCard(compact ? 12 : 20);
    card_->setObjectName(QStringLiteral("focusCard"));
    outer->addWidget(card_);
    row_ = new QHBoxLayout();
    card_->contentLayout()->addLayout(row_);

    column_ = new QVBoxLayout();
    column_->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(makeTitle(form));
    // The nudge takes the place of the standard line and stays for the card's lifetime; refresh()
    // only shows or hides this label.
    idleLine_ = new ThemeLabel(nudge_.value_or(QStringLiteral("Ready when you are")), TextStyle::subheadline,
                               Theme::textSecondary);
    idleLine_->setWordWrap(true);
    column_->addWidget(idleLine_);

    // Clock, bar and cycle line share one holder, so refresh() switches them together with a
    // single call.
    running_ = new QWidget();
    auto* runningColumn = new QVBoxLayout(running_);
    runningColumn->setContentsMargins(0, 0, 0, 0);
    runningColumn->setSpacing(6);
    auto* clockRow = new QHBoxLayout();
    clockRow->setSpacing(6);
    clock_ = new ThemeLabel(QString(), TextStyles::rounded(compact ? 28 : 34, QFont::Bold), Theme::textPrimary);
    clock_->setObjectName(QStringLiteral("focusCard.clock"));
    // Baseline alignment sets the small word "remaining" on the same line as the much larger
    // digits.
    clockRow->addWidget(clock_, 0, Qt::AlignBaseline);
    clockRow->addWidget(new ThemeLabel(QStringLiteral("remaining"), TextStyle::subheadline, Theme::textSecondary), 0,
                        Qt::AlignBaseline);
    clockRow->addStretch(1);
    runningColumn->addLayout(clockRow);
    bar_ = new SegmentedCycleBar(8);
    runningColumn->addWidget(bar_);
    cycleLine_ = new ThemeLabel(QString(), TextStyle::caption, Theme::textSecondary);
    cycleLine_->setWordWrap(true);
    runningColumn->addWidget(cycleLine_);
    column_->addWidget(running_);
    row_->addLayout(column_, 1);

    start_ = new PillButton(PillStyle::pill, QStringLiteral("Start"));
    start_->setAccessibleName(QStringLiteral("Start focus"));
    connect(start_, &QAbstractButton::clicked, this, [this] { focus_.start(); });
    row_->addWidget(start_, 0, Qt::AlignVCenter);
    round_ = new PillButton(PillStyle::roundAccent, QString());
    round_->setSymbol(QStringLiteral("pause.fill"), 22);
    // The action is worked out at the click from the same cardButton() call that refresh() uses
    // for the symbol, so the button does what it shows.
    connect(round_, &QAbstractButton::clicked, this, [this] {
        if (FocusDisplay::cardButton(focus_.phase(), focus_.isPaused()) == FocusDisplay::CardButton::start)
            focus_.start();
        else
            focus_.pauseOrResume();
    });
    row_->addWidget(round_, 0, Qt::AlignVCenter);

    // The list works because these signals share one signature. configurationChanged matters as
    // much as the others: it is what hides or shows the card when focus sessions are switched off
    // or on.
    for (auto signal : {&FocusController::phaseChanged, &FocusController::remainingChanged,
                        &FocusController::isPausedChanged, &FocusController::isAwayPausedChanged,
                        &FocusController::cycleChanged, &FocusController::streakChanged,
                        &FocusController::configurationChanged})
        connect(&focus_, signal, this, &FocusCardView::refresh);
    // Fills the empty clock and cycle line and settles what is hidden before any signal has
    // arrived.
    refresh();
}

QWidget* FocusCardView::makeTitle(FocusCardForm form) {
    auto* holder = new QWidget();
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The cast gives both branches a common type. Without `onOpen` the row is a plain widget, and
    // titleButton_ and chevron_ stay null.
    QWidget* label = onOpen_ ? static_cast<QWidget*>(new CardTitleButton()) : new QWidget();
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(6);
    const TextStyle symbolStyle = form == FocusCardForm::compact ? TextStyle::body : TextStyle::title3;
    labelRow->addWidget(new SymbolView(QStringLiteral("timer"), TextStyles::pixelSize(symbolStyle), Theme::accent));
    auto* text = new ThemeLabel(QStringLiteral("Focus"), TextStyle::headline, Theme::textPrimary);
    // Lets clicks on the word fall through to the button beneath instead of ending at the label.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    labelRow->addWidget(text);
    if (onOpen_) {
        chevron_ = new SymbolView(QStringLiteral("chevron.right"), TextStyles::pixelSize(TextStyle::caption),
                                  Theme::textSecondary);
        labelRow->addWidget(chevron_);
        // The cast holds because `label` was made as a CardTitleButton under the same onOpen_
        // condition.
        auto* button = static_cast<CardTitleButton*>(label);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(QStringLiteral("Focus"));
        button->setAccessibleDescription(QStringLiteral("Opens the Focus page"));
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (onOpen_) onOpen_();
        });
        titleButton_ = button;
    }
    row->addWidget(label);
    badge_ = new StreakBadge(0, StreakMark::focus, QStringLiteral("focus"));
    row->addWidget(badge_);
    row->addStretch(1);
    return holder;
}

bool FocusCardView::isRunning() const {
    // Goes by the phase alone, so a paused session still counts as running and keeps its clock and
    // bar on the card.
    const FocusPhase phase = focus_.phase();
    return phase == FocusPhase::focus || phase == FocusPhase::shortBreak || phase == FocusPhase::longBreak;
}

void FocusCardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Happens on each show event, not just the first. refresh() can cause one through
    // setHidden(false), and a controller signal sent from refreshToday() would then enter
    // refresh() a second time, nested in the first.
    if (focus_.configuration().enabled) focus_.refreshToday();
}

void FocusCardView::refresh() {
    const bool enabled = focus_.configuration().enabled;
    // The two being equal means the state is wrong: enabled and hidden are both true when the card
    // should appear. isHidden() reads the widget's own flag, so a hidden parent doesn't disturb
    // the test. The checks below work the same way.
    if (isHidden() == enabled) setHidden(!enabled);
    if (!enabled) return;

    const int streak = focus_.streak();
    if (badge_->days() != streak) badge_->setDays(streak);
    // A streak of 0 hides the badge; from 1 on it shows.
    if (badge_->isHidden() == (streak >= 1)) badge_->setHidden(streak < 1);

    const bool running = isRunning();
    row_->setSpacing(running ? 12 : 10);
    column_->setSpacing(running ? 6 : 4);
    if (idleLine_->isHidden() == !running) idleLine_->setHidden(running);
    // The Start button belongs to the idle card and the round button to the running one, so the
    // two never stay up together.
    if (start_->isHidden() == !running) start_->setHidden(running);
    if (running_->isHidden() == running) running_->setHidden(!running);
    // Idle ends here: the clock and cycle line keep their last texts, unseen inside the hidden
    // holder, until a session runs again.
    if (!running) {
        if (!round_->isHidden()) round_->hide();
        return;
    }
    setLabelText(clock_, FocusDisplay::clockText(focus_.remaining()));
    const FocusCycle& cycle = focus_.cycle();
    bar_->setSegments(cycle.segments);
    setLabelText(cycleLine_, cycle.cardLine(focus_.isPaused(), focus_.isAwayPaused()));
    // Put together from the two labels' texts, so it must follow both updates above; earlier it
    // would announce the previous time.
    clock_->setAccessibleName(QStringLiteral("%1 remaining, %2").arg(clock_->text(), cycleLine_->text()));

    const FocusDisplay::CardButton button = FocusDisplay::cardButton(focus_.phase(), focus_.isPaused());
    const bool shows = button != FocusDisplay::CardButton::none;
    if (round_->isHidden() == shows) round_->setHidden(!shows);
    // With no button to offer, its symbol and name are left as they were, and are set again before
    // they matter.
    if (!shows) return;
    // Start and resume share the play symbol; the accessible name below is what tells them apart.
    const bool play = button != FocusDisplay::CardButton::pause;
    round_->setSymbol(play ? QStringLiteral("play.fill") : QStringLiteral("pause.fill"), 22);
    round_->setAccessibleName(button == FocusDisplay::CardButton::pause    ? QStringLiteral("Pause focus")
                              : button == FocusDisplay::CardButton::resume ? QStringLiteral("Resume focus")
                                                                           : QStringLiteral("Start focus"));
}

}  // namespace whiskerly
