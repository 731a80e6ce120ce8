/*
 * Declares an idle time source that stores just a bus connection and a timeout in milliseconds,
 * and answers each sample through a callback.
 */
#pragma once

#include "Platform/InputIdleTime.h"

#include <QDBusConnection>

namespace whiskerly {

// org.gnome.Mutter.IdleMonitor.GetIdletime (milliseconds).
class MutterInputIdleTime final : public InputIdleTime {
    Q_OBJECT
public:
    explicit MutterInputIdleTime(QDBusConnection sessionBus, int callTimeoutMs = 2000, QObject* parent = nullptr);
    void sample(std::function<void(std::optional<double>)> done) override;

private:
    QDBusConnection bus_;
    int timeoutMs_;
};

}  // namespace whiskerly
