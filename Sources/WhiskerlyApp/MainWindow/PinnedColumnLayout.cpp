/*
 * Stacks items in a column and works out its height from a width. The size hints each pick a width
 * and pass it to heightForWidth, which adds up itemHeight for the items that are not empty;
 * setGeometry uses the same itemHeight when it places them. A change to the item list or to the
 * fixed width calls invalidate, so that Qt measures again.
 */
#include "MainWindow/PinnedColumnLayout.h"

#include <QWidget>
#include <algorithm>

namespace whiskerly {

PinnedColumnLayout::PinnedColumnLayout(int gap, QWidget* parent) : QLayout(parent), gap_(gap) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(gap);
}

PinnedColumnLayout::~PinnedColumnLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void PinnedColumnLayout::setFixedWidth(std::optional<int> width) {
    fixedWidth_ = width;
    invalidate();
}

void PinnedColumnLayout::addLayout(QLayout* layout) {
    // Makes this layout the parent of the nested one; addItem alone would only put it in the list.
    addChildLayout(layout);
    addItem(layout);
}

void PinnedColumnLayout::addItem(QLayoutItem* item) {
    items_.push_back(item);
    invalidate();
}

QLayoutItem* PinnedColumnLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
}

QLayoutItem* PinnedColumnLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[std::size_t(index)];
    items_.erase(items_.begin() + index);
    invalidate();
    return item;
}

// An item's height at a width, its own height left open.
int PinnedColumnLayout::itemHeight(QLayoutItem* item, int width) {
    if (item->isEmpty()) return 0;
    // The height is asked for a width the item can take: one limited to 200 is measured at 200
    // even in a column of 300.
    const int w = std::clamp(width, item->minimumSize().width(), item->maximumSize().width());
    if (item->hasHeightForWidth()) return item->heightForWidth(w);
    return item->sizeHint().height();
}

int PinnedColumnLayout::heightForWidth(int width) const {
    if (items_.empty()) return 0;
    const int w = fixedWidth_.value_or(width);
    int total = 0;
    int shown = 0;
    for (QLayoutItem* item : items_) {
        total += itemHeight(item, w);
        shown += !item->isEmpty();
    }
    // Empty items bring no gap: three items with one empty and a gap of 8 add 8. The max keeps a
    // column of only empty items at 0 instead of -8.
    return total + gap_ * std::max(0, shown - 1);
}

QSize PinnedColumnLayout::sizeHint() const {
    int width = 0;
    for (QLayoutItem* item : items_) width = std::max(width, item->sizeHint().width());
    width = fixedWidth_.value_or(width);
    return {width, heightForWidth(width)};
}

QSize PinnedColumnLayout::minimumSize() const {
    int width = 0;
    for (QLayoutItem* item : items_) width = std::max(width, item->minimumSize().width());
    width = fixedWidth_.value_or(width);
    return {width, heightForWidth(width)};
}

QSize PinnedColumnLayout::maximumSize() const {
    return {fixedWidth_.value_or(QLAYOUTSIZE_MAX), QLAYOUTSIZE_MAX};
}

void PinnedColumnLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // A rect narrower than the fixed width wins, so items do not stick out at the side.
    const int w = fixedWidth_ ? std::min(*fixedWidth_, rect.width()) : rect.width();
    std::vector<QLayoutItem*> shown;
    std::copy_if(items_.begin(), items_.end(), std::back_inserter(shown), [](QLayoutItem* i) { return !i->isEmpty(); });
    if (shown.empty()) return;
    if (shown.size() == 1) {
        shown.front()->setGeometry(QRect(rect.left(), rect.top(), w, rect.height()));
        return;
    }
    QLayoutItem* first = shown.front();
    QLayoutItem* last = shown.back();
    const int t = itemHeight(last, w);
    const int u = itemHeight(first, w);
    // With a rect 300 tall, a last item of 40 and a gap of 10, the first gets 250; if its own
    // height were 280, it would keep 280.
    first->setGeometry(QRect(rect.left(), rect.top(), w, std::max(u, rect.height() - t - gap_)));
    last->setGeometry(QRect(rect.left(), rect.top() + rect.height() - t, w, t));
}

}  // namespace whiskerly
