#pragma once

#include <QSizeF>
#include <QWidget>
#include <functional>

class QVariantAnimation;

namespace whiskerly {

// A slider over a few stops: a track, a fill up to the knob, a dot under each stop and a white
// knob. A press or drag in the knob's band moves it to the nearest stop; assistive technologies
// step it with the increase and decrease actions. It takes no keyboard focus.
class TickSlider : public QWidget {
    Q_OBJECT
public:
    TickSlider(int count, double trackHeight, QSizeF knobSize, QWidget* parent = nullptr);

    // Called when the user lands on another stop (or steps with an action, even onto the same one).
    std::function<void(int)> onIndexChanged;
    // The value read out with the slider; none reads the stop number.
    std::function<QString()> valueText;

    void setIndex(int index);
    int index() const { return index_; }
    int count() const { return count_; }
    QSizeF knobSize() const { return knob_; }

    static double step(double width, int count, double knobWidth);
    static double centre(double width, int count, double knobWidth, int index);
    // The stop a pointer at `x` lands on; none with fewer than two stops.
    static std::optional<int> stopAt(double x, double width, int count, double knobWidth);

    void increment();
    void decrement();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pointerAt(double x);
    void choose(int index);
    int count_;
    double trackHeight_;
    QSizeF knob_;
    int index_ = 0;
    double knobCentre_ = -1;  // where the knob is drawn while it glides; -1 at its stop
    bool dragging_ = false;
    QVariantAnimation* glide_ = nullptr;
};

}  // namespace whiskerly
