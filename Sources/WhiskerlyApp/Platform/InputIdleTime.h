#pragma once

#include <QObject>
#include <functional>
#include <optional>

namespace whiskerly {

// Seconds since the user's last input of any kind.
class InputIdleTime : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~InputIdleTime() override = default;

    // `done` runs once on the main thread, perhaps before this returns: the seconds, or nothing
    // when no source can tell.
    virtual void sample(std::function<void(std::optional<double> seconds)> done) = 0;
};

}  // namespace whiskerly
