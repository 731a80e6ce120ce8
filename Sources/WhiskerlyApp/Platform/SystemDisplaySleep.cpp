/*
 * Merges two display sleep sources into one. A signal from either source, or a change of standby,
 * leads to update(), which picks the source to believe, caches its answer and signals only what
 * differs from the cached one; isAvailable() and isAsleep() return that cache.
 */
#include "Platform/SystemDisplaySleep.h"

#include "Platform/MutterDisplaySleep.h"
#include "Platform/X11DisplaySleep.h"

namespace whiskerly {

SystemDisplaySleep::SystemDisplaySleep(DisplaySleep* preferred, DisplaySleep* fallback, QObject* parent)
    : DisplaySleep(parent), preferred_(preferred), fallback_(fallback) {
    for (DisplaySleep* source : {preferred_, fallback_}) {
        source->setParent(this);
        connect(source, &DisplaySleep::asleepChanged, this, &SystemDisplaySleep::update);
        connect(source, &DisplaySleep::availabilityChanged, this, &SystemDisplaySleep::update);
    }
    update();
}

SystemDisplaySleep* SystemDisplaySleep::makeDefault(QDBusConnection sessionBus, QObject* parent) {
    return new SystemDisplaySleep(new MutterDisplaySleep(std::move(sessionBus)), X11DisplaySleep::fromQt(), parent);
}

bool SystemDisplaySleep::isAvailable() const { return available_; }

bool SystemDisplaySleep::isAsleep() const { return asleep_; }

void SystemDisplaySleep::setStandingBy(bool standingBy) {
    if (standingBy_ == standingBy) return;
    standingBy_ = standingBy;
    preferred_->setStandingBy(standingBy_);
    update();
}

void SystemDisplaySleep::update() {
    // The fallback rests when the whole object stands by or the preferred source answers. This is
    // set before a source is chosen, so that when the preferred one drops out the fallback is told
    // to resume first and then asked.
    fallback_->setStandingBy(standingBy_ || preferred_->isAvailable());
    const DisplaySleep* source = preferred_->isAvailable() ? preferred_ : fallback_;
    const bool available = source->isAvailable();
    const bool asleep = available && source->isAsleep();
    if (available != available_) {
        available_ = available;
        Q_EMIT availabilityChanged(available_);
    }
    if (asleep != asleep_) {
        asleep_ = asleep;
        Q_EMIT asleepChanged(asleep_);
    }
}

}  // namespace whiskerly
