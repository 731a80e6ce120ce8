#pragma once

#include "Platform/Clock.h"
#include "Platform/Calendar.h"
#include "Platform/TimeEvents.h"

#include <QDBusConnection>
#include <functional>

class QDBusMessage;
class QSocketNotifier;
class QTimer;

namespace whiskerly {

class DBusNameOwner;

// A timer for the next local midnight, a timerfd that the kernel cancels whenever the wall
// clock is set, and timedate1's Timezone property (accepted only from timedate1's owner).
class SystemTimeEvents final : public TimeEvents {
    Q_OBJECT
public:
    static inline const QString timedateName = QStringLiteral("org.freedesktop.timedate1");

    // `calendar` gives the zone of "local" at the moment of asking.
    SystemTimeEvents(QDBusConnection systemBus, const Clock& clock,
                     std::function<Calendar()> calendar = &Calendar::current, QObject* parent = nullptr);
    ~SystemTimeEvents() override;

    // When the day timer fires next, at most a quarter hour ahead so that a suspend that
    // stopped the timer is noticed soon after (tests, logs).
    int dayTimerInterval() const;
    // Whether wall-clock jumps are watched by the kernel.
    bool watchesClockJumps() const { return clockFd_ >= 0; }

private Q_SLOTS:
    void timedatePropertiesChanged(const QDBusMessage& message);

private:
    void armDayTimer();
    void checkDay();
    void armClockWatch();
    void clockWatchReadable();

    QDBusConnection system_;
    const Clock& clock_;
    std::function<Calendar()> calendar_;
    DBusNameOwner* timedateOwner_ = nullptr;
    QTimer* dayTimer_ = nullptr;
    Date day_;
    int clockFd_ = -1;
    QSocketNotifier* clockNotifier_ = nullptr;
};

}  // namespace whiskerly
