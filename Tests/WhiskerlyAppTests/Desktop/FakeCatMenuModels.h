/*
 * Fakes of the focus session, the dashboard and the settings store for tests of the cat menu. A
 * test writes the fields and announces them with set or setCards; writing a field alone emits no
 * signal. Calls on the focus and dashboard fakes are logged in order, so a test can check what was
 * asked of them, and most of these calls change nothing else.
 */
#pragma once

#include "Desktop/CatMenuDashboard.h"
#include "Desktop/CatMenuFocus.h"
#include "Settings/SettingsStore.h"

#include <QStringList>

namespace whiskerly::testing {

// A focus controller a test sets by hand; every call is written to `calls`.
class FakeCatMenuFocus final : public CatMenuFocus {
public:
    FocusPhase currentPhase = FocusPhase::idle;
    bool paused = false;
    double secondsLeft = 0;
    double fraction = 0;
    int streakDays = 0;
    QStringList calls;

    FocusPhase phase() const override { return currentPhase; }
    bool isPaused() const override { return paused; }
    double remaining() const override { return secondsLeft; }
    double progress() const override { return fraction; }
    int streak() const override { return streakDays; }
    void refreshToday() override { calls << QStringLiteral("refreshToday"); }
    void start() override { calls << QStringLiteral("start"); }
    void pauseOrResume() override { calls << QStringLiteral("pauseOrResume"); }
    // The one call of this fake that acts as well as being logged: the phase becomes ready and
    // listeners are told. After start or pauseOrResume a test has to set the new phase itself.
    void skipBreak() override {
        calls << QStringLiteral("skipBreak");
        currentPhase = FocusPhase::ready;
        Q_EMIT changed();
    }

    // All four values are written before the single signal, so a listener never reads a
    // half-changed session. A progress left out becomes 0.5 and replaces an earlier fraction; the
    // streak stays.
    void set(FocusPhase phase, bool isPaused, double left, double progress = 0.5) {
        currentPhase = phase;
        paused = isPaused;
        secondsLeft = left;
        fraction = progress;
        Q_EMIT changed();
    }
};

// A dashboard a test sets by hand; every call is written to `calls`.
class FakeCatMenuDashboard final : public CatMenuDashboard {
public:
    std::optional<Suggestion> currentSuggestion;
    std::optional<QString> nudge;
    // Starts not yet matched by a stop; above zero, somebody still holds the dashboard.
    int holders = 0;
    QStringList calls;

    std::optional<Suggestion> suggestion() const override { return currentSuggestion; }
    std::optional<QString> focusNudge() const override { return nudge; }
    void start() override {
        ++holders;
        calls << QStringLiteral("start");
    }
    // The count stops at zero, but the log keeps the surplus call: start, stop, stop leaves 0
    // holders and three entries.
    void stop() override {
        holders = qMax(0, holders - 1);
        calls << QStringLiteral("stop");
    }
    void refresh() override { calls << QStringLiteral("refresh"); }
    // The kind is part of the entry, so a test can tell which reminder was acted on.
    void doNow(ReminderKind kind) override { calls << QStringLiteral("doNow ") + toString(kind); }
    void clearSuggestionCache() override { calls << QStringLiteral("clearSuggestionCache"); }
    void focusNudgeTaken() override { calls << QStringLiteral("focusNudgeTaken"); }

    // Replaces both cards under one signal; passing an empty value takes that card away.
    void setCards(std::optional<Suggestion> suggestion, std::optional<QString> line) {
        currentSuggestion = std::move(suggestion);
        nudge = std::move(line);
        Q_EMIT changed();
    }
};

// A settings store that keeps whatever it is given, also sizes the real store would correct.
class FakeCatMenuSettings final : public SettingsStore {
public:
    AppPreferences current;
    int updates = 0;

    AppPreferences preferences() const override { return current; }
    // Edits the preferences in place, without correction and without telling an observer.
    void update(const Change& change) override {
        change(current);
        ++updates;
    }
    // The observer is not kept, so whoever reads these settings has to ask again after a change.
    std::unique_ptr<SettingsObservation> addObserver(Observer) override {
        return std::make_unique<SettingsObservation>(nullptr);
    }
};

// Only the kind varies; the text and the button label are the same for all kinds.
inline CatMenuDashboard::Suggestion catMenuSuggestion(ReminderKind kind = ReminderKind::water) {
    return {kind, QStringLiteral("A sip of water keeps the whiskers bright."), QStringLiteral("Drink Now")};
}

}  // namespace whiskerly::testing
