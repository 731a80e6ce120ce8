#pragma once

#include <QAbstractButton>
#include <functional>

class QPainter;

namespace whiskerly {

// The design kit's small on/off switch, 32 × 18. Named by its accessible name; a setValue()
// from the model does not call onToggled, only the user's click does.
class SmallSwitch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int width = 32;
    static constexpr int height = 18;

    explicit SmallSwitch(bool on = false, QWidget* parent = nullptr);

    std::function<void(bool)> onToggled;
    void setValue(bool on);

    QSize sizeHint() const override { return {width, height}; }
    // The track and knob, right-aligned and centred vertically in `box`.
    static void paintSwitch(QPainter& painter, const QRectF& box, bool on, const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool setting_ = false;
};

}  // namespace whiskerly
