/*
 * Shows the progress items as rings and the streaks as chips, and rearranges both to fit the
 * card's width. setInputs() derives items and chips, then either updates the existing views in
 * place or has rebuild() make new ones; both paths end in arrange(), which also runs on a change
 * of width or column mode. ringViews_ runs parallel to items_ and chipViews_ to chips_, and the
 * in-place update relies on that. Clicks come back through eventFilter(), which reads the target
 * page from a property on the clicked view.
 */
#include "MainWindow/HomeProgressCard.h"

#include "Theme/ProgressRing.h"
#include "Theme/StreakBadge.h"
#include "Theme/ThemeText.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

namespace whiskerly {

namespace {
// Name of the dynamic property that holds a view's AppPage as an int. rebuild() sets it on rings
// and chips alike, so eventFilter() needs no cast to either type.
constexpr char homeProgressPage[] = "homeProgressPage";
}

HomeProgressCard::HomeProgressCard(bool inColumn, std::function<void(AppPage)> open, QWidget* parent)
    : ThemeCard(20, parent), inColumn_(inColumn), open_(std::move(open)) {
    QVBoxLayout* column = contentLayout();
    column->setSpacing(spacing);

    // A QBoxLayout and not a QHBoxLayout, because arrange() switches its direction. It stays empty
    // here; the rebuild() at the end of the constructor leads to arrange(), which puts in the
    // title and the chips.
    header_ = new QBoxLayout(QBoxLayout::LeftToRight);
    header_->setContentsMargins(0, 0, 0, 0);
    header_->setSpacing(8);
    title_ = new CardTitle(title, this);
    chipsBox_ = new QWidget(this);
    chipsRow_ = new QHBoxLayout(chipsBox_);
    chipsRow_->setContentsMargins(0, 0, 0, 0);
    chipsRow_->setSpacing(8);
    column->addLayout(header_);

    ringsBox_ = new QWidget(this);
    grid_ = new QGridLayout(ringsBox_);
    // The card may be narrower than a row of rings: it then picks another arrangement.
    grid_->setSizeConstraint(QLayout::SetNoConstraint);
    // Ignored keeps the rings' width out of the column's minimum, so a wide row cannot stop the
    // card from being narrowed.
    ringsBox_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(spacing);
    grid_->setVerticalSpacing(spacing);
    column->addWidget(ringsBox_);
    rebuild();
}

void HomeProgressCard::setInputs(const HomeProgress::Inputs& inputs) {
    // Equal inputs are no reason to stop while there are no rings yet: the first call may pass the
    // same default values that inputs_ starts with.
    if (inputs == inputs_ && !ringViews_.empty()) return;
    inputs_ = inputs;
    auto items = HomeProgress::items(inputs_);
    auto chips = HomeProgress::chips(inputs_);
    // Inputs can differ without changing this card; focusTimes, for example, feeds the chart's
    // series and neither items nor chips.
    if (items == items_ && chips == chips_ && !ringViews_.empty()) return;
    // The same rings and chips take their new values in place: a ring made anew would grow in
    // again, and the countdowns under the rings change every minute.
    const auto sameIds = [](const auto& a, const auto& b, auto key) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](const auto& x, const auto& y) {
                   return key(x) == key(y);
               });
    };
    // Ids are compared in order, so a kind that is added, removed or moved leads to a rebuild.
    // When they match, index i means the same ring in items_ and ringViews_.
    const bool sameRings = !ringViews_.empty() && sameIds(items, items_, [](const HomeProgress::Item& i) { return i.id; });
    const bool sameChips = sameIds(chips, chips_, [](const HomeProgress::Chip& c) { return int(c.mark); });
    items_ = std::move(items);
    chips_ = std::move(chips);
    if (!sameRings || !sameChips) {
        rebuild();
        return;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        // Starting from the ring's own content keeps the stacked flag that arrange() set. Title
        // and symbol need no update, since they follow from the id.
        ProgressRing::Content c = ringViews_[i]->content();
        c.done = item.done;
        c.expected = item.expected;
        c.detail = item.detail;
        c.color = item.color;
        ringViews_[i]->setContent(c);
    }
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        chipViews_[i]->setDays(chips_[i].days);
        chipViews_[i]->setToolTip(chips_[i].help);
        chipViews_[i]->setAccessibleName(chips_[i].help);
    }
    // New values can change the widths, as when a streak goes from 9 to 10 days, so the fit is
    // checked again.
    arrange();
}

void HomeProgressCard::setInColumn(bool inColumn) {
    if (inColumn == inColumn_) return;
    inColumn_ = inColumn;
    arrange();
}

void HomeProgressCard::rebuild() {
    // Deleting a widget also takes it out of its layout, so grid_ and chipsRow_ need no clearing
    // of their own.
    for (ProgressRing* ring : ringViews_) delete ring;
    for (StreakBadge* chip : chipViews_) delete chip;
    ringViews_.clear();
    chipViews_.clear();
    for (const auto& item : items_) {
        auto* ring = new ProgressRing({item.title, item.symbol, item.color, item.done, item.expected, false, true,
                                       item.detail},
                                      ringsBox_);
        ring->setProperty(homeProgressPage, int(item.page));
        ring->setCursor(Qt::PointingHandCursor);
        ring->setAccessibleDescription(HomeProgress::hint(item.page));
        ring->installEventFilter(this);
        ringViews_.push_back(ring);
    }
    for (const auto& chip : chips_) {
        auto* badge = new StreakBadge(chip.days, chip.mark,
                                      chip.mark == StreakMark::focus ? QStringLiteral("focus") : QStringLiteral("healthy"),
                                      chipsBox_);
        badge->setToolTip(chip.help);
        badge->setAccessibleName(chip.help);
        badge->setProperty(homeProgressPage, int(chip.page));
        badge->setCursor(Qt::PointingHandCursor);
        badge->installEventFilter(this);
        chipsRow_->addWidget(badge);
        chipViews_.push_back(badge);
    }
    chipsBox_->setVisible(!chipViews_.empty());
    rings_ = Rings::row;  // forces the grid to be filled anew
    chipsBeside_ = !chipsBeside_;
    arrange();
}

