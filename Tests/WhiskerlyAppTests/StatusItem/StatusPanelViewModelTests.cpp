/*
 * Exercises the panel's model by itself, with no controller, view or window behind it. Each test
 * builds its models on the stack and sets the callbacks it needs; those write words into a list,
 * so the order of close and action can be compared. The last test counts signals to tell a real
 * change from a repeated value.
 */
#include "StatusItem/StatusPanelViewModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(StatusPanelViewModel, UnwiredEverythingIsHarmless) {
    StatusPanelViewModel m({}, nullptr);
    EXPECT_EQ(m.catImage(), std::nullopt);
    EXPECT_EQ(m.catPose(QStringLiteral("sit")), std::nullopt);
    EXPECT_EQ(m.catPack(), std::nullopt);
    EXPECT_FALSE(m.reduceMotion());
    EXPECT_TRUE(m.catShadow());
    EXPECT_EQ(m.pauseHours(), 1);
    EXPECT_TRUE(m.clock().showsSeconds);
    EXPECT_EQ(m.soundVolume(), 0.5);
    EXPECT_FALSE(m.soundMuted());
    // Tests as false while nobody has set it, whereas the callbacks below are called unset and so
    // must hold something callable from the start.
    EXPECT_FALSE(m.onCheckForUpdates);
    // None of these may throw or crash.
    m.close();
    m.onShowCat();
    m.onQuit();
    m.onOpenPage(AppPage::schedule);
    m.onPerform(ReminderUserAction::done, QUuid::createUuid());
    m.onSoundVolume(0.2);
    m.onToggleMute();
    m.visibilityAction();
    // Even an empty action must give a wrapper that can be called.
    m.closing(nullptr)();
}

TEST(StatusPanelViewModel, VisibilityActionClosesThenCallsItsOwnHandler) {
    struct Case {
        StatusVisibilityAction action;
        const char* handler;
    };
    const Case cases[] = {{StatusVisibilityAction::hideCat, "hide"},
                          {StatusVisibilityAction::showCat, "show"},
                          {StatusVisibilityAction::leaveSafeMode, "leave safe mode"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        StatusPanelContent content;
        content.visibilityAction = c.action;
        // The title stays the same in all three cases, so the handler has to be picked from the
        // action and not from the text.
        content.visibilityTitle = QStringLiteral("Show Cat");
        StatusPanelViewModel m(content, nullptr);
        QStringList calls;
        m.close = [&] { calls << QStringLiteral("close"); };
        m.onHideCat = [&] { calls << QStringLiteral("hide"); };
        m.onShowCat = [&] { calls << QStringLiteral("show"); };
        m.onLeaveSafeMode = [&] { calls << QStringLiteral("leave safe mode"); };
        m.visibilityAction();
        EXPECT_EQ(calls, (QStringList{QStringLiteral("close"), QString::fromUtf8(c.handler)}));
    }
}

TEST(StatusPanelViewModel, ClosingRunsTheCloseFirstAndOutlivesTheModel) {
    QStringList calls;
    // Declared outside the block so that it can still be called once the model has been destroyed.
    std::function<void()> wrapped;
    {
        StatusPanelViewModel m({}, nullptr);
        m.close = [&] { calls << QStringLiteral("close"); };
        wrapped = m.closing([&] { calls << QStringLiteral("act"); });
        wrapped();
        EXPECT_EQ(calls, (QStringList{QStringLiteral("close"), QStringLiteral("act")}));
    }
    // The wrapper must notice that its model is gone: the list grows from close, act to close,
    // act, act.
    wrapped();
    EXPECT_EQ(calls.last(), QStringLiteral("act")) << "the model is gone: only the action";
    EXPECT_EQ(calls.count(QStringLiteral("close")), 1);
}

TEST(StatusPanelViewModel, EachValueSignalsOnlyARealChange) {
    StatusPanelViewModel m({}, nullptr);
    QSignalSpy content(&m, &StatusPanelViewModel::contentChanged);
    QSignalSpy name(&m, &StatusPanelViewModel::catNameChanged);
    QSignalSpy muted(&m, &StatusPanelViewModel::soundMutedChanged);
    QSignalSpy closes(&m, &StatusPanelViewModel::closeCountChanged);
    // These equal the starting values, so no setter may signal.
    m.setContent({});
    m.setCatName(QString());
    m.setSoundMuted(false);
    EXPECT_EQ(content.count() + name.count() + muted.count(), 0);
    StatusPanelContent paused;
    paused.isPaused = true;
    m.setContent(paused);
    m.setCatName(QStringLiteral("Miso"));
    m.setSoundMuted(true);
    // A close is an event and not a value, so the second call counts and signals again.
    m.panelClosed();
    m.panelClosed();
    EXPECT_EQ(content.count(), 1);
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(muted.count(), 1);
    EXPECT_EQ(closes.count(), 2);
    EXPECT_EQ(m.closeCount(), 2);
}

}  // namespace
