/*
 * Tests a read that stops one byte past a limit, both on a buffer of known size and on a device
 * that hands out its data in small pieces.
 */
#include "CatPacks/BoundedRead.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// A pipe-like device: no size known in advance, and at most a few bytes per read.
class TrickleDevice : public QIODevice {
public:
    explicit TrickleDevice(QByteArray data) : data_(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* into, qint64 max) override {
        // With 10 bytes of data, a large request gets 7, the next gets 3 and the one after gets 0.
        const qint64 n = std::min<qint64>({max, 7, data_.size() - at_});
        std::copy_n(data_.constData() + at_, n, into);
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 at_ = 0;
};

TEST(BoundedReadTest, ReadsToTheEndOrOneBytePastTheLimit) {
    struct Case {
        int size;
        qint64 limit;
        int expected;
    };
    // The extra byte lets a caller tell too much data from data that just fits: with limit 10, 10
    // bytes give 10, but both 11 and 5000 give 11.
    for (const Case c : {Case{0, 10, 0}, Case{3, 10, 3}, Case{10, 10, 10}, Case{11, 10, 11}, Case{5000, 10, 11},
                         Case{9000, 8192, 8193}, Case{9000, 0, 1}}) {
        const QByteArray data(c.size, 'x');
        QBuffer buffer;
        buffer.setData(data);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(readAtMost(buffer, c.limit), data.left(c.expected)) << c.size << " bytes, limit " << c.limit;
        TrickleDevice trickle(data);
        EXPECT_EQ(readAtMost(trickle, c.limit), data.left(c.expected)) << "sequential, " << c.size << " bytes";
    }
}

TEST(BoundedReadTest, ASmallFileUnderAHugeLimitTakesASmallBuffer) {
    QBuffer buffer;
    buffer.setData(QByteArray(100, 'x'));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const QByteArray bytes = readAtMost(buffer, qint64(1) << 30);
    EXPECT_EQ(bytes.size(), 100);
    // The limit is 1 GiB, so reserving memory by the limit instead of by the data would fail here.
    EXPECT_LT(bytes.capacity(), 4096);
}

}  // namespace
