#include "Platform/ColdCodePages.h"

#include <QFile>
#include <QList>
#include <sys/mman.h>

#ifndef MADV_PAGEOUT
#define MADV_PAGEOUT 21
#endif

namespace whiskerly {

std::vector<ColdCodePages::Range> ColdCodePages::readOnlyFileMappings(const QByteArray& maps) {
    std::vector<Range> ranges;
    for (const QByteArray& line : maps.split('\n')) {
        // "start-end perms offset dev inode path"; a path starting with "/" is a file.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || !fields[5].startsWith('/')) continue;
        const QByteArray& perms = fields[1];
        // Private only: a shared mapping may be memory another process writes.
        if (perms.size() < 4 || perms[0] != 'r' || perms[1] != '-' || perms[3] != 'p') continue;
        const qsizetype dash = fields[0].indexOf('-');
        if (dash <= 0) continue;
        bool startOk = false, endOk = false;
        const quintptr start = fields[0].left(dash).toULongLong(&startOk, 16);
        const quintptr end = fields[0].mid(dash + 1).toULongLong(&endOk, 16);
        if (startOk && endOk && end > start) ranges.push_back({start, end});
    }
    return ranges;
}

std::optional<qint64> ColdCodePages::release() {
    QFile file(QStringLiteral("/proc/self/maps"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    qint64 advised = 0;
    bool anyRefused = false;
    for (const Range& range : readOnlyFileMappings(file.readAll())) {
        if (madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_PAGEOUT) == 0)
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
