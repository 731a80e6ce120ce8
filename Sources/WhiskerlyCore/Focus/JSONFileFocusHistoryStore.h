#pragma once

#include "Focus/FocusHistoryStore.h"
#include "Platform/FailureLatch.h"

#include <QString>

namespace whiskerly {

// The focus history as "focus-history.json" in the data folder: {"schemaVersion": 1,
// "sessions": [...]}, the whole list in memory and rewritten atomically on every change.
// A file that cannot be decoded is moved aside as "focus-history.corrupt-<UTC stamp>.json"
// and the history starts empty; a file that cannot be read, or a corrupt one that cannot be
// moved, makes the store read-only for its lifetime so the file is never overwritten.
class JSONFileFocusHistoryStore final : public FocusHistoryStore {
public:
    static constexpr double retention = 2'592'000;  // 30 days
    static constexpr int schemaVersion = 1;

    // Loads at once; `now` only stamps a corrupt copy. Never fails.
    JSONFileFocusHistoryStore(const QString& directory, Date now);

    bool append(const FocusSession& session) override;
    std::vector<FocusSession> sessions(Date since) const override;
    bool clear() override;
    bool prune(Date now) override;

    const QString& filePath() const { return filePath_; }
    const QString& directory() const { return directory_; }
    bool isReadOnly() const { return isReadOnly_; }

    // "focus-history.corrupt-20250114T083005Z.json" for a load at 08:30:05 UTC on 14 January 2025.
    static QString corruptCopyName(Date now);

private:
    void load(Date now);
    void preserveCorruptFile(Date now);
    bool save();

    QString filePath_;
    QString directory_;
    std::vector<FocusSession> sessions_;
    bool isReadOnly_ = false;
    // A write that keeps failing is logged once until one succeeds.
    FailureLatch writeFailures_;
};

}  // namespace whiskerly
