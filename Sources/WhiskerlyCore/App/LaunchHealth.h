#pragma once

#include "Platform/UserDefaults.h"

#include <QString>
#include <QtGlobal>

namespace whiskerly {

// Where the launch markers live. Every write must reach storage at once: the markers exist to
// survive a crash of the launch that wrote them.
class LaunchHealthStore {
public:
    virtual ~LaunchHealthStore() = default;
    // A launch has begun and has not yet been marked stable.
    virtual bool inProgress() const = 0;
    virtual void setInProgress(bool inProgress) = 0;
    // Failed starts in a row.
    virtual qint64 failedStarts() const = 0;
    virtual void setFailedStarts(qint64 count) = 0;
};

// The markers in a user-defaults domain, read and written straight through (no caching).
class UserDefaultsLaunchHealthStore final : public LaunchHealthStore {
public:
    static inline const QString inProgressKey = QStringLiteral("launch.inProgress");
    static inline const QString failedStartsKey = QStringLiteral("launch.failedStarts");

    explicit UserDefaultsLaunchHealthStore(UserDefaults& defaults) : defaults_(defaults) {}

    bool inProgress() const override { return defaults_.boolean(inProgressKey); }
    void setInProgress(bool inProgress) override { defaults_.set(inProgressKey, inProgress); }
    qint64 failedStarts() const override { return defaults_.integer(failedStartsKey); }
    void setFailedStarts(qint64 count) override { defaults_.set(failedStartsKey, count); }

private:
    UserDefaults& defaults_;
};

struct LaunchStatus {
    bool safeMode = false;
    qint64 failedStarts = 0;
    bool operator==(const LaunchStatus&) const = default;
};

// Counts launches that ended within their first 30 s without a clean quit; after two in a row
// the next launch runs in safe mode. Main thread only.
class LaunchHealth {
public:
    static constexpr double stableAfter = 30.0;
    static constexpr qint64 safeModeThreshold = 2;

    explicit LaunchHealth(LaunchHealthStore& store) : store_(store) {}

    // Once per launch, before any risky work: counts the previous launch when it never became
    // stable, marks this one as in progress and says whether to run in safe mode. The count
    // saturates, so a huge stored value cannot overflow.
    LaunchStatus begin();
    // 30 s after launch and on a clean quit.
    void markStable();

private:
    LaunchHealthStore& store_;
};

}  // namespace whiskerly
