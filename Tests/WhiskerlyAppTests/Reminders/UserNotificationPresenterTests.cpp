/*
 * Drives the reminder presenter end to end: a test posts through it, the request crosses a real
 * bus to a fake service, and that service sends button presses back for the presenter to turn into
 * callbacks. Both ends keep records, and the tests compare them. Since replies arrive through the
 * event loop, tests wait for a condition, or let a fixed time pass when nothing should arrive. The
 * service, where a test wants one from the start, is published before the presenter is made, and
 * posting waits until the authorization has settled. The last test needs no bus, because its
 * presenter answers at once.
 */
#include "Reminders/UserNotificationPresenter.h"

#include "AppTestSupport.h"
#include "Platform/FakeNotificationService.h"
#include "Platform/FreedesktopNotificationCenter.h"
#include "Platform/Log.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PrivateBus.h"
#include "Reminders/UnavailableNotificationPresenter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The presenter over the real D-Bus layer, talking to a fake notification service on a bus of
// the test's own.
class UserNotificationPresenterTest : public PrivateBusSuite<UserNotificationPresenterTest> {
protected:

    // A failed ASSERT here makes googletest skip the test body, so the tests may use both
    // connections without checking them. Service and client get one connection each, which makes
    // them separate peers on the bus.
    void SetUp() override {
        ASSERT_TRUE(bus->isRunning());
        serviceConnection = bus->connect();
        clientConnection = bus->connect();
    }
    // The presenter and the service work over these connections, so both are destroyed before the
    // connections are closed.
    void TearDown() override {
        presenter.reset();
        service.reset();
        PrivateBus::close(clientConnection);
        PrivateBus::close(serviceConnection);
    }

    // Returns the service so that a test can change how it answers before the presenter first
    // talks to it.
    FakeNotificationService& startService() {
        service = std::make_unique<FakeNotificationService>();
        EXPECT_TRUE(service->publishOn(serviceConnection));
        return *service;
    }
    // The title reads catName through the lambda, so a test can change the name between two posts.
    // The callbacks are attached only after construction, so anything announced from the
    // constructor is not recorded.
    UserNotificationPresenter& makePresenter() {
        presenter = std::make_unique<UserNotificationPresenter>(
            new FreedesktopNotificationCenter(clientConnection, 2000), NotificationTitle{[this] { return catName; }});
        presenter->onAction = [this](ReminderUserAction action, QUuid id) { actions.push_back({action, id}); };
        presenter->onAuthorizationChange = [this] { ++authorizationChanges; };
        return *presenter;
    }
    // True for any determined value, unavailable as much as authorized; false means the wait ran
    // out first. Tests check the exact value separately.
    bool settled() {
        return waitUntil([&] { return presenter->authorization() != NotificationAuthorization::notDetermined; });
    }
    // Makes the asynchronous completion look like a return value. An empty result means the
    // callback did not come before the wait ended, and it equals neither true nor false, so either
    // expectation fails on it.
    std::optional<bool> post(const ReminderOccurrence& occurrence, qint64 snooze = 10, bool sound = true) {
        std::optional<bool> result;
        presenter->post(occurrence, QStringLiteral("Time for a little stretch."), snooze, sound,
                        [&](bool ok) { result = ok; });
        waitUntil([&] { return result.has_value(); });
        return result;
    }
    // The id the service gave a notification, which is not the occurrence's QUuid. at() throws
    // when too few were posted, and googletest reports that as a failure.
    uint serverID(std::size_t index) const { return service->posted.at(index).id; }

    // QDBusConnection has no default constructor, so both start as disconnected placeholders under
    // an unregistered name until SetUp assigns them.
    QDBusConnection serviceConnection{QStringLiteral("unset")};
    QDBusConnection clientConnection{QStringLiteral("unset")};
    std::unique_ptr<FakeNotificationService> service;
    std::unique_ptr<UserNotificationPresenter> presenter;
    // Read at the time a title is made. It starts empty, which leaves the product name in place.
    QString catName;
    std::vector<std::pair<ReminderUserAction, QUuid>> actions;
    int authorizationChanges = 0;
    // Has a fresh id in each test, so an answer can be matched to this very occurrence.
    const ReminderOccurrence stretch{QUuid::createUuid(), ReminderKind::stretch};
};

