#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace whiskerly {

// Hands the kernel back the pages of the program's code and read-only data that stay mapped
// after start-up without being used: launch-only code (the look scan, the manifests, the
// splash), and the neighbours the kernel maps in around every page that faulted. A page still
// in use comes back on its next touch, from the page cache. Linux 5.4 or later (MADV_PAGEOUT
// for the pages the loader wrote).
class ColdCodePages {
public:
    struct Range {
        quintptr start = 0;
        quintptr end = 0;
        // Holds pages written since it was mapped (the loader's relocations), which only
        // paging out keeps; the others are read again from the file.
        bool written = false;
        bool operator==(const Range&) const = default;
    };

    // The private file-backed mappings that can be read but not written, from the text of
    // /proc/PID/smaps.
    static std::vector<Range> readOnlyFileMappings(const QByteArray& smaps);
    // Advises this process's read-only file mappings out; the bytes advised, nothing when the
    // kernel cannot (too old, or the maps unreadable).
    static std::optional<qint64> release();
    // This process's resident set in kilobytes, from /proc/self/status; nothing when unreadable.
    static std::optional<qint64> residentKilobytes();
};

}  // namespace whiskerly
