#pragma once

#include "Theme/Theme.h"

#include <QString>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace whiskerly {

class CardCaption;
class IconBadge;
class ThemeSwitch;
class ThemeLabel;

// One on/off setting with an icon: the badge, the title with an optional caption under it,
// and a small switch at the trailing edge. Only the switch changes the value; assistive
// technologies hear it named by the title and skip the badge. Disabling the row dims the
// switch and stops it. The caller owns the value: setOn() shows it, onToggled hears the user.
class IconSwitchRow : public QWidget {
    Q_OBJECT
public:
    IconSwitchRow(const QString& symbol, ThemeColor tint, const QString& title, const QString& caption, bool on,
                  QWidget* parent = nullptr);

    std::function<void(bool)> onToggled;

    void setOn(bool on);
    bool isOn() const;
    // The empty string removes the caption line.
    void setCaption(const QString& caption);
    QString caption() const;

    IconBadge* badge() const { return badge_; }
    ThemeLabel* titleLabel() const { return title_; }
    CardCaption* captionLabel() const { return caption_; }
    ThemeSwitch* toggle() const { return switch_; }

private:
    IconBadge* badge_;
    ThemeLabel* title_;
    CardCaption* caption_ = nullptr;
    QVBoxLayout* column_;
    ThemeSwitch* switch_;
};

}  // namespace whiskerly
