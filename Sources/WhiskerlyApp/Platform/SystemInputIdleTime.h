#pragma once

#include "Platform/InputIdleTime.h"

#include <QDBusConnection>
#include <memory>
#include <vector>

namespace whiskerly {

// An ordered list of sources: the one that answered last is asked first, then the others in
// order. None answering means unavailable.
class SystemInputIdleTime final : public InputIdleTime {
    Q_OBJECT
public:
    // The sources, best first; they become children of this object.
    explicit SystemInputIdleTime(std::vector<InputIdleTime*> sources, QObject* parent = nullptr);
    // Mutter's idle monitor, then the screen saver's session idle time, then the X11 extension.
    static SystemInputIdleTime* makeDefault(QDBusConnection sessionBus, QObject* parent = nullptr);

    void sample(std::function<void(std::optional<double>)> done) override;

    // Index of the source that answered last (tests, logs).
    std::size_t preferredSource() const { return preferred_; }

private:
    void tryNext(std::shared_ptr<std::vector<std::size_t>> order, std::size_t position,
                 std::function<void(std::optional<double>)> done);

    std::vector<InputIdleTime*> sources_;
    std::size_t preferred_ = 0;
};

}  // namespace whiskerly
