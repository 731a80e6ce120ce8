#pragma once

#include <functional>

namespace whiskerly {

// Keeps one settings observer registered for as long as it lives; destroying it removes the
// observer. It has no other operation.
class SettingsObservation {
public:
    explicit SettingsObservation(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~SettingsObservation() {
        if (cancel_) cancel_();
    }

    SettingsObservation(const SettingsObservation&) = delete;
    SettingsObservation& operator=(const SettingsObservation&) = delete;

private:
    std::function<void()> cancel_;
};

}  // namespace whiskerly
