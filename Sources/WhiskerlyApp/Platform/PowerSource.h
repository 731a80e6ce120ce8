#pragma once

#include <QObject>
#include <optional>

namespace whiskerly {

// The machine's power state as the energy policy weighs it.
struct PowerReading {
    bool onBattery = false;
    std::optional<int> batteryPercent;  // the internal battery's charge; none without one
    bool lowPowerMode = false;          // the power-saver profile is active
    bool thermalHot = false;            // a thermal zone has reached a cooling trip point

    bool operator==(const PowerReading&) const = default;
};

// Where the power state comes from. Values that cannot be read keep their defaults.
class PowerSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PowerSource() override = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    // The latest values; answers at once.
    virtual PowerReading reading() const = 0;

Q_SIGNALS:
    // Some value of the reading changed.
    void changed();
};

}  // namespace whiskerly
