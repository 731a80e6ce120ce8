/*
 * Runs one stored callback from a QTimer, converting seconds and a tolerance into the milliseconds
 * and timer type Qt takes.
 */
#include "Reminders/CoordinatorTimer.h"

#include <QTimer>
#include <cmath>

namespace whiskerly {

QtCoordinatorTimer::QtCoordinatorTimer() : timer_(std::make_unique<QTimer>()) {
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
        // Copied: the action may stop or re-arm this timer.
        if (auto action = action_) action();
    });
}

QtCoordinatorTimer::~QtCoordinatorTimer() = default;

void QtCoordinatorTimer::start(double intervalSeconds, double toleranceSeconds, bool repeats,
                               std::function<void()> action) {
    action_ = std::move(action);
    const double ms = std::ceil(std::max(intervalSeconds, 0.0) * 1000.0);
    timer_->setSingleShot(!repeats);
    // For 60 s the coarse error is 3 s: a tolerance of 5 takes the coarse timer, 2 the precise
    // one.
    timer_->setTimerType(intervalSeconds * 0.05 <= toleranceSeconds ? Qt::CoarseTimer : Qt::PreciseTimer);
    // Capped while still a double, because converting a value beyond int's range is undefined.
    timer_->start(int(std::min(ms, double(std::numeric_limits<int>::max()))));
}

void QtCoordinatorTimer::stop() {
    timer_->stop();
    action_ = nullptr;
}

bool QtCoordinatorTimer::isActive() const { return timer_->isActive(); }

}  // namespace whiskerly
