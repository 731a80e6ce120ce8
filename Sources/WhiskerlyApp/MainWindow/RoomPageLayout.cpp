/*
 * Layers two items in one rectangle: the first added gets its height from the width and the art
 * aspect, the second gets the whole rectangle. The size hints go through heightForWidth, and
 * artHeight serves both the measuring and the placing, so the two use the same picture height. The
 * order of adding decides which item is which.
 */
#include "MainWindow/RoomPageLayout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace whiskerly {

RoomPageLayout::RoomPageLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

RoomPageLayout::~RoomPageLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void RoomPageLayout::setArtAspect(std::optional<double> aspect) {
    if (aspect == artAspect_) return;
    artAspect_ = aspect;
    invalidate();
}

void RoomPageLayout::setMinHeight(int height) {
    if (height == minHeight_) return;
    minHeight_ = height;
    invalidate();
}

int RoomPageLayout::artHeight(int width) const {
    // The negated test also catches a NaN ratio, which would pass a plain "<= 0" check. A width of
    // 900 at a ratio of 1.5 gives 600.
    if (!artAspect_ || !(*artAspect_ > 0)) return 0;
    return int(std::lround(width / *artAspect_));
}

void RoomPageLayout::addItem(QLayoutItem* item) {
    items_.push_back(item);
    invalidate();
}

QLayoutItem* RoomPageLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
}

QLayoutItem* RoomPageLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[std::size_t(index)];
    items_.erase(items_.begin() + index);
    invalidate();
    return item;
}

int RoomPageLayout::heightForWidth(int width) const {
    if (items_.size() != 2) return 0;
    QLayoutItem* content = items_[1];
    int c = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    c = std::max(c, artHeight(width));
    // The largest height wins: content of 500, a picture of 600 and a minimum of 700 give 700.
    return std::max(minHeight_, std::max(c, 0));
}

QSize RoomPageLayout::sizeHint() const {
    if (items_.size() != 2) return {0, 0};
    return {unspecifiedWidth, heightForWidth(unspecifiedWidth)};
}

QSize RoomPageLayout::minimumSize() const {
    if (items_.size() != 2) return {0, 0};
    // Only the content limits how narrow the page gets, since the picture's height follows
    // whatever width there is.
    const int width = items_[1]->minimumSize().width();
    return {width, heightForWidth(width)};
}

void RoomPageLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (items_.size() != 2) return;
    items_[0]->setGeometry(QRect(rect.topLeft(), QSize(rect.width(), artHeight(rect.width()))));
    items_[1]->setGeometry(rect);
}

}  // namespace whiskerly