TEST_F(UserNotificationPresenterTest, EveryAllowedSnoozeLengthHasItsCategory) {
    const auto categories = UserNotificationPresenter::categories();
    // Points into the categories copy above, which therefore has to outlive the result; nullptr
    // means no such identifier.
    const auto find = [&](const QString& id) -> const NotificationCategory* {
        for (const auto& c : categories)
            if (c.identifier == id) return &c;
        return nullptr;
    };
    // Two message categories plus one for each whole minute from 5 to 60: 60 - 5 + 1 = 56.
    ASSERT_EQ(categories.size(), 2u + 56u);
    struct Case {
        const char* id;
        bool exists;
    };
    // Both ends of the range and their neighbours just outside it, where an off-by-one would show.
    for (const Case c : {Case{"reminder.snooze5", true}, Case{"reminder.snooze60", true}, Case{"reminder.snooze4", false},
                         Case{"reminder.snooze61", false}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(find(QString::fromLatin1(c.id)) != nullptr, c.exists);
    }
    const auto* ten = find(QStringLiteral("reminder.snooze10"));
    ASSERT_NE(ten, nullptr);
    // The order is compared too, since it is the order in which the buttons are sent. The minutes
    // from the identifier reappear in the label.
    EXPECT_EQ(ten->actions, (std::vector<NotificationAction>{{QStringLiteral("done"), QStringLiteral("Doing it")},
                                                             {QStringLiteral("snooze"), QStringLiteral("Snooze 10 min")},
                                                             {QStringLiteral("skip"), QStringLiteral("Skip")}}));
    const auto* later = find(QStringLiteral("message.doneLater"));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->actions, (std::vector<NotificationAction>{{QStringLiteral("primary"), QStringLiteral("Doing it")},
                                                               {QStringLiteral("secondary"), QStringLiteral("Later")}}));
    EXPECT_NE(find(QStringLiteral("message.startNotNow")), nullptr);
}

TEST_F(UserNotificationPresenterTest, AReminderGoesOutWithItsButtonsTitleAndIdAndComesBackWithTheAnswer) {
    startService();
    catName = QStringLiteral("Mochi");
    makePresenter();
    ASSERT_TRUE(settled());
    EXPECT_EQ(presenter->authorization(), NotificationAuthorization::authorized);

    ASSERT_EQ(post(stretch, 10, false), true);
    ASSERT_EQ(service->posted.size(), 1u);
    const auto& posted = service->posted[0];
    EXPECT_EQ(posted.summary, QStringLiteral("Mochi")) << "the product name stands for the cat's name";
    EXPECT_EQ(posted.body, QStringLiteral("Time for a little stretch."));
    // The notification protocol takes actions as one flat list in which each key is followed by
    // its label, so three buttons become six strings.
    EXPECT_EQ(posted.actions, (QStringList{QStringLiteral("done"), QStringLiteral("Doing it"), QStringLiteral("snooze"),
                                          QStringLiteral("Snooze 10 min"), QStringLiteral("skip"),
                                          QStringLiteral("Skip")}));
    EXPECT_TRUE(posted.hints.value(QStringLiteral("suppress-sound")).toBool()) << "posted without a sound";
    EXPECT_EQ(posted.timeout, 0) << "a reminder stays until it is answered or removed";

    // "Skip" on the notification reaches us with the occurrence id; a click on its body does not.
    service->invoke(posted.id, QStringLiteral("default"));
    service->invoke(posted.id, QStringLiteral("skip"));
    ASSERT_TRUE(waitUntil([&] { return !actions.empty(); }));
    // One action has arrived by now; the extra time lets a second one show up, so that the count
    // of 1 really proves the body click was dropped.
    spin(100);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], (std::pair{ReminderUserAction::skip, stretch.id}));

    // Removal names the occurrence, yet the service must be asked to close its own id, so the
    // presenter has to keep the link between the two.
    presenter->remove(stretch.id);
    ASSERT_TRUE(waitUntil([&] { return service->closed.size() == 1; }));
    EXPECT_EQ(service->closed[0], posted.id);
}

