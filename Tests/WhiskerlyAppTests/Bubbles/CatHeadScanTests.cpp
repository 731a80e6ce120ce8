/*
 * Paints small PNG frames in memory, packs them into cat looks and checks where the head is found.
 * A head is a fraction of the frame with y counted up from the bottom, so a figure that starts at
 * row 40 of 100 gives 0.6. The work has two steps: applyLook places the head before it returns,
 * then a scan of the look's frames may raise it and runs the callback. The tests therefore read
 * the head directly after the call and again once the callback has come.
 */
#include "Bubbles/CatHeadScan.h"

#include "AppTestSupport.h"
#include "CatPacks/CatPack.h"
#include "CatPacks/MemoryPackSource.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A 100 × 100 frame whose figure fills the columns 20 to 79 from `top` down to the bottom.
QByteArray headFrame(int top, QSize size = QSize(100, 100)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = std::min(top, size.height()); y < size.height(); ++y)
        for (int x = 20; x < std::min(80, size.width()); ++x) image.setPixelColor(x, y, QColor(90, 60, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A look with an idle clip whose first frame's head is at `idleTop` and a jump clip reaching
// `jumpTop`, plus a frame that does not decode.
CatPack headLook(int idleTop, int jumpTop, bool idleReadable = true) {
    std::map<QString, QByteArray> files;
    if (idleReadable) files[QStringLiteral("idle_000.png")] = headFrame(idleTop);
    files[QStringLiteral("jump_000.png")] = headFrame(jumpTop);
    files[QStringLiteral("broken_000.png")] = QByteArrayLiteral("not a picture");
    CatPack look;
    // The manifest names idle_000 even when its bytes were left out above, which is how the
    // unreadable first idle frame is made.
    look.manifest.clips[QStringLiteral("idle")] = {{QStringLiteral("idle_000")}, 8, true, false};
    look.manifest.clips[QStringLiteral("jump")] = {
        {QStringLiteral("jump_000"), QStringLiteral("broken_000")}, 8, false, false};
    look.source = std::make_shared<MemoryPackSource>(QStringLiteral("heads"), std::move(files));
    return look;
}

TEST(CatHeadScan, TheFirstIdleFrameGivesTheHeadAndTheTallestFrameItsHeight) {
    struct Case {
        const char* rule;
        bool withLook;
        bool idleReadable;
        Point atOnce;
        Point afterScan;
    };
    // The figure's front half starts at column 49, so the head's x is the mean of 49 … 79.
    const double headX = 64.0 / 100;
    const Case cases[] = {
        {"a look: idle's head at once, raised to the jump's after the scan", true, true, {headX, 0.6}, {headX, 0.9}},
        {"no look: the top middle of the frame", false, true, {0.5, 1.0}, {0.5, 1.0}},
        {"an unreadable first idle frame: the top middle, never lowered by the scan",
         true,
         false,
         {0.5, 1.0},
         {0.5, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CatHead head;
        // A starting place that no case expects, so a head left unset by applyLook would show.
        head.setFraction({0.1, 0.1});
        CatHeadScan scan(head);
        const CatPack look = headLook(40, 10, c.idleReadable);
        bool done = false;
        scan.applyLook(c.withLook ? &look : nullptr, [&] { done = true; });
        EXPECT_DOUBLE_EQ(head.fraction().x, c.atOnce.x);
        EXPECT_DOUBLE_EQ(head.fraction().y, c.atOnce.y);
        // The callback has to come without a look too. Waiting for it also keeps the captured flag
        // alive until it has been set.
        ASSERT_TRUE(waitUntil([&] { return done; }));
        EXPECT_DOUBLE_EQ(head.fraction().x, c.afterScan.x);
        EXPECT_DOUBLE_EQ(head.fraction().y, c.afterScan.y);
    }
}

TEST(CatHeadScan, OnlyTheNewestLooksScanMayRaiseTheHead) {
    CatHead head;
    CatHeadScan scan(head);
    const CatPack tall = headLook(40, 0);
    // This look goes from 0.5 at once to (100 - 30) / 100 = 0.7 after its scan. Both callbacks
    // must run, the overtaken look's too, or the wait for two fails.
    const CatPack short_ = headLook(50, 30);
    int done = 0;
    scan.applyLook(&tall, [&] { ++done; });
    scan.applyLook(&short_, [&] { ++done; });
    ASSERT_TRUE(waitUntil([&] { return done == 2; }));
    EXPECT_DOUBLE_EQ(head.fraction().y, 0.7) << "the first look's 1.0 came back too late to count";
}

TEST(CatHeadScan, BadOrOversizedPicturesGiveNoHead) {
    EXPECT_FALSE(CatHeadScan::headPoint(std::nullopt));
    EXPECT_FALSE(CatHeadScan::headPoint(QByteArrayLiteral("\x89PNG but not really")));
    EXPECT_FALSE(CatHeadScan::headPoint(headFrame(100))) << "no opaque pixel";
    // The figure is there from the top row down, so only the width of 3000 can rule this frame
    // out; 2048 is still accepted.
    EXPECT_FALSE(CatHeadScan::headPoint(headFrame(0, QSize(3000, 20)))) << "wider than any look's canvas";
    EXPECT_TRUE(CatHeadScan::headPoint(headFrame(0, QSize(2048, 20))));
}

TEST(CatHeadScan, FrameNamesAreEveryClipsFramesOnceInOrder) {
    CatPack look = headLook(40, 10);
    look.manifest.clips[QStringLiteral("walk")] = {
        {QStringLiteral("idle_000"), QStringLiteral("a_000")}, 8, true, false};
    // The names come out sorted, so walk's a_000 leads although its clip was added last, and
    // idle_000, shared by two clips, appears once. A frame that does not decode is still listed.
    EXPECT_EQ(CatHeadScan::frameNames(look), (std::vector<QString>{"a_000", "broken_000", "idle_000", "jump_000"}));
}

}  // namespace
