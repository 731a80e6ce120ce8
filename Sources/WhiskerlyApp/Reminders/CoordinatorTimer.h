#pragma once

#include <functional>
#include <memory>

class QTimer;

namespace whiskerly {

// A main-thread timer as the reminder coordinator arms it: an interval, a tolerance within
// which the system may fire late to save wake-ups, and whether it repeats.
class CoordinatorTimer {
public:
    virtual ~CoordinatorTimer() = default;
    // Replaces any earlier arming.
    virtual void start(double intervalSeconds, double toleranceSeconds, bool repeats, std::function<void()> action) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Over QTimer. A coarse timer (late by up to 5 %) is used only where that stays within the
// tolerance; otherwise the timer is precise.
class QtCoordinatorTimer final : public CoordinatorTimer {
public:
    QtCoordinatorTimer();
    ~QtCoordinatorTimer() override;
    void start(double intervalSeconds, double toleranceSeconds, bool repeats, std::function<void()> action) override;
    void stop() override;
    bool isActive() const override;

private:
    std::unique_ptr<QTimer> timer_;
    std::function<void()> action_;
};

}  // namespace whiskerly