TEST_F(UserNotificationPresenterTest, AnAnswerFromAProgramThatDoesNotOwnTheServiceIsIgnored) {
    startService();
    makePresenter();
    ASSERT_TRUE(settled());
    ASSERT_EQ(post(stretch), true);
    QDBusConnection impostor = bus->connect();
    // Uses the real id and a valid action key, which leaves the sender as the only thing wrong
    // with this answer.
    FakeNotificationService::impersonate(impostor, serverID(0), QStringLiteral("done"));
    spin(200);
    EXPECT_TRUE(actions.empty());
    // The same answer from the service's owner gets through, so the silence before was not caused
    // by a wrong id or key.
    service->invoke(serverID(0), QStringLiteral("done"));
    ASSERT_TRUE(waitUntil([&] { return actions.size() == 1; }));
    EXPECT_EQ(actions[0], (std::pair{ReminderUserAction::done, stretch.id}));
    PrivateBus::close(impostor);
}

TEST_F(UserNotificationPresenterTest, TitlesNameTheCatOnlyForTheProductName) {
    startService();
    makePresenter();
    ASSERT_TRUE(settled());
    catName = QString();
    ASSERT_EQ(post(stretch), true);
    catName = QStringLiteral("Mochi");
    presenter->postMessage(QStringLiteral("wrapup"), QStringLiteral("Mewtide"), QStringLiteral("Good day!"));
    presenter->postMessage(QStringLiteral("self-check"), QStringLiteral("Check"), QStringLiteral("All fine."));
    // postMessage reports no completion here, so the test waits for the service's count. Messages
    // from one connection keep their order on the bus, which makes the indexes below reliable.
    ASSERT_TRUE(waitUntil([&] { return service->posted.size() == 3; }));
    EXPECT_EQ(service->posted[0].summary, QStringLiteral("Mewtide")) << "an empty cat name leaves the product name";
    EXPECT_EQ(service->posted[1].summary, QStringLiteral("Mochi"));
    EXPECT_EQ(service->posted[2].summary, QStringLiteral("Check"));
    // Starts at 1 because entry 0 is the reminder, which does have buttons.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(service->posted[i].actions.isEmpty()) << "plain messages have no buttons";
        EXPECT_TRUE(service->posted[i].hints.value(QStringLiteral("suppress-sound")).toBool())
            << "messages never sound";
        EXPECT_EQ(service->posted[i].timeout, -1) << "messages expire as the server likes";
    }
}

TEST_F(UserNotificationPresenterTest, AMessagesPrimaryButtonRunsItsCallbackOnce) {
    startService();
    makePresenter();
    ASSERT_TRUE(settled());
    // The three callbacks add 1, 10 and 100, so a wrong total tells which one ran: 11 would be the
    // one behind Secondary, 101 the one that was replaced.
    int primary = 0;
    const QString focus = QStringLiteral("focus");
    presenter->postMessage(focus, QStringLiteral("Mewtide"), QStringLiteral("Break time"), MessageButtons::doneLater,
                           [&] { ++primary; });
    ASSERT_TRUE(waitUntil([&] { return service->posted.size() == 1; }));
    EXPECT_EQ(service->posted[0].actions, (QStringList{QStringLiteral("primary"), QStringLiteral("Doing it"),
                                                      QStringLiteral("secondary"), QStringLiteral("Later")}));
    const uint id = service->posted[0].id;

    service->invoke(id, QStringLiteral("done"));  // a reminder action on a message id: dropped
    service->invoke(id, QStringLiteral("primary"));
    // The second press is already on its way when the first is handled, so the callback must be
    // forgotten as it is used.
    service->invoke(id, QStringLiteral("primary"));
    ASSERT_TRUE(waitUntil([&] { return primary > 0; }));
    spin(100);
    EXPECT_EQ(primary, 1);
    EXPECT_TRUE(actions.empty());
    EXPECT_FALSE(presenter->hasPrimaryCallback(focus));

    // Secondary forgets the callback without calling it; posting again without one drops it.
    presenter->postMessage(focus, QStringLiteral("Mewtide"), QStringLiteral("Start?"), MessageButtons::startNotNow,
                           [&] { primary += 10; });
    ASSERT_TRUE(waitUntil([&] { return service->posted.size() == 2; }));
    service->invoke(service->posted[1].id, QStringLiteral("secondary"));
    ASSERT_TRUE(waitUntil([&] { return !presenter->hasPrimaryCallback(focus); }));
    presenter->postMessage(focus, QStringLiteral("Mewtide"), QStringLiteral("A"), MessageButtons::startNotNow,
                           [&] { primary += 100; });
    presenter->postMessage(focus, QStringLiteral("Mewtide"), QStringLiteral("B"));
    // Checked without waiting: the old callback has to be gone by the time postMessage returns,
    // not when the service replies.
    EXPECT_FALSE(presenter->hasPrimaryCallback(focus));
    EXPECT_EQ(primary, 1);
}

