#pragma once

#include "Platform/DisplaySleep.h"

#include <QDBusConnection>

namespace whiskerly {

// Mutter's display power state while it answers, else the X server's; unavailable (never
// asleep) when neither can tell. The X server is not polled while Mutter answers.
class SystemDisplaySleep final : public DisplaySleep {
    Q_OBJECT
public:
    // Both become children of this object.
    SystemDisplaySleep(DisplaySleep* preferred, DisplaySleep* fallback, QObject* parent = nullptr);
    // Mutter on the session bus, then the X server of Qt's connection.
    static SystemDisplaySleep* makeDefault(QDBusConnection sessionBus, QObject* parent = nullptr);

    bool isAvailable() const override;
    bool isAsleep() const override;
    void setStandingBy(bool standingBy) override;

private:
    void update();

    DisplaySleep* preferred_;
    DisplaySleep* fallback_;
    bool standingBy_ = false;
    bool available_ = false;
    bool asleep_ = false;
};

}  // namespace whiskerly
