#pragma once

#include <QMetaObject>
#include <functional>

namespace whiskerly {

class MotionPreference;

// Tells its owner that the desktop's accessibility display options changed (Reduce Motion
// among them). It keeps no value of its own: the receiver reads the preference itself.
// Main thread only.
class MotionPreferenceMonitor {
public:
    // `preference` must outlive the monitor.
    explicit MotionPreferenceMonitor(const MotionPreference& preference);
    ~MotionPreferenceMonitor();
    MotionPreferenceMonitor(const MotionPreferenceMonitor&) = delete;
    MotionPreferenceMonitor& operator=(const MotionPreferenceMonitor&) = delete;

    // Called on each change while started.
    std::function<void()> onChange;

    void start();
    void stop();
    bool isObserving() const { return bool(observer_); }

private:
    const MotionPreference& preference_;
    QMetaObject::Connection observer_;
};

}  // namespace whiskerly
