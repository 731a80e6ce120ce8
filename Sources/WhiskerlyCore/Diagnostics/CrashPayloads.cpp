/*
 * Stores crash and hang payloads as files in one folder and turns them into a report section.
 * save() gives each payload a free name, writes it and then prunes the folder; reportSection()
 * lists the same files, reads each within the size limit, adds summary lines and then raw copies
 * of the newest. File names carry the whole order: storedFiles() sorts by name, and both pruning
 * and the report rely on its newest-first result. Failures are skipped one by one, so a single bad
 * file does not cost the rest.
 */
#include "Diagnostics/CrashPayloads.h"

#include "Platform/AtomicFile.h"
#include "Platform/IsoDate.h"
#include "Platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace whiskerly::CrashPayloads {

namespace {

const QString prefix = QStringLiteral("diagnostic-");
const QString suffix = QStringLiteral(".json");

// The size is tested before reading, then one byte more than the limit is asked for, so a file
// that grew in between is still refused and memory use stays bounded.
std::optional<QByteArray> readSmall(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    if (file.size() > maximumFileSize) return std::nullopt;
    QByteArray bytes = file.read(maximumFileSize + 1);
    if (bytes.size() > maximumFileSize) return std::nullopt;
    return bytes;
}

// Numbers use the shortest form that reads back the same, so 11 prints as "11" and not "11.0".
// Arrays and objects become compact JSON, which keeps a summary on one line.
QString plain(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isNull()) return QStringLiteral("null");
    return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

}  // namespace

QString fileName(Date end) {
    return prefix + IsoDate::write(end).replace(QLatin1Char(':'), QLatin1Char('-')) + suffix;
}

// Only looks for a name and does not reserve it, so the file must be written before the next name
// is asked for. "_2" goes in front of ".json"; as '_' has a higher code than '.', that name sorts
// after the plain one.
QString freeFileName(const QString& folder, Date end) {
    const QString base = fileName(end);
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(base))) return base;
    const QString stem = base.chopped(suffix.size());
    for (int n = 2;; ++n) {
        const QString name = stem + QStringLiteral("_%1").arg(n) + suffix;
        if (!QFileInfo::exists(dir.filePath(name))) return name;
    }
}

bool isPayloadName(const QString& name) {
    // The length test demands something between the two parts: "diagnostic-.json" has 16
    // characters, exactly prefix plus suffix, and is refused.
    return name.startsWith(prefix) && name.endsWith(suffix) && name.size() > prefix.size() + suffix.size();
}

QStringList storedFiles(const QString& folder) {
    const QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString& n) { return !isPayloadName(n); }),
                names.end());
    // Compares code units and not by locale, so the order is the same on each machine. The
    // fixed-width stamps make descending names mean newest first.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a > b; });
    QStringList paths;
    for (const QString& name : names) paths << dir.filePath(name);
    return paths;
}

void prune(const QString& folder) {
    const QStringList files = storedFiles(folder);
    // With 12 files, indexes 10 and 11 go, which are the two oldest.
    for (qsizetype i = keptFiles; i < files.size(); ++i) QFile::remove(files[i]);
}

int save(const QString& folder, const std::vector<Payload>& payloads) {
    int written = 0;
    for (const Payload& payload : payloads) {
        // The name is chosen inside the loop, after the previous write, so two payloads of one
        // batch with the same end get different names.
        const QString path = QDir(folder).filePath(freeFileName(folder, payload.end));
        if (auto result = AtomicFile::write(path, payload.json); !result) {
            qCWarning(Log::diagnostics) << "Could not save crash/hang report:" << AtomicFile::toString(result.error());
            continue;
        }
        ++written;
    }
    // When nothing was written the folder has not grown, so older reports are left as they are.
    if (written > 0) {
        prune(folder);
        qCInfo(Log::diagnostics) << "Saved" << written << "crash/hang report(s)";
    }
    return written;
}

