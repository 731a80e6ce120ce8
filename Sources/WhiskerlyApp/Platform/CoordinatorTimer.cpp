/*
 * Runs one action after an interval on a QTimer, either precisely or, given a tolerance, in the
 * first wake-up the event loop makes once the interval has passed. Without a tolerance start()
 * hands everything to QTimer; with one, arm() sets the latest moment as a single shot and
 * rideWakeUp() may bring it forward. Both routes end in fired().
 */
#include "Platform/CoordinatorTimer.h"

#include <QAbstractEventDispatcher>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace whiskerly {

namespace {

// Rounds up so that a timer is not early: 0.0015 s becomes 2 ms. Negative input becomes 0, and the
// cap keeps the value within the int that QTimer takes.
qint64 toMilliseconds(double seconds) {
    const double ms = std::ceil(std::max(seconds, 0.0) * 1000.0);
    return qint64(std::min(ms, double(std::numeric_limits<int>::max())));
}

}  // namespace

QtCoordinatorTimer::QtCoordinatorTimer() : timer_(std::make_unique<QTimer>()) {
    timer_->setTimerType(Qt::PreciseTimer);
    clock_.start();
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { fired(); });
}

QtCoordinatorTimer::~QtCoordinatorTimer() { QObject::disconnect(riding_); }

void QtCoordinatorTimer::start(double intervalSeconds, double toleranceSeconds, bool repeats,
                               std::function<void()> action) {
    action_ = std::move(action);
    repeats_ = repeats;
    intervalMs_ = toMilliseconds(intervalSeconds);
    toleranceMs_ = toMilliseconds(toleranceSeconds);
    if (toleranceMs_ == 0) {
        QObject::disconnect(riding_);
        dueMs_ = -1;
        timer_->setSingleShot(!repeats);
        timer_->start(int(intervalMs_));
        return;
    }
    arm();
}

// With an interval of 60 s and a tolerance of 6 s, dueMs_ lies 60000 ms ahead and the timer is set
// for 66000; a wake-up at 62000 fires it then.
void QtCoordinatorTimer::arm() {
    dueMs_ = clock_.elapsed() + intervalMs_;
    timer_->setSingleShot(true);
    timer_->start(int(std::min(intervalMs_ + toleranceMs_, qint64(std::numeric_limits<int>::max()))));
    if (riding_) return;
    if (auto* dispatcher = QAbstractEventDispatcher::instance(timer_->thread()))
        riding_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, timer_.get(),
                                   [this] { rideWakeUp(); });
}

void QtCoordinatorTimer::rideWakeUp() {
    if (dueMs_ < 0 || clock_.elapsed() < dueMs_ || !timer_->isActive()) return;
    // Fired from the loop's own timer pass, which now runs without waiting: the action is then
    // free to start nested loops or drop this timer.
    dueMs_ = -1;
    timer_->start(0);
}

void QtCoordinatorTimer::fired() {
    // Copied: the action may stop or re-arm this timer.
    auto action = action_;
    // Re-armed before the action runs, so that a stop() or start() inside the action has the last
    // word.
    if (toleranceMs_ > 0) {
        if (repeats_) {
            arm();
        } else {
            QObject::disconnect(riding_);
            dueMs_ = -1;
        }
    }
    if (action) action();
}

void QtCoordinatorTimer::stop() {
    timer_->stop();
    QObject::disconnect(riding_);
    dueMs_ = -1;
    action_ = nullptr;
}

bool QtCoordinatorTimer::isActive() const { return timer_->isActive(); }

}  // namespace whiskerly
