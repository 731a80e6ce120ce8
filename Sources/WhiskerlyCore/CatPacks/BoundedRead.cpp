#include "CatPacks/BoundedRead.h"

#include <algorithm>

namespace whiskerly {

QByteArray readAtMost(QIODevice& device, qint64 limit) {
    const qint64 cap = std::max<qint64>(limit, 0) + 1;
    QByteArray bytes;
    // One byte past the known size finds out at once whether the file grew since.
    bytes.resize(std::min<qint64>(std::max<qint64>(device.size() - device.pos(), 0) + 1, cap));
    qint64 filled = 0;
    while (filled < cap) {
        if (filled == bytes.size()) bytes.resize(std::min<qint64>(std::max<qint64>(bytes.size() * 2, 4096), cap));
        const qint64 got = device.read(bytes.data() + filled, bytes.size() - filled);
        if (got <= 0) break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

}  // namespace whiskerly
