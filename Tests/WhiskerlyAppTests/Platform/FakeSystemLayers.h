#pragma once

#include "Platform/InputIdleTime.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SessionEvents.h"
#include "Platform/TimeEvents.h"

#include <deque>
#include <optional>
#include <vector>

namespace whiskerly::testing {

// Session events a test emits by hand; the session's lock state is whatever the test says.
class FakeSessionEvents final : public SessionEvents {
public:
    std::optional<bool> locked;
    int lockQuestions = 0;

    std::optional<bool> sessionLocked() override {
        ++lockQuestions;
        return locked;
    }
    std::optional<bool> lastKnownLocked() const override { return locked; }
};

// Answers each sample with the next queued value, then with `fallback`.
class FakeInputIdleTime final : public InputIdleTime {
public:
    std::deque<std::optional<double>> answers;
    std::optional<double> fallback;
    int samples = 0;

    void sample(std::function<void(std::optional<double>)> done) override {
        ++samples;
        std::optional<double> answer = fallback;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        done(answer);
    }
};

class FakeTimeEvents final : public TimeEvents {};

// A notification service in memory: records what is posted and removed; posts answer when the
// test says so (or at once with `answerAtOnce`).
class FakeNotificationCenter final : public NotificationCenter {
public:
    struct Added {
        QString identifier;
        NotificationContent content;
        std::function<void(std::optional<QString>)> done;
    };
    NotificationServiceState state = NotificationServiceState::available;
    bool answerAtOnce = true;
    std::optional<QString> addError;
    std::vector<NotificationCategory> categories;
    std::vector<Added> added;
    std::vector<QString> removed;
    int removeAllCount = 0;
    int availabilityChecks = 0;

    void setCategories(std::vector<NotificationCategory> c) override { categories = std::move(c); }
    void checkAvailability(std::function<void(NotificationServiceState)> done) override {
        ++availabilityChecks;
        done(state);
    }
    void add(const QString& identifier, const NotificationContent& content,
             std::function<void(std::optional<QString>)> done) override {
        added.push_back({identifier, content, done});
        if (answerAtOnce) done(addError);
    }
    void remove(const QStringList& identifiers) override {
        for (const auto& id : identifiers) removed.push_back(id);
    }
    void removeAll() override { ++removeAllCount; }

    void respond(const QString& identifier, const QString& action) {
        if (onResponse) onResponse(identifier, action);
    }
};

}  // namespace whiskerly::testing
