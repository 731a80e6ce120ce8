/*
 * Samples the session's idle time over D-Bus, answering through a callback rather than a return
 * value.
 */
#pragma once

#include "Platform/InputIdleTime.h"

#include <QDBusConnection>

namespace whiskerly {

// org.freedesktop.ScreenSaver.GetSessionIdleTime (seconds).
class ScreenSaverInputIdleTime final : public InputIdleTime {
    Q_OBJECT
public:
    explicit ScreenSaverInputIdleTime(QDBusConnection sessionBus, int callTimeoutMs = 2000,
                                      QObject* parent = nullptr);
    void sample(std::function<void(std::optional<double>)> done) override;

private:
    QDBusConnection bus_;
    // In milliseconds, applied anew to the interface that each sample() makes.
    int timeoutMs_;
};

}  // namespace whiskerly
