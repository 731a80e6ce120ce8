/*
 * Builds a row whose switch decides whether the delay line under it can be used. The switch itself
 * holds the on state and followSwitch() copies it to the line, both after a click and after
 * setOn(). A picked delay passes through setDelay() before the caller's hook runs, so the hooks
 * find the row already up to date.
 */
#include "Settings/AsideRow.h"

#include "Desktop/OutOfTheWaySettings.h"
#include "Theme/IconBadge.h"
#include "Theme/SettingRow.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeSwitch.h"
#include "Theme/ThemeText.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace whiskerly {

QString AsideRow::label(double seconds) {
    // Whole seconds drop the decimal: 2.0 gives "2 s", 1.5 gives "1.5 s". Infinity equals its own
    // truncation, so the finite test is what keeps it away from the integer cast.
    if (std::isfinite(seconds) && seconds == std::trunc(seconds))
        return QString::number(static_cast<qint64>(seconds)) + QStringLiteral(" s");
    return QString::number(seconds, 'f', 1) + QStringLiteral(" s");
}

AsideRow::AsideRow(const QString& symbol, ThemeColor tint, const QString& title, const QString& caption,
                   const QString& delayLabel, bool on, double delay, QWidget* parent)
    : QWidget(parent), title_(title), delay_(delay) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* main = new QHBoxLayout;
    main->setSpacing(12);
    main->addWidget(new IconBadge(symbol, tint), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new ThemeLabel(title, TextStyle::body, Theme::textPrimary));
    caption_ = new CardCaption(caption);
    texts->addWidget(caption_);
    main->addLayout(texts, 1);
    switch_ = new ThemeSwitch(on);
    switch_->setAccessibleName(title);
    switch_->onToggled = [this](bool value) {
        followSwitch();
        if (onToggled) onToggled(value);
    };
    main->addWidget(switch_, 0, Qt::AlignVCenter);
    column->addLayout(main);

    delayLine_ = new QWidget;
    auto* line = new QHBoxLayout(delayLine_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addStretch(1);
    line->addWidget(new ThemeLabel(delayLabel, TextStyle::callout, Theme::textSecondary));
    menu_ = new ValueMenu(label(delay));
    menu_->setAccessibleName(title + QStringLiteral(": ") + delayLabel.toLower());
    // A delay outside the allowed list marks no choice, though the menu still shows its label.
    for (double value : OutOfTheWaySettings::allowedDelays) menu_->addChoice(label(value), value, value == delay);
    menu_->onChoose = [this](const QVariant& value) {
        setDelay(value.toDouble());
        if (onDelayChosen) onDelayChosen(delay_);
    };
    line->addWidget(menu_);
    // Must be set before followSwitch() runs, which casts the line's effect without a null check.
    delayLine_->setGraphicsEffect(new QGraphicsOpacityEffect(delayLine_));
    column->addWidget(delayLine_);
    followSwitch();
}

bool AsideRow::isOn() const { return switch_->isChecked(); }

void AsideRow::setOn(bool on) {
    switch_->setValue(on);
    followSwitch();
}

void AsideRow::setDelay(double delay) {
    // Both the number and the shown text must match before the rebuild is skipped, so a menu
    // showing something else is still brought in line.
    if (delay == delay_ && menu_->value() == label(delay)) return;
    delay_ = delay;
    menu_->setValue(label(delay));
    menu_->clearChoices();
    for (double value : OutOfTheWaySettings::allowedDelays) menu_->addChoice(label(value), value, value == delay);
}

void AsideRow::setCaption(const QString& caption) { setLabelText(caption_, caption); }

void AsideRow::followSwitch() {
    const bool on = switch_->isChecked();
    delayLine_->setEnabled(on);
    static_cast<QGraphicsOpacityEffect*>(delayLine_->graphicsEffect())->setOpacity(on ? 1.0 : 0.5);
}

}  // namespace whiskerly
