#pragma once

#include "Platform/FailureLatch.h"
#include "Reminders/HistoryFileManager.h"
#include "Reminders/HistoryStore.h"

#include <QSet>
#include <QString>
#include <memory>
#include <vector>

namespace whiskerly {

// The reminder history in "history.json" in the data folder: {"schemaVersion": 1, "events": [...]},
// oldest first. Every change rewrites the whole file atomically. A file that does not decode is
// moved aside and the store starts empty; a file that cannot be read (or moved aside) is never
// written over: the store then works in memory for the rest of the run. `append` answers true
// only once the event is on disk.
class JSONFileHistoryStore final : public HistoryStore {
public:
    static constexpr double retention = 2592000;  // 30 days
    static constexpr int defaultMaxEvents = 10000;
    static QString defaultDirectory();

    // Loads the file at once; never fails. `now` stamps the name of a corrupt file moved aside.
    JSONFileHistoryStore(QString directory, int maxEvents, std::shared_ptr<const HistoryFileManager> fileManager,
                         Date now);

    bool append(const ReminderEvent& event) override;
    std::vector<ReminderEvent> recent(int limit) const override;
    bool clear() override;
    void prune(Date now) override;

    const QString& fileURL() const { return fileURL_; }
    const QString& directory() const { return directory_; }
    int maxEvents() const { return maxEvents_; }
    bool isReadOnly() const { return isReadOnly_; }

    // "history.corrupt-<yyyyMMdd'T'HHmmss'Z'>.json" for the moment, in UTC.
    static QString corruptFileName(Date now);
    // The file's bytes for a list of events.
    static QByteArray encode(const std::vector<ReminderEvent>& events);
    // The events of a file's bytes; nothing when any part fails to decode.
    static std::optional<std::vector<ReminderEvent>> decode(const QByteArray& bytes);
    // The same through the general JSON decoder alone, for files in any layout.
    static std::optional<std::vector<ReminderEvent>> decodeDocument(const QByteArray& bytes);

private:
    void load(Date now);
    void preserveCorruptFile(Date now);
    bool save();
    bool writeEvents(const std::vector<ReminderEvent>& events);
    void rebuildResolved();
    void trimToMax();

    QString directory_;
    QString fileURL_;
    int maxEvents_;
    std::shared_ptr<const HistoryFileManager> fileManager_;
    std::vector<ReminderEvent> events_;
    QSet<QUuid> resolvedOccurrences_;
    bool isReadOnly_ = false;
    // A write that keeps failing is logged once until one succeeds.
    FailureLatch writeFailures_;
};

}  // namespace whiskerly
