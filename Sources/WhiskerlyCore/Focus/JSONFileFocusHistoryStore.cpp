/*
 * Keeps sessions in memory and mirrors them to a JSON file. The constructor loads the file once;
 * after that, queries read only sessions_, and changes edit sessions_ first and then call save.
 * Loading ends in one of three ways: sessions taken over, a damaged file renamed and an empty
 * start, or isReadOnly_ set. Once that flag is set, save refuses before touching the disk, while
 * the in-memory list goes on working.
 */
#include "Focus/JSONFileFocusHistoryStore.h"

#include "Platform/AtomicFile.h"
#include "Platform/Json.h"
#include "Platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>

namespace whiskerly {

namespace {

// decodeHistory reads the keys below and save writes them. Renaming one makes existing files
// undecodable, so they would be moved aside at the next load.
const QString kFileName = QStringLiteral("focus-history.json");
const QString kSchemaVersion = QStringLiteral("schemaVersion");
const QString kSessions = QStringLiteral("sessions");

// The whole file or nothing: both keys required, every session complete.
std::optional<std::vector<FocusSession>> decodeHistory(const QByteArray& bytes) {
    const auto object = Json::parseObject(bytes);
    if (!object) return std::nullopt;
    // The version must be present, but its value is not compared, so raising schemaVersion does
    // not by itself reject older files.
    if (!Json::required<qint64>(*object, kSchemaVersion)) return std::nullopt;
    const auto array = Json::required<QJsonArray>(*object, kSessions);
    if (!array) return std::nullopt;
    std::vector<FocusSession> sessions;
    sessions.reserve(size_t(array->size()));
    for (const auto& value : *array) {
        if (!value.isObject()) return std::nullopt;
        auto session = FocusSession::fromJson(value.toObject());
        // One bad session rejects the whole file. Skipping it instead would lose it for good at
        // the next save, whereas a rejected file is preserved.
        if (!session) return std::nullopt;
        sessions.push_back(std::move(*session));
    }
    return sessions;
}

}  // namespace

// filePath_ is declared before directory_ and so is initialised first; it must be built from the
// parameter, not from the member.
JSONFileFocusHistoryStore::JSONFileFocusHistoryStore(const QString& directory, Date now)
    : filePath_(QDir(directory).filePath(kFileName)), directory_(directory) {
    load(now);
}

QString JSONFileFocusHistoryStore::corruptCopyName(Date now) {
    return QStringLiteral("focus-history.corrupt-") + now.fileStamp() + QStringLiteral(".json");
}

void JSONFileFocusHistoryStore::load(Date now) {
    const QFileInfo info(filePath_);
    // exists() follows links and is false for a link whose target is gone. The second test sends
    // such a link on to the failing open, so the store turns read-only and does not replace the
    // link.
    if (!info.exists() && !info.isSymLink()) return;

    QFile file(filePath_);
    QByteArray bytes;
    bool readable = file.open(QIODevice::ReadOnly);
    if (readable) {
        bytes = file.readAll();
        // readAll has no error result of its own, so the file's error state tells a failed read
        // from an empty file.
        readable = file.error() == QFileDevice::NoError;
    }
    if (!readable) {
        qCCritical(Log::focusHistory).noquote()
            << QStringLiteral("Could not read focus history; keeping it untouched and using in-memory history: %1")
                   .arg(file.errorString());
        isReadOnly_ = true;
        return;
    }
    // Closed before preserveCorruptFile may rename it, as Windows can refuse to rename an open
    // file.
    file.close();

    auto decoded = decodeHistory(bytes);
    if (!decoded) {
        preserveCorruptFile(now);
        return;
    }
    sessions_ = std::move(*decoded);
}

void JSONFileFocusHistoryStore::preserveCorruptFile(Date now) {
    // Never two copies under one name: a second corrupt file in the same second gets a suffix.
    const QString target = AtomicFile::uniqueSiblingPath(QDir(directory_).filePath(corruptCopyName(now)));
    QFile file(filePath_);
    if (file.rename(target)) {
        qCCritical(Log::focusHistory).noquote()
            << QStringLiteral("Unreadable focus history preserved as %1; starting empty")
                   .arg(QFileInfo(target).fileName());
        return;
    }
    qCCritical(Log::focusHistory).noquote()
        << QStringLiteral("Could not preserve unreadable focus history; using in-memory history: %1")
               .arg(file.errorString());
    isReadOnly_ = true;
}

bool JSONFileFocusHistoryStore::save() {
    if (isReadOnly_) return false;
    QJsonArray array;
    for (const auto& session : sessions_) array.append(session.toJson());
    QJsonObject object;
    object.insert(kSchemaVersion, schemaVersion);
    object.insert(kSessions, array);
    const auto written = AtomicFile::write(filePath_, Json::compact(object));
    if (!written) {
        // The latch decides whether this failure is logged; succeeded() below resets it.
        if (writeFailures_.failed())
            qCCritical(Log::focusHistory).noquote()
                << QStringLiteral("Focus history write failed: %1").arg(AtomicFile::toString(written.error()));
        return false;
    }
    writeFailures_.succeeded();
    return true;
}

// False means not written, not rejected: the session is still returned by sessions(). Appending it
// again after a failure would store it twice.
bool JSONFileFocusHistoryStore::append(const FocusSession& session) {
    // Kept in memory whatever the disk says; the next successful write carries it.
    sessions_.push_back(session);
    return save();
}

std::vector<FocusSession> JSONFileFocusHistoryStore::sessions(Date since) const {
    std::vector<FocusSession> result;
    std::copy_if(sessions_.begin(), sessions_.end(), std::back_inserter(result),
                 [since](const FocusSession& s) { return s.end >= since; });
    return result;
}

bool JSONFileFocusHistoryStore::clear() {
    // The memory is emptied even if the write fails or the store is read-only; the file then keeps
    // its old content.
    sessions_.clear();
    return save();
}

bool JSONFileFocusHistoryStore::prune(Date now) {
    const Date cutoff = now - retention;
    const auto before = sessions_.size();
    // A session ending exactly at the cutoff stays.
    std::erase_if(sessions_, [cutoff](const FocusSession& s) { return s.end < cutoff; });
    // Nothing removed means nothing to write, so this reports success even for a read-only store.
    if (sessions_.size() == before) return true;
    return save();
}

}  // namespace whiskerly
