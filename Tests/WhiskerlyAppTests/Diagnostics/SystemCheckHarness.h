/*
 * Supplies a SystemCheckProbe whose sources are plain fields, so list tests can change the
 * desktop's state in the middle of a test. Refreshes don't end by themselves: their completions
 * queue up until finishRefreshes() runs them. Counters and a list of opened places record what the
 * list under test asked for.
 */
#pragma once

#include "Diagnostics/SystemCheckProbe.h"
#include "AppTestSupport.h"
#include "Reminders/FakeReminderParts.h"

#include <QGuiApplication>
#include <QWidget>

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly::testing {

// The test program's first window makes the application active, which reloads every list on
// screen: done once beforehand, so that each reload a test counts is one it caused.
inline void settleApplicationActive() {
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) return;
    QWidget first;
    first.show();
    first.activateWindow();
    // The window lives only until this function returns, and the wait gives up after 2000 without
    // failing anything.
    waitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 2000);
}

// A desktop where every optional row wants something, whose refreshes wait until the test ends
// them, and whose fixes are recorded.
struct ProbeHarness {
    bool sessionUsable = true;
    bool compositing = true;
    bool trusted = false;
    FakeNotificationPresenter presenter;
    SystemCheck::LoginItem login = SystemCheck::LoginItem::needsApproval;
    std::optional<int> voiceAdded = 3;
    int refreshes = 0;
    // Counts calls of the session source, which shows whether facts were read, while refreshes
    // counts only refreshes started.
    int reads = 0;
    std::vector<std::function<void()>> pending;
    QStringList opened;
    std::unique_ptr<SystemCheckProbe> probe;

    ProbeHarness() {
        settleApplicationActive();
        SystemCheckProbe::Sources s;
        presenter.current = NotificationAuthorization::denied;
        s.session = [this] {
            ++reads;
            return SessionFacts{QStringLiteral("X11"), sessionUsable};
        };
        s.compositing = [this] { return compositing; };
        s.accessibilityTrusted = [this] { return trusted; };
        s.notifications = [this]() -> NotificationPresenting* { return &presenter; };
        s.dndShortcuts = [] { return SystemCheck::ShortcutsState::missing; };
        s.refreshDnd = [this](std::function<void()> next) {
            ++refreshes;
            pending.push_back(std::move(next));
        };
        s.aiAvailability = [] { return AILineAvailability::appleIntelligenceOff; };
        s.loginItem = [this] { return login; };
        s.voiceCommandsAdded = [this] { return voiceAdded; };
        // Only the accessibility fix is told apart; another fix arriving here is recorded as
        // notification settings.
        s.openSettings = [this](SystemCheck::Fix fix) {
            opened << (fix == SystemCheck::Fix::accessibilitySettings ? QStringLiteral("accessibility settings")
                                                                       : QStringLiteral("notification settings"));
        };
        s.openAutostartFolder = [this] { opened << QStringLiteral("autostart folder"); };
        s.openFocusPage = [this] { opened << QStringLiteral("focus page"); };
        s.openVoiceCommands = [this] { opened << QStringLiteral("voice commands"); };
        probe = std::make_unique<SystemCheckProbe>(std::move(s));
    }

    void finishRefreshes() {
        // The queue is moved out first, because a completion may start another refresh, and
        // pushing onto the vector being walked would invalidate the loop. Such a refresh then
        // waits for the next call.
        auto done = std::move(pending);
        pending.clear();
        for (auto& next : done) next();
    }
};

}  // namespace whiskerly::testing
