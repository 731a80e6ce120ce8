/*
 * Places chips on one or two centred lines, going by their size hints. fitsOnOneLine decides the
 * split for both frames and heightForWidth, so the height asked of the parent layout follows the
 * same choice as the placing. Resizes and layout requests both apply the result of frames by
 * index, which works because it returns one rectangle per chip in chip order.
 */
#include "Settings/FlowChips.h"

#include <QEvent>
#include <algorithm>

namespace whiskerly {

FlowChips::FlowChips(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FlowChips::addChip(QWidget* chip) {
    chip->setParent(this);
    chips_.push_back(chip);
    // setParent hides a widget, so show() has to come after it.
    chip->show();
    updateGeometry();
}

// The range excludes `to`, and spacing goes only between chips: widths 40, 50 and 60 give 40 + 10
// + 50 + 10 + 60 = 170. An empty range gives 0.
int FlowChips::lineWidth(size_t from, size_t to) const {
    int width = 0;
    for (size_t i = from; i < to; ++i) width += chips_[i]->sizeHint().width() + (i > from ? spacing : 0);
    return width;
}

int FlowChips::lineHeight(size_t from, size_t to) const {
    int height = 0;
    for (size_t i = from; i < to; ++i) height = std::max(height, chips_[i]->sizeHint().height());
    return height;
}

bool FlowChips::fitsOnOneLine(int width) const { return lineWidth(0, chips_.size()) <= width; }

std::vector<QRect> FlowChips::frames(int width) const {
    std::vector<QRect> result;
    const size_t n = chips_.size();
    // Rounding up puts the odd chip on the first line, so five chips split into three and two.
    // When all fit, the second range is empty and the loop skips it.
    const size_t first = fitsOnOneLine(width) ? n : (n + 1) / 2;
    int top = 0;
    for (auto [from, to] : {std::pair{size_t{0}, first}, std::pair{first, n}}) {
        if (from >= to) continue;
        const int height = lineHeight(from, to);
        // A 170-point line in a width of 200 starts at 15. A line wider than the widget starts at
        // a negative x and sticks out on both sides.
        int x = (width - lineWidth(from, to)) / 2;
        for (size_t i = from; i < to; ++i) {
            const QSize hint = chips_[i]->sizeHint();
            result.emplace_back(x, top + (height - hint.height()) / 2, hint.width(), hint.height());
            x += hint.width() + spacing;
        }
        top += height + spacing;
    }
    return result;
}

QSize FlowChips::sizeHint() const {
    return {lineWidth(0, chips_.size()), lineHeight(0, chips_.size())};
}

QSize FlowChips::minimumSizeHint() const {
    const size_t first = (chips_.size() + 1) / 2;
    // A width of 0 makes heightForWidth answer for two lines whenever the chips have any width,
    // which matches the two-line width given here.
    return {std::max(lineWidth(0, first), lineWidth(first, chips_.size())), heightForWidth(0)};
}

int FlowChips::heightForWidth(int width) const {
    const size_t n = chips_.size();
    if (n == 0) return 0;
    if (fitsOnOneLine(width)) return lineHeight(0, n);
    const size_t first = (n + 1) / 2;
    return lineHeight(0, first) + spacing + lineHeight(first, n);
}

void FlowChips::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const std::vector<QRect> placed = frames(width());
    for (size_t i = 0; i < chips_.size(); ++i) chips_[i]->setGeometry(placed[i]);
}

bool FlowChips::event(QEvent* event) {
    // No QLayout manages the chips, so a chip whose size hint changes is placed again here; if the
    // widget's own size stays the same, no resize event would do it.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        const std::vector<QRect> placed = frames(width());
        for (size_t i = 0; i < chips_.size(); ++i) chips_[i]->setGeometry(placed[i]);
    }
    return QWidget::event(event);
}

}  // namespace whiskerly
