/*
 * Shows the launch splash and checks its window: name, width, cat art, accessibility state and
 * focus flag. It then closes the splash and checks that the window pointer becomes null once the
 * deferred deletion has run.
 */
#include "App/LaunchSplash.h"

#include "Theme/ArtSlot.h"

#include <QAccessible>
#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(LaunchSplash, ShowsThePopoverCatOverItsTextAndFloatsWithoutFocus) {
    LaunchSplash splash;
    splash.show();
    auto* view = qobject_cast<LaunchSplashView*>(splash.window());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("qa.splash"));
    EXPECT_EQ(view->width(), 300);
    ASSERT_NE(view->artSlot(), nullptr);
    EXPECT_EQ(view->artSlot()->name(), QStringLiteral("popover-cat"));
    EXPECT_EQ(view->artSlot()->size(), QSize(110, 88));
    EXPECT_FALSE(view->artSlot()->art().isNull()) << "the drawn cat, not the icon";
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(view->artSlot())->state().invisible) << "decorative";
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    splash.close();
    // No event loop runs in this test, so deletions posted with deleteLater are delivered by hand
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(splash.window(), nullptr);
}

}  // namespace
