/*
 * Tests a window that lists steps and marks the current one, and the ways it closes: close(), the
 * countdown, finish(), Escape, a newer window, or a watched program becoming active. Being open is
 * the state of the StepsProgressWindow, not of its view, so a hidden view can still belong to an
 * open window. A shown window stays alive without its maker and is released through the event loop
 * once closed, so the tests run settle before they check that objects are gone.
 */
#include "Theme/StepsProgressWindow.h"

#include "AppTestSupport.h"
#include "Platform/FullScreenWatch.h"
#include "Platform/X11Desktop.h"
#include "Platform/X11FullScreenWatch.h"
#include "Theme/PillButton.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

const QStringList threeSteps{QStringLiteral("Collecting"), QStringLiteral("Writing"), QStringLiteral("Opening Mail")};

// Lets deferred deletes and queued releases run.
void settle() {
    QCoreApplication::processEvents();
    // processEvents() does not deliver DeferredDelete events, so they are sent by hand; the second
    // pass then handles whatever the deletions queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST(StepsProgressWindow, StepsAreDoneInProgressOrToComeAndAdvanceStopsAtTheEnd) {
    auto steps = StepsProgressWindow::make(QStringLiteral("Preparing your report"), threeSteps);
    steps->show();
    StepsProgressView* view = steps->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("qa.dialog"));
    EXPECT_EQ(view->width(), 340);
    EXPECT_EQ(view->minimumSize(), view->maximumSize()) << "fixed size";
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Preparing your report"));
    struct Case {
        const char* rule;
        int advances;
        std::vector<const char*> states;
    };
    const Case cases[] = {
        {"fresh: the first step in progress", 0, {"current", "later", "later"}},
        {"two advances: two done, the third in progress", 2, {"done", "done", "current"}},
        {"past the last: all done, no spinner", 5, {"done", "done", "done"}},
    };
    // Carries over from case to case on the same window, so advances is a running total and the
    // cases must stay in rising order: no calls, then 2, then 3 more to reach 5. The last two of
    // those have no step left to complete, and current() stays at 3.
    int advanced = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        for (; advanced < c.advances; ++advanced) steps->advance();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(view->stateOf(i), QLatin1String(c.states[size_t(i)]));
    }
    EXPECT_EQ(steps->current(), 3);
    steps->close();
    steps->close();  // harmless
    settle();
}

TEST(StepsProgressWindow, TheCloseButtonCountsDownFromSixtyAndClosesAtZero) {
    auto steps = StepsProgressWindow::make(QStringLiteral("Preparing"), threeSteps);
    steps->show();
    EXPECT_EQ(steps->view()->closeButton()->text(), QStringLiteral("Close (60)"));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitUntil([&] { return steps->secondsLeft() == 59; }, 2500));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(steps->view()->closeButton()->text(), QStringLiteral("Close (59)"));
    // The last tick: from 1 to 0 it closes itself.
    for (int i = 0; i < 58; ++i) steps->countDown();
    EXPECT_TRUE(steps->isOpen());
    EXPECT_EQ(steps->secondsLeft(), 1);
    ASSERT_TRUE(waitUntil([&] { return !steps->isOpen(); }, 2500));
    EXPECT_EQ(StepsProgressWindow::showing(), nullptr);
    settle();
}

TEST(StepsProgressWindow, FinishShowsEveryStepDoneAndClosesSevenTenthsLater) {
    auto steps = StepsProgressWindow::make(QStringLiteral("Preparing"), threeSteps);
    steps->show();
    // A QPointer becomes null when the view is deleted, which the final check relies on; a plain
    // pointer would dangle.
    QPointer<StepsProgressView> view = steps->view();
    steps->finish();
    EXPECT_EQ(view->stateOf(2), QStringLiteral("done"));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitUntil([&] { return !steps->isOpen(); }, 2000));
    // The close is due after 700 ms; the bounds leave 50 ms for an early timer and far more for a
    // busy machine.
    EXPECT_GE(clock.elapsed(), 650);
    EXPECT_LE(clock.elapsed(), 1500);
    settle();
    EXPECT_TRUE(view.isNull());
}

