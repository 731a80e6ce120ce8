#pragma once

#include <QObject>

namespace whiskerly {

// Whether the displays sleep (power saving or the screen saver's blank), one state for all
// outputs. Signals arrive on the main thread.
class DisplaySleep : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DisplaySleep() override = default;

    // Whether this source can tell at all now.
    virtual bool isAvailable() const = 0;
    // False while unavailable.
    virtual bool isAsleep() const = 0;
    // A source standing by does no work (no polling) and may report stale states.
    virtual void setStandingBy(bool /*standingBy*/) {}

Q_SIGNALS:
    void asleepChanged(bool asleep);
    void availabilityChanged(bool available);
};

}  // namespace whiskerly
