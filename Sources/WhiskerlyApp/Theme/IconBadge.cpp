/*
 * Draws a fixed-size decorative icon, and lays one out beside an empty column that callers fill
 * through contentLayout().
 */
#include "Theme/IconBadge.h"

#include "Theme/Symbol.h"
#include "Theme/ThemeAccessibility.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace whiskerly {

IconBadge::IconBadge(QString symbol, ThemeColor tint, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), tint_(tint) {
    setFixedSize(side, side);
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
}

void IconBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // (26 - 14) / 2 leaves 6 points on each side, which centres the symbol.
    const QRectF box((side - symbolSize) / 2, (side - symbolSize) / 2, symbolSize, symbolSize);
    Symbol::paint(painter, symbol_, box, Theme::textSecondary.resolve(this));
}

IconRow::IconRow(QString symbol, ThemeColor tint, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    badge_ = new IconBadge(std::move(symbol), tint, this);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    content_ = new QVBoxLayout;
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(4);
    // The stretch of 1 against the badge's 0 hands the spare width to the column, so the badge
    // stays at the leading edge.
    row->addLayout(content_, 1);
}

}  // namespace whiskerly
