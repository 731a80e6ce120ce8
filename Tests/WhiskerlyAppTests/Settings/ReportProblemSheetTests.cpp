/*
 * Drives the problem report sheet with simulated keys and clicks and records what it passes to
 * onSend, onSaveInstead and onCancel. Used alone, the sheet stays visible after any of these; a
 * sheet opened with present() is also closed when it sends. Keyboard focus needs an active window,
 * so the tests wait for activation before they check it.
 */
#include "Settings/ReportProblemSheet.h"

#include "Theme/PillButton.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The sent texts are kept, not just counted: a list with one empty string is a send without words,
// while an empty list is no send.
struct Outcomes {
    QStringList sent;
    int saved = 0;
    int cancelled = 0;
};

// The callbacks hold o by reference, so it must outlive any key press or click sent to the sheet.
void wire(ReportProblemSheet& sheet, Outcomes& o) {
    sheet.onSend = [&o](const QString& words) { o.sent << words; };
    sheet.onSaveInstead = [&o] { ++o.saved; };
    sheet.onCancel = [&o] { ++o.cancelled; };
}

TEST(ReportProblemSheet, KeysAndButtons) {
    struct Case {
        const char* rule;
        std::function<void(ReportProblemSheet&)> act;
        QStringList sent;
        int saved;
        int cancelled;
    };
    const std::vector<Case> cases{
        {"Escape is Cancel", [](ReportProblemSheet& s) { QTest::keyClick(&s, Qt::Key_Escape); }, {}, 0, 1},
        {"Ctrl+Return is Send with the empty text",
         [](ReportProblemSheet& s) { QTest::keyClick(s.editor(), Qt::Key_Return, Qt::ControlModifier); }, {QString()}, 0, 0},
        {"Return outside the editor is Send", [](ReportProblemSheet& s) {
             // Cancel has the focus here, yet Return must send: the sheet's key rule wins over the
             // focused button.
             s.cancelButton()->setFocus();
             QTest::keyClick(s.cancelButton(), Qt::Key_Return);
         }, {QString()}, 0, 0},
        {"typing goes into the editor, Return makes a new line, space presses nothing",
         [](ReportProblemSheet& s) {
             // The keys go to whichever widget has the focus, so this also shows that the editor
             // has it on opening.
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a b"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             EXPECT_EQ(s.editor()->toPlainText(), QStringLiteral("a b\n"));
         },
         {}, 0, 0},
        {"the words go out exactly as typed",
         [](ReportProblemSheet& s) {
             s.editor()->setPlainText(QStringLiteral("\n\n  the cat froze  \n\n"));
             QTest::mouseClick(s.sendButton(), Qt::LeftButton);
         },
         {QStringLiteral("\n\n  the cat froze  \n\n")}, 0, 0},
        {"save instead", [](ReportProblemSheet& s) { QTest::mouseClick(s.saveInsteadButton(), Qt::LeftButton); }, {}, 1, 0},
        {"cancel button", [](ReportProblemSheet& s) { QTest::mouseClick(s.cancelButton(), Qt::LeftButton); }, {}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ReportProblemSheet sheet;
        Outcomes o;
        wire(sheet, o);
        sheet.show();
        sheet.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        ASSERT_EQ(QApplication::focusWidget(), sheet.editor());
        c.act(sheet);
        EXPECT_EQ(o.sent, c.sent);
        EXPECT_EQ(o.saved, c.saved);
        EXPECT_EQ(o.cancelled, c.cancelled);
        // The sheet never closes itself.
        EXPECT_TRUE(sheet.isVisible());
    }
}

TEST(ReportProblemSheet, PlaceholderAndOutline) {
    ReportProblemSheet sheet;
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(sheet.width(), ReportProblemSheet::sheetWidth);
    EXPECT_TRUE(sheet.placeholderLabel()->isVisible());
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    EXPECT_TRUE(sheet.showsFocusOutline());
    sheet.cancelButton()->setFocus();
    EXPECT_FALSE(sheet.showsFocusOutline());
    // A QPlainTextEdit receives mouse events through its viewport, so the click is aimed there.
    QTest::mouseClick(sheet.editor()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(sheet.showsFocusOutline());
    // Focus does not hide the placeholder; text does, and deleting the last character brings it
    // back.
    EXPECT_TRUE(sheet.placeholderLabel()->isVisible());
    QTest::keyClicks(sheet.editor(), QStringLiteral("x"));
    EXPECT_FALSE(sheet.placeholderLabel()->isVisible());
    QTest::keyClick(sheet.editor(), Qt::Key_Backspace);
    EXPECT_TRUE(sheet.placeholderLabel()->isVisible());
}

TEST(ReportProblemSheet, PresentClosesBeforeHandingOver) {
    QWidget window;
    window.show();
    QString words;
    // Starts as true so that a send handler that never ran fails the test.
    bool stillOpen = true;
    ReportProblemSheet* sheet = ReportProblemSheet::present(
        &window, [&](const QString& w) { words = w; }, {});
    QPointer<ReportProblemSheet> guard(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    sheet->editor()->setPlainText(QStringLiteral("hello"));
    // Wraps a copy of the handler that present() installed and looks at the sheet as soon as that
    // returns. The guard becomes null if the sheet is deleted, so hidden and deleted both count as
    // closed.
    sheet->onSend = [&, send = sheet->onSend](const QString& w) {
        send(w);
        stillOpen = guard && guard->isVisible();
    };
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    EXPECT_EQ(words, QStringLiteral("hello"));
    EXPECT_FALSE(stillOpen);
}

}  // namespace
