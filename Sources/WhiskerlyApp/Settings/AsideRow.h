#pragma once

#include "Theme/Theme.h"

#include <QWidget>
#include <functional>

namespace whiskerly {

class CardCaption;
class ThemeLabel;
class ThemeSwitch;
class ValueMenu;

// One way the cat steps out of the user's way: a switch with its title and caption, and under
// it the delay before the cat reacts, which can be picked only while the switch is on. It only
// edits; storing is the caller's.
class AsideRow : public QWidget {
    Q_OBJECT
public:
    AsideRow(const QString& symbol, ThemeColor tint, const QString& title, const QString& caption,
             const QString& delayLabel, bool on, double delay, QWidget* parent = nullptr);

    std::function<void(bool)> onToggled;
    std::function<void(double)> onDelayChosen;

    void setOn(bool on);
    void setDelay(double delay);
    void setCaption(const QString& caption);
    bool isOn() const;
    double delay() const { return delay_; }

    // "1 s", "1.5 s": a full stop whatever the locale.
    static QString label(double seconds);

    ThemeSwitch* toggle() const { return switch_; }
    ValueMenu* delayMenu() const { return menu_; }
    QWidget* delayLine() const { return delayLine_; }
    CardCaption* captionLabel() const { return caption_; }

private:
    void followSwitch();
    QString title_;
    double delay_;
    CardCaption* caption_;
    ThemeSwitch* switch_;
    QWidget* delayLine_;
    ValueMenu* menu_;
};

}  // namespace whiskerly
