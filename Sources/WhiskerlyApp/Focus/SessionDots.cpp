/*
 * Shows sessions done against a goal either as painted dots or as a bar with a count, whichever
 * `showsBar` selects. The bar and the count are child widgets that stay in the layout and are
 * hidden in dot mode, where `paintEvent` draws the dots and any overflow text itself. Changes to
 * the numbers go through `arrange`, which updates the children and asks for new geometry and a
 * repaint.
 */
#include "Focus/SessionDots.h"

#include "Focus/GoalCount.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeText.h"
#include "Theme/TintedBar.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace whiskerly {

namespace {
constexpr int dotSpacing = 6;

// Shared by `sizeHint` and `paintEvent`, so the overflow text is measured in the font it is drawn
// with.
QFont overflowFont() { return TextStyles::font(TextStyle::caption, QFont::DemiBold); }
}  // namespace

SessionDots::SessionDots(int done, int goal, int shown, QWidget* parent)
    : QWidget(parent), done_(done), goal_(goal), shown_(shown) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(10);
    bar_ = new TintedBar(0, Theme::accent, 8);
    bar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    count_ = new ThemeLabel(QString(), overflowFont(), Theme::textSecondary);
    row_->addWidget(bar_, 1, Qt::AlignVCenter);
    row_->addWidget(count_, 0, Qt::AlignVCenter);
    arrange();
}

void SessionDots::set(int done, int goal) {
    if (done == done_ && goal == goal_) return;
    done_ = done;
    goal_ = goal;
    arrange();
}

// Sessions beyond the goal get dots too: 5 done of 4 with room for 8 gives 5 dots. `shown_` is the
// upper limit.
int SessionDots::dotCount() const { return showsBar() ? 0 : std::min(shown_, std::max(done_, goal_)); }
int SessionDots::filledCount() const { return std::min(dotCount(), std::max(done_, 0)); }

QString SessionDots::overflowText() const {
    const int total = std::max(done_, goal_);
    // Counts what the dots leave out: 3 done of 12 with 8 shown gives "+4".
    return !showsBar() && shown_ < total ? QStringLiteral("+%1").arg(total - shown_) : QString();
}

QString SessionDots::countText() const { return GoalCount::text(done_, goal_); }

void SessionDots::arrange() {
    const bool bar = showsBar();
    bar_->setVisible(bar);
    count_->setVisible(bar);
    if (bar) {
        // A goal below 1 leaves the bar empty and avoids the division; going past the goal stops
        // at a full bar.
        bar_->setFraction(goal_ < 1 ? 0 : std::min(double(done_) / goal_, 1.0));
        if (count_->text() != countText()) count_->setText(countText());
    }
    setAccessibleName(QStringLiteral("%1 of %2 focus sessions today").arg(done_).arg(goal_));
    // The preferred width follows the number of dots and the overflow text, so the parent layout
    // has to ask for it again.
    updateGeometry();
    update();
}

QSize SessionDots::sizeHint() const {
    // In bar mode the base class answers from the layout that holds the bar and the count.
    if (showsBar()) return QWidget::sizeHint();
    const int dots = dotCount();
    // Gaps lie only between dots: 4 dots take 4 sides and 3 gaps, 18 points of spacing. The `max`
    // keeps zero dots from giving a negative gap.
    double width = dots * dotSide + std::max(dots - 1, 0) * dotSpacing;
    const QString more = overflowText();
    if (!more.isEmpty()) width += dotSpacing + QFontMetricsF(overflowFont()).horizontalAdvance(more);
    return {int(std::ceil(width)), dotSide};
}

void SessionDots::paintEvent(QPaintEvent*) {
    if (showsBar()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = Theme::accent.resolve(this);
    QColor empty = Theme::textSecondary.resolve(this);
    empty.setAlphaF(float(empty.alphaF() * 0.45));
    const double top = (height() - dotSide) / 2.0;
    const int dots = dotCount();
    for (int i = 0; i < dots; ++i) {
        const bool filled = i < done_;
        // The 2-point outline lies inside the circle.
        const QRectF circle(i * (dotSide + dotSpacing) + 1, top + 1, dotSide - 2, dotSide - 2);
        painter.setPen(QPen(filled ? accent : empty, 2));
        painter.setBrush(filled ? QBrush(accent) : Qt::NoBrush);
        painter.drawEllipse(circle);
    }
    const QString more = overflowText();
    if (more.isEmpty()) return;
    painter.setFont(overflowFont());
    painter.setPen(Theme::textSecondary.resolve(this));
    // The text starts one gap after the last dot, the same place that `sizeHint` reserves for it.
    painter.drawText(QRectF(dots * (dotSide + dotSpacing), 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft,
                     more);
}

}  // namespace whiskerly
