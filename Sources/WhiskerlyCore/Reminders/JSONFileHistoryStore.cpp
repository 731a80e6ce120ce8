/*
 * Keeps the events in memory, oldest first, and mirrors them to one JSON file. The constructor
 * loads that file; append and prune then change memory first and write the whole list, while clear
 * writes first and empties memory only on success. The set of resolved occurrence ids is derived
 * from the events and lets append refuse a second resolution. Once a failed read or a failed move
 * aside sets isReadOnly_, it stays set, and no later call writes the file.
 */
#include "Reminders/JSONFileHistoryStore.h"

#include "Reminders/CompactHistoryReader.h"

#include "Platform/DataFolder.h"
#include "Platform/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>

namespace whiskerly {

namespace {

const QString fileName = QStringLiteral("history.json");
// More moved-aside files in one second than this means something else is wrong.
constexpr int maxCorruptNameAttempts = 1000;

}  // namespace

QString JSONFileHistoryStore::defaultDirectory() { return dataFolder(); }

// fileURL_ is built from the member directory_ because the parameter has already been moved from;
// this relies on directory_ being declared first. A negative maximum becomes 0, which keeps no
// events after a trim. load comes last since it uses all of these members.
JSONFileHistoryStore::JSONFileHistoryStore(QString directory, int maxEvents,
                                           std::shared_ptr<const HistoryFileManager> fileManager, Date now)
    : directory_(std::move(directory)),
      fileURL_(QDir(directory_).filePath(fileName)),
      maxEvents_(std::max(0, maxEvents)),
      fileManager_(fileManager ? std::move(fileManager) : std::make_shared<const HistoryFileManager>()) {
    load(now);
}

QString JSONFileHistoryStore::corruptFileName(Date now) {
    return QStringLiteral("history.corrupt-") + now.fileStamp() + QStringLiteral(".json");
}

QByteArray JSONFileHistoryStore::encode(const std::vector<ReminderEvent>& events) {
    QByteArray out;
    // The size is only an estimate that saves reallocations; a longer result still grows as
    // needed.
    out.reserve(qsizetype(events.size()) * 190 + 40);
    out += "{\"schemaVersion\":1,\"events\":[";
    bool first = true;
    for (const auto& event : events) {
        if (!first) out += ',';
        first = false;
        event.appendJson(out);
    }
    out += "]}";
    return out;
}

std::optional<std::vector<ReminderEvent>> JSONFileHistoryStore::decode(const QByteArray& bytes) {
    // The form this store writes loads without a JSON document; anything else is judged by the
    // general decoder.
    if (auto events = readCompactHistory(bytes)) return events;
    return decodeDocument(bytes);
}

std::optional<std::vector<ReminderEvent>> JSONFileHistoryStore::decodeDocument(const QByteArray& bytes) {
    const auto object = Json::parseObject(bytes);
    if (!object) return std::nullopt;
    // The version is read as an integer and otherwise ignored.
    if (!Json::required<qint64>(*object, QStringLiteral("schemaVersion"))) return std::nullopt;
    const auto array = Json::required<QJsonArray>(*object, QStringLiteral("events"));
    if (!array) return std::nullopt;
    std::vector<ReminderEvent> events;
    events.reserve(size_t(array->size()));
    for (const auto& value : *array) {
        auto event = ReminderEvent::fromJson(value);
        // One bad event rejects the whole file, so load moves it aside. Skipping just that event
        // would lose it for good at the next write.
        if (!event) return std::nullopt;
        events.push_back(*event);
    }
    return events;
}

void JSONFileHistoryStore::load(Date now) {
    // No file is the normal first start: the store begins empty and stays writable.
    if (!fileManager_->fileExists(fileURL_)) return;
    const auto bytes = fileManager_->read(fileURL_);
    if (!bytes) {
        qCCritical(Log::history).noquote()
            << QStringLiteral("Could not read history file; keeping it untouched and using in-memory history: %1")
                   .arg(Log::pub(bytes.error()));
        // The unread file may still hold good events, so writing is blocked for the rest of the
        // run to keep them from being replaced.
        isReadOnly_ = true;
        return;
    }
    auto decoded = decode(*bytes);
    if (!decoded) {
        preserveCorruptFile(now);
        return;
    }
    events_ = std::move(*decoded);
    // The loaded list is not trimmed here; a file with more than the maximum shrinks at the next
    // append or prune.
    rebuildResolved();
}

void JSONFileHistoryStore::preserveCorruptFile(Date now) {
    // A second corrupt file in the same second gets "-2", "-3", ...: the first is never lost.
    const QString base = corruptFileName(now);
    // With the ending removed, the second attempt puts its number before it:
    // "history.corrupt-<stamp>.json" becomes "history.corrupt-<stamp>-2.json".
    const QString stem = base.chopped(5);  // without ".json"
    QDir folder(directory_);
    for (int attempt = 1; attempt <= maxCorruptNameAttempts; ++attempt) {
        const QString name = attempt == 1 ? base : stem + QStringLiteral("-%1.json").arg(attempt);
        const QString target = folder.filePath(name);
        if (fileManager_->fileExists(target)) continue;
        const auto moved = fileManager_->moveWithoutReplacing(fileURL_, target);
        if (!moved) {
            qCCritical(Log::history).noquote()
                << QStringLiteral("Could not preserve unreadable history file; using in-memory history: %1")
                       .arg(Log::pub(moved.error()));
            // The unreadable file still has its original name, so a later save would overwrite it.
            isReadOnly_ = true;
            return;
        }
        qCCritical(Log::history).noquote()
            << QStringLiteral("Unreadable history file preserved as %1; starting empty").arg(Log::pub(name));
        return;
    }
    qCCritical(Log::history).noquote()
        << QStringLiteral("Could not preserve unreadable history file; using in-memory history: no free name for %1")
               .arg(Log::pub(base));
    isReadOnly_ = true;
}

bool JSONFileHistoryStore::save() {
    if (isReadOnly_) return false;
    return writeEvents(events_);
}

bool JSONFileHistoryStore::writeEvents(const std::vector<ReminderEvent>& events) {
    const auto written = fileManager_->writeAtomically(fileURL_, encode(events));
    if (!written) {
        if (writeFailures_.failed())
            qCCritical(Log::history).noquote()
                << QStringLiteral("History write failed: %1").arg(Log::pub(written.error()));
        return false;
    }
    writeFailures_.succeeded();
    return true;
}

void JSONFileHistoryStore::rebuildResolved() {
    resolvedOccurrences_.clear();
    for (const auto& event : events_)
        if (isResolution(event.action)) resolvedOccurrences_.insert(event.occurrenceID);
}

// Cuts from the front, where the oldest events are: with 10003 events and a maximum of 10000 the
// first three go. The size test also keeps the unsigned subtraction from wrapping.
void JSONFileHistoryStore::trimToMax() {
    if (events_.size() > size_t(maxEvents_))
        events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(events_.size() - size_t(maxEvents_)));
}

