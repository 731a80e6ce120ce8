/*
 * Assembles a settings row from a badge, a text column and a switch, and keeps no copy of the
 * on/off value: isOn() and setOn() go straight to the switch.
 */
#include "Theme/IconSwitchRow.h"

#include "Theme/IconBadge.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeSwitch.h"
#include "Theme/ThemeText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace whiskerly {

IconSwitchRow::IconSwitchRow(const QString& symbol, ThemeColor tint, const QString& title, const QString& caption,
                             bool on, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    badge_ = new IconBadge(symbol, tint, this);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    column_ = new QVBoxLayout;
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(4);
    title_ = new ThemeLabel(title, TextStyle::body, Theme::textPrimary, this);
    title_->setWordWrap(true);
    column_->addWidget(title_);
    row->addLayout(column_, 1);
    switch_ = new ThemeSwitch(on, this);
    switch_->setAccessibleName(title);
    // The row's own onToggled is looked up at each toggle, so a caller may set or replace it after
    // construction; while it is empty, toggles go unreported.
    switch_->onToggled = [this](bool checked) {
        if (onToggled) onToggled(checked);
    };
    row->addWidget(switch_, 0, Qt::AlignVCenter);
    // Needs column_ to exist, since a non-empty caption is added to it below the title.
    setCaption(caption);
}

void IconSwitchRow::setOn(bool on) { switch_->setValue(on); }

bool IconSwitchRow::isOn() const { return switch_->isChecked(); }

void IconSwitchRow::setCaption(const QString& caption) {
    if (caption.isEmpty()) {
        // Deleting the label also takes it out of the column; the pointer must be cleared so that
        // a later caption creates a new one.
        delete caption_;
        caption_ = nullptr;
        return;
    }
    if (!caption_) {
        caption_ = new CardCaption(caption, this);
        column_->addWidget(caption_);
        return;
    }
    caption_->setText(caption);
}

QString IconSwitchRow::caption() const { return caption_ ? caption_->text() : QString(); }

}  // namespace whiskerly
