/*
 * Reports day changes, wall-clock jumps and time zone changes as signals. A single-shot timer aims
 * at the next midnight, a timerfd wakes when the clock is set, and a D-Bus subscription hears zone
 * changes from timedate1. All three paths run checkDay(), which compares the start of today with
 * day_, re-arms the timer and emits when the two differ, so a jump or a new zone also corrects the
 * wait for midnight.
 */
#include "Platform/SystemTimeEvents.h"

#include "Platform/DBusNameOwner.h"
#include "Platform/Log.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace whiskerly {

namespace {

const QString timedatePath = QStringLiteral("/org/freedesktop/timedate1");
const QString timedatePropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int longestDayTimerMs = 15 * 60 * 1000;

}  // namespace

SystemTimeEvents::SystemTimeEvents(QDBusConnection systemBus, const Clock& clock, std::function<Calendar()> calendar,
                                   QObject* parent)
    : TimeEvents(parent), system_(std::move(systemBus)), clock_(clock), calendar_(std::move(calendar)) {
    day_ = calendar_().startOfDay(clock_.now());
    dayTimer_ = new QTimer(this);
    dayTimer_->setSingleShot(true);
    dayTimer_->setTimerType(Qt::PreciseTimer);
    connect(dayTimer_, &QTimer::timeout, this, &SystemTimeEvents::checkDay);
    armDayTimer();

    armClockWatch();

    timedateOwner_ = new DBusNameOwner(system_, timedateName, this);
    system_.connect(QString(), timedatePath, timedatePropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                    SLOT(timedatePropertiesChanged(QDBusMessage)));
}

SystemTimeEvents::~SystemTimeEvents() {
    system_.disconnect(QString(), timedatePath, timedatePropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                       SLOT(timedatePropertiesChanged(QDBusMessage)));
    if (clockFd_ >= 0) ::close(clockFd_);
}

int SystemTimeEvents::dayTimerInterval() const { return dayTimer_->interval(); }

void SystemTimeEvents::armDayTimer() {
    const Date now = clock_.now();
    const double untilMidnight = calendar_().startOfNextDay(now) - now;
    const double ms = std::ceil(std::max(untilMidnight, 0.0) * 1000.0);
    // Rounded up so the timer does not aim before midnight, and at least 1 ms. The upper limit
    // makes a long wait a chain of checks: at 22:00 the 7,200,000 ms left become 900,000, while at
    // 23:50 the 600,000 left are used whole.
    dayTimer_->start(int(std::clamp(ms, 1.0, double(longestDayTimerMs))));
}

void SystemTimeEvents::checkDay() {
    const Date today = calendar_().startOfDay(clock_.now());
    const bool changed = today != day_;
    // Stored, and the timer re-armed, before the signal, so a handler that leads back here finds
    // the new day and does not emit again.
    day_ = today;
    armDayTimer();
    if (changed) Q_EMIT dayChanged();
}

void SystemTimeEvents::armClockWatch() {
    if (clockFd_ < 0) {
        clockFd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (clockFd_ < 0) {
            qCWarning(Log::reminders) << "cannot watch the wall clock for jumps:" << strerror(errno);
            return;
        }
        clockNotifier_ = new QSocketNotifier(clockFd_, QSocketNotifier::Read, this);
        connect(clockNotifier_, &QSocketNotifier::activated, this, &SystemTimeEvents::clockWatchReadable);
    }
    // An absolute time ten years ahead that never comes; setting the clock cancels the wait.
    itimerspec spec{};
    spec.it_value.tv_sec = ::time(nullptr) + time_t(10) * 365 * 24 * 3600;
    if (::timerfd_settime(clockFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) != 0) {
        qCWarning(Log::reminders) << "cannot arm the wall-clock watch:" << strerror(errno);
        clockNotifier_->setEnabled(false);
    }
}

void SystemTimeEvents::clockWatchReadable() {
    uint64_t expirations = 0;
    // The read also clears the readiness, without which the notifier would keep firing. ECANCELED
    // is how the kernel reports that the clock was set.
    const ssize_t got = ::read(clockFd_, &expirations, sizeof expirations);
    if (got < 0 && errno == ECANCELED) {
        armClockWatch();
        Q_EMIT clockChanged();
        checkDay();
        return;
    }
    armClockWatch();
}

void SystemTimeEvents::timedatePropertiesChanged(const QDBusMessage& message) {
    // Fixes the three arguments, so the at(0) to at(2) calls below stay in range.
    if (message.signature() != QLatin1String("sa{sv}as")) return;
    // The subscription names no sender, so this signal can arrive from any connection on the bus;
    // only the owner of the timedate1 name counts.
    if (!timedateOwner_->isOwner(message.service())) {
        qCInfo(Log::reminders) << "ignoring timedate1 PropertiesChanged from" << message.service();
        return;
    }
    const QVariantList args = message.arguments();
    if (args.at(0).toString() != timedateName) return;
    const auto changed = qdbus_cast<QVariantMap>(args.at(1));
    // A property may be announced with its new value or only listed as invalidated; either counts
    // as a zone change.
    if (!changed.contains(QStringLiteral("Timezone")) &&
        !args.at(2).toStringList().contains(QStringLiteral("Timezone")))
        return;
    // The C library caches the zone; make it look again before anyone asks for local time.
    ::tzset();
    Q_EMIT timeZoneChanged();
    checkDay();
}

}  // namespace whiskerly
