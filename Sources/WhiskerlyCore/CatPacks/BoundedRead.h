#pragma once

#include <QByteArray>
#include <QIODevice>

namespace whiskerly {

// Reads a device to its end or to one byte past `limit`, whichever comes first, so a caller
// can tell an over-long file from one that fits. QIODevice::read(n) reserves n bytes up front;
// this grows the buffer only as the data arrives, starting from the device's own size.
QByteArray readAtMost(QIODevice& device, qint64 limit);

}  // namespace whiskerly
