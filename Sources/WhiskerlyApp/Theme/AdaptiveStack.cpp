/*
 * Switches one QBoxLayout between a row and a column as the page width crosses a breakpoint, and
 * publishes the outcome as an environment value for the widgets inside. Theme changes and
 * reparenting lead back to arrange(), which does work only when the answer differs from the last
 * one. WideOnly listens for the same events, reads the published value and hides or shows itself.
 */
#include "Theme/AdaptiveStack.h"

#include "Theme/ThemeEnvironment.h"

#include <QBoxLayout>
#include <QEvent>
#include <algorithm>

namespace whiskerly {

AdaptiveStack::AdaptiveStack(double breakpoint, int spacing, QWidget* parent)
    : QWidget(parent), breakpoint_(breakpoint) {
    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
    // This spacer must stay the last item: both add methods insert at count() - 1 and address its
    // stretch by that index.
    layout_->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    arrange();
}

void AdaptiveStack::addWidget(QWidget* child, int stretch) {
    // Children that stretch share the room the trailing spacer would take.
    if (stretch > 0) layout_->setStretch(layout_->count() - 1, 0);
    // Before the trailing stretch that keeps the content at the leading edge.
    layout_->insertWidget(layout_->count() - 1, child, stretch, wide_ ? Qt::AlignTop : Qt::AlignLeft);
}

void AdaptiveStack::addFillingWidget(QWidget* child) {
    filling_.push_back(child);
    // The filling children share the width; the trailing stretch only holds the others leading.
    layout_->setStretch(layout_->count() - 1, 0);
    // An empty alignment lets a stacked child take the full width, where AlignLeft would hold it
    // to its size hint.
    layout_->insertWidget(layout_->count() - 1, child, wide_ ? 1 : 0, wide_ ? Qt::AlignTop : Qt::Alignment());
}

bool AdaptiveStack::event(QEvent* event) {
    if (event->type() == ThemeEnvironment::changedEventType() || event->type() == QEvent::ParentChange) arrange();
    return QWidget::event(event);
}

void AdaptiveStack::arrange() {
    const bool wide = wideFor(ThemeEnvironment::pageWidth(this), breakpoint_);
    // wide_ starts out true, so the unset property marks the first run. Without that check a stack
    // that begins wide would never publish its value.
    const bool first = !property(ThemeEnvironment::adaptiveStackIsWide).isValid();
    if (!first && wide == wide_) return;
    wide_ = wide;
    layout_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (int i = 0; i < layout_->count(); ++i)
        if (QWidget* child = layout_->itemAt(i)->widget()) {
            const bool fills = std::find(filling_.begin(), filling_.end(), child) != filling_.end();
            layout_->setAlignment(child, wide ? Qt::AlignTop : (fills ? Qt::Alignment() : Qt::AlignLeft));
            if (fills) layout_->setStretch(i, wide ? 1 : 0);
        }
    ThemeEnvironment::set(this, ThemeEnvironment::adaptiveStackIsWide, wide);
}

WideOnly::WideOnly(QWidget* content, QWidget* parent) : QWidget(parent) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(content);
    follow();
}

bool WideOnly::event(QEvent* event) {
    if (event->type() == ThemeEnvironment::changedEventType() || event->type() == QEvent::ParentChange) follow();
    return QWidget::event(event);
}

void WideOnly::follow() {
    const bool wide = ThemeEnvironment::isAdaptiveStackWide(this);
    // The flag records that the stack did the hiding, so widening does not show a widget that
    // other code hid.
    if (!wide && !hiddenByStack_) {
        hiddenByStack_ = true;
        hide();
    } else if (wide && hiddenByStack_) {
        hiddenByStack_ = false;
        show();
    }
}

}  // namespace whiskerly
