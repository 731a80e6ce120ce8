#pragma once

#include "Bubbles/BubblePresenterFixture.h"
#include "Bubbles/DrawnBubbleView.h"
#include "Focus/FocusCat.h"
#include "Focus/FocusController.h"
#include "Focus/FocusHistoryStore.h"
#include "Platform/FakeSystemLayers.h"
#include "Reminders/CoordinatorHarness.h"

#include <QWidget>
#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace whiskerly::testing {

// The focus history in memory; `refuseWrites` answers every change as not written, as a history
// on a read-only disk does (the sessions stay in memory all the same).
class MemoryFocusHistory final : public FocusHistoryStore {
public:
    std::vector<FocusSession> stored;
    bool refuseWrites = false;
    std::vector<Date> prunes;

    bool append(const FocusSession& session) override {
        stored.push_back(session);
        return !refuseWrites;
    }
    std::vector<FocusSession> sessions(Date since) const override {
        std::vector<FocusSession> found;
        std::copy_if(stored.begin(), stored.end(), std::back_inserter(found),
                     [since](const FocusSession& s) { return s.end >= since; });
        return found;
    }
    bool clear() override {
        stored.clear();
        return !refuseWrites;
    }
    bool prune(Date now) override {
        prunes.push_back(now);
        std::erase_if(stored, [now](const FocusSession& s) { return s.end < now - 2'592'000; });
        return !refuseWrites;
    }
};

class FakeFocusCat final : public FocusCat {
public:
    bool hidden = false;
    bool outOfView = false;
    bool napping = false;
    int napsBegun = 0;
    int napsEnded = 0;
    QWidget* window = nullptr;

    bool isHidden() const override { return hidden; }
    bool isOutOfView() const override { return hidden || outOfView; }
    bool isNapping() const override { return napping; }
    void beginNap() override {
        ++napsBegun;
        napping = true;
    }
    void endNap() override {
        ++napsEnded;
        napping = false;
    }
    QWidget* anchor() const override { return window; }
};

// A presenter that records its message notifications.
class MessageRecordingPresenter final : public NotificationPresenting {
public:
    struct Message {
        QString id;
        QString title;
        QString body;
        std::optional<MessageButtons> buttons;
        std::function<void()> onPrimary;
    };
    NotificationAuthorization current = NotificationAuthorization::authorized;
    std::vector<Message> messages;

    bool isAvailable() const override { return true; }
    NotificationAuthorization authorization() const override { return current; }
    void refreshAuthorization() override {}
    void requestAuthorization() override {}
    void post(const ReminderOccurrence&, const QString&, qint64, bool, std::function<void(bool)> completion) override {
        if (completion) completion(true);
    }
    void remove(const QUuid&) override {}
    void removeAll() override {}
    using NotificationPresenting::postMessage;
    void postMessage(const QString& id, const QString& title, const QString& body, std::optional<MessageButtons> buttons,
                     std::function<void()> onPrimary) override {
        messages.push_back({id, title, body, buttons, std::move(onPrimary)});
    }
};

// Idle time whose answers wait until the test gives them.
class DeferredIdleTime final : public InputIdleTime {
public:
    std::deque<std::function<void(std::optional<double>)>> asked;
    void sample(std::function<void(std::optional<double>)> done) override { asked.push_back(std::move(done)); }
    void answer(std::optional<double> seconds) {
        if (asked.empty()) return;
        auto done = std::move(asked.front());
        asked.pop_front();
        done(seconds);
    }
};

// A focus controller over fakes: the settings store and an inert reminder coordinator of the
// reminders' harness, a focus history in memory, a cat, a recording presenter, session and idle
// fakes, bubbles on the fixture's stage, timers fired by hand and a fixed clock. The calendar is
// Berlin's, which has daylight saving; the clock starts on Wednesday 15 May 2024 at 10:00 there.
class FocusFixture : public BubblePresenterFixture {
public:  // the case tables' steps reach in
    static Calendar berlin() { return Calendar::named("Europe/Berlin"); }
    static Date morning() { return berlin().date(QDate(2024, 5, 15), 10, 0, 0); }

    FocusFixture() { cat.window = &anchor; }

    FocusController& build(InputIdleTime* idle = nullptr) {
        reminders.build();
        focus = std::make_unique<FocusController>(reminders.store, history, *reminders.coordinator, cat, notifications,
                                                  calendar, wall,
                                                  FocusController::Signals{&session, idle ? idle : &idleTime},
                                                  services());
        focus->makeTimer = timers.factory();
        focus->playSound = [this](SoundChoice choice) { sounds.push_back(choice); };
        focus->reminderBubbleOnScreen = [this] { return reminderBubbleUp; };
        return *focus;
    }

    SettingsStore& store() { return reminders.store; }
    void setPreferences(const SettingsStore::Change& change) { reminders.store.update(change); }

    // The live repeating one-second timer, if any.
    FakeTimer* tickTimer() const {
        for (std::size_t i = 0; i < timers.made.size(); ++i)
            if (FakeTimer* t = timers.at(i); t && t->repeats && t->active) return t;
        return nullptr;
    }
    // The armed one-shot timer of `seconds`, if any.
    FakeTimer* oneShot(double seconds) const {
        for (std::size_t i = 0; i < timers.made.size(); ++i)
            if (FakeTimer* t = timers.at(i); t && !t->repeats && t->active && t->interval == seconds) return t;
        return nullptr;
    }
    // Moves the clock on and fires the tick once, as the system would at that moment.
    void tickAfter(double seconds) {
        wall.advance(seconds);
        if (FakeTimer* t = tickTimer()) t->fire();
    }
    // Runs the one-shot of `seconds` after moving both clocks by as much; false when none is armed.
    bool fireOneShot(double seconds) {
        FakeTimer* t = oneShot(seconds);
        if (!t) return false;
        wall.advance(seconds);
        clock.advance(seconds);
        return t->fire();
    }

    FocusSession completedSession(Date end, int minutes = 25) const {
        return FocusSession{QUuid::createUuid(), end - minutes * 60.0, end, minutes, minutes * 60.0, true};
    }

    CoordinatorHarness reminders;
    MemoryFocusHistory history;
    FakeFocusCat cat;
    MessageRecordingPresenter notifications;
    FakeSessionEvents session;
    FakeInputIdleTime idleTime;
    Calendar calendar = berlin();
    // The wall clock; the fixture's own `clock` times the bubbles.
    FixedClock wall{morning()};
    FakeTimers timers;
    std::vector<SoundChoice> sounds;
    bool reminderBubbleUp = false;
    std::unique_ptr<FocusController> focus;
};

}  // namespace whiskerly::testing
