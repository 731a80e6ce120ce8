/*
 * Checks that an announcement turns a window into an accessible notification with a name and a
 * description, that showing it posts an event, and that the spoken text stays private in the log.
 * Qt reports events through a plain function pointer, so the handler copies them into a static
 * list, which the fixture empties before each test. The fixture also puts the previous handler
 * back, since the handler belongs to the whole process.
 */
#include "Platform/AccessibilityAnnouncer.h"

#include "../CatPacks/LogCapture.h"
#include "Platform/Log.h"

#include <QAccessible>
#include <QLoggingCategory>
#include <QWidget>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::LogCapture;

namespace {

struct SeenEvent {
    QAccessible::Event type;
    QObject* object;
    QAccessible::Role role;
    QString name;
    QString description;
};

// Held in a function because the handler can't carry a pointer to the fixture: QAccessible takes a
// bare function, not a capturing lambda.
std::vector<SeenEvent>& seenEvents() {
    static std::vector<SeenEvent> events;
    return events;
}

void recordAccessibilityEvent(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    // Role and texts are copied while the event is being handled. Read later, the interface would
    // give the window's state at that time, or be gone with its widget. An event without an
    // interface is recorded with no role and empty texts.
    seenEvents().push_back({event->type(), event->object(), iface ? iface->role() : QAccessible::NoRole,
                            iface ? iface->text(QAccessible::Name) : QString(),
                            iface ? iface->text(QAccessible::Description) : QString()});
}

class AccessibilityAnnouncerTest : public ::testing::Test {
protected:
    void SetUp() override {
        seenEvents().clear();
        // The call returns the handler that was installed before, which TearDown needs to put
        // back.
        previous_ = QAccessible::installUpdateHandler(recordAccessibilityEvent);
        QLoggingCategory::setFilterRules(QStringLiteral("Whiskerly.render.debug=true"));
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }
    // Keeps just the show events of one object, as other widgets and other event types land in the
    // same list.
    std::vector<SeenEvent> shows(QObject* object) const {
        std::vector<SeenEvent> found;
        for (const SeenEvent& e : seenEvents())
            if (e.type == QAccessible::ObjectShow && e.object == object) found.push_back(e);
        return found;
    }

    AccessibilityAnnouncer announcer;

private:
    QAccessible::UpdateHandler previous_ = nullptr;
};

TEST_F(AccessibilityAnnouncerTest, TheWindowReadsAsANotificationOfTheLabelAndText) {
    QWidget panel;
    announcer.announce(&panel, QStringLiteral("Mewtide: Focus: Time for a break"), QStringLiteral("Time for a break"));
    panel.show();
    // Queried directly, so this test works even where accessibility isn't active and no events are
    // sent.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&panel);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::Notification);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Mewtide: Focus: Time for a break"));
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Time for a break")) << "the plain text only";
}

// Qt hands events to the update handler only while accessibility is active, which the test
// platform (offscreen, no assistive technology) never reports; on a desktop with one it is.
TEST_F(AccessibilityAnnouncerTest, ShowingTheWindowPostsItsShowEvent) {
    if (!QAccessible::isActive()) GTEST_SKIP() << "accessibility is not active on this platform";
    QWidget hidden;
    announcer.announce(&hidden, QStringLiteral("Mewtide: Stretch"), QStringLiteral("Stretch"));
    // announce() on a hidden window sets the texts but posts no show event. The show() below
    // brings the single event, and it already carries the announced role and texts.
    EXPECT_TRUE(shows(&hidden).empty()) << "nothing to speak while hidden";
    hidden.show();
    auto seen = shows(&hidden);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].role, QAccessible::Notification);
    EXPECT_EQ(seen[0].name, QStringLiteral("Mewtide: Stretch"));
    EXPECT_EQ(seen[0].description, QStringLiteral("Stretch"));

    QWidget showing;
    showing.show();
    // Here the window is on screen already and no further show() will come, so announce() has to
    // post the event itself. That makes two: the first from show(), the second from the
    // announcement.
    announcer.announce(&showing, QStringLiteral("Mewtide: Drink some water"), QStringLiteral("Drink some water"));
    seen = shows(&showing);
    ASSERT_EQ(seen.size(), 2u) << "its own show, then the announcement";
    EXPECT_EQ(seen[1].role, QAccessible::Notification);
    EXPECT_EQ(seen[1].description, QStringLiteral("Drink some water"));
}

TEST_F(AccessibilityAnnouncerTest, OrdinaryWindowsKeepTheirRole) {
    QWidget plain;
    plain.show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&plain);
    ASSERT_TRUE(iface);
    // The notification role must come from an announcement and not from the factory treating each
    // widget as one.
    EXPECT_NE(iface->role(), QAccessible::Notification);
}

TEST_F(AccessibilityAnnouncerTest, EveryAnnouncementIsLoggedWithItsTextPrivate) {
    LogCapture log;
    QWidget panel;
    announcer.announce(&panel, QStringLiteral("Mewtide: secret words"), QStringLiteral("secret words"));
    // The form without a window is logged as well, so both ways to announce have to mark their
    // text as private.
    announcer.announce(QStringLiteral("stand up, secretly"));
    int announced = 0;
    for (const QString& line : log.lines()) {
        if (!line.contains(QStringLiteral("Announcing"))) continue;
        ++announced;
        // Tested on the redacted line: the raw log line may hold the text, but redact() must
        // remove it.
        EXPECT_FALSE(Log::redact(line).contains(QStringLiteral("secret"))) << line.toStdString();
    }
    // Without this count the loop would pass when nothing was logged at all.
    EXPECT_EQ(announced, 2);
}

}  // namespace