TEST(StepsProgressWindow, ASecondWindowClosesTheFirstAndAShownOneOutlivesItsMaker) {
    std::weak_ptr<StepsProgressWindow> first;
    {
        // This is the test's only strong reference and it ends with the block, so a weak pointer
        // that is still valid afterwards means the shown window is being kept alive elsewhere.
        auto made = StepsProgressWindow::make(QStringLiteral("First"), threeSteps);
        made->show();
        first = made;
    }
    ASSERT_FALSE(first.expired()) << "shown, it lives on without its maker";
    auto second = StepsProgressWindow::make(QStringLiteral("Second"), threeSteps);
    second->show();
    EXPECT_EQ(StepsProgressWindow::showing(), second.get());
    // Showing the second window closes the first, but the release is queued, so the weak pointer
    // is checked only after this.
    settle();
    EXPECT_TRUE(first.expired()) << "closed and released";
    second->close();
    settle();
}

TEST(StepsProgressWindow, EscapeClosesAndTheFramesCloseButtonOnlyHides) {
    auto steps = StepsProgressWindow::make(QStringLiteral("Preparing"), threeSteps);
    steps->show();
    steps->view()->close();  // as the frame's close button does
    EXPECT_TRUE(steps->isOpen());
    EXPECT_FALSE(steps->view()->isVisible());
    steps->view()->show();
    QTest::keyClick(steps->view(), Qt::Key_Escape);
    EXPECT_FALSE(steps->isOpen());
    settle();
}

// A real client on a private desktop: openbox makes each new xmessage window active, and the
// watch reads its WM_CLASS ("-name" sets the instance; the class is "Xmessage").
TEST(StepsProgressWindow, ClosesWhenAWindowOfTheWatchedClassBecomesActiveAndNotForAnother) {
    const X11Desktop::Parts parts{.windowManager = true, .compositor = false};
    if (!X11Desktop::missingPrograms(parts, {QStringLiteral("xmessage")}).isEmpty()) GTEST_SKIP() << "openbox or xmessage missing";
    X11Desktop desktop;
    const QString failure = desktop.start(parts);
    if (!failure.isEmpty()) GTEST_SKIP() << failure.toStdString();
    // The watch connects to the private display, not to the one this program's own windows use, so
    // showing the steps window does not count as an activation.
    X11FullScreenWatch watch(desktop.displayName().toUtf8());
    ASSERT_TRUE(watch.isConnected());

    auto steps = StepsProgressWindow::make(QStringLiteral("Preparing"), threeSteps);
    steps->show();
    steps->closeWhenActivated(QStringLiteral("mailtest"), &watch);

    const auto client = [&](const QString& instance) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(desktop.environment());
        process->start(QStringLiteral("xmessage"), {QStringLiteral("-name"), instance, QStringLiteral("hello")});
        EXPECT_TRUE(process->waitForStarted(3000));
        return process;
    };
    const auto activeInstance = [&] {
        const auto active = watch.activeWindow();
        return active ? active->instanceName : QString();
    };
    auto other = client(QStringLiteral("othertool"));
    ASSERT_TRUE(waitUntil([&] { return activeInstance() == QLatin1String("othertool"); }, 5000));
    // Both clients share this class, so the instance name given with "-name" is what tells them
    // apart and what closeWhenActivated has to match.
    EXPECT_EQ(watch.activeWindow()->className, QStringLiteral("Xmessage"));
    // The other window is already known to be active; the extra 0.3 s gives a mistaken close time
    // to happen before isOpen() is read.
    spin(300);
    EXPECT_TRUE(steps->isOpen()) << "another program's window leaves it open";

    auto mail = client(QStringLiteral("MailTest"));
    EXPECT_TRUE(waitUntil([&] { return !steps->isOpen(); }, 5000)) << "the watched class, in another case, closes it";
    for (auto* process : {other.get(), mail.get()}) {
        process->terminate();
        process->waitForFinished(3000);
    }
    settle();
}

}  // namespace
