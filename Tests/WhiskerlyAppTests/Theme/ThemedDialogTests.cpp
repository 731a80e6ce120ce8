/*
 * Checks dialogs from their description to the window on screen. A ThemedDialog holds the texts
 * and the actions with their roles; ThemedDialogs derives keys, styles and the default action from
 * the roles; ThemedDialogView runs the chosen action and then calls onDismiss; ThemedDialogWindow
 * opens stand-alone views and lists the open ones. The actions here note their titles, so a test
 * sees which ran and in what order. Closed windows are deleted later, so the tests deliver the
 * deferred deletes by hand before they look at what is left.
 */
#include "Theme/ThemedDialogView.h"

#include "Theme/ArtSlot.h"
#include "Theme/ThemedDialogWindow.h"

#include "AppTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

using Role = ThemedDialog::Role;

// Builds a dialog whose actions append their title to ran. The list is held by pointer and must
// outlive the dialog and each view made from it; with null the actions do nothing.
ThemedDialog themedDialogWith(std::vector<std::pair<QString, Role>> actions, std::vector<QString>* ran = nullptr) {
    ThemedDialog dialog;
    dialog.title = QStringLiteral("Title");
    // The closure gets its own copy of the title, because the binding refers into actions, which
    // is gone by the time an action runs.
    for (auto& [title, role] : actions)
        dialog.actions.emplace_back(title, role, [ran, title = title] {
            if (ran) ran->push_back(title);
        });
    return dialog;
}

