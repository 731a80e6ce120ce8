/*
 * Follows the sheet that VoiceCommandsWindow hands out through real shows, closes and a click on
 * Done. One test tells hiding, which keeps the same object, from Done, which gives it up at once
 * and deletes it later; the other reads the log lines left by a first and a repeated show. Each
 * test builds the harness before the holder made from its model, so the holder is destroyed first.
 */
#include "Intents/VoiceCommandsWindow.h"

#include "AppTestSupport.h"
#include "CatPacks/LogCapture.h"
#include "Intents/SiriPhrasesSheet.h"
#include "Intents/VoiceCommandsHarness.h"
#include "Theme/PillButton.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::LogCapture;
using whiskerly::testing::VoiceCommandsHarness;
using whiskerly::testing::spin;
using whiskerly::testing::waitUntil;

namespace {

TEST(VoiceCommandsWindow, ShowTwiceGivesOneWindowAndDoneMakesTheNextOneFresh) {
    VoiceCommandsHarness voice;
    VoiceCommandsWindow windows(*voice.model);
    EXPECT_EQ(windows.window(), nullptr);
    windows.show();
    // Turns null when the sheet is deleted, so later checks can tell a hidden sheet from a
    // destroyed one.
    QPointer<SiriPhrasesSheet> first = windows.window();
    ASSERT_NE(first, nullptr);
    windows.show();
    EXPECT_EQ(windows.window(), first.data()) << "the second show brings the same window";
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Voice Commands"));

    // Closable only, fixed at the sheet's width, centred on the screen.
    const Qt::WindowFlags flags = first->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(first->minimumWidth(), 480);
    EXPECT_EQ(first->maximumWidth(), 480);
    EXPECT_EQ(first->minimumHeight(), first->maximumHeight());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Manhattan length adds both offsets: 25 across and 15 down just passes.
    EXPECT_LE((first->frameGeometry().center() - area.center()).manhattanLength(), 40);

    // The close button hides; the next show brings that window back.
    first->close();
    spin(20);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible());
    windows.show();
    EXPECT_EQ(windows.window(), first.data());
    EXPECT_TRUE(first->isVisible());

    // "Done" ends it; a show at once, before it is deleted, already makes a fresh one.
    first->doneButton()->click();
    EXPECT_EQ(windows.window(), nullptr);
    windows.show();
    QPointer<SiriPhrasesSheet> second = windows.window();
    ASSERT_NE(second, nullptr);
    // Both sheets must still exist here: a null first pointer would make this pass trivially.
    EXPECT_NE(second.data(), first.data());
    // Delivers the pending deletion now, without waiting for control to return to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second->isVisible());
}

TEST(VoiceCommandsWindow, LogsHowLongEachShowTookOnceDrawn) {
    VoiceCommandsHarness voice;
    VoiceCommandsWindow windows(*voice.model);
    // Starts capturing before the first show, so that its line is not missed.
    LogCapture log;
    windows.show();
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("(first)")); }));
    windows.window()->close();
    windows.show();
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("(again)")); }));
    const QStringList lines = log.linesIn(QStringLiteral("Whiskerly.performance"));
    // One line per show; stopping here on a mismatch also keeps the index below in range.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Voice commands window shown in ")));
}

}  // namespace
