#pragma once

#include "Focus/FocusCycle.h"

#include <QWidget>
#include <vector>

namespace whiskerly {

class Reveal;

// The focus card's thin bar of the Pomodoro cycle: one capsule per segment, 2 points apart,
// each at least as wide as the bar is high, the done part in full colour over a faint track.
// Grows in once when first shown; repaints only when a fill end moves by a device pixel.
// Decorative.
class SegmentedCycleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr double spacing = 2;
    static constexpr double trackOpacity = 0.2;

    SegmentedCycleBar(double height, QWidget* parent = nullptr);

    void setSegments(std::vector<FocusCycle::Segment> segments);
    Reveal* reveal() const { return reveal_; }

    struct Item {
        double x = 0;
        double width = 0;
        double fillWidth = 0;
        bool operator==(const Item&) const = default;
    };
    // The segments laid out across `width` at the reveal's `shown` factor.
    static std::vector<Item> layout(const std::vector<FocusCycle::Segment>& segments, double width, double height,
                                    double shown);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<long> drawnKey(const std::vector<FocusCycle::Segment>& segments) const;

    double height_;
    std::vector<FocusCycle::Segment> segments_;
    std::vector<long> key_;
    Reveal* reveal_;
};

}  // namespace whiskerly
