/*
 * Arranges two given widgets, the cards and the picture, one under the other or side by side.
 * arrange() picks the direction when the theme environment or the parent changes, and placeArt()
 * then decides whether the picture has room, again on each resize.
 */
#include "Settings/AwayPauseColumn.h"

#include "Theme/ThemeEnvironment.h"

#include <QBoxLayout>
#include <QEvent>

namespace whiskerly {

AwayPauseColumn::AwayPauseColumn(QWidget* settings, QWidget* art, QWidget* parent)
    : QWidget(parent), settings_(settings), art_(art) {
    layout_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
    settings_->setFixedWidth(cardsWidth);
    layout_->addWidget(settings_, 0, Qt::AlignTop);
    layout_->addWidget(art_, 1);
    arrange();
}

bool AwayPauseColumn::showsArt() const { return !art_->isHidden(); }

bool AwayPauseColumn::event(QEvent* event) {
    if (event->type() == ThemeEnvironment::changedEventType() || event->type() == QEvent::ParentChange) arrange();
    return QWidget::event(event);
}

void AwayPauseColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeArt();
}

void AwayPauseColumn::arrange() {
    const bool wide = ThemeEnvironment::isAdaptiveStackWide(this);
    // wide_ starts out true, so arranged_ is what lets the first call through on a wide page.
    if (arranged_ && wide == wide_) return;
    arranged_ = true;
    wide_ = wide;
    layout_->setDirection(wide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    layout_->setSpacing(wide ? spacing : spacing);
    // Side by side with the hours card the column is as wide as the cards; under it, as wide
    // as the page.
    if (wide) {
        setFixedWidth(cardsWidth);
        art_->setContentsMargins(0, 14, 0, 0);
    } else {
        // These two limits also undo the fixed width that the wide arrangement set.
        setMinimumWidth(cardsWidth);
        setMaximumWidth(QWIDGETSIZE_MAX);
        art_->setContentsMargins(0, 0, 0, 0);
    }
    setSizePolicy(wide ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Preferred);
    placeArt();
}

void AwayPauseColumn::placeArt() {
    // Beside the cards the picture needs 340 + 22 + 120 = 482 points of column width; at 481 it is
    // hidden.
    const bool room = wide_ || width() - cardsWidth - spacing >= narrowestArt;
    if (room == !art_->isHidden()) return;
    art_->setVisible(room);
}

}  // namespace whiskerly
