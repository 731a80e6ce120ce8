#pragma once

#include "Platform/CoordinatorTimer.h"
#include "Reminders/HistoryStore.h"
#include "Reminders/NotificationPresenting.h"
#include "Reminders/ReminderBubble.h"
#include "Reminders/ReminderCat.h"

#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

namespace whiskerly::testing {

// The history in memory, with the store's one refusal (a second resolution of an occurrence)
// and a switch that refuses everything, as a full or unwritable store might.
class MemoryHistoryStore final : public HistoryStore {
public:
    std::vector<ReminderEvent> events;  // oldest first
    bool refuseAll = false;
    // clear() fails and keeps the events, as an unwritable file does.
    bool refuseClear = false;
    int prunes = 0;

    bool append(const ReminderEvent& event) override {
        if (refuseAll) return false;
        if (isResolution(event.action)) {
            if (resolved_.contains(event.occurrenceID)) return false;
            resolved_.insert(event.occurrenceID);
        }
        events.push_back(event);
        return true;
    }
    std::vector<ReminderEvent> recent(int limit) const override {
        std::vector<ReminderEvent> newest(events.rbegin(), events.rend());
        if (int(newest.size()) > limit) newest.resize(std::size_t(limit));
        return newest;
    }
    bool clear() override {
        if (refuseClear) return false;
        events.clear();
        resolved_.clear();
        return true;
    }
    void prune(Date) override { ++prunes; }

    std::vector<ReminderEvent> withAction(ReminderAction action) const {
        std::vector<ReminderEvent> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                     [action](const ReminderEvent& e) { return e.action == action; });
        return found;
    }

private:
    QSet<QUuid> resolved_;
};

// The desktop cat as the coordinator sees it; cues wait until the test starts them.
class FakeReminderCat final : public ReminderCat {
public:
    struct Queued {
        Cue cue;
        std::function<void()> onStarted;
    };
    bool hidden = false;
    bool onAnotherSpace = false;  // shown on the active space only, and not there
    std::vector<Cue> cues;
    std::optional<Queued> pending;

    bool isHidden() const override { return hidden; }
    bool isOutOfView() const override { return hidden || onAnotherSpace; }
    void queueCue(Cue cue, std::function<void()> onStarted) override {
        cues.push_back(cue);
        pending = Queued{cue, std::move(onStarted)};
        if (hidden) startPendingCue();  // a hidden cat runs the start callback at once
    }
    void dropPendingCue() override { pending.reset(); }

    void startPendingCue() {
        if (!pending) return;
        auto started = std::move(pending->onStarted);
        pending.reset();
        if (started) started();
    }
    void setHidden(bool isHidden) {
        if (hidden == isHidden) return;
        hidden = isHidden;
        if (onVisibilityChanged) onVisibilityChanged(!isHidden);
    }
};

class FakeReminderBubble final : public ReminderBubble {
public:
    struct Shown {
        ReminderOccurrence occurrence;
        QString text;
        qint64 snoozeMinutes = 0;
    };
    std::vector<Shown> shown;
    int dismissals = 0;
    bool up = false;
    bool menuOpen = false;
    std::vector<std::function<void()>> waiting;

    void show(const ReminderOccurrence& occurrence, const QString& text, qint64 snoozeMinutes) override {
        shown.push_back({occurrence, text, snoozeMinutes});
        up = true;
    }
    void dismiss() override {
        ++dismissals;
        up = false;
    }
    bool isOnScreen() const override { return up; }
    bool deferWhileMenuOpen(std::function<void()> action) override {
        if (!menuOpen) return false;
        waiting.push_back(std::move(action));
        return true;
    }
    void closeMenu() {
        menuOpen = false;
        auto actions = std::exchange(waiting, {});
        for (auto& action : actions) action();
    }
    void answer(ReminderUserAction action, const QUuid& id) {
        if (onAction) onAction(action, id);
    }
};

// A presenter whose posts complete when the test says so.
class FakeNotificationPresenter final : public NotificationPresenting {
public:
    struct Posted {
        ReminderOccurrence occurrence;
        QString text;
        qint64 snoozeMinutes = 0;
        bool sound = false;
        std::function<void(bool)> completion;
    };
    using NotificationPresenting::postMessage;

    NotificationAuthorization current = NotificationAuthorization::authorized;
    // Set: every post completes at once with this answer.
    std::optional<bool> answerAtOnce = true;
    int refreshes = 0;
    int requests = 0;
    int removeAllCount = 0;
    std::vector<Posted> posts;
    std::vector<QUuid> removed;

    bool isAvailable() const override { return true; }
    NotificationAuthorization authorization() const override { return current; }
    void refreshAuthorization() override { ++refreshes; }
    void requestAuthorization() override { ++requests; }
    void post(const ReminderOccurrence& occurrence, const QString& text, qint64 snoozeMinutes, bool sound,
              std::function<void(bool)> completion) override {
        posts.push_back({occurrence, text, snoozeMinutes, sound, completion});
        if (answerAtOnce) completion(*answerAtOnce);
    }
    void remove(const QUuid& id) override { removed.push_back(id); }
    void removeAll() override { ++removeAllCount; }
    void postMessage(const QString&, const QString&, const QString&, std::optional<MessageButtons>,
                     std::function<void()>) override {}

    void answer(ReminderUserAction action, const QUuid& id) {
        if (onAction) onAction(action, id);
    }
};

// Timers the test fires by hand.
class FakeTimer : public CoordinatorTimer {
public:
    double interval = -1;
    double tolerance = -1;
    bool repeats = false;
    bool active = false;
    int starts = 0;
    std::function<void()> action;

    void start(double intervalSeconds, double toleranceSeconds, bool repeating, std::function<void()> fire) override {
        interval = intervalSeconds;
        tolerance = toleranceSeconds;
        repeats = repeating;
        action = std::move(fire);
        active = true;
        ++starts;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    // Runs the action as the timer would; false when it is not armed.
    bool fire() {
        if (!active) return false;
        if (!repeats) active = false;
        auto run = action;
        run();
        return true;
    }
};

// Hands out fake timers and keeps a view of every one (they stay alive while the owner holds
// them; `alive` tells whether it still does).
class FakeTimers {
public:
    struct Entry {
        FakeTimer* timer;
        std::shared_ptr<bool> alive;
    };
    std::vector<Entry> made;

    std::function<std::unique_ptr<CoordinatorTimer>()> factory() {
        return [this] {
            auto timer = std::make_unique<Tracked>();
            auto alive = std::make_shared<bool>(true);
            timer->alive = alive;
            made.push_back({timer.get(), alive});
            return timer;
        };
    }
    // The n-th timer made, while it lives.
    FakeTimer* at(std::size_t index) const {
        if (index >= made.size() || !*made[index].alive) return nullptr;
        return made[index].timer;
    }

private:
    struct Tracked final : FakeTimer {
        std::shared_ptr<bool> alive;
        ~Tracked() override { *alive = false; }
    };
};

}  // namespace whiskerly::testing
