/*
 * Keeps a title, a count text and a bar in step with one score part. The constructor and `setPart`
 * both end in `arrange`, which carries `part_` into the label, the bar and the accessible name.
 * Resizing separately moves the count beside or below the title, and `stacked_` remembers the
 * choice so that the grid changes only when it flips.
 */
#include "Focus/ScorePartRow.h"

#include "Focus/GoalCount.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeText.h"
#include "Theme/TintedBar.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace whiskerly {

ScorePartRow::ScorePartRow(QString title, FocusScore::Part part, ThemeColor tint, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), part_(part) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* heading = new QGridLayout();
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setHorizontalSpacing(4);
    heading->setVerticalSpacing(2);
    titleLabel_ = new ThemeLabel(title_, TextStyle::caption, Theme::textSecondary);
    count_ = new ThemeLabel(QString(), TextStyles::font(TextStyle::caption, QFont::DemiBold), Theme::textPrimary);
    heading->addWidget(titleLabel_, 0, 0, Qt::AlignLeft);
    heading->addWidget(count_, 0, 1, Qt::AlignRight);
    column->addLayout(heading);
    bar_ = new TintedBar(0, tint, 8);
    bar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(bar_);
    arrange();
}

QString ScorePartRow::countText() const { return GoalCount::text(part_.done, part_.goal); }

void ScorePartRow::setPart(FocusScore::Part part) {
    if (part == part_) return;
    part_ = part;
    arrange();
}

void ScorePartRow::arrange() {
    if (count_->text() != countText()) count_->setText(countText());
    // A goal below 1 gives an empty bar instead of a division by zero. 2 of 4 gives 0.5, and 5 of
    // 4 is capped at 1.
    bar_->setFraction(part_.goal < 1 ? 0 : std::min(double(part_.done) / part_.goal, 1.0));
    setAccessibleName(title_ + QStringLiteral(": ") + countText());
}

void ScorePartRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The title and the count share a line while both fit with 4 points between them.
    const bool stack = titleLabel_->sizeHint().width() + 4 + count_->sizeHint().width() > width();
    if (stack == stacked_) return;
    stacked_ = stack;
    // The casts rely on the constructor's order: the heading grid must stay the column's first
    // item.
    auto* heading = static_cast<QGridLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout());
    // Frees the old cell only; the label stays a child of this row and is placed again below.
    heading->removeWidget(count_);
    if (stack)
        heading->addWidget(count_, 1, 0, Qt::AlignLeft);
    else
        heading->addWidget(count_, 0, 1, Qt::AlignRight);
}

}  // namespace whiskerly
