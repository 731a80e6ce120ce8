/*
 * Checks the sheet that shows the system check list above a Done button: its content and layout,
 * its keys, its resizing when slow readings arrive, and its lifetime. Sheets built directly only
 * report Done to their callback, while those opened through present() also close and delete
 * themselves. The harness holds each refresh back until finishRefreshes() is called, so a test can
 * look at the sheet both before and after the readings come in.
 */
#include "Diagnostics/SystemCheckSheet.h"

#include "AppTestSupport.h"
#include "Diagnostics/SystemCheckHarness.h"
#include "Diagnostics/SystemCheckList.h"
#include "Theme/PillButton.h"
#include "Theme/ThemeText.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::ProbeHarness;
using whiskerly::testing::spin;
using whiskerly::testing::waitUntil;

namespace {

// Finds labels at any depth, since findChildren() searches recursively. The order of the texts is
// not relied on.
QStringList labelTexts(const QWidget& root) {
    QStringList texts;
    for (auto* label : root.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

// Nothing is cut: the list sits above Done, and Done inside the sheet's margin.
void expectWholeContent(const SystemCheckSheet& sheet) {
    // geometry() is in the parent's coordinates, so these comparisons hold only while the list and
    // the button sit directly in the sheet.
    const QRect list = sheet.list()->geometry();
    const QRect done = sheet.doneButton()->geometry();
    EXPECT_LE(list.top(), done.top());
    EXPECT_LT(list.bottom(), done.top());
    // 24 is the bottom margin: in a sheet 400 high, Done may reach down to 376 at most.
    EXPECT_LE(done.bottom(), sheet.height() - 24);
    // The list may get more height than its rows need at this width, but not less, or rows would
    // be cut.
    EXPECT_GE(list.height(), sheet.list()->heightForWidth(list.width()));
    // Each explanation is as tall as its lines at its width, no taller: a one-line detail
    // does not stand a line apart from its title.
    for (auto* caption : sheet.list()->findChildren<CardCaption*>()) {
        SCOPED_TRACE(caption->text().toStdString());
        EXPECT_EQ(caption->height(), caption->heightForWidth(caption->width()));
    }
}

TEST(SystemCheckSheet, TheTitleWhatMewtideNeedsTheSettingsListAndDone) {
    ProbeHarness desk;
    int done = 0;
    SystemCheckSheet sheet(desk.probe.get(), [&] { ++done; });
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    spin(10);

    EXPECT_EQ(sheet.width(), 560);
    const QStringList texts = labelTexts(sheet);
    EXPECT_TRUE(texts.contains(QStringLiteral("Check My Computer")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Needs an X11 or XWayland session and a compositing manager.")));
    EXPECT_EQ(sheet.list()->context(), SystemCheck::Context::settings);
    EXPECT_EQ(sheet.list()->probe(), desk.probe.get());
    EXPECT_NE(sheet.list()->findChild<QPushButton*>(QStringLiteral("systemCheck.fix.accessibility")), nullptr);
    EXPECT_EQ(sheet.doneButton()->text(), QStringLiteral("Done"));
    expectWholeContent(sheet);

    struct Key {
        const char* rule;
        Qt::Key key;
    };
    // Each key must add exactly one call. Together with the click below that makes three, and the
    // sheet stays open because its callback does nothing but count.
    for (const Key& k : {Key{"Return is Done", Qt::Key_Return}, Key{"Escape is Done", Qt::Key_Escape}}) {
        SCOPED_TRACE(k.rule);
        const int before = done;
        QTest::keyClick(&sheet, k.key);
        EXPECT_EQ(done, before + 1);
    }
    sheet.doneButton()->click();
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(sheet.isVisible()) << "closing is the owner's";
}

TEST(SystemCheckSheet, ShowsAtOnceWithWhatIsKnownAndRefitsWhenTheRefreshEnds) {
    ProbeHarness desk;
    SystemCheckSheet sheet(desk.probe.get(), [] {});
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    spin(10);
    ASSERT_EQ(desk.pending.size(), 1u) << "shown before the slow readings are back";
    ASSERT_TRUE(sheet.list()->facts().has_value());
    // Measured while the long explanations are still shown, so that the refit can be seen as a
    // smaller height.
    const int before = sheet.height();

    // Everything turned on: the long explanations and the buttons give way to short lines.
    desk.trusted = true;
    desk.presenter.current = NotificationAuthorization::authorized;
    desk.login = SystemCheck::LoginItem::on;
    desk.voiceAdded = 7;
    desk.finishRefreshes();
    // The refit may come some event loop turns after the refresh ends, so the height is polled
    // instead of read once.
    ASSERT_TRUE(waitUntil([&] { return sheet.height() < before; }, 2000));
    spin(10);
    expectWholeContent(sheet);
}

TEST(SystemCheckSheet, PresentOpensAFreshSheetOverTheWindowAndDoneClosesIt) {
    struct Case {
        const char* rule;
        bool probe;
    };
    for (const Case& c : {Case{"with a probe", true}, Case{"without one the list says so", false}}) {
        SCOPED_TRACE(c.rule);
        ProbeHarness desk;
        QWidget window;
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        // A QPointer turns null when its object is deleted, which lets the test tell a deleted
        // sheet from a hidden one.
        QPointer<SystemCheckSheet> sheet = SystemCheckSheet::present(&window, c.probe ? desk.probe.get() : nullptr);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->parentWidget(), &window);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
        EXPECT_EQ(sheet->list()->facts().has_value(), c.probe);
        EXPECT_EQ(sheet->list()->findChild<QLabel*>(QStringLiteral("systemCheck.unavailable")) != nullptr, !c.probe);
        EXPECT_EQ(desk.refreshes, c.probe ? 1 : 0);

        sheet->doneButton()->click();
        ASSERT_TRUE(waitUntil([&] { return sheet.isNull(); }));
        // With a probe, the refresh ends here after the sheet is gone, so a completion still tied
        // to the sheet would touch a deleted object.
        desk.finishRefreshes();
    }
}

TEST(SystemCheckSheet, ClosesWhenThePageThatOpenedItGoes) {
    struct Case {
        const char* rule;
        // Takes the owning pointer by reference, so that a case can destroy the page as well as
        // hide it.
        std::function<void(std::unique_ptr<QWidget>&)> leave;
        bool closes;
    };
    const std::vector<Case> cases{
        {"the window turns to another page", [](std::unique_ptr<QWidget>& page) { page->hide(); }, true},
        {"the page is replaced", [](std::unique_ptr<QWidget>& page) { page.reset(); }, true},
        {"the page stays", [](std::unique_ptr<QWidget>&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ProbeHarness desk;
        QWidget window;
        window.resize(800, 600);
        // The page has two owners, this pointer and its parent window. It is declared after the
        // window and so destroyed first, which takes it off the window's child list and avoids a
        // second delete.
        auto page = std::make_unique<QWidget>(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QPointer<SystemCheckSheet> sheet = SystemCheckSheet::present(page.get(), desk.probe.get());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->parentWidget(), &window) << "over the page's window";
        ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));

        c.leave(page);
        if (c.closes) {
            EXPECT_TRUE(waitUntil([&] { return sheet.isNull(); }));
        } else {
            // There is no event to wait for when nothing should happen, so the loop runs for a
            // while to give a wrong close time to show.
            spin(30);
            ASSERT_TRUE(sheet);
            EXPECT_TRUE(sheet->isVisible());
            // Deleted by hand so that here too the refresh ends with no sheet left.
            delete sheet.data();
        }
        desk.finishRefreshes();
    }
}

}  // namespace