TEST(ThemedDialog, DefaultActionsAndKeys) {
    struct Case {
        const char* rule;
        std::vector<std::pair<QString, Role>> actions;
        std::optional<QString> defaultTitle;
        // One key for each action, in the same order. The loop below reads keys[i] for each
        // action, so a shorter list would be read past its end.
        std::vector<DialogKey> keys;
    };
    // Cancel gives up Escape for Return once it becomes the default: next to Save its key is
    // Escape, next to Remove it is Return.
    const Case cases[] = {
        {"primary and cancel: Return primary, Escape cancel",
         {{"Cancel", Role::cancel}, {"Save", Role::primary}},
         QStringLiteral("Save"),
         {DialogKey::escapeKey, DialogKey::returnKey}},
        {"cancel and destructive: Return cancels, the destructive only by click",
         {{"Cancel", Role::cancel}, {"Remove", Role::destructive}},
         QStringLiteral("Cancel"),
         {DialogKey::returnKey, DialogKey::none}},
        {"two primaries: the last", {{"One", Role::primary}, {"Two", Role::primary}}, QStringLiteral("Two"),
         {DialogKey::none, DialogKey::returnKey}},
        {"only destructive: no shortcut", {{"Erase", Role::destructive}}, std::nullopt, {DialogKey::none}},
        {"no actions", {}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const ThemedDialog dialog = themedDialogWith(c.actions);
        EXPECT_EQ(ThemedDialogs::defaultActionTitle(dialog), c.defaultTitle);
        for (size_t i = 0; i < dialog.actions.size(); ++i)
            EXPECT_EQ(ThemedDialogs::buttonFor(dialog, dialog.actions[i]).key, c.keys[i]) << i;
    }
    const ThemedDialog mixed = themedDialogWith({{"Cancel", Role::cancel}, {"Go", Role::primary}, {"Drop", Role::destructive}});
    // A destructive action shares the pill style with the primary one; cancel is set apart.
    EXPECT_EQ(ThemedDialogs::buttonFor(mixed, mixed.actions[0]).style, PillStyle::secondaryPill);
    EXPECT_EQ(ThemedDialogs::buttonFor(mixed, mixed.actions[1]).style, PillStyle::pill);
    EXPECT_EQ(ThemedDialogs::buttonFor(mixed, mixed.actions[2]).style, PillStyle::pill);
}

TEST(ThemedDialogView, ReturnRunsTheDefaultEscapeTheFirstCancelThenEachCloses) {
    struct Case {
        const char* rule;
        std::vector<std::pair<QString, Role>> actions;
        Qt::Key key;
        // The titles that must have run, in order. Empty means that the dialog closes without
        // running an action.
        std::vector<QString> ran;
    };
    const Case cases[] = {
        {"Return: the primary", {{"Cancel", Role::cancel}, {"Save", Role::primary}}, Qt::Key_Return, {"Save"}},
        {"Escape: the cancel", {{"Cancel", Role::cancel}, {"Save", Role::primary}}, Qt::Key_Escape, {"Cancel"}},
        {"Return with a destructive: the cancel", {{"Keep", Role::cancel}, {"Remove", Role::destructive}},
         Qt::Key_Return, {"Keep"}},
        {"Escape with two cancels: the first", {{"A", Role::cancel}, {"B", Role::cancel}}, Qt::Key_Escape, {"A"}},
        {"Escape without a cancel just closes", {{"Erase", Role::destructive}}, Qt::Key_Escape, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        std::vector<QString> ran;
        ThemedDialogView view(themedDialogWith(c.actions, &ran));
        int closed = 0;
        // The view leaves closing to this callback, and here it just counts. That is why the view
        // must still be visible after the key: QDialog's own handling of Escape would have hidden
        // it.
        view.onDismiss = [&] { ++closed; };
        view.show();
        QTest::keyClick(&view, c.key);
        EXPECT_EQ(ran, c.ran);
        // Exactly one, so a key must not be handled by both a button and the view.
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(view.isVisible()) << "QDialog's own Escape-reject does not close it";
    }
}

TEST(ThemedDialogView, AClickRunsThenClosesAndTheLayoutIs380Wide) {
    std::vector<QString> ran;
    ThemedDialog dialog = themedDialogWith({{"Later", Role::cancel}, {"Now", Role::primary}}, &ran);
    dialog.message = QStringLiteral("A long message that goes on and on so that it needs several lines to be shown in a dialog "
                                    "that never grows wider than it is allowed to be.");
    dialog.points = {QStringLiteral("First point"), QStringLiteral("Second point")};
    ThemedDialogView view(std::move(dialog));
    int closed = 0;
    view.onDismiss = [&] { ++closed; };
    // The sizes are read before show(), so the constructor has to have laid the view out already.
    EXPECT_EQ(view.width(), 380);
    ThemedDialogView shortOne(themedDialogWith({{"OK", Role::primary}}));
    EXPECT_EQ(shortOne.width(), 380);
    EXPECT_GT(view.height(), shortOne.height()) << "more text makes it taller, never wider";
    ASSERT_EQ(view.buttons().size(), 2u);
    // QPushButton turns autoDefault on by itself inside a QDialog. Return would then press the
    // button with the focus instead of the one chosen by role.
    EXPECT_FALSE(view.buttons()[0]->autoDefault());
    view.show();
    QTest::mouseClick(view.buttons()[1], Qt::LeftButton);
    EXPECT_EQ(ran, std::vector<QString>{QStringLiteral("Now")});
    EXPECT_EQ(closed, 1);
}

TEST(ThemedDialogView, CallerTextIsPlain) {
    ThemedDialog dialog = themedDialogWith({});
    dialog.title = QStringLiteral("Remove <b>Tom</b>?");
    ThemedDialogView view(std::move(dialog));
    const auto labels = view.findChildren<QLabel*>();
    ASSERT_FALSE(labels.empty());
    // QLabel's own default guesses the format and would draw the tags in this title as bold text.
    // Labels without text are passed over, as they have nothing to misread.
    for (QLabel* label : labels) {
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
}

TEST(ThemedDialogWindow, StandAloneWindowsAreNamedNotModalAndTheCloseButtonRunsNothing) {
    std::vector<QString> ran;
    ThemedDialog first = themedDialogWith({{"Cancel", Role::cancel}}, &ran);
    first.art = QStringLiteral("empty-state");
    // show() returns a plain pointer to a window that is deleted after it closes, so one must not
    // be used past the deferred delete below.
    ThemedDialogView* one = ThemedDialogWindow::show(std::move(first));
    ThemedDialogView* two = ThemedDialogWindow::show(themedDialogWith({{"OK", Role::primary}}, &ran));
    EXPECT_EQ(ThemedDialogWindow::openWindows().size(), 2u);
    EXPECT_EQ(one->objectName(), QStringLiteral("qa.dialog"));
    EXPECT_EQ(one->windowTitle(), QStringLiteral("Title"));
    EXPECT_FALSE(one->isModal());
    EXPECT_EQ(one->windowModality(), Qt::NonModal);
    EXPECT_EQ(one->width(), 380);
    ASSERT_NE(one->artSlot(), nullptr);
    EXPECT_EQ(one->artSlot()->size(), QSize(110, 84));
    EXPECT_EQ(one->artSlot()->name(), QStringLiteral("empty-state"));
    EXPECT_FALSE(one->artSlot()->art().isNull()) << "the drawn empty-state cat";
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(one->artSlot())->state().invisible) << "decorative";

    // A QPointer turns null when its object is destroyed, which makes the deletion visible without
    // touching the window.
    QPointer<ThemedDialogView> guard(one);
    one->close();  // as the window's close button does
    EXPECT_TRUE(ran.empty()) << "closing runs no action";
    // No event loop is running that would carry out the deferred delete, so it is delivered here.
    // The null receiver means for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    ASSERT_EQ(ThemedDialogWindow::openWindows().size(), 1u);
    EXPECT_EQ(ThemedDialogWindow::openWindows().front(), two);
    // onDismiss is not replaced here, so running OK also closes this window and empties the list.
    QTest::keyClick(two, Qt::Key_Return);
    EXPECT_EQ(ran, std::vector<QString>{QStringLiteral("OK")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ThemedDialogWindow::openWindows().empty());
}

TEST(ThemedDialogView, ASheetIsWindowModal) {
    QWidget window;
    window.show();
    ThemedDialogView* sheet = ThemedDialogView::presentSheet(&window, themedDialogWith({{"OK", Role::primary}}));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), &window);
    // As a child the sheet would die with its window at the latest. Checking the guard while the
    // window is alive shows that closing alone deletes it.
    QPointer<ThemedDialogView> guard(sheet);
    QTest::keyClick(sheet, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

}  // namespace
