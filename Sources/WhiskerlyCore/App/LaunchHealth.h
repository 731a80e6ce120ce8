#pragma once

#include "Platform/UserDefaults.h"

#include <QString>
#include <QtGlobal>
#include <utility>

namespace whiskerly {

// Where the launch markers live. Every write must reach storage at once: the markers exist to
// survive a crash of the launch that wrote them. A setter says how its write ended.
class LaunchHealthStore {
public:
    virtual ~LaunchHealthStore() = default;
    // A launch has begun and has not yet been marked stable.
    virtual bool inProgress() const = 0;
    virtual DefaultsWrite setInProgress(bool inProgress) = 0;
    // Failed starts in a row.
    virtual qint64 failedStarts() const = 0;
    virtual DefaultsWrite setFailedStarts(qint64 count) = 0;
    // A launch marked stable whose markers could not be rewritten for lack of space: a mark made
    // without writing any data, which a full disk still allows. Recording answers false when even
    // that failed.
    virtual bool stableWithoutRoom() const = 0;
    virtual bool recordStableWithoutRoom() = 0;
    virtual void clearStableWithoutRoom() = 0;
};

// The markers in a user-defaults domain, read and written straight through (no caching). The
// mark of a stable launch without room is an empty file at `stableMarkPath` (none: no such mark).
class UserDefaultsLaunchHealthStore final : public LaunchHealthStore {
public:
    static inline const QString inProgressKey = QStringLiteral("launch.inProgress");
    static inline const QString failedStartsKey = QStringLiteral("launch.failedStarts");

    explicit UserDefaultsLaunchHealthStore(UserDefaults& defaults, QString stableMarkPath = {})
        : defaults_(defaults), stableMarkPath_(std::move(stableMarkPath)) {}

    // The mark's file beside a file-backed domain's own file.
    static QString stableMarkPath(const QString& defaultsFolder);

    bool inProgress() const override { return defaults_.boolean(inProgressKey); }
    DefaultsWrite setInProgress(bool inProgress) override;
    qint64 failedStarts() const override { return defaults_.integer(failedStartsKey); }
    DefaultsWrite setFailedStarts(qint64 count) override;
    bool stableWithoutRoom() const override;
    bool recordStableWithoutRoom() override;
    void clearStableWithoutRoom() override;

private:
    UserDefaults& defaults_;
    QString stableMarkPath_;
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
    // saturates, so a huge stored value cannot overflow. A previous launch that was marked
    // stable on a full disk counts as stable, though its markers still say otherwise.
    LaunchStatus begin();
    // 30 s after launch and on a clean quit. When the disk is too full for the markers, the
    // store's mark without room stands in for them.
    void markStable();

private:
    LaunchHealthStore& store_;
};

}  // namespace whiskerly
