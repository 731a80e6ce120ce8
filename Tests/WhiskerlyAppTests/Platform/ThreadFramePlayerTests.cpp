#include "Platform/ThreadFramePlayer.h"

#include <QImage>
#include <algorithm>
#include <iterator>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace std::chrono_literals;

namespace {

// Stands in for the X server: records each put made on the player's thread, and can refuse.
struct RecordingOutput {
    struct Put {
        WId window;
        QRgb colour;
        QRect area;
        QPoint at;
        std::thread::id thread;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Put> puts;
    // Set once the test's stop() has returned: any put after it is a fault.
    bool stopped = false;
    int putsAfterStop = 0;
    bool refuses = false;
    int outputsMade = 0;

    ThreadFramePlayer::OutputFactory factory() {
        return [this]() -> ThreadFramePlayer::Output {
            {
                std::lock_guard lock(mutex);
                ++outputsMade;
            }
            return [this](WId window, const QImage& pixels, const QRect& area, QPoint at) {
                std::lock_guard lock(mutex);
                if (stopped) ++putsAfterStop;
                puts.push_back({window, pixels.pixel(area.topLeft()), area, at, std::this_thread::get_id()});
                changed.notify_all();
                return !refuses;
            };
        };
    }
    // Waits (for a fault, at most 10 s) until `count` puts came.
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return puts.size() >= count; });
    }
    std::vector<Put> taken() {
        std::lock_guard lock(mutex);
        return puts;
    }
    void markStopped() {
        std::lock_guard lock(mutex);
        stopped = true;
    }
};

