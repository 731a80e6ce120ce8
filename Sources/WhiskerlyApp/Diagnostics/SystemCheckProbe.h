#pragma once

#include "Diagnostics/SystemCheck.h"
#include "Platform/SystemFacts.h"

#include <functional>

namespace whiskerly {

class NotificationPresenting;

// Reads the running desktop into the computer check's facts from what the components already
// know, and asks the slow ones to look again. One per run, made on first use. Main thread only.
class SystemCheckProbe {
public:
    // Every reading is the caller's: the root hands in its components' published values.
    struct Sources {
        std::function<SessionFacts()> session;
        std::function<bool()> compositing;  // the windowing layer's last known answer
        std::function<bool()> accessibilityTrusted;
        std::function<NotificationPresenting*()> notifications;
        std::function<SystemCheck::ShortcutsState()> dndShortcuts;
        std::function<void(std::function<void()>)> refreshDnd;
        std::function<AILineAvailability()> aiAvailability;
        std::function<SystemCheck::LoginItem()> loginItem;
        std::function<std::optional<int>()> voiceCommandsAdded;
        std::function<void(std::function<void()>)> refreshVoiceCommands;
        // The fixes' targets.
        std::function<void(SystemCheck::Fix)> openSettings;  // the desktop's settings program
        std::function<void()> openAutostartFolder;
        std::function<void()> openFocusPage;
        std::function<void()> openVoiceCommands;
    };

    explicit SystemCheckProbe(Sources sources) : sources_(std::move(sources)) {}

    // Starts nothing and waits for nothing: no D-Bus call, process or X round trip.
    SystemCheck::Facts facts() const;
    // The notification permission asked again (not waited for), then the Do Not Disturb command
    // and the voice commands listed one after the other; `completion` on the main thread after both.
    void refresh(std::function<void()> completion);
    void open(SystemCheck::Fix fix) const;

private:
    Sources sources_;
};

}  // namespace whiskerly
