#pragma once

#include <QObject>
#include <optional>

namespace whiskerly {

// Sleep, wake, shutdown, the session's activity and the screen lock. Signals arrive on the main thread.
class SessionEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SessionEvents() override = default;

    // Whether the session manager says the session is locked; absent when it says nothing.
    // Answers the last known state (a fresh one is asked for at once, for the next call).
    virtual std::optional<bool> sessionLocked() = 0;
    // The same answer without asking anew: for a caller that reads it every second.
    virtual std::optional<bool> lastKnownLocked() const = 0;

Q_SIGNALS:
    void willSleep();
    void didWake();
    // The system is about to shut down or reboot.
    void willPowerOff();
    // Another session took over the seat (or the session went inactive), and back.
    void sessionResignedActive();
    void sessionBecameActive();
    // A screen saver or the session manager says the screen locked or unlocked; compare with
    // sessionLocked() before believing it.
    void screenLockClaimed(bool locked);
};

}  // namespace whiskerly