QImage solid(QColor colour) {
    QImage image(8, 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Frames `spacing` seconds apart cycling through red, green and blue, red first (on screen
// already), each frame's area a row band of its own.
FrameTimeline cycling(WId window, int count, double spacing) {
    FrameTimeline t;
    t.window = window;
    t.at = QPoint(7, 9);
    t.pictures = {solid(Qt::red), solid(Qt::green), solid(Qt::blue)};
    for (int i = 0; i < count; ++i)
        t.frames.push_back({i * spacing, std::size_t(i % 3), QRect(0, i % 6, 8, 1)});
    t.end = count * spacing;
    return t;
}

TEST(ThreadFramePlayer, PutsEachFrameInTurnOnItsOwnThreadWhereAndWhatTheTimelineSays) {
    RecordingOutput out;
    ThreadFramePlayer player(out.factory());
    ASSERT_TRUE(player.play(cycling(0x1234, 4, 0.03), FramePlayer::Clock::now()));
    const QRgb last = QColor(Qt::red).rgba();
    {
        std::unique_lock lock(out.mutex);
        ASSERT_TRUE(out.changed.wait_for(lock, 10s, [&] { return !out.puts.empty() && out.puts.back().colour == last; }));
    }
    player.stop();
    const auto puts = out.taken();
    // The first frame is on screen already; the three after it follow in turn. A thread woken
    // too late for one skips it, and then puts the next one whole.
    const QRgb colours[] = {0, QColor(Qt::green).rgba(), QColor(Qt::blue).rgba(), last};
    int previous = 0;
    for (std::size_t i = 0; i < puts.size(); ++i) {
        SCOPED_TRACE(i);
        const int frame = int(std::find(std::begin(colours), std::end(colours), puts[i].colour) - std::begin(colours));
        ASSERT_GT(frame, previous) << "frames in turn, none twice";
        EXPECT_EQ(puts[i].window, WId(0x1234));
        EXPECT_EQ(puts[i].at, QPoint(7, 9));
        EXPECT_EQ(puts[i].area, frame == previous + 1 ? QRect(0, frame, 8, 1) : QRect(0, 0, 8, 6))
            << "only what changed since the frame before";
        EXPECT_NE(puts[i].thread, std::this_thread::get_id());
        previous = frame;
    }
    EXPECT_EQ(previous, 3);
    EXPECT_EQ(player.framesPut(), puts.size());
    EXPECT_EQ(out.outputsMade, 1);
}

TEST(ThreadFramePlayer, OnceStopReturnsNothingMoreIsPut) {
    RecordingOutput out;
    ThreadFramePlayer player(out.factory());
    // A frame every millisecond for two seconds: the stop lands in the middle of it.
    ASSERT_TRUE(player.play(cycling(1, 2000, 0.001), FramePlayer::Clock::now()));
    ASSERT_TRUE(out.waitFor(5));
    player.stop();
    out.markStopped();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(out.putsAfterStop, 0);
    EXPECT_LT(out.taken().size(), 1999u);

    // Played again, it goes on; a new timeline replaces one still waiting for its frames.
    {
        std::lock_guard lock(out.mutex);
        out.stopped = false;
    }
    FrameTimeline later = cycling(2, 3, 60);
    ASSERT_TRUE(player.play(later, FramePlayer::Clock::now()));
    const std::size_t before = out.taken().size();
    ASSERT_TRUE(player.play(cycling(3, 3, 0.001), FramePlayer::Clock::now()));
    ASSERT_TRUE(out.waitFor(before + 1));
    player.stop();
    const auto puts = out.taken();
    for (std::size_t i = before; i < puts.size(); ++i) EXPECT_EQ(puts[i].window, WId(3)) << "never the replaced timeline's";
}

TEST(ThreadFramePlayer, ALateStartShowsTheLatestDueFrameWhole) {
    RecordingOutput out;
    ThreadFramePlayer player(out.factory());
    // Started a second ago: the frames at 0.1, 0.2 and 0.3 s are all due, the one at 60 s is not.
    FrameTimeline t = cycling(9, 5, 0.1);
    t.frames.back().at = 60;
    ASSERT_TRUE(player.play(t, FramePlayer::Clock::now() - 1s));
    ASSERT_TRUE(out.waitFor(1));
    player.stop();
    const auto puts = out.taken();
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].colour, QColor(Qt::red).rgba()) << "the frame at 0.3 s";
    EXPECT_EQ(puts[0].area, QRect(0, 0, 8, 6)) << "the skipped frames changed other rows";
}

TEST(ThreadFramePlayer, ARefusedPutEndsTheTimelineAndBadTimelinesAreNotPlayed) {
    RecordingOutput out;
    out.refuses = true;
    ThreadFramePlayer player(out.factory());
    ASSERT_TRUE(player.play(cycling(5, 50, 0.001), FramePlayer::Clock::now()));
    ASSERT_TRUE(out.waitFor(1));
    // Stop synchronises with the thread: whatever it did before is seen after.
    player.stop();
    EXPECT_EQ(out.taken().size(), 1u) << "nothing tried after a refusal";
    EXPECT_EQ(player.refusals(), 1u);
    EXPECT_EQ(player.framesPut(), 0u);

    struct Case {
        const char* rule;
        FrameTimeline timeline;
    };
    FrameTimeline missing = cycling(5, 3, 0.001);
    missing.frames[1].picture = 7;
    FrameTimeline noPictures = cycling(5, 3, 0.001);
    noPictures.pictures.clear();
    const Case cases[] = {
        {"a frame names a picture that is not there", missing},
        {"no pictures", noPictures},
        {"no frames", FrameTimeline{}},
    };
    for (const auto& c : cases) EXPECT_FALSE(player.play(c.timeline, FramePlayer::Clock::now())) << c.rule;
    ThreadFramePlayer noOutput({});
    EXPECT_FALSE(noOutput.play(cycling(5, 3, 0.001), FramePlayer::Clock::now())) << "nowhere to put frames";
}

TEST(ThreadFramePlayer, GoesAwayWhilePlayingWithoutAnotherFrame) {
    RecordingOutput out;
    {
        ThreadFramePlayer player(out.factory());
        ASSERT_TRUE(player.play(cycling(4, 2000, 0.001), FramePlayer::Clock::now()));
        ASSERT_TRUE(out.waitFor(2));
    }
    out.markStopped();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(out.putsAfterStop, 0);
}

}  // namespace
