#pragma once

#include "Diagnostics/DiagnosticsSnapshot.h"
#include "Platform/Date.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace whiskerly::CrashPayloads {

inline constexpr int keptFiles = 10;
inline constexpr qint64 maximumFileSize = 1024 * 1024;
inline constexpr int rawFilesInReport = 3;

// "diagnostic-2026-12-15T02-09-32Z.json": the payload's end in UTC, ':' as '-', so names sort by time.
QString fileName(Date end);
// The first of fileName(end), "…Z_2.json", "…Z_3.json", ... not yet in `folder`: a payload that
// ended in the same second never replaces another, and the later one sorts after it.
QString freeFileName(const QString& folder, Date end);
// Whether `name` is a payload file's name ("diagnostic-" … ".json").
bool isPayloadName(const QString& name);
// The payload files' paths, newest first; empty when the folder cannot be listed.
QStringList storedFiles(const QString& folder);
// Keeps the `keptFiles` newest payload files; other files are left alone; failed removals ignored.
void prune(const QString& folder);

struct Payload {
    Date end;
    QByteArray json;
};
// Writes each payload under its free name (one failure does not stop the rest) and prunes after
// any success. Returns how many were written.
int save(const QString& folder, const std::vector<Payload>& payloads);

// One line per diagnostic: "<date> · crash · signal 11, exceptionType SIGSEGV".
QStringList summaries(const QJsonObject& payload, const QString& fallbackDate);

// Who the raw copies must not name: the home folder becomes "~", the login "<user>".
struct Masks {
    QString home;
    QString user;
};
QString masked(QString text, const Masks& masks);

// "Crashes and hangs": the summaries of every readable payload (unreadable, not an object or
// over 1 MiB: skipped), then the three newest files, masked.
DiagnosticsSnapshot::Section reportSection(const QString& folder, const Masks& masks);

}  // namespace whiskerly::CrashPayloads
