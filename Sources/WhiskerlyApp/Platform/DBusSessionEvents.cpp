/*
 * Turns D-Bus signals and replies from logind and two screen savers into session events and a
 * cached lock state. The constructor subscribes, then starts asynchronous lookups of the session
 * and of the screen saver's state; followSession() adds the session's own properties once logind
 * has named it. Signals update the cache and announce it, while polled replies fill it with fewer
 * announcements or none. sessionLocked() answers from that cache and asks for a refresh that
 * serves later callers, so it does not wait for a reply.
 */
#include "Platform/DBusSessionEvents.h"

#include "Platform/DBusCall.h"
#include "Platform/DBusNameOwner.h"
#include "Platform/Log.h"
#include "dbus_dbusproperties.h"
#include "dbus_gnomescreensaver.h"
#include "dbus_login1manager.h"
#include "dbus_screensaver.h"

#include <QDBusArgument>
#include <QDBusMessage>

namespace whiskerly {

namespace {

const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString activeChanged = QStringLiteral("ActiveChanged");

// Empty when the key is missing or holds another type, so that an absent property is not mistaken
// for false.
std::optional<bool> flag(const QVariantMap& properties, const QString& key) {
    const auto found = properties.find(key);
    if (found == properties.end() || found->typeId() != QMetaType::Bool) return std::nullopt;
    return found->toBool();
}

}  // namespace

DBusSessionEvents::DBusSessionEvents(QDBusConnection systemBus, QDBusConnection sessionBus, int callTimeoutMs,
                                     QObject* parent)
    : SessionEvents(parent),
      system_(std::move(systemBus)),
      session_(std::move(sessionBus)),
      callTimeoutMs_(callTimeoutMs) {
    // The slots compare senders with these owners, so they must exist before the subscriptions
    // below. Until an owner is known, the signals of its service are dropped.
    login1Owner_ = new DBusNameOwner(system_, login1Name, this);
    screenSaverOwner_ = new DBusNameOwner(session_, screenSaverName, this);
    gnomeScreenSaverOwner_ = new DBusNameOwner(session_, gnomeScreenSaverName, this);

    login1_ = new OrgFreedesktopLogin1ManagerInterface(login1Name, managerPath, system_, this);
    login1_->setTimeout(callTimeoutMs_);
    screenSaver_ = new OrgFreedesktopScreenSaverInterface(screenSaverName, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                          session_, this);
    screenSaver_->setTimeout(callTimeoutMs_);
    gnomeScreenSaver_ = new OrgGnomeScreenSaverInterface(gnomeScreenSaverName, QStringLiteral("/org/gnome/ScreenSaver"),
                                                         session_, this);
    gnomeScreenSaver_->setTimeout(callTimeoutMs_);

    // No sender filters: every slot checks the sender against the owner of the service's name.
    system_.connect(QString(), managerPath, managerInterface, QStringLiteral("PrepareForSleep"), this,
                    SLOT(prepareForSleep(QDBusMessage)));
    system_.connect(QString(), managerPath, managerInterface, QStringLiteral("PrepareForShutdown"), this,
                    SLOT(prepareForShutdown(QDBusMessage)));
    // For both screen savers the service name doubles as the interface name, and the empty path
    // accepts the signal from any object.
    session_.connect(QString(), QString(), screenSaverName, activeChanged, this,
                     SLOT(screenSaverActiveChanged(QDBusMessage)));
    session_.connect(QString(), QString(), gnomeScreenSaverName, activeChanged, this,
                     SLOT(screenSaverActiveChanged(QDBusMessage)));

    // With XDG_SESSION_ID=3 the first question is for session 3 and "auto" is the fallback; when
    // it is unset, "auto" is asked at once and there is no second try.
    const QString sessionID = qEnvironmentVariable("XDG_SESSION_ID");
    findSession(sessionID.isEmpty() ? QStringLiteral("auto") : sessionID, !sessionID.isEmpty());
    readScreenSaverState();
}

// QtDBus finds a subscription by its arguments, so each disconnect repeats those of its connect.
// The one for the session exists only once followSession() has set a path.
DBusSessionEvents::~DBusSessionEvents() {
    system_.disconnect(QString(), managerPath, managerInterface, QStringLiteral("PrepareForSleep"), this,
                       SLOT(prepareForSleep(QDBusMessage)));
    system_.disconnect(QString(), managerPath, managerInterface, QStringLiteral("PrepareForShutdown"), this,
                       SLOT(prepareForShutdown(QDBusMessage)));
    session_.disconnect(QString(), QString(), screenSaverName, activeChanged, this,
                        SLOT(screenSaverActiveChanged(QDBusMessage)));
    session_.disconnect(QString(), QString(), gnomeScreenSaverName, activeChanged, this,
                        SLOT(screenSaverActiveChanged(QDBusMessage)));
    if (!sessionPath_.isEmpty())
        system_.disconnect(QString(), sessionPath_, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                           SLOT(sessionPropertiesChanged(QDBusMessage)));
}

// The retry passes false, so at most two questions are asked. When they fail, sessionProperties_
// stays null and the lock state comes from the screen savers alone.
void DBusSessionEvents::findSession(const QString& sessionID, bool fallBackToAuto) {
    DBusCall::whenFinished(login1_->GetSession(sessionID), this,
                           [this, sessionID, fallBackToAuto](const QDBusPendingReply<QDBusObjectPath>& reply) {
                               if (reply.isValid()) {
                                   followSession(reply.value().path());
                               } else if (fallBackToAuto) {
                                   findSession(QStringLiteral("auto"), false);
                               } else {
                                   qCInfo(Log::reminders) << "no logind session to follow ("
                                                          << reply.error().name() << "); screen lock from the screen saver only";
                               }
                           });
}

void DBusSessionEvents::followSession(const QString& path) {
    sessionPath_ = path;
    sessionProperties_ = new OrgFreedesktopDBusPropertiesInterface(login1Name, path, system_, this);
    sessionProperties_->setTimeout(callTimeoutMs_);
    // Subscribed before the first read, so that a change made after that read still arrives as a
    // signal.
    system_.connect(QString(), path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                    SLOT(sessionPropertiesChanged(QDBusMessage)));
    readSessionState();
}

// Does nothing until a session is followed. An error clears readingSession_ as well, so the next
// call can ask again, and leaves the cached values as they were.
void DBusSessionEvents::readSessionState() {
    // One question at a time; a reader calling often gets the answer of the one on its way.
    if (!sessionProperties_ || readingSession_) return;
    readingSession_ = true;
    DBusCall::whenFinished(sessionProperties_->GetAll(sessionInterface), this,
                           [this](const QDBusPendingReply<QVariantMap>& reply) {
                               readingSession_ = false;
                               if (reply.isValid()) applySessionProperties(reply.value(), Announce::ifKnownAndChanged);
                           });
}

// Asks org.freedesktop.ScreenSaver first and GNOME's service only when that fails.
// readingScreenSaver_ stays set across both calls, so no second chain starts meanwhile. The answer
// is stored without a signal, and when both calls fail the last known value stays.
void DBusSessionEvents::readScreenSaverState() {
    if (readingScreenSaver_) return;
    readingScreenSaver_ = true;
    DBusCall::whenFinished(screenSaver_->GetActive(), this, [this](const QDBusPendingReply<bool>& reply) {
        if (reply.isValid()) {
            readingScreenSaver_ = false;
            screenSaverActive_ = reply.value();
            return;
        }
        DBusCall::whenFinished(gnomeScreenSaver_->GetActive(), this, [this](const QDBusPendingReply<bool>& gnome) {
            readingScreenSaver_ = false;
            if (gnome.isValid()) screenSaverActive_ = gnome.value();
        });
    });
}

// A known value is announced when it differs from the new one. An unknown one is announced only
// under ifChanged: a first GetAll reply with LockedHint true is just stored, since it tells the
// starting state, whereas a PropertiesChanged signal with the same value emits
// screenLockClaimed(true), since something did change. Properties missing from the map keep their
// cached value.
void DBusSessionEvents::applySessionProperties(const QVariantMap& properties, Announce announce) {
    const auto tell = [announce](const std::optional<bool>& before, bool now) {
        return before ? *before != now : announce == Announce::ifChanged;
    };
    if (const auto active = flag(properties, QStringLiteral("Active"))) {
        const bool changed = tell(active_, *active);
        active_ = active;
        if (changed) {
            if (*active)
                Q_EMIT sessionBecameActive();
            else
                Q_EMIT sessionResignedActive();
        }
    }
    if (const auto locked = flag(properties, QStringLiteral("LockedHint"))) {
        const bool changed = tell(lockedHint_, *locked);
        // Stored before the signal goes out, so that a slot calling lastKnownLocked() already gets
        // the new value.
        lockedHint_ = locked;
        if (changed) Q_EMIT screenLockClaimed(*locked);
    }
}

// The requests are asynchronous, so the value returned is the one cached before this call, and it
// is empty until a first answer or signal has come. The session's LockedHint wins over the screen
// saver, which is asked only while no hint is known.
std::optional<bool> DBusSessionEvents::sessionLocked() {
    // Ask afresh so that a missed signal is repaired by the next question.
    if (sessionProperties_) {
        readSessionState();
        if (lockedHint_) return lockedHint_;
    }
    readScreenSaverState();
    return screenSaverActive_;
}

// Same precedence as sessionLocked(), but it sends no request.
std::optional<bool> DBusSessionEvents::lastKnownLocked() const {
    if (sessionProperties_ && lockedHint_) return lockedHint_;
    return screenSaverActive_;
}

// logind sends true before the machine sleeps and false after it has woken. The signature check
// comes first because it also guarantees the one boolean argument that at(0) reads.
void DBusSessionEvents::prepareForSleep(const QDBusMessage& message) {
    if (message.signature() != QLatin1String("b") || !login1Owner_->isOwner(message.service())) return;
    if (message.arguments().at(0).toBool())
        Q_EMIT willSleep();
    else
        Q_EMIT didWake();
}

void DBusSessionEvents::prepareForShutdown(const QDBusMessage& message) {
    // Only the start of a shutdown matters; false is sent when one is called off.
    if (message.signature() != QLatin1String("b") || !login1Owner_->isOwner(message.service())) return;
    if (message.arguments().at(0).toBool()) Q_EMIT willPowerOff();
}

// The signature stands for the interface name, the changed values and the names of invalidated
// properties, so the three at() calls below are within range. Signals about other interfaces of
// the same object are ignored.
void DBusSessionEvents::sessionPropertiesChanged(const QDBusMessage& message) {
    if (message.path() != sessionPath_ || message.signature() != QLatin1String("sa{sv}as")) return;
    if (!login1Owner_->isOwner(message.service())) return;
    const QVariantList args = message.arguments();
    if (args.at(0).toString() != sessionInterface) return;
    const auto changed = qdbus_cast<QVariantMap>(args.at(1));
    applySessionProperties(changed, Announce::ifChanged);
    // An invalidated property comes with its name but no value, so the state has to be read again.
    const QStringList invalidated = args.at(2).toStringList();
    if (invalidated.contains(QStringLiteral("Active")) || invalidated.contains(QStringLiteral("LockedHint")))
        readSessionState();
}

void DBusSessionEvents::screenSaverActiveChanged(const QDBusMessage& message) {
    if (message.signature() != QLatin1String("b")) return;
    // Both screen savers share this slot; the interface of the message decides whose owner the
    // sender must be, so one service cannot speak for the other.
    const DBusNameOwner* owner = message.interface() == gnomeScreenSaverName ? gnomeScreenSaverOwner_ : screenSaverOwner_;
    if (!owner->isOwner(message.service())) {
        qCInfo(Log::reminders) << "ignoring" << message.interface() << "ActiveChanged from" << message.service()
                               << "which does not own" << owner->name();
        return;
    }
    const bool locked = message.arguments().at(0).toBool();
    // Announced on every accepted signal, even when the value repeats; unlike the session's
    // properties it is not compared with the cached one.
    screenSaverActive_ = locked;
    Q_EMIT screenLockClaimed(locked);
}

}  // namespace whiskerly