TEST_F(UserNotificationPresenterTest, RemoveAllTakesMessagesTooButKeepsTheirCallbacks) {
    startService();
    makePresenter();
    ASSERT_TRUE(settled());
    ASSERT_EQ(post(stretch), true);
    presenter->postMessage(QStringLiteral("focus"), QStringLiteral("Mewtide"), QStringLiteral("Break"),
                           MessageButtons::doneLater, [] {});
    ASSERT_TRUE(waitUntil([&] { return service->posted.size() == 2; }));
    presenter->removeAll();
    ASSERT_TRUE(waitUntil([&] { return service->closed.size() == 2; }));
    // The callback does nothing when run, but still counts as held, and it must survive the
    // closing of its notification.
    EXPECT_TRUE(presenter->hasPrimaryCallback(QStringLiteral("focus")));
}

TEST_F(UserNotificationPresenterTest, WithoutAServiceThePostFailsAndThePermissionSaysSoOnce) {
    makePresenter();
    ASSERT_TRUE(settled());
    EXPECT_EQ(presenter->authorization(), NotificationAuthorization::unavailable);
    // A baseline instead of a fixed number, since the first determination may come before or after
    // the callback is attached.
    const int changes = authorizationChanges;
    EXPECT_EQ(post(stretch), false);
    EXPECT_EQ(post(stretch), false);
    EXPECT_EQ(authorizationChanges, changes) << "no new value, no new announcement";

    startService();
    // Unavailable is not final: asking again finds the new service and announces exactly one
    // change.
    presenter->refreshAuthorization();
    ASSERT_TRUE(waitUntil([&] { return presenter->authorization() == NotificationAuthorization::authorized; }));
    EXPECT_EQ(authorizationChanges, changes + 1);
    presenter->refreshAuthorization();
    spin(100);
    EXPECT_EQ(authorizationChanges, changes + 1) << "the same value again is no change";
}

TEST_F(UserNotificationPresenterTest, ARefusedPostCompletesWithFalseAndIsLoggedAsAnError) {
    // The service exists and authorization can settle, so the failure comes from the post itself
    // and not from a missing service.
    startService().notifyAnswer = FakeNotificationService::NotifyAnswer::withError;
    makePresenter();
    ASSERT_TRUE(settled());
    Log::install(QString());
    EXPECT_EQ(post(stretch), false);
    presenter->postMessage(QStringLiteral("wrapup"), QStringLiteral("Mewtide"), QStringLiteral("Good day!"));
    // Fetches the recent lines on each call, so it can be polled while the log is still growing.
    const auto logged = [](const QString& text) {
        return std::ranges::any_of(Log::recentLines(), [&](const QString& line) { return line.contains(text); });
    };
    // A message has no completion to wait for, so its log line is polled. The reminder's post has
    // completed already and its line is looked up once.
    const bool messageLogged = waitUntil(
        [&] { return logged(QStringLiteral("error Whiskerly.notifications: Posting message notification failed:")); });
    const bool reminderLogged =
        logged(QStringLiteral("error Whiskerly.notifications: Posting reminder notification failed:"));
    // Results are kept in variables and checked after the log is uninstalled, and nothing between
    // install and here can leave the test early.
    Log::uninstall();
    EXPECT_TRUE(reminderLogged);
    EXPECT_TRUE(messageLogged);
}

TEST(UnavailableNotificationPresenter, AnswersFalseBeforePostReturns) {
    UnavailableNotificationPresenter presenter;
    EXPECT_FALSE(presenter.isAvailable());
    EXPECT_EQ(presenter.authorization(), NotificationAuthorization::unavailable);
    // No event loop runs in this test, so a value here shows that the callback was called inside
    // post; a later answer would leave it empty.
    std::optional<bool> result;
    presenter.post({QUuid::createUuid(), ReminderKind::water}, QStringLiteral("x"), 10, true,
                   [&](bool ok) { result = ok; });
    EXPECT_EQ(result, false);
}

}  // namespace