// Width inside the insets: a card 300 wide with insets of 20 leaves 260. The result is never
// negative, and arrange() takes 0 to mean that there is no usable width yet.
int HomeProgressCard::availableWidth() const { return std::max(0, width() - 2 * int(inset())); }

// An exact fit counts as fitting. With a row of 420 and a stacked row of 300, 420 available gives
// row, 320 gives stackedRow and 280 gives grid.
HomeProgressCard::Rings HomeProgressCard::ringsFor(bool inColumn, int available, int rowWidth, int stackedRowWidth) {
    if (inColumn) return Rings::grid;
    if (rowWidth <= available) return Rings::row;
    if (stackedRowWidth <= available) return Rings::stackedRow;
    return Rings::grid;
}

// QGridLayout does not lower its row count when items leave, so empty rows are skipped. Three
// rings in the grid give {2, 1}.
std::vector<int> HomeProgressCard::gridRows() const {
    std::vector<int> rows;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        int n = 0;
        for (int c = 0; c < grid_->columnCount(); ++c) n += grid_->itemAtPosition(r, c) != nullptr;
        if (n) rows.push_back(n);
    }
    return rows;
}

void HomeProgressCard::arrange() {
    // Changing contents and layouts below can resize the card and lead back here through
    // resizeEvent(); the flag turns such a nested call into a no-op.
    if (arranging_) return;
    arranging_ = true;
    const int available = availableWidth();

    // The header: chips beside the title when they fit, else under it.
    int chipsWidth = 0;
    for (StreakBadge* chip : chipViews_) chipsWidth += chip->sizeHint().width();
    // One gap of 8 between neighbours, matching chipsRow_'s spacing: chips of 90 and 100 need 198.
    // With a title of 140 and the gap of 12, they go beside it from 350 up.
    chipsWidth += 8 * std::max(0, int(chipViews_.size()) - 1);
    const bool beside = chipViews_.empty() || title_->sizeHint().width() + 12 + chipsWidth <= available || available == 0;
    if (beside != chipsBeside_ || header_->count() == 0) {
        while (header_->count()) delete header_->takeAt(0);
        chipsBeside_ = beside;
        header_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        header_->addWidget(title_, 0, beside ? Qt::AlignVCenter : Qt::AlignLeft);
        if (beside) header_->addStretch(1);
        if (beside) header_->addSpacing(12);
        header_->addWidget(chipsBox_, 0, beside ? Qt::AlignVCenter : Qt::AlignLeft);
    }

    // The rings: measure both rows with the rings' own sizes.
    auto rowWidth = [&](bool stacked) {
        int total = 0;
        for (ProgressRing* ring : ringViews_) {
            // The measuring ring is a temporary built from a copy of the content, so both variants
            // can be sized without touching the rings on screen.
            ProgressRing::Content c = ring->content();
            c.stacked = stacked;
            total += ProgressRing(c).sizeHint().width();
        }
        return total + spacing * std::max(0, int(ringViews_.size()) - 1);
    };
    const Rings next = available == 0 ? (inColumn_ ? Rings::grid : Rings::row)
                                      : ringsFor(inColumn_, available, rowWidth(false), rowWidth(true));
    // The count matters after rebuild(): the new rings are not in the grid yet, even when the
    // arrangement itself stays the same.
    if (next != rings_ || grid_->count() != int(ringViews_.size())) {
        rings_ = next;
        for (ProgressRing* ring : ringViews_) grid_->removeWidget(ring);
        // Column stretches outlive the widgets. Without the reset, going from a row of four to the
        // grid would leave columns 2 and 3 taking up half the width.
        for (int c = 0; c < 4; ++c) grid_->setColumnStretch(c, 0);
        for (std::size_t i = 0; i < ringViews_.size(); ++i) {
            ProgressRing* ring = ringViews_[i];
            ProgressRing::Content c = ring->content();
            c.stacked = next == Rings::stackedRow;
            ring->setContent(c);
            const int index = int(i);
            if (next == Rings::grid)
                grid_->addWidget(ring, index / 2, index % 2, c.stacked ? Qt::AlignHCenter : Qt::AlignLeft);
            else
                grid_->addWidget(ring, 0, index, c.stacked ? Qt::AlignHCenter : Qt::AlignLeft);
        }
        const int columns = next == Rings::grid ? 2 : int(ringViews_.size());
        for (int c = 0; c < columns; ++c) grid_->setColumnStretch(c, 1);
        updateGeometry();
    }
    arranging_ = false;
}

void HomeProgressCard::resizeEvent(QResizeEvent* event) {
    ThemeCard::resizeEvent(event);
    // Height is left out because the arrangement depends on width alone, and a new arrangement can
    // itself change the height.
    if (event->oldSize().width() != event->size().width()) arrange();
}

bool HomeProgressCard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const QVariant page = watched->property(homeProgressPage);
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A left release on a ring or chip is consumed even when open_ is empty; other buttons and
        // events go on to the base class.
        if (page.isValid() && mouse->button() == Qt::LeftButton) {
            if (open_) open_(AppPage(page.toInt()));
            return true;
        }
    }
    return ThemeCard::eventFilter(watched, event);
}

}  // namespace whiskerly
