#include "Platform/ColdCodePages.h"

#include <QFile>
#include <QList>
#include <sys/mman.h>

#ifndef MADV_PAGEOUT
#define MADV_PAGEOUT 21
#endif

namespace whiskerly {

namespace {

bool isMappingHeader(const QList<QByteArray>& fields) {
    // Field lines are "Name: value [kB]"; a header starts with "start-end".
    return fields.size() >= 5 && !fields[0].endsWith(':') && fields[0].contains('-');
}

}  // namespace

std::vector<ColdCodePages::Range> ColdCodePages::readOnlyFileMappings(const QByteArray& smaps) {
    std::vector<Range> ranges;
    bool inRange = false;
    for (const QByteArray& line : smaps.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (isMappingHeader(fields)) {
            inRange = false;
            // "start-end perms offset dev inode path"; a path starting with "/" is a file.
            if (fields.size() < 6 || !fields[5].startsWith('/')) continue;
            const QByteArray& perms = fields[1];
            // Private only: a shared mapping may be memory another process writes.
            if (perms.size() < 4 || perms[0] != 'r' || perms[1] != '-' || perms[3] != 'p') continue;
            const qsizetype dash = fields[0].indexOf('-');
            if (dash <= 0) continue;
            bool startOk = false, endOk = false;
            const quintptr start = fields[0].left(dash).toULongLong(&startOk, 16);
            const quintptr end = fields[0].mid(dash + 1).toULongLong(&endOk, 16);
            if (!startOk || !endOk || end <= start) continue;
            ranges.push_back({start, end, false});
            inRange = true;
        } else if (inRange && fields.size() >= 2 && fields[0] == "Anonymous:" && fields[1] != "0") {
            // Pages the loader wrote (relocated read-only data) exist nowhere else.
            ranges.back().written = true;
        }
    }
    return ranges;
}

std::optional<qint64> ColdCodePages::release() {
    QFile file(QStringLiteral("/proc/self/smaps"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    qint64 advised = 0;
    bool anyRefused = false;
    for (const Range& range : readOnlyFileMappings(file.readAll())) {
        // A page straight from its file is only unmapped from this process: it stays in the
        // page cache, where other programs (every Qt one) keep using it and ours finds it again
        // without reading the disk; paging out skips every page another process maps. A written
        // page can only be paged out, which keeps its contents.
        const int advice = range.written ? MADV_PAGEOUT : MADV_DONTNEED;
        if (madvise(reinterpret_cast<void*>(range.start), range.end - range.start, advice) == 0)
            advised += qint64(range.end - range.start);
        else
            anyRefused = true;
    }
    if (advised == 0 && anyRefused) return std::nullopt;
    return advised;
}

std::optional<qint64> ColdCodePages::residentKilobytes() {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) {
            bool ok = false;
            const qint64 kb = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
            if (ok) return kb;
        }
    return std::nullopt;
}

}  // namespace whiskerly
