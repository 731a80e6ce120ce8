#include "Platform/SystemInputIdleTime.h"

#include "AppTestSupport.h"
#include "Platform/FakeSessionServices.h"
#include "Platform/MutterInputIdleTime.h"
#include "Platform/PrivateBus.h"
#include "Platform/PrivateXvfb.h"
#include "Platform/ScreenSaverInputIdleTime.h"
#include "Platform/X11InputIdleTime.h"
#include "Platform/X11ServerGrab.h"

#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>
#include <memory>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A source that answers a set value (nothing when unset), at once or on the next turn.
class ScriptedSource final : public InputIdleTime {
public:
    explicit ScriptedSource(std::optional<double> answer, bool later = false) : answer(answer), later(later) {}
    void sample(std::function<void(std::optional<double>)> done) override {
        ++asked;
        if (later)
            QTimer::singleShot(0, this, [this, done] { done(answer); });
        else
            done(answer);
    }
    std::optional<double> answer;
    bool later;
    int asked = 0;
};

std::optional<std::optional<double>> sampleOnce(InputIdleTime& idle) {
    std::optional<std::optional<double>> result;
    idle.sample([&](std::optional<double> seconds) { result = seconds; });
    waitUntil([&] { return result.has_value(); });
    return result;
}

TEST(SystemInputIdleTime, KeepsTheFirstSourceThatAnswers) {
    auto* broken = new ScriptedSource(std::nullopt);
    auto* nonsense = new ScriptedSource(-3.0, true);
    auto* working = new ScriptedSource(12.5, true);
    SystemInputIdleTime idle({broken, nonsense, working});

    EXPECT_EQ(sampleOnce(idle), std::optional<std::optional<double>>(12.5));
    EXPECT_EQ(idle.preferredSource(), 2u);
    EXPECT_EQ(nonsense->asked, 1) << "a negative answer is passed over like no answer";

    // The source that answered is asked first next time, and alone while it answers.
    working->answer = 30.0;
    EXPECT_EQ(sampleOnce(idle), std::optional<std::optional<double>>(30.0));
    EXPECT_EQ(broken->asked, 1);
    EXPECT_EQ(working->asked, 2);

    // When it stops answering the others are asked again, in order.
    working->answer = std::nullopt;
    broken->answer = 4.0;
    EXPECT_EQ(sampleOnce(idle), std::optional<std::optional<double>>(4.0));
    EXPECT_EQ(idle.preferredSource(), 0u);
}

TEST(SystemInputIdleTime, NoSourceAnsweringIsUnavailable) {
    SystemInputIdleTime idle({new ScriptedSource(std::nullopt), new ScriptedSource(NAN, true)});
    const auto result = sampleOnce(idle);
    ASSERT_TRUE(result.has_value()) << "the answer must always come";
    EXPECT_FALSE(result->has_value());
}

TEST(SystemInputIdleTime, ReadsMutterAndTheScreenSaverOverTheBus) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection services = bus.connect();
    QDBusConnection client = bus.connect();
    {
        MutterInputIdleTime mutter(client, 1000);
        ScreenSaverInputIdleTime screenSaver(client, 1000);
        EXPECT_EQ(sampleOnce(mutter), std::optional<std::optional<double>>(std::optional<double>()))
            << "no Mutter on the bus";
        EXPECT_EQ(sampleOnce(screenSaver), std::optional<std::optional<double>>(std::optional<double>()));

        FakeMutterIdleMonitor monitor;
        monitor.idleMs = 301500;
        FakeScreenSaver saver;
        saver.idleSeconds = 42;
        ASSERT_TRUE(monitor.publishOn(services));
        ASSERT_TRUE(saver.publishOn(services));
        EXPECT_EQ(sampleOnce(mutter), std::optional<std::optional<double>>(301.5));
        EXPECT_EQ(sampleOnce(screenSaver), std::optional<std::optional<double>>(42.0));
    }
    PrivateBus::close(client);
    PrivateBus::close(services);
}

TEST(X11InputIdleTime, NoDisplayIsUnavailable) {
    X11InputIdleTime idle(QByteArrayLiteral(":4711"));
    const auto result = sampleOnce(idle);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
}

TEST(X11InputIdleTime, ReadsTheScreenSaverExtensionOfARealServer) {
    PrivateXvfb xvfb(QStringLiteral("320x240"));
    if (!xvfb.isRunning()) GTEST_SKIP() << xvfb.skipReason;
    X11InputIdleTime idle(xvfb.displayName());
    const auto result = sampleOnce(idle);
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->has_value()) << "Xvfb has the screen-saver extension";
    EXPECT_GE(**result, 0.0);
    EXPECT_LT(**result, 3600.0);
}

// One sample with the event loop run as the program runs it, blocking between events; a timer
// wakes it every `tickMs` milliseconds, as drawing the cat does (0: nothing else wakes it).
std::optional<double> sampleInLoop(X11InputIdleTime& idle, int tickMs, bool* answeredAtOnce = nullptr) {
    std::optional<std::optional<double>> result;
    QEventLoop loop;
    QTimer tick;
    if (tickMs > 0) tick.start(tickMs);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    idle.sample([&](std::optional<double> seconds) {
        result = seconds;
        loop.quit();
    });
    if (answeredAtOnce) *answeredAtOnce = result.has_value();
    if (!result) loop.exec();
    return result.value_or(std::nullopt);
}

