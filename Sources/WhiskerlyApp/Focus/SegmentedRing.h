#pragma once

#include "Focus/FocusCycle.h"

#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <optional>
#include <vector>

namespace whiskerly {

class Reveal;

// The Focus page's ring of the Pomodoro cycle: one arc per segment from twelve o'clock
// clockwise, a faint track and the done part in full colour, the highlighted segment's track
// stronger. Grows in once when first shown. Repaints only when something it draws moves by a
// device pixel, so the timer's every-second publish usually costs nothing here, and a fill end
// moving along the ring repaints only the few pixels around it. Decorative.
class SegmentedRing : public QWidget {
    Q_OBJECT
public:
    static constexpr double trackOpacity = 0.2;
    static constexpr double highlightOpacity = 0.55;

    SegmentedRing(double lineWidth, QWidget* parent = nullptr);

    void setSegments(std::vector<FocusCycle::Segment> segments, std::optional<int> highlightIndex);
    const std::vector<FocusCycle::Segment>& segments() const { return segments_; }
    Reveal* reveal() const { return reveal_; }
    // How often a moved fill end was drawn again in place of the whole ring.
    int partialRedraws() const { return partialRedraws_; }

    struct DrawnArc {
        FocusCycle::Kind kind;
        double from = 0;  // fractions of a turn from twelve o'clock, clockwise
        double to = 0;
        double opacity = 1;
        bool operator==(const DrawnArc&) const = default;
    };
    // What the ring draws in a w × h frame at the reveal's `shown` factor: tracks and fills, in order.
    static std::vector<DrawnArc> arcs(const std::vector<FocusCycle::Segment>& segments,
                                      std::optional<int> highlightIndex, QSizeF size, double lineWidth, double shown);
    // The track opacity of segment `index`.
    static double trackOpacityFor(int index, std::optional<int> highlightIndex, std::size_t count);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void render(QPainter& painter, double shown) const;
    // Where the fills' ends moved since `before`, with room for their caps; the whole ring when
    // more than an end changed.
    QRegion movedFills(const std::vector<FocusCycle::Segment>& before, std::optional<int> highlightBefore) const;

    // Everything a repaint depends on, the arc ends rounded to device pixels.
    std::vector<long> drawnKey(const std::vector<FocusCycle::Segment>& segments, std::optional<int> highlight) const;
    double shown() const;

    double lineWidth_;
    std::vector<FocusCycle::Segment> segments_;
    std::optional<int> highlight_;
    std::vector<long> key_;
    Reveal* reveal_;
    // The drawn ring, kept until something it shows moves: a repaint of the clock above it then
    // costs a copy instead of the arcs' strokes.
    QPixmap cache_;
    double cachedShown_ = -1;
    int partialRedraws_ = 0;
};

}  // namespace whiskerly
