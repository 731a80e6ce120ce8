/*
 * Asks several idle time sources in turn and passes on the first usable answer. sample() fixes the
 * order for one request, and tryNext() walks it, each source's callback either finishing the
 * request or moving to the next position. The source that answered is remembered in preferred_ and
 * leads the next request.
 */
#include "Platform/SystemInputIdleTime.h"

#include "Platform/MutterInputIdleTime.h"
#include "Platform/ScreenSaverInputIdleTime.h"
#include "Platform/X11InputIdleTime.h"

#include <QPointer>
#include <cmath>

namespace whiskerly {

SystemInputIdleTime::SystemInputIdleTime(std::vector<InputIdleTime*> sources, QObject* parent)
    : InputIdleTime(parent), sources_(std::move(sources)) {
    for (auto* source : sources_) source->setParent(this);
}

SystemInputIdleTime* SystemInputIdleTime::makeDefault(QDBusConnection sessionBus, QObject* parent) {
    return new SystemInputIdleTime({new MutterInputIdleTime(sessionBus), new ScreenSaverInputIdleTime(sessionBus),
                                    new X11InputIdleTime()},
                                   parent);
}

void SystemInputIdleTime::sample(std::function<void(std::optional<double>)> done) {
    auto order = std::make_shared<std::vector<std::size_t>>();
    // With three sources and preferred_ 2 the order is 2, 0, 1. The bounds check covers an empty
    // list, where preferred_ is 0 and the order stays empty.
    if (preferred_ < sources_.size()) order->push_back(preferred_);
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (i != preferred_) order->push_back(i);
    tryNext(std::move(order), 0, std::move(done));
}

void SystemInputIdleTime::tryNext(std::shared_ptr<std::vector<std::size_t>> order, std::size_t position,
                                  std::function<void(std::optional<double>)> done) {
    if (position >= order->size()) {
        preferred_ = 0;
        done(std::nullopt);
        return;
    }
    const std::size_t index = order->at(position);
    QPointer<SystemInputIdleTime> self(this);
    sources_[index]->sample([self, order, position, index, done = std::move(done)](std::optional<double> seconds) mutable {
        // The answer may come after this object is gone; done is then dropped uncalled.
        if (!self) return;
        // A source that answers nonsense counts as not answering.
        if (seconds && std::isfinite(*seconds) && *seconds >= 0) {
            self->preferred_ = index;
            done(seconds);
            return;
        }
        self->tryNext(std::move(order), position + 1, std::move(done));
    });
}

}  // namespace whiskerly