QStringList summaries(const QJsonObject& payload, const QString& fallbackDate) {
    const QJsonValue end = payload.value(QStringLiteral("timeStampEnd"));
    const QString date = end.isString() ? end.toString() : fallbackDate;
    static const std::pair<const char*, const char*> kinds[] = {
        {"crashDiagnostics", "crash"},
        {"hangDiagnostics", "hang"},
        {"cpuExceptionDiagnostics", "CPU exception"},
        {"diskWriteExceptionDiagnostics", "disk-write exception"},
    };
    // Parts follow this order, not that of the JSON, and absent keys are left out: a signal of 11
    // and an exceptionType of 1 give "exceptionType 1, signal 11".
    static const char* const keys[] = {"exceptionType", "signal", "terminationReason", "hangDuration", "appVersion"};
    QStringList lines;
    for (const auto& [key, label] : kinds) {
        const QJsonValue list = payload.value(QLatin1String(key));
        if (!list.isArray()) continue;
        for (const QJsonValue& item : list.toArray()) {
            if (!item.isObject()) continue;
            const QJsonValue meta = item.toObject().value(QStringLiteral("diagnosticMetaData"));
            // A diagnostic without usable metadata still gets its line, with date and label only.
            const QJsonObject metadata = meta.isObject() ? meta.toObject() : QJsonObject();
            QStringList parts;
            for (const char* k : keys) {
                const auto it = metadata.constFind(QLatin1String(k));
                if (it != metadata.constEnd()) parts << QLatin1String(k) + QLatin1Char(' ') + plain(*it);
            }
            QString line = date + QStringLiteral(" · ") + QLatin1String(label);
            if (!parts.isEmpty()) line += QStringLiteral(" · ") + parts.join(QStringLiteral(", "));
            lines << line;
        }
    }
    return lines;
}

QString masked(QString text, const Masks& masks) {
    // The home folder goes first because it usually contains the login: with the user replaced
    // first, "/Users/cat" would become "/Users/<user>" and no longer match. A home of "/" is
    // ignored, or each slash would turn into "~".
    if (masks.home.size() > 1) text.replace(masks.home, QStringLiteral("~"));
    if (!masks.user.isEmpty()) {
        // Whole words only, so the login "cat" leaves "concat" alone; escaping keeps a dot in a
        // login from matching any character.
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(masks.user)));
        text.replace(word, QStringLiteral("<user>"));
    }
    return text;
}

DiagnosticsSnapshot::Section reportSection(const QString& folder, const Masks& masks) {
    DiagnosticsSnapshot::Section section{QStringLiteral("Crashes and hangs"), {}};
    const QStringList files = storedFiles(folder);
    QStringList lines;
    for (const QString& path : files) {
        const auto bytes = readSmall(path);
        if (!bytes) continue;
        const QJsonDocument document = QJsonDocument::fromJson(*bytes);
        if (!document.isObject()) continue;
        lines << summaries(document.object(), masked(QFileInfo(path).fileName(), masks));
    }
    // Without a single summary line the raw copies are left out too, even if files exist.
    if (lines.isEmpty()) {
        section.lines = {QStringLiteral("None recorded.")};
        return section;
    }
    // Counts files, not copies: one that cannot be read or is not valid UTF-8 uses up its place
    // and no older file steps in.
    for (qsizetype i = 0; i < std::min<qsizetype>(rawFilesInReport, files.size()); ++i) {
        const auto bytes = readSmall(files[i]);
        if (!bytes) continue;
        auto decoder = QStringDecoder(QStringDecoder::Utf8);
        const QString text = decoder(*bytes);
        if (decoder.hasError()) continue;
        lines << QString() << QStringLiteral("--- ") + QFileInfo(files[i]).fileName() + QStringLiteral(" ---")
              << masked(text, masks);
    }
    section.lines = lines;
    return section;
}

}  // namespace whiskerly::CrashPayloads
