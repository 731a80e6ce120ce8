/*
 * Merges two desktop settings into a single Reduce Motion flag. Both constructors end in listen(),
 * which subscribes to changes and requests each setting's starting value; answers and changes
 * alike go through take(), which stores one input, and then recompute(), which signals only when
 * the merged result flips.
 */
#include "Platform/MotionPreference.h"

#include "Platform/Log.h"
#include "Platform/PortalSettings.h"

namespace whiskerly {

namespace {

const QString motionAppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString motionReducedKey = QStringLiteral("reduced-motion");
const QString motionGnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString motionAnimationsKey = QStringLiteral("enable-animations");

}  // namespace

PortalMotionPreference::PortalMotionPreference(QDBusConnection sessionBus, QObject* parent)
    : MotionPreference(parent) {
    portal_ = new PortalSettings(std::move(sessionBus), 2000, this);
    listen();
}

PortalMotionPreference::PortalMotionPreference(PortalSettings& portal, QObject* parent)
    : MotionPreference(parent), portal_(&portal) {
    listen();
}

void PortalMotionPreference::listen() {
    // Subscribed before the reads are sent, so a change that arrives while they are pending is not
    // missed.
    connect(portal_, &PortalSettings::settingChanged, this, &PortalMotionPreference::take);
    portal_->read(motionAppearanceGroup, motionReducedKey,
                  [this](const QVariant& value) { take(motionAppearanceGroup, motionReducedKey, value); });
    portal_->read(motionGnomeGroup, motionAnimationsKey,
                  [this](const QVariant& value) { take(motionGnomeGroup, motionAnimationsKey, value); });
}

void PortalMotionPreference::take(const QString& group, const QString& key, const QVariant& value) {
    // A value of the wrong type counts as no preference.
    if (group == motionAppearanceGroup && key == motionReducedKey) {
        // The type is checked first because toUInt() would also convert other types, such as a
        // numeric string.
        reducedMotion_ = value.typeId() == QMetaType::UInt ? std::optional<uint>(value.toUInt()) : std::nullopt;
    } else if (group == motionGnomeGroup && key == motionAnimationsKey) {
        enableAnimations_ = value.typeId() == QMetaType::Bool ? std::optional<bool>(value.toBool()) : std::nullopt;
    } else {
        return;
    }
    recompute();
}

void PortalMotionPreference::recompute() {
    // Either setting alone is enough. An empty optional equals neither value, so an unknown
    // setting never asks for less motion: 1 with animations unknown gives true, 0 with animations
    // true gives false.
    const bool reduce = reducedMotion_ == 1u || enableAnimations_ == false;
    if (reduce == reduce_) return;
    reduce_ = reduce;
    qCInfo(Log::motion) << "Reduce Motion" << (reduce ? "on" : "off");
    Q_EMIT reduceMotionChanged(reduce);
}

}  // namespace whiskerly
