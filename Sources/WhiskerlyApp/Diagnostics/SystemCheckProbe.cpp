/*
 * Gathers the computer check's facts by calling a set of optional functions, and sends refreshes
 * and fixes to others in the same set. facts reads the present values synchronously, while refresh
 * asks the sources to update and reports when they have called back, after which facts is to be
 * read again. The probe caches nothing itself, and a source left empty is replaced by a fallback
 * or skipped.
 */
#include "Diagnostics/SystemCheckProbe.h"

#include "Platform/Log.h"
#include "Reminders/NotificationPresenting.h"

namespace whiskerly {

SystemCheck::Facts SystemCheckProbe::facts() const {
    SystemCheck::Facts f;
    // Without a session source the session counts as unknown and not usable.
    const SessionFacts session = sources_.session ? sources_.session() : SessionFacts{QStringLiteral("unknown"), false};
    f.session = session.session;
    f.sessionUsable = session.usable;
    // For this and the next fact, a missing source reads the same as a negative answer.
    f.compositing = sources_.compositing && sources_.compositing();
    f.accessibility = sources_.accessibilityTrusted && sources_.accessibilityTrusted();
    NotificationPresenting* presenter = sources_.notifications ? sources_.notifications() : nullptr;
    // A missing presenter and one that is not available give the same result, and authorization is
    // asked only of an available one.
    if (!presenter || !presenter->isAvailable()) {
        f.notifications = SystemCheck::Permission::unavailable;
    } else {
        switch (presenter->authorization()) {
        case NotificationAuthorization::authorized: f.notifications = SystemCheck::Permission::allowed; break;
        case NotificationAuthorization::notDetermined: f.notifications = SystemCheck::Permission::notAsked; break;
        case NotificationAuthorization::denied: f.notifications = SystemCheck::Permission::off; break;
        case NotificationAuthorization::unavailable: f.notifications = SystemCheck::Permission::unavailable; break;
        }
    }
    f.dndShortcuts = sources_.dndShortcuts ? sources_.dndShortcuts() : SystemCheck::ShortcutsState::unknown;
    f.aiLines = sources_.aiAvailability ? sources_.aiAvailability() : AILineAvailability::unknown;
    f.loginItem = sources_.loginItem ? sources_.loginItem() : SystemCheck::LoginItem::unavailable;
    f.voiceCommandsAdded = sources_.voiceCommandsAdded ? sources_.voiceCommandsAdded() : std::nullopt;
    // No desktop has an assistant switch to read: left absent, which counts as on.
    return f;
}

// Chains the two slow refreshes through their callbacks, so a source that never calls back holds
// up the completion. With neither source set, the completion runs before this call returns.
void SystemCheckProbe::refresh(std::function<void()> completion) {
    if (NotificationPresenting* presenter = sources_.notifications ? sources_.notifications() : nullptr;
        presenter && presenter->isAvailable())
        presenter->refreshAuthorization();
    // The sources may call back unconditionally: never hand them an empty completion.
    const std::function<void()> done = [completion] {
        if (completion) completion();
    };
    // Captures `this`, so the probe must live until the Do Not Disturb refresh has called back.
    // `done` is copied, which keeps the caller's completion alive across both steps.
    const auto voice = [this, done] {
        if (sources_.refreshVoiceCommands)
            sources_.refreshVoiceCommands(done);
        else
            done();
    };
    if (sources_.refreshDnd)
        sources_.refreshDnd(voice);
    else
        voice();
}

// Each fix goes to the function for its target, and a target without a function makes the click do
// nothing.
void SystemCheckProbe::open(SystemCheck::Fix fix) const {
    switch (fix) {
    case SystemCheck::Fix::accessibilitySettings:
    case SystemCheck::Fix::notificationSettings:
        if (sources_.openSettings) sources_.openSettings(fix);
        return;
    case SystemCheck::Fix::loginItemSettings:
        if (sources_.openAutostartFolder) sources_.openAutostartFolder();
        return;
    case SystemCheck::Fix::focusPage:
        if (sources_.openFocusPage) sources_.openFocusPage();
        return;
    case SystemCheck::Fix::voiceCommands:
        if (sources_.openVoiceCommands) sources_.openVoiceCommands();
        return;
    // These two have no target here, so the request only leaves a line in the log.
    case SystemCheck::Fix::siriSettings:
    case SystemCheck::Fix::appleIntelligenceSettings:
        qCInfo(Log::diagnostics) << "No settings to open for" << SystemCheck::buttonTitle(fix) << "on this desktop";
        return;
    }
}

}  // namespace whiskerly
