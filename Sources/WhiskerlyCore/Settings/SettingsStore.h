#pragma once

#include "Settings/AppPreferences.h"
#include "Settings/SettingsObservation.h"

#include <functional>
#include <memory>

namespace whiskerly {

// The one place every component reads and changes the settings record. Main thread only.
class SettingsStore {
public:
    using Change = std::function<void(AppPreferences&)>;
    using Observer = std::function<void(const AppPreferences&)>;

    virtual ~SettingsStore() = default;

    // The current record; it has always passed `validated()`.
    virtual AppPreferences preferences() const = 0;

    // Lets `change` modify a copy, validates it, makes it current, writes it and then calls
    // every observer synchronously with the current record. `change` is used only during the
    // call. Every call writes and notifies, also when nothing changed.
    //
    // An observer is never re-entered: an update made while observers are being called is
    // applied and written at once, but its observers are called after the round in progress
    // has finished, still before the outermost update returns. Every observer is handed the
    // record that is current at the moment it is called, so the last record each observer
    // receives is the store's final one.
    virtual void update(const Change& change) = 0;

    // Registers `observer` until the returned observation is destroyed. The observer hears of
    // the next update, not of the current record.
    [[nodiscard]] virtual std::unique_ptr<SettingsObservation> addObserver(Observer observer) = 0;
};

}  // namespace whiskerly
