#pragma once

#include <QWidget>
#include <array>
#include <vector>

class QTimer;
class QVariantAnimation;

namespace whiskerly {

// Two paw prints in front of the cat's quote that take a few steps each time they are shown:
// small, big, small, big, each lifted then set down (about 4 s), then they rest. Under Reduce
// Motion they rest and never move; hidden mid-walk, they are at rest when shown again. The
// walk's timers run only while a walk is under way. Decorative.
class WalkingPaws : public QWidget {
    Q_OBJECT
public:
    enum class Paw { big, small };
    struct Step {
        Paw paw;
        bool lifted;
        int delayMs;  // the wait before this step starts
        bool operator==(const Step&) const = default;
    };

    static constexpr double bigPoints = 16;
    static constexpr double smallPoints = 11;
    static constexpr double bigDegrees = -15;
    static constexpr double smallDegrees = 15;
    static constexpr double spacing = 2;
    static constexpr double smallTrailingPad = 10;
    static constexpr double liftedScale = 1.15;
    static constexpr double liftedOpacity = 0.2;
    static constexpr int moveMs = 600;

    explicit WalkingPaws(double scale = 1, QWidget* parent = nullptr);
    ~WalkingPaws() override;

    // The eight steps of one walk, in order.
    static const std::vector<Step>& walk();

    // Where a paw is headed (true: lifted).
    bool isLifted(Paw paw) const { return lifted_[index(paw)]; }
    // 0 resting ... 1 lifted, as drawn now.
    double lift(Paw paw) const { return lift_[index(paw)]; }
    bool isWalking() const { return nextStep_ >= 0; }
    // Takes the walk's next step now instead of after its wait; for tests and previews.
    void advanceWalk();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static int index(Paw paw) { return paw == Paw::big ? 0 : 1; }
    void startWalk();
    void stopWalk();
    void scheduleNext();
    void takeStep();

    double scale_;
    std::array<bool, 2> lifted_{false, false};
    std::array<double, 2> lift_{0, 0};
    std::array<QVariantAnimation*, 2> moves_{};
    QTimer* wait_;
    int nextStep_ = -1;
};

}  // namespace whiskerly
