/*
 * Lays out equal square tiles in a grid whose height follows from its width. The static functions
 * hold the arithmetic: perRow picks the column count, side the tile size, and size and placement
 * combine the two into a total size and the tile frames. The QLayout overrides feed them the
 * contents rectangle and the number of non-empty items. heightForWidth and setGeometry must count
 * the same items, or the reserved height would not match the rows placed.
 */
#include "Settings/SquareTileRow.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace whiskerly {

SquareTileRow::SquareTileRow(Metrics metrics, QWidget* parent) : QLayout(parent), metrics_(metrics) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, and takeAt returns null once the list is empty, which ends the loop.
SquareTileRow::~SquareTileRow() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

// With the default metrics, a width of 500 gives (500 - 48) / 5 = 90.4, so five columns stay. At
// 380 five would be 66.4, under 70, and four are 86, so four. At 300 four would be 66, so it
// settles on three.
int SquareTileRow::perRow(const Metrics& m, double width, int count) {
    // Without keepsColumnWidth, two tiles start at two columns and skip the loop; with it, they
    // are sized as if the row were full.
    int n = m.keepsColumnWidth ? m.columns : std::min(m.columns, count);
    while (n >= 4) {
        const double s = std::min((width - m.minSpacing * (n - 1)) / n, m.maxSide);
        // The second half lets a minSide of zero or less keep its columns even when the spacing
        // uses up the whole width.
        if ((s > 0 && s >= m.minSide) || (s <= 0 && m.minSide <= 0)) break;
        if (n == 4) {
            n = 3;
            break;
        }
        --n;
    }
    // Zero tiles would give zero columns, and the callers divide by this number.
    return std::max(n, 1);
}

double SquareTileRow::side(const Metrics& m, double width, int n) {
    const double s = std::min((width - m.minSpacing * (n - 1)) / n, m.maxSide);
    return s > 0 ? s : 0;
}

QSizeF SquareTileRow::size(const Metrics& m, std::optional<double> proposed, int count) {
    const int c = std::min(m.columns, count);
    // Three tiles with the default metrics ask for 130 * 3 + 12 * 2 = 414.
    const double width = proposed ? *proposed : m.maxSide * c + m.minSpacing * std::max(c - 1, 0);
    const int n = perRow(m, width, count);
    const double s = side(m, width, n);
    // Rounds up: seven tiles in five columns make two rows, and no tiles make none.
    const int rows = (count + n - 1) / n;
    return {width, s * rows + m.minSpacing * std::max(rows - 1, 0)};
}

std::vector<QRectF> SquareTileRow::placement(const Metrics& m, const QRectF& bounds, int count) {
    const int n = perRow(m, bounds.width(), count);
    const double s = side(m, bounds.width(), n);
    // Once the side is capped the columns move apart: at 800 wide, five tiles of 130 leave 150, a
    // gap of 37.5 each, while rows stay minSpacing apart. A single column has no gap to divide by.
    const double gap = n > 1 ? (bounds.width() - s * n) / (n - 1) : 0;
    std::vector<QRectF> frames;
    frames.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        frames.emplace_back(bounds.left() + (s + gap) * (i % n), bounds.top() + (s + m.minSpacing) * (i / n), s, s);
    return frames;
}

void SquareTileRow::setColumns(int columns) {
    if (metrics_.columns == columns) return;
    metrics_.columns = columns;
    invalidate();
}

void SquareTileRow::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* SquareTileRow::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
}

QLayoutItem* SquareTileRow::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

// Items that report themselves empty, such as those of hidden widgets, take no cell, so the
// remaining tiles close up.
int SquareTileRow::visibleCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](QLayoutItem* i) { return !i->isEmpty(); }));
}

int SquareTileRow::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const double inner = width - margins.left() - margins.right();
    // Rounded up so that a fractional side does not cut off the last row.
    return static_cast<int>(std::ceil(size(metrics_, inner, visibleCount()).height())) + margins.top() +
           margins.bottom();
}

QSize SquareTileRow::sizeHint() const {
    const QMargins margins = contentsMargins();
    const QSizeF ideal = size(metrics_, std::nullopt, visibleCount());
    return QSize(static_cast<int>(std::ceil(ideal.width())), static_cast<int>(std::ceil(ideal.height()))) +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// Just the margins, so the tiles do not stop a parent from shrinking; perRow and side adapt to
// whatever width is left.
QSize SquareTileRow::minimumSize() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

void SquareTileRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRectF bounds = QRectF(rect).marginsRemoved(QMarginsF(contentsMargins()));
    // Applies the same test as visibleCount, so frames[i] lines up with shown[i].
    std::vector<QLayoutItem*> shown;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) shown.push_back(item);
    const std::vector<QRectF> frames = placement(metrics_, bounds, static_cast<int>(shown.size()));
    // Straight onto the widgets: every tile is the square it is given, whatever its size policy.
    for (size_t i = 0; i < shown.size(); ++i) {
        if (QWidget* widget = shown[i]->widget())
            widget->setGeometry(frames[i].toRect());
        else
            shown[i]->setGeometry(frames[i].toRect());
    }
}

}  // namespace whiskerly
