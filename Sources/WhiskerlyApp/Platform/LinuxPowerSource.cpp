/*
 * Keeps one PowerReading up to date from three sources: UPower, the power profiles daemon and the
 * thermal zones. start() connects the bus signals, then reads everything once with asynchronous
 * calls; later signals, new name owners and the thermal timer bring changes. Each of these paths
 * copies reading_, changes its own field and passes the copy to update(), which alone stores it
 * and emits changed(). Replies can arrive after stop() or after a newer search, so callbacks check
 * started_, and the battery search also a generation number.
 */
#include "Platform/LinuxPowerSource.h"

#include "Platform/DBusCall.h"
#include "Platform/DBusNameOwner.h"
#include "Platform/Log.h"
#include "Platform/ThermalZones.h"
#include "dbus_dbusproperties.h"
#include "dbus_upower.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QTimer>
#include <cmath>

namespace whiskerly {

namespace {

const QString powerUPowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString powerUPowerInterface = QStringLiteral("org.freedesktop.UPower");
const QString powerDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString powerPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString powerProfilesPath = QStringLiteral("/org/freedesktop/UPower/PowerProfiles");
const QString powerOldProfilesPath = QStringLiteral("/net/hadess/PowerProfiles");
constexpr uint powerBatteryType = 2;  // UP_DEVICE_KIND_BATTERY

// Takes the value only if it is a double already, without converting other types. A missing key,
// another type, NaN and infinity all give nothing, so the charge arithmetic never meets them.
std::optional<double> powerFiniteNumber(const QVariantMap& properties, const QString& key) {
    const auto found = properties.find(key);
    if (found == properties.end() || found->typeId() != QMetaType::Double) return std::nullopt;
    const double value = found->toDouble();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Both properties are needed: batteries of peripherals such as a wireless mouse may be listed too,
// but do not power the machine. A missing or wrongly typed property counts as no.
bool powerIsBattery(const QVariantMap& properties) {
    const auto type = properties.find(QStringLiteral("Type"));
    const auto supply = properties.find(QStringLiteral("PowerSupply"));
    return type != properties.end() && type->typeId() == QMetaType::UInt && type->toUInt() == powerBatteryType &&
           supply != properties.end() && supply->typeId() == QMetaType::Bool && supply->toBool();
}

}  // namespace

LinuxPowerSource::LinuxPowerSource(QDBusConnection systemBus, QString thermalRoot, int thermalIntervalMs,
                                   int callTimeoutMs, QObject* parent)
    : PowerSource(parent),
      system_(std::move(systemBus)),
      thermalRoot_(std::move(thermalRoot)),
      callTimeoutMs_(callTimeoutMs) {
    thermalTimer_ = new QTimer(this);
    thermalTimer_->setInterval(thermalIntervalMs);
    // The kernel sends no notice; a coarse timer keeps the wake-ups rare.
    thermalTimer_->setTimerType(Qt::VeryCoarseTimer);
    connect(thermalTimer_, &QTimer::timeout, this, &LinuxPowerSource::readThermal);
}

// Disconnects the bus signals and stops the timer if still running; does nothing after an earlier
// stop().
LinuxPowerSource::~LinuxPowerSource() { stop(); }

void LinuxPowerSource::start() {
    if (started_) return;
    started_ = true;
    // Built on the first start and kept through stop(), so a restart does not connect the
    // ownerChanged handlers a second time. That is why those handlers check started_ themselves.
    if (!upowerOwner_) {
        upowerOwner_ = new DBusNameOwner(system_, upowerName, this);
        profilesOwner_ = new DBusNameOwner(system_, profilesName, this);
        oldProfilesOwner_ = new DBusNameOwner(system_, oldProfilesName, this);
        upower_ = new OrgFreedesktopUPowerInterface(upowerName, powerUPowerPath, system_, this);
        upower_->setTimeout(callTimeoutMs_);
        upowerProperties_ = new OrgFreedesktopDBusPropertiesInterface(upowerName, powerUPowerPath, system_, this);
        upowerProperties_->setTimeout(callTimeoutMs_);
        // A service that starts later is read when it takes its name.
        connect(upowerOwner_, &DBusNameOwner::ownerChanged, this, [this](const QString& owner) {
            // Skips a lost name (empty owner), a read already on its way and an owner that has
            // answered before. If UPower restarts, its unique name changes, say from :1.9 to
            // :1.52, and both reads run again.
            if (!started_ || owner.isEmpty() || upowerPending_ || owner == upowerReadFrom_) return;
            readOnBattery();
            findBattery();
        });
        // Whichever of the two names appears, the search begins again at the current one, so that
        // it keeps its preference over the older.
        const auto profilesAppeared = [this](const QString& owner) {
            if (started_ && !owner.isEmpty() && !profilesPending_ && owner != profilesReadFrom_) readProfile(0);
        };
        connect(profilesOwner_, &DBusNameOwner::ownerChanged, this, profilesAppeared);
        connect(oldProfilesOwner_, &DBusNameOwner::ownerChanged, this, profilesAppeared);
    }
    // Connected before the first reads, so a change that happens while they are under way is not
    // missed.
    connectSignals(true);
    readOnBattery();
    findBattery();
    readProfile(0);
    readThermal();
    thermalTimer_->start();
}

// The last reading and the battery path are kept. Raising the generation makes device replies
// still on their way count as outdated, even if start() is called again before they arrive.
void LinuxPowerSource::stop() {
    if (!started_) return;
    started_ = false;
    thermalTimer_->stop();
    connectSignals(false);
    ++devicesGeneration_;
}

void LinuxPowerSource::connectSignals(bool on) {
    // No sender filters: every slot checks the sender against the owner of the name.
    const QString changed = QStringLiteral("PropertiesChanged");
    // One helper for both directions, because a disconnect only works with the same path,
    // interface, name and slot as the connect.
    const auto wire = [&](const QString& path, const QString& interface, const QString& name, const char* slot) {
        if (on)
            system_.connect(QString(), path, interface, name, this, slot);
        else
            system_.disconnect(QString(), path, interface, name, this, slot);
    };
    wire(powerUPowerPath, powerPropertiesInterface, changed, SLOT(upowerPropertiesChanged(QDBusMessage)));
    wire(powerUPowerPath, powerUPowerInterface, QStringLiteral("DeviceAdded"), SLOT(devicesChanged(QDBusMessage)));
    wire(powerUPowerPath, powerUPowerInterface, QStringLiteral("DeviceRemoved"), SLOT(devicesChanged(QDBusMessage)));
    wire(powerProfilesPath, powerPropertiesInterface, changed, SLOT(profilesPropertiesChanged(QDBusMessage)));
    wire(powerOldProfilesPath, powerPropertiesInterface, changed, SLOT(profilesPropertiesChanged(QDBusMessage)));
    // The path survives stop(), so a restart listens to the same battery at once, before the new
    // search has confirmed or replaced it.
    if (!batteryPath_.isEmpty())
        wire(batteryPath_, powerPropertiesInterface, changed, SLOT(devicePropertiesChanged(QDBusMessage)));
}

// Each flag lets its message through once in the life of the object, so repeated searches do not
// fill the log.
void LinuxPowerSource::noteMissing(const char* what, bool& noted) {
    if (noted) return;
    noted = true;
    qCInfo(Log::render) << "Power:" << what;
}

void LinuxPowerSource::readOnBattery() {
    upowerPending_ = true;
    DBusCall::whenFinished(upowerProperties_->Get(powerUPowerInterface, QStringLiteral("OnBattery")), this,
                           [this](const QDBusPendingReply<QDBusVariant>& reply) {
                               // Cleared before any early return; otherwise a failed read would
                               // block the one made when UPower appears later.
                               upowerPending_ = false;
                               if (!started_) return;
                               if (!reply.isValid()) {
                                   noteMissing("no UPower on the system bus; not on battery", upowerMissingNoted_);
                                   return;
                               }
                               // The reply's sender is the unique name of the service. It is
                               // remembered to avoid a second read for the same owner, and given
                               // to the name owner that the signal slots ask.
                               upowerReadFrom_ = reply.reply().service();
                               upowerOwner_->learnFromReply(upowerReadFrom_);
                               const QVariant value = reply.value().variant();
                               // An unexpected type leaves the previous state standing.
                               if (value.typeId() != QMetaType::Bool) return;
                               PowerReading next = reading_;
                               next.onBattery = value.toBool();
                               update(next);
                           });
}

void LinuxPowerSource::findBattery() {
    // Makes any search still running outdated. If a device is added during search 4, this one
    // becomes 5 and replies that carry 4 are dropped.
    const int generation = ++devicesGeneration_;
    DBusCall::whenFinished(upower_->EnumerateDevices(), this,
                           [this, generation](const QDBusPendingReply<QList<QDBusObjectPath>>& reply) {
                               if (!started_ || generation != devicesGeneration_) return;
                               if (!reply.isValid()) {
                                   noteMissing("no UPower devices; no battery", batteryMissingNoted_);
                                   return;
                               }
                               QStringList paths;
                               for (const QDBusObjectPath& path : reply.value()) paths << path.path();
                               examineDevice(paths, 0, generation);
                           });
}

// Asks one device at a time, in the order UPower listed them, each reply starting the next call;
// the first battery that powers the machine wins. An empty list or an index past the end means
// there is none, and the battery followed so far is dropped.
void LinuxPowerSource::examineDevice(QStringList paths, int index, int generation) {
    if (index >= paths.size()) {
        followBattery(QString(), {});
        noteMissing("no battery that powers the machine", batteryMissingNoted_);
        return;
    }
    auto* device = new OrgFreedesktopDBusPropertiesInterface(upowerName, paths.at(index), system_, this);
    device->setTimeout(callTimeoutMs_);
    DBusCall::whenFinished(device->GetAll(powerDeviceInterface), this,
                           [this, device, paths, index, generation](const QDBusPendingReply<QVariantMap>& reply) {
                               // Each call has its own proxy, released here before the early
                               // returns so that no path leaves it behind.
                               device->deleteLater();
                               if (!started_ || generation != devicesGeneration_) return;
                               if (reply.isValid() && powerIsBattery(reply.value())) {
                                   followBattery(paths.at(index), reply.value());
                                   return;
                               }
                               // An error counts like a device that is no battery, so one that
                               // vanished since the listing does not end the search.
                               examineDevice(paths, index + 1, generation);
                           });
}

// Moves the signal connection only if the path differs, so a search that finds the same battery
// again does not connect twice. An empty path means no battery.
void LinuxPowerSource::followBattery(const QString& path, const QVariantMap& properties) {
    const QString changed = QStringLiteral("PropertiesChanged");
    if (path != batteryPath_) {
        if (!batteryPath_.isEmpty())
            system_.disconnect(QString(), batteryPath_, powerPropertiesInterface, changed, this,
                               SLOT(devicePropertiesChanged(QDBusMessage)));
        batteryPath_ = path;
        if (!batteryPath_.isEmpty())
            system_.connect(QString(), batteryPath_, powerPropertiesInterface, changed, this,
                            SLOT(devicePropertiesChanged(QDBusMessage)));
    }
    // The properties come from a full read, or are empty, so older values must not fill the gaps.
    // With no path the charge then becomes empty as well.
    energy_.reset();
    energyFull_.reset();
    percentage_.reset();
    applyDeviceProperties(properties);
}

// Accepts full and partial sets. A key that is absent keeps its stored value, while one that is
// present but unusable clears it; a signal with Energy alone is thus still combined with the
// EnergyFull known before.
void LinuxPowerSource::applyDeviceProperties(const QVariantMap& properties) {
    const auto take = [&](const QString& key, std::optional<double>& field) {
        if (!properties.contains(key)) return;
        field = powerFiniteNumber(properties, key);
    };
    take(QStringLiteral("Energy"), energy_);
    take(QStringLiteral("EnergyFull"), energyFull_);
    take(QStringLiteral("Percentage"), percentage_);
    std::optional<int> percent;
    if (!batteryPath_.isEmpty()) {
        // The energy ratio is preferred: 30 of 48 gives 62.5, rounded to 63. Percentage serves
        // when either energy value is missing or the full one is not above zero, which also avoids
        // dividing by zero.
        if (energy_ && energyFull_ && *energyFull_ > 0)
            percent = int(std::round(*energy_ / *energyFull_ * 100));
        else if (percentage_)
            percent = int(std::round(*percentage_));
    }
    PowerReading next = reading_;
    next.batteryPercent = percent;
    update(next);
}

// Tries index 0, the current name, then 1, the older one; 2 ends the search. profilesPending_
// stays set across the whole chain, so an owner appearing in between does not start a second one.
void LinuxPowerSource::readProfile(int nameIndex) {
    profilesPending_ = true;
    if (nameIndex > 1) {
        profilesPending_ = false;
        profilesSource_.clear();
        noteMissing("no power profiles daemon; Low Power Mode off", profilesMissingNoted_);
        return;
    }
    const QString name = nameIndex == 0 ? profilesName : oldProfilesName;
    const QString path = nameIndex == 0 ? powerProfilesPath : powerOldProfilesPath;
    auto* profiles = new OrgFreedesktopDBusPropertiesInterface(name, path, system_, this);
    profiles->setTimeout(callTimeoutMs_);
    // The daemon's interface has the same name as its service, hence the one string for both.
    DBusCall::whenFinished(profiles->Get(name, QStringLiteral("ActiveProfile")), this,
                           [this, profiles, name, nameIndex](const QDBusPendingReply<QDBusVariant>& reply) {
                               profiles->deleteLater();
                               if (!started_) {
                                   profilesPending_ = false;
                                   return;
                               }
                               // A failed call becomes an invalid variant, whose type is not a
                               // string, so errors and wrong types both lead on to the next name.
                               const QVariant value = reply.isValid() ? reply.value().variant() : QVariant();
                               if (value.typeId() != QMetaType::QString) {
                                   readProfile(nameIndex + 1);
                                   return;
                               }
                               profilesPending_ = false;
                               profilesReadFrom_ = reply.reply().service();
                               (nameIndex == 0 ? profilesOwner_ : oldProfilesOwner_)->learnFromReply(profilesReadFrom_);
                               profilesSource_ = name;
                               PowerReading next = reading_;
                               // An exact match; any other profile, such as "balanced", means off.
                               next.lowPowerMode = value.toString() == QLatin1String("power-saver");
                               update(next);
                           });
}

// Reads the zones directly instead of waiting for a reply, so start() has this value before it
// returns.
void LinuxPowerSource::readThermal() {
    PowerReading next = reading_;
    next.thermalHot = ThermalZones::anyHot(thermalRoot_);
    update(next);
}

// An unchanged reading emits nothing, so repeated reads stay silent. The new one is stored before
// the signal, so a listener that calls reading() gets it.
void LinuxPowerSource::update(const PowerReading& next) {
    if (next == reading_) return;
    reading_ = next;
    Q_EMIT changed();
}

void LinuxPowerSource::upowerPropertiesChanged(const QDBusMessage& message) {
    // The signature stands for interface name, changed values and names of invalidated properties.
    // Checking it first guarantees the three arguments that are indexed below.
    if (message.signature() != QLatin1String("sa{sv}as") || !upowerOwner_->isOwner(message.service())) return;
    const QVariantList args = message.arguments();
    if (args.at(0).toString() != powerUPowerInterface) return;
    const auto changed = qdbus_cast<QVariantMap>(args.at(1));
    const auto onBattery = changed.find(QStringLiteral("OnBattery"));
    if (onBattery != changed.end() && onBattery->typeId() == QMetaType::Bool) {
        PowerReading next = reading_;
        next.onBattery = onBattery->toBool();
        update(next);
    }
    // An invalidated property is announced without its value, so it has to be asked for.
    if (args.at(2).toStringList().contains(QStringLiteral("OnBattery"))) readOnBattery();
}

void LinuxPowerSource::devicePropertiesChanged(const QDBusMessage& message) {
    // Signals of a battery followed earlier may still be delivered after the switch; the path
    // tells them apart.
    if (message.path() != batteryPath_ || message.signature() != QLatin1String("sa{sv}as")) return;
    if (!upowerOwner_->isOwner(message.service())) return;
    const QVariantList args = message.arguments();
    if (args.at(0).toString() != powerDeviceInterface) return;
    const auto changed = qdbus_cast<QVariantMap>(args.at(1));
    // A change of kind can mean this is no longer the right battery, and invalidated names bring
    // no values. Both are settled by a new search, which reads all properties afresh.
    if (changed.contains(QStringLiteral("Type")) || changed.contains(QStringLiteral("PowerSupply")) ||
        !args.at(2).toStringList().isEmpty()) {
        findBattery();
        return;
    }
    applyDeviceProperties(changed);
}

// Serves added and removed devices alike: the whole list is searched again, since the battery
// followed may be gone or another may now come first.
void LinuxPowerSource::devicesChanged(const QDBusMessage& message) {
    if (message.signature() != QLatin1String("o") || !upowerOwner_->isOwner(message.service())) return;
    findBattery();
}

void LinuxPowerSource::profilesPropertiesChanged(const QDBusMessage& message) {
    if (message.signature() != QLatin1String("sa{sv}as")) return;
    // Both daemon paths are wired to this slot; the path decides which name the sender must own.
    const bool current = message.path() == powerProfilesPath;
    const QString name = current ? profilesName : oldProfilesName;
    if (!(current ? profilesOwner_ : oldProfilesOwner_)->isOwner(message.service())) return;
    // Only the daemon in use counts; the older name answers for the same daemon on some systems.
    if (!profilesSource_.isEmpty() && profilesSource_ != name) return;
    const QVariantList args = message.arguments();
    if (args.at(0).toString() != name) return;
    const auto changed = qdbus_cast<QVariantMap>(args.at(1));
    const auto profile = changed.find(QStringLiteral("ActiveProfile"));
    if (profile == changed.end() || profile->typeId() != QMetaType::QString) return;
    // While no name has answered, the first accepted signal settles which one is in use.
    profilesSource_ = name;
    PowerReading next = reading_;
    next.lowPowerMode = profile->toString() == QLatin1String("power-saver");
    update(next);
}

}  // namespace whiskerly
