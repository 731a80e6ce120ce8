/*
 * Checks how the display's sleep state is read from an X server's screen saver. One test has no
 * connection to ask; the other starts a private Xvfb, switches its screen saver with xset, and
 * compares the poll that waits for an answer with the timer's step that does not.
 */
#include "Platform/X11DisplaySleep.h"

#include "AppTestSupport.h"
#include "Platform/X11Desktop.h"

#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

TEST(X11DisplaySleep, WithoutAConnectionItIsUnavailableAndDoesNotPoll) {
    X11DisplaySleep sleep(nullptr, 0);
    EXPECT_FALSE(sleep.isAvailable());
    EXPECT_FALSE(sleep.isAsleep());
    EXPECT_FALSE(sleep.isPolling());
    // The tests run on the offscreen platform: no X connection of Qt's.
    std::unique_ptr<X11DisplaySleep> fromQt(X11DisplaySleep::fromQt());
    // Without an X connection fromQt still returns an object, one that reports itself unavailable,
    // so it can be called without a null check here.
    EXPECT_FALSE(fromQt->isAvailable());
    EXPECT_FALSE(fromQt->isPolling());
}

TEST(X11DisplaySleep, ReadsTheScreenSaverOfARealServer) {
    // Neither a window manager nor a compositor is needed, so only Xvfb and xset have to be
    // installed.
    const X11Desktop::Parts parts{false, false};
    const QStringList missing = X11Desktop::missingPrograms(parts, {QStringLiteral("xset")});
    if (!missing.isEmpty()) GTEST_SKIP() << "not installed: " << missing.join(u' ').toStdString();
    // Declared before the sleep object that borrows its connection, so it is destroyed after it.
    X11Desktop desktop;
    const QString failure = desktop.start(parts);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    X11DisplaySleep sleep(desktop.connection(), 0);
    ASSERT_TRUE(sleep.isAvailable()) << "Xvfb has the screen-saver extension";
    EXPECT_FALSE(sleep.isAsleep());
    EXPECT_TRUE(sleep.isPolling());
    QSignalSpy changes(&sleep, &DisplaySleep::asleepChanged);

    const auto xset = [&](QStringList arguments) { desktop.run(QStringLiteral("xset"), arguments); };
    xset({QStringLiteral("s"), QStringLiteral("activate")});
    sleep.poll();
    EXPECT_TRUE(sleep.isAsleep()) << "the screen saver is on";
    xset({QStringLiteral("s"), QStringLiteral("reset")});
    sleep.poll();
    EXPECT_FALSE(sleep.isAsleep());
    // One change for going to sleep and one for waking.
    EXPECT_EQ(changes.count(), 2);

    // The timer's step never waits: it reads what the previous step asked.
    xset({QStringLiteral("s"), QStringLiteral("activate")});
    sleep.pollWithoutWaiting();
    EXPECT_FALSE(sleep.isAsleep()) << "the first step only asks";
    // Allows about 2 s, 100 steps of 20 ms, and ends as soon as the answer has been read.
    for (int i = 0; i < 100 && !sleep.isAsleep(); ++i) {
        QThread::msleep(20);
        sleep.pollWithoutWaiting();
    }
    EXPECT_TRUE(sleep.isAsleep()) << "a later step reads the answer";
    xset({QStringLiteral("s"), QStringLiteral("reset")});
    // A question asked by an earlier step could still carry the answer from before the reset, so
    // this poll has to wait for the answer to its own.
    sleep.poll();
    EXPECT_FALSE(sleep.isAsleep()) << "a waiting poll after a step reads its own answer";
    // The two from before, plus one sleep and one wake since; the step that only asked added none.
    EXPECT_EQ(changes.count(), 4);

    // Xvfb has no DPMS extension, so only the screen saver is seen here.
    sleep.setStandingBy(true);
    EXPECT_FALSE(sleep.isPolling()) << "no wake-ups while another source answers";
    sleep.setStandingBy(false);
    EXPECT_TRUE(sleep.isPolling());
}

}  // namespace