// While the loop wakes often, sampling never waits on the server: with the server grabbed by
// another client, sample() returns at once and answers once the server is free. A second
// sample while one is out shares its answer.
TEST(X11InputIdleTime, WhileTheLoopWakesOftenSamplingNeverWaitsOnTheServer) {
    PrivateXvfb xvfb(QStringLiteral("320x240"));
    if (!xvfb.isRunning()) GTEST_SKIP() << xvfb.skipReason;
    X11InputIdleTime idle(xvfb.displayName());
    bool atOnce = true;
    ASSERT_TRUE(sampleInLoop(idle, 20, &atOnce).has_value()) << "connected";
    EXPECT_FALSE(atOnce);

    std::optional<X11ServerGrab> grab;
    grab.emplace(xvfb.displayName().constData(), std::chrono::milliseconds(1500));
    ASSERT_TRUE(grab->grabbed());
    std::vector<std::optional<double>> answers;
    QEventLoop loop;
    QTimer tick;
    tick.start(20);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    QElapsedTimer asked;
    asked.start();
    for (int i = 0; i < 2; ++i)
        idle.sample([&](std::optional<double> seconds) {
            answers.push_back(seconds);
            if (answers.size() == 2) loop.quit();
        });
    EXPECT_LT(asked.elapsed(), 500) << "sampling waited on the grabbed server";
    EXPECT_TRUE(answers.empty()) << "answered before the server could";
    if (answers.size() < 2) loop.exec();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].has_value() && answers[1].has_value());
    EXPECT_EQ(answers[0], answers[1]) << "one answer for both";
    grab.reset();
    EXPECT_TRUE(sampleInLoop(idle, 20).has_value()) << "and the next sample asks anew";
}

// When nothing else woke the loop in time, the loop is quiet: each sample takes the answer
// asked for as the one before it was given, without waiting on the server; without a recent
// one it waits for its answer (cheaper than a wake-up of its own); and every so often one
// tries to ride a wake-up again.
TEST(X11InputIdleTime, InAQuietLoopSamplesTakeTheAnswerAskedAhead) {
    PrivateXvfb xvfb(QStringLiteral("320x240"));
    if (!xvfb.isRunning()) GTEST_SKIP() << xvfb.skipReason;
    constexpr int keptFor = 400;
    X11InputIdleTime idle(xvfb.displayName(), nullptr, keptFor);
    bool atOnce = true;
    // Connected while the loop wakes often, so that the next sample rides.
    ASSERT_TRUE(sampleInLoop(idle, 20, &atOnce).has_value()) << "connected";
    ASSERT_FALSE(atOnce);
    const auto held = [&](int holdMs) {
        return std::make_unique<X11ServerGrab>(xvfb.displayName().constData(), std::chrono::milliseconds(holdMs));
    };
    QElapsedTimer took;
    {
        // With the server held past the answer's time, no stray wake-up of the test's own (its
        // X server's pipes) can carry the answer: it is left to the fallback.
        const auto grab = held(X11InputIdleTime::answerWithin + 200);
        ASSERT_TRUE(grab->grabbed());
        took.start();
        ASSERT_TRUE(sampleInLoop(idle, 0, &atOnce).has_value());
        EXPECT_FALSE(atOnce);
        EXPECT_GE(took.elapsed(), X11InputIdleTime::answerWithin - 20) << "answered before the fallback's time";
    }
    // The answer asked ahead has come in since: taken even from a held server.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        const auto grab = held(300);
        ASSERT_TRUE(grab->grabbed());
        took.start();
        EXPECT_TRUE(sampleInLoop(idle, 0, &atOnce).has_value());
        EXPECT_TRUE(atOnce);
        EXPECT_LT(took.elapsed(), 100) << "waited on the held server";
        // The next one was asked for while the server is held: that sample waits for it.
        EXPECT_TRUE(sampleInLoop(idle, 0, &atOnce).has_value());
        EXPECT_TRUE(atOnce);
        EXPECT_GE(took.elapsed(), 250) << "answered while the server was held";
    }
    // A reading older than it may be is not taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(keptFor + 100));
    {
        const auto grab = held(300);
        ASSERT_TRUE(grab->grabbed());
        took.start();
        EXPECT_TRUE(sampleInLoop(idle, 0, &atOnce).has_value());
        EXPECT_GE(took.elapsed(), 250) << "took a stale reading";
    }

    int waited = 0;
    for (; waited <= X11InputIdleTime::rideRetryEvery; ++waited) {
        ASSERT_TRUE(sampleInLoop(idle, 20, &atOnce).has_value());
        if (!atOnce) break;
    }
    EXPECT_FALSE(atOnce) << "never tried riding again";
    EXPECT_LT(waited, X11InputIdleTime::rideRetryEvery);
    EXPECT_TRUE(sampleInLoop(idle, 20, &atOnce).has_value());
    EXPECT_FALSE(atOnce) << "and keeps riding while the loop wakes often";
}

}  // namespace
