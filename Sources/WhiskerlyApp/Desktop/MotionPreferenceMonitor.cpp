/*
 * Passes the preference's change signal on to a callback, through one connection that also tells
 * whether it is observing and is cut on destruction.
 */
#include "Desktop/MotionPreferenceMonitor.h"

#include "Platform/Log.h"
#include "Platform/MotionPreference.h"

namespace whiskerly {

MotionPreferenceMonitor::MotionPreferenceMonitor(const MotionPreference& preference) : preference_(preference) {}

MotionPreferenceMonitor::~MotionPreferenceMonitor() { stop(); }

void MotionPreferenceMonitor::start() {
    // A second connection would call `onChange` twice per change.
    if (observer_) return;
    observer_ = QObject::connect(&preference_, &MotionPreference::reduceMotionChanged, [this] {
        qCInfo(Log::motion) << "Accessibility display options changed";
        if (onChange) onChange();
    });
}

void MotionPreferenceMonitor::stop() {
    QObject::disconnect(observer_);
    observer_ = {};
}

}  // namespace whiskerly
