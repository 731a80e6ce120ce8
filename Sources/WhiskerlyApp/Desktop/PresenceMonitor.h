#pragma once

#include "Desktop/BusyDetector.h"
#include "Platform/InputActivity.h"
#include "Platform/InputIdleTime.h"
#include "Platform/CoordinatorTimer.h"
#include "Reminders/IdleMonitor.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace whiskerly {

// Polls the user's input every 2 s: away (idle past the threshold) and busy (steady typing or
// heavy pointer use). Main thread only.
class PresenceMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr double pollTolerance = 0.5;

    // Neither source is owned; `activity` may be unavailable (never busy, no typing polls).
    PresenceMonitor(InputIdleTime* idle, InputActivity* activity, QObject* parent = nullptr);
    ~PresenceMonitor() override;

    bool isAway() const { return isAway_; }
    bool isBusy() const { return isBusy_; }
    bool isRunning() const { return timer_ != nullptr; }

    // The idle threshold in minutes, asked on every poll.
    std::function<int()> thresholdMinutes = [] { return 5; };
    // After a poll in which the user became away or present, or busy or not busy.
    std::function<void()> onChange;
    // After a poll during which keys were pressed.
    std::function<void()> onTypingPoll;

    // Starting twice does nothing.
    void start();
    void stop();
    // One poll; it ends when the idle time answers. A poll still waiting makes this do nothing.
    void poll();

private:
    void finishPoll(std::optional<double> seconds);

    QPointer<InputIdleTime> idleTime_;
    QPointer<InputActivity> activity_;
    std::unique_ptr<CoordinatorTimer> timer_;
    IdleMonitor idle_;
    BusyDetector busy_;
    quint32 lastKeys_ = 0;
    quint32 lastPointer_ = 0;
    bool isAway_ = false;
    bool isBusy_ = false;
    bool polling_ = false;
};

}  // namespace whiskerly
