/*
 * Raises SIGUSR1 in the test process itself, whose default action would end it, and expects the
 * watcher's signal within 2 s.
 */
#include "App/UnixSignalWatcher.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace whiskerly;

TEST(UnixSignalWatcher, DeliversSignalsOnTheEventLoop) {
    UnixSignalWatcher watcher({SIGUSR1});
    QSignalSpy spy(&watcher, &UnixSignalWatcher::received);
    ::kill(::getpid(), SIGUSR1);
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_EQ(spy.first().first().toInt(), SIGUSR1);
}
