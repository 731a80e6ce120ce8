#include "App/LaunchHealth.h"

#include "Platform/Log.h"

#include <QDir>
#include <QFile>
#include <limits>

namespace whiskerly {

QString UserDefaultsLaunchHealthStore::stableMarkPath(const QString& defaultsFolder) {
    return QDir(defaultsFolder).filePath(QStringLiteral("launch.stableWithoutRoom"));
}

DefaultsWrite UserDefaultsLaunchHealthStore::setInProgress(bool inProgress) {
    defaults_.set(inProgressKey, inProgress);
    return defaults_.lastWrite();
}

DefaultsWrite UserDefaultsLaunchHealthStore::setFailedStarts(qint64 count) {
    defaults_.set(failedStartsKey, count);
    return defaults_.lastWrite();
}

bool UserDefaultsLaunchHealthStore::stableWithoutRoom() const {
    return !stableMarkPath_.isEmpty() && QFile::exists(stableMarkPath_);
}

bool UserDefaultsLaunchHealthStore::recordStableWithoutRoom() {
    if (stableMarkPath_.isEmpty()) return false;
    // An empty file needs a directory entry but no data block.
    QFile mark(stableMarkPath_);
    return mark.open(QIODevice::WriteOnly);
}

void UserDefaultsLaunchHealthStore::clearStableWithoutRoom() {
    if (stableWithoutRoom() && !QFile::remove(stableMarkPath_))
        qCWarning(Log::launch) << "The mark of a launch stable on a full disk could not be removed";
}

LaunchStatus LaunchHealth::begin() {
    if (store_.stableWithoutRoom()) {
        qCInfo(Log::launch) << "The last launch was marked stable on a full disk; it is no failed start";
        // Gone before this launch is marked as in progress, so that a crash now still counts.
        store_.clearStableWithoutRoom();
        if (store_.failedStarts() != 0) store_.setFailedStarts(0);
    } else if (store_.inProgress()) {
        const qint64 failed = store_.failedStarts();
        // A count edited from outside may sit at the top of the range; it stays there instead
        // of wrapping round.
        store_.setFailedStarts(failed == std::numeric_limits<qint64>::max() ? failed : failed + 1);
    }
    store_.setInProgress(true);
    const qint64 failed = store_.failedStarts();
    return LaunchStatus{failed >= safeModeThreshold, failed};
}

void LaunchHealth::markStable() {
    bool lackedRoom = store_.setInProgress(false) == DefaultsWrite::noSpace;
    // Each write reaches storage at once; the usual launch has nothing to clear.
    if (store_.failedStarts() != 0) lackedRoom |= store_.setFailedStarts(0) == DefaultsWrite::noSpace;
    if (!lackedRoom) return;
    if (store_.recordStableWithoutRoom())
        qCWarning(Log::launch) << "No space left on the disk for the launch markers; the launch is marked stable "
                                  "without them";
    else
        qCWarning(Log::launch) << "No space left on the disk for the launch markers; the next launch will count "
                                  "this one as a failed start";
}

}  // namespace whiskerly
