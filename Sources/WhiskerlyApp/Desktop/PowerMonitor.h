#pragma once

#include "Platform/PowerSource.h"

#include <QObject>
#include <functional>
#include <optional>

namespace whiskerly {

// Keeps the power state the energy decision reads and calls back when any of it changes.
// Main thread only.
class PowerMonitor : public QObject {
    Q_OBJECT
public:
    // The source becomes a child of the monitor.
    explicit PowerMonitor(PowerSource* source, QObject* parent = nullptr);
    ~PowerMonitor() override;

    bool onBattery() const { return reading_.onBattery; }
    std::optional<int> batteryPercent() const { return reading_.batteryPercent; }
    bool lowPowerMode() const { return reading_.lowPowerMode; }
    bool thermalHot() const { return reading_.thermalHot; }

    // Called after a refresh that changed any of the four values.
    std::function<void()> onChange;

    // Starting twice does nothing. Stopping keeps the values.
    void start();
    void stop();
    // Reads the source; from another thread it is forwarded to the main thread.
    void refresh();

private:
    PowerSource* source_;
    PowerReading reading_;
    bool started_ = false;
};

}  // namespace whiskerly
