/*
 * Tracks whether the displays sleep by keeping Mutter's last power save mode in mode_, from which
 * both availability and sleep are derived. A new owner of the service name triggers read(), and a
 * lost owner clears the mode. Change signals either carry the new mode or cause another read. Each
 * path ends in apply(), which compares the state before and after and emits only real changes.
 */
#include "Platform/MutterDisplaySleep.h"

#include "Platform/DBusCall.h"
#include "Platform/DBusNameOwner.h"
#include "Platform/Log.h"
#include "dbus_dbusproperties.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

namespace whiskerly {

namespace {

const QString mutterPowerSaveMode = QStringLiteral("PowerSaveMode");

// Checked by type because toInt() would turn an unconvertible value into 0, which would pass for a
// display that is on.
std::optional<int> mutterModeFrom(const QVariant& value) {
    if (value.typeId() != QMetaType::Int) return std::nullopt;
    return value.toInt();
}

}  // namespace

MutterDisplaySleep::MutterDisplaySleep(QDBusConnection sessionBus, int callTimeoutMs, QObject* parent)
    : DisplaySleep(parent), bus_(std::move(sessionBus)) {
    owner_ = new DBusNameOwner(bus_, serviceName, this);
    properties_ = new OrgFreedesktopDBusPropertiesInterface(serviceName, objectPath, bus_, this);
    properties_->setTimeout(callTimeoutMs);
    // No sender filter: the slot checks the sender against the name's owner.
    bus_.connect(QString(), objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage)));
    // The constructor itself reads nothing; the first read waits for this signal to report an
    // owner.
    connect(owner_, &DBusNameOwner::ownerChanged, this, [this](const QString& owner) {
        if (owner.isEmpty())
            apply(std::nullopt);
        else
            read();
    });
}

MutterDisplaySleep::~MutterDisplaySleep() {
    bus_.disconnect(QString(), objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage)));
}

// An unknown mode counts as awake, and so does a number outside 1 to 3, such as -1.
bool MutterDisplaySleep::isAsleep() const { return mode_ && *mode_ >= 1 && *mode_ <= 3; }

void MutterDisplaySleep::read() {
    // Each read takes a new number, and its reply counts only while that number is the latest.
    // With reads 4 and 5 pending, the reply to 4 finds 5 and is dropped.
    const int generation = ++readGeneration_;
    DBusCall::whenFinished(properties_->Get(serviceName, mutterPowerSaveMode), this,
                           [this, generation](const QDBusPendingReply<QDBusVariant>& reply) {
                               // A newer read, or a change signal meanwhile, is fresher.
                               if (generation != readGeneration_) return;
                               if (!reply.isValid()) {
                                   qCInfo(Log::display) << "no display power state from Mutter ("
                                                        << reply.error().name() << ")";
                                   apply(std::nullopt);
                                   return;
                               }
                               // Passes on the bus name that answered, since propertiesChanged()
                               // asks owner_ whether a signal's sender is the owner.
                               owner_->learnFromReply(reply.reply().service());
                               const auto mode = mutterModeFrom(reply.value().variant());
                               if (!mode) qCWarning(Log::display) << "Mutter's PowerSaveMode is not an integer";
                               apply(mode);
                           });
}

void MutterDisplaySleep::propertiesChanged(const QDBusMessage& message) {
    // The signature guarantees a string, a map and a string list, so at(0) to at(2) below stay in
    // range.
    if (message.path() != objectPath || message.signature() != QLatin1String("sa{sv}as")) return;
    const QVariantList args = message.arguments();
    if (args.at(0).toString() != serviceName) return;
    if (!owner_->isOwner(message.service())) {
        qCInfo(Log::display) << "ignoring a PowerSaveMode change from" << message.service() << "which does not own"
                             << serviceName;
        return;
    }
    const auto changed = qdbus_cast<QVariantMap>(args.at(1));
    if (const auto found = changed.find(mutterPowerSaveMode); found != changed.end()) {
        // Makes a read still in flight outdated, as its reply could put an older mode back.
        ++readGeneration_;
        const auto mode = mutterModeFrom(*found);
        if (!mode) {
            qCWarning(Log::display) << "Mutter sent a PowerSaveMode that is not an integer; ignored";
            return;
        }
        apply(mode);
    } else if (args.at(2).toStringList().contains(mutterPowerSaveMode)) {
        // An invalidated property is named without its value, so the mode has to be asked for
        // again.
        read();
    }
}

void MutterDisplaySleep::apply(std::optional<int> mode) {
    // Both answers are computed from mode_, so they are taken before it is replaced. Going from 3
    // to no mode emits availabilityChanged(false) and then asleepChanged(false); going from 1 to 3
    // emits nothing.
    const bool wasAvailable = isAvailable();
    const bool wasAsleep = isAsleep();
    mode_ = mode;
    if (isAvailable() != wasAvailable) Q_EMIT availabilityChanged(isAvailable());
    if (isAsleep() != wasAsleep) {
        qCInfo(Log::display) << "displays" << (isAsleep() ? "asleep" : "awake") << "(PowerSaveMode"
                             << mode_.value_or(-1) << ")";
        Q_EMIT asleepChanged(isAsleep());
    }
}

}  // namespace whiskerly
