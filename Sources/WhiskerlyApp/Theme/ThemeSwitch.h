#pragma once

#include "Theme/Theme.h"

#include <QAbstractButton>
#include <functional>

namespace whiskerly {

// The design kit's small on/off switch with no label of its own: a track in the tint while on
// and a white knob. Assistive technologies hear a check box named by its accessible name, with
// its state; give it one (setAccessibleName) where no visible title names it. setValue() shows the
// model's value without calling onToggled.
class ThemeSwitch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int trackWidth = 28;
    static constexpr int trackHeight = 16;
    static constexpr int knobSize = 12;
    // The widget's size: the track with a little room around it.
    static constexpr int bareWidth = trackWidth + 4;
    static constexpr int bareHeight = trackHeight + 2;

    explicit ThemeSwitch(bool on = false, QWidget* parent = nullptr);

    // Called with the new state on every change, by the user or by setChecked.
    std::function<void(bool)> onToggled;
    void setValue(bool on);

    const ThemeColor& tint() const { return tint_; }
    void setTint(const ThemeColor& tint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Draws the switch in `rect` for `widget`'s appearance; SwitchRow paints its own with this.
    static void paintSwitch(QPainter& painter, const QRectF& rect, bool on, bool enabled, const ThemeColor& tint,
                            const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeColor tint_ = Theme::accent;
    bool setting_ = false;
};

}  // namespace whiskerly
