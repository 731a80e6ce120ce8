/*
 * Shows how far each reminder kind has come towards its daily goal. TodayProgressCard::refresh
 * reads both models and pushes plain numbers into one row per kind; nothing here subscribes to a
 * model, so new values appear only after another refresh. A row paints its own symbol, name, run
 * and count, and hands the goal numbers to a child GoalPills. The pills scale their fill by the
 * reveal's factor, which is started when they are shown. Setters store the values and schedule a
 * repaint, and the paint handlers work from that stored state.
 */
#include "Settings/TodayProgressCard.h"

#include "Focus/GoalCount.h"
#include "Reminders/HealthyStatsModel.h"
#include "Settings/ReminderSettingsViewModel.h"
#include "Theme/ReminderTile.h"
#include "Theme/Reveal.h"
#include "Theme/StreakMark.h"
#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeText.h"
#include "Theme/TintedBar.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace whiskerly {

namespace {

// A kind with no entry in the map counts as 0, so a kind with nothing recorded yet still gets a
// valid row.
qint64 valueOr0(const std::map<ReminderKind, qint64>& values, ReminderKind kind) {
    const auto found = values.find(kind);
    return found == values.end() ? 0 : found->second;
}

QFont countFont() {
    QFont font = TextStyles::rounded(TextStyles::pixelSize(TextStyle::subheadline), QFont::DemiBold);
    return font;
}

}  // namespace

// The pills are marked decorative because the row's accessible name already speaks the same
// numbers. Their height is fixed, so the row only has to decide their width.
GoalPills::GoalPills(ThemeColor color, QWidget* parent) : QWidget(parent), color_(color) {
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
    reveal_ = new Reveal(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(pillHeight));
}

void GoalPills::setCounts(qint64 done, qint64 goal) {
    if (done == done_ && goal == goal_) return;
    done_ = done;
    // Keeping the goal at 1 or more protects the divisions in paintEvent and guarantees at least
    // one pill: a goal of 0 is drawn as a single pill.
    goal_ = qMax<qint64>(1, goal);
    update();
}

void GoalPills::setDimmed(bool dimmed) {
    if (dimmed == dimmed_) return;
    dimmed_ = dimmed;
    update();
}

// Subtracting the index leaves this pill's share, clamped to 0 to 1. With 2 of 3 done and a factor
// of 0.5, pills 0 and 1 are half full and pill 2 is empty. Capping done at the goal keeps extra
// breaks from counting.
double GoalPills::pillFill(int index, qint64 done, qint64 goal, double factor) {
    return factor * std::clamp(double(qMin(done, goal) - index), 0.0, 1.0);
}

// 5 of 10 at full factor gives 0.5, and 12 of 10 stops at 1. The goal check matters because this
// static method can be called without the clamp in setCounts.
double GoalPills::barFraction(qint64 done, qint64 goal, double factor) {
    if (goal <= 0) return 0;
    return qMin(double(done) / double(goal), 1.0) * factor;
}

void GoalPills::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reveal_->start();
}

void GoalPills::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (dimmed_) painter.setOpacity(0.5);
    const QColor tint = color_.resolve(this);
    QColor track = tint;
    // The track is the kind's own colour at 16% opacity, so an empty pill still shows whose it is.
    track.setAlphaF(0.16f);
    const double factor = reveal_->factor();
    const QRectF bounds(0, (height() - pillHeight) / 2, width(), pillHeight);
    if (isBar()) {
        TintedBar::paintBar(painter, bounds, track, tint, barFraction(done_, goal_, factor));
        return;
    }
    // The gaps are taken off first and the rest is shared equally: 120 wide with a goal of 4 gives
    // (120 - 18) / 4 = 25.5 per pill. The bar branch has returned by now, so the goal is between 1
    // and 6 here.
    const double pill = (width() - spacing * double(goal_ - 1)) / double(goal_);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < goal_; ++i) {
        const QRectF box(i * (pill + spacing), bounds.top(), pill, pillHeight);
        painter.setBrush(track);
        painter.drawRoundedRect(box, pillHeight / 2, pillHeight / 2);
        const double fill = pillFill(i, done_, goal_, factor);
        if (fill <= 0) continue;
        // The fill is clipped to the pill's capsule so a part-grown fill keeps round ends.
        QPainterPath capsule;
        capsule.addRoundedRect(box, pillHeight / 2, pillHeight / 2);
        // Save and restore confine the clip to this pill; otherwise it would cut off the track of
        // the next one.
        painter.save();
        painter.setClipPath(capsule);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(box.left(), box.top(), box.width() * fill, pillHeight), pillHeight / 2,
                                pillHeight / 2);
        painter.restore();
    }
}