bool JSONFileHistoryStore::append(const ReminderEvent& event) {
    // Only resolutions are checked, so one occurrence can be presented or snoozed many times. The
    // id is recorded before the write, so a repeat is refused even when that write fails.
    if (isResolution(event.action)) {
        if (resolvedOccurrences_.contains(event.occurrenceID)) return false;
        resolvedOccurrences_.insert(event.occurrenceID);
    }
    events_.push_back(event);
    // Ids of resolutions cut off here stay in the set until the next prune or launch.
    trimToMax();
    // A failed write keeps the event in memory; the next successful write carries it.
    return save();
}

std::vector<ReminderEvent> JSONFileHistoryStore::recent(int limit) const {
    if (limit <= 0) return {};
    const size_t count = std::min(events_.size(), size_t(limit));
    // Walking backwards from the end turns the oldest-first list into newest first.
    return std::vector<ReminderEvent>(events_.rbegin(), events_.rbegin() + std::ptrdiff_t(count));
}

bool JSONFileHistoryStore::clear() {
    // Emptying memory while the file keeps the events would bring them back at the next launch.
    if (isReadOnly_) {
        qCCritical(Log::history).noquote()
            << QStringLiteral("History not cleared: the history file cannot be written during this run");
        return false;
    }
    // The empty list goes to disk before memory changes, so after a failure both still hold the
    // events.
    if (!writeEvents({})) return false;
    events_.clear();
    resolvedOccurrences_.clear();
    return true;
}

void JSONFileHistoryStore::prune(Date now) {
    const Date cutoff = now - retention;
    const size_t before = events_.size();
    // An event exactly 30 days old is not below the cutoff and stays. The order of the rest is
    // kept, which trimToMax needs.
    std::erase_if(events_, [cutoff](const ReminderEvent& event) { return event.timestampUTC < cutoff; });
    trimToMax();
    // Both steps can only remove, so an equal size means nothing changed and the file need not be
    // rewritten.
    if (events_.size() == before) return;
    // Removed events must give up their ids too. If the save fails, memory stays pruned and the
    // next successful write carries the shorter list.
    rebuildResolved();
    save();
}

}  // namespace whiskerly