TodayProgressRow::TodayProgressRow(ReminderKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    pills_ = new GoalPills(Theme::color(kind), this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Sets the accessible name and tooltip from the start, so a row is complete even before the
    // first refresh.
    setValues(0, 1, 0, true);
}

QString TodayProgressRow::runText(qint64 run) {
    if (run < 1) return QStringLiteral("Start a run today");
    return QString::number(run) + QStringLiteral("-day run");
}

// A run of 0 is left out of the spoken label, while the visible text turns it into an invitation
// to start one.
QString TodayProgressRow::accessibleLabel(ReminderKind kind, qint64 done, qint64 goal, qint64 run) {
    QString label = displayName(kind) + QStringLiteral(": ") + GoalCount::text(int(done), int(goal)) +
                    QStringLiteral(" today");
    if (run >= 1) label += QStringLiteral(", ") + QString::number(run) + QStringLiteral("-day streak");
    return label;
}

ThemeColor TodayProgressRow::countColor(ReminderKind kind, qint64 done, qint64 goal) {
    return done < goal ? Theme::textSecondary : Theme::color(kind);
}

void TodayProgressRow::setValues(qint64 done, qint64 goal, qint64 run, bool enabled) {
    done_ = done;
    goal_ = goal;
    run_ = run;
    enabled_ = enabled;
    pills_->setCounts(done, goal);
    // The pills are a separate widget with their own painter, so the opacity the row paints with
    // does not reach them and they must be dimmed on their own.
    pills_->setDimmed(!enabled);
    setAccessibleName(accessibleLabel(kind_, done, goal, run));
    setToolTip(QString::number(goal) +
               QStringLiteral(" a day is your goal. Your run grows each day you do at least one."));
    update();
}

// The width adds up to 120 + 16 + 120 + 16 + 64 = 336, where the middle 120 is for the pills. The
// height is the two text lines and the 2 pixel gap that paintEvent stacks, so change both
// together.
QSize TodayProgressRow::sizeHint() const {
    const QFontMetrics title(TextStyles::font(TextStyle::subheadline, QFont::DemiBold));
    const QFontMetrics caption(TextStyles::font(TextStyle::caption));
    return {nameWidth + spacing + 120 + spacing + countWidth, title.height() + 2 + caption.height()};
}

QSize TodayProgressRow::minimumSizeHint() const { return {nameWidth + spacing * 2 + countWidth + 40, sizeHint().height()}; }

// The pills get what is left between the name and count columns: 336 - 136 - 16 - 64 = 120 at the
// hinted width, and 40 at the minimum. The qMax stops a narrower row from giving a negative width.
void TodayProgressRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int left = nameWidth + spacing;
    pills_->setGeometry(left, (height() - pills_->height()) / 2, qMax(0, width() - left - spacing - countWidth),
                        pills_->height());
}

void TodayProgressRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const QColor kindColor = Theme::color(kind_).resolve(this);
    const QFont symbolFont = TextStyles::font(TextStyle::body, QFont::DemiBold);
    const double symbolSize = QFontMetricsF(symbolFont).ascent();
    Symbol::paint(painter, ReminderTile::symbolName(kind_),
                  QRectF(0, (height() - symbolSize) / 2, 18, symbolSize), kindColor);

    const QFont titleFont = TextStyles::font(TextStyle::subheadline, QFont::DemiBold);
    const QFont captionFont = TextStyles::font(TextStyle::caption);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics captionMetrics(captionFont);
    const int block = titleMetrics.height() + 2 + captionMetrics.height();
    const int top = (height() - block) / 2;
    // The symbol takes 18 pixels and a gap of 8 follows, both inside the fixed name column, so
    // text starts at the same place in each row.
    const int textLeft = 18 + 8;
    const int textWidth = nameWidth - textLeft;
    painter.setFont(titleFont);
    painter.setPen(Theme::textPrimary.resolve(this));
    painter.drawText(QRect(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     displayName(kind_));
    QRect runBox(textLeft, top + titleMetrics.height() + 2, textWidth, captionMetrics.height());
    if (run_ >= 1) {
        const double leaf = captionMetrics.ascent();
        Symbol::paint(painter, StreakMarks::symbol(StreakMark::healthy),
                      QRectF(runBox.left(), runBox.top() + (runBox.height() - leaf) / 2, leaf, leaf),
                      StreakMarks::color(StreakMark::healthy).resolve(this));
        // Moves the run text past the leaf and one space. Without a run there is no leaf, and the
        // text starts at the column's left edge.
        runBox.setLeft(runBox.left() + qCeil(leaf) + captionMetrics.horizontalAdvance(QLatin1Char(' ')));
    }
    painter.setFont(captionFont);
    painter.setPen(Theme::textSecondary.resolve(this));
    painter.drawText(runBox, Qt::AlignLeft | Qt::AlignVCenter, runText(run_));

    painter.setFont(countFont());
    painter.setPen(countColor(kind_, done_, goal_).resolve(this));
    painter.drawText(QRect(width() - countWidth, 0, countWidth, height()), Qt::AlignRight | Qt::AlignVCenter,
                     GoalCount::text(int(done_), int(goal_)));
}

TodayProgressCard::TodayProgressCard(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new CardTitle(QStringLiteral("Today"), this);
    title->setContentsMargins(4, 0, 0, 0);
    column->addWidget(title);
    auto* card = new ThemeCard(20, this);
    card->setFillHeight(true);
    card->contentLayout()->setSpacing(12);
    // A layout with an alignment keeps to its hinted size; clearing it lets the rows stretch over
    // the card's full height.
    card->contentLayout()->setAlignment(Qt::Alignment());
    for (ReminderKind kind : ReminderKinds::allCases) {
        auto* row = new TodayProgressRow(kind, card);
        // The kind's numeric value is the index here, in refresh and in row(). The array has three
        // slots, so a new kind needs a larger array.
        rows_[std::size_t(kind)] = row;
        card->contentLayout()->addWidget(row, 1);
    }
    column->addWidget(card, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void TodayProgressCard::refresh(const ReminderSettingsViewModel& model, const HealthyStatsModel& healthy) {
    for (ReminderKind kind : ReminderKinds::allCases) {
        const ReminderTypeSettings& settings = model.reminders()[kind];
        rows_[std::size_t(kind)]->setValues(valueOr0(healthy.today(), kind), settings.dailyGoal,
                                            valueOr0(healthy.kindStreaks(), kind), settings.enabled);
    }
}

}  // namespace whiskerly
