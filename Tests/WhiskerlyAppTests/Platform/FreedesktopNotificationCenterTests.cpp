/*
 * Tests the notification center against a fake notification server on a private bus. Client and
 * server use separate connections, as two programs would, so the bus tells their messages apart by
 * sender. A typical test starts the server, builds a center, posts and waits for the completion,
 * then looks at what the server recorded and which server id the center keeps for the identifier.
 * The other tests cover a missing, silent or replaced server and signals from connections that do
 * not own the service name. The center uses the client connection and must be gone before that is
 * closed.
 */
#include "Platform/FreedesktopNotificationCenter.h"

#include "AppTestSupport.h"
#include "Platform/FakeNotificationService.h"
#include "Platform/PrivateBus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class FreedesktopNotificationCenterTest : public PrivateBusSuite<FreedesktopNotificationCenterTest> {
protected:

    void SetUp() override {
        ASSERT_TRUE(bus->isRunning()) << "dbus-daemon did not start";
        // Two connections give the two sides different unique names; on a shared one the center
        // could not tell the server's signals from its own side's.
        serviceConnection = bus->connect();
        clientConnection = bus->connect();
        ASSERT_TRUE(serviceConnection.isConnected());
        ASSERT_TRUE(clientConnection.isConnected());
    }

    void TearDown() override {
        // The center and the service go before the connections they work on.
        center.reset();
        service.reset();
        PrivateBus::close(clientConnection);
        PrivateBus::close(serviceConnection);
    }

    // The returned reference holds until the next call or until `service` is reset. The check is
    // an EXPECT because gtest's ASSERT macros need a function that returns void.
    FakeNotificationService& startService() {
        service = std::make_unique<FakeNotificationService>();
        EXPECT_TRUE(service->publishOn(serviceConnection));
        return *service;
    }

    // The assignment builds the new center before it destroys the old one, so tests that need only
    // one at a time reset `center` first. `responses` is not cleared here.
    FreedesktopNotificationCenter& makeCenter(int timeoutMs = 3000) {
        center = std::make_unique<FreedesktopNotificationCenter>(clientConnection, timeoutMs);
        // One category with three buttons, each a key and its label. The key comes back in
        // onResponse, and reminder() refers to the category by the same name.
        center->setCategories({{QStringLiteral("reminder.snooze10"),
                                {{QStringLiteral("done"), QStringLiteral("Doing it")},
                                 {QStringLiteral("snooze"), QStringLiteral("Snooze 10 min")},
                                 {QStringLiteral("skip"), QStringLiteral("Skip")}}}});
        center->onResponse = [this](const QString& id, const QString& action) { responses.push_back({id, action}); };
        return *center;
    }

    // Posts and waits for the answer: nothing on success, else the error.
    std::optional<std::optional<QString>> post(const QString& id, const NotificationContent& content) {
        // The outer optional tells whether an answer came at all, the inner one holds the error.
        // Empty means no answer, a filled outer with an empty inner means success, and both filled
        // means failure.
        std::optional<std::optional<QString>> result;
        center->add(id, content, [&result](std::optional<QString> error) { result = std::move(error); });
        // Longer than the center's default time-out of 3000, so a server that stays silent shows
        // up as a reported error and not as a missing answer.
        waitUntil([&] { return result.has_value(); }, 6000);
        return result;
    }

    static bool succeeded(const std::optional<std::optional<QString>>& result) {
        // The first test guards the second: without an answer there is no inner optional to look
        // at.
        return result.has_value() && !result->has_value();
    }

    static NotificationContent reminder(const QString& body = QStringLiteral("Time to stand up for a moment.")) {
        return {QStringLiteral("Mochi"), body, true, QStringLiteral("reminder.snooze10")};
    }

    // QDBusConnection has no default constructor; SetUp replaces both before a test body runs.
    QDBusConnection serviceConnection{QString()};
    QDBusConnection clientConnection{QString()};
    std::unique_ptr<FakeNotificationService> service;
    std::unique_ptr<FreedesktopNotificationCenter> center;
    std::vector<std::pair<QString, QString>> responses;
};

TEST_F(FreedesktopNotificationCenterTest, AvailableOnlyWhileAServiceAnswers) {
    makeCenter();
    std::optional<NotificationServiceState> state;
    center->checkAvailability([&](NotificationServiceState s) { state = s; });
    ASSERT_TRUE(waitUntil([&] { return state.has_value(); }));
    // Nothing has been published yet, so no one owns the service name.
    EXPECT_EQ(*state, NotificationServiceState::unavailable);

    startService();
    // Without this the wait below would end at once on the earlier answer.
    state.reset();
    center->checkAvailability([&](NotificationServiceState s) { state = s; });
    ASSERT_TRUE(waitUntil([&] { return state.has_value(); }));
    EXPECT_EQ(*state, NotificationServiceState::available);
}

// An icon theme of the test's own, with or without a "mewtide" icon; the process's theme comes
// back when it goes.
class IconTheme {
public:
    enum class Entry { withMewtide, withoutMewtide };
    // The old paths and name are read in the initializers, before the body changes them.
    explicit IconTheme(Entry entry)
        : savedPaths_(QIcon::themeSearchPaths()), savedName_(QIcon::themeName()) {
        const QDir root(dir_.path());
        root.mkpath(QStringLiteral("mewtest/scalable/apps"));
        QFile index(root.filePath(QStringLiteral("mewtest/index.theme")));
        index.open(QIODevice::WriteOnly);
        // A folder counts as a theme only with this index. The range from 8 to 512 lets the single
        // scalable icon serve any size in between.
        index.write("[Icon Theme]\nName=mewtest\nDirectories=scalable/apps\n\n"
                    "[scalable/apps]\nSize=64\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        index.close();
        if (entry == Entry::withMewtide)
            QFile::copy(QStringLiteral(WHISKERLY_TEST_ICON), root.filePath(QStringLiteral("mewtest/scalable/apps/mewtide.svg")));
        // Replaces the search paths and does not add to them, so an icon installed on the machine
        // cannot turn up in the case that wants none.
        QIcon::setThemeSearchPaths({dir_.path()});
        QIcon::setThemeName(QStringLiteral("mewtest"));
    }
    ~IconTheme() {
        // Runs at the end of the scope, also when a failed ASSERT leaves the test early. The
        // temporary folder is deleted only after this body, so the theme never points at a removed
        // folder.
        QIcon::setThemeSearchPaths(savedPaths_);
        QIcon::setThemeName(savedName_);
    }

private:
    QTemporaryDir dir_;
    QStringList savedPaths_;
    QString savedName_;
};

TEST_F(FreedesktopNotificationCenterTest, NamesTheThemesIconOrElseTheIconFile) {
    startService();
    makeCenter();
    {
        IconTheme theme(IconTheme::Entry::withMewtide);
        // Checks the setup itself: if the theme were not picked up, the results below would say
        // nothing about the center.
        ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("mewtide")));
        ASSERT_TRUE(succeeded(post(QStringLiteral("A1"), reminder())));
    }
    {
        IconTheme theme(IconTheme::Entry::withoutMewtide);
        ASSERT_FALSE(QIcon::hasThemeIcon(QStringLiteral("mewtide")));
        ASSERT_TRUE(succeeded(post(QStringLiteral("A2"), reminder())));
    }
    // Stops here if a post is missing, as the code below indexes the first two.
    ASSERT_EQ(service->posted.size(), 2u);

    const auto& themed = service->posted[0];
    EXPECT_EQ(themed.icon, QStringLiteral("mewtide"));
    // The name is enough when the theme has the icon, so no path is sent along.
    EXPECT_FALSE(themed.hints.contains(QStringLiteral("image-path")));

    // Run from the build folder, the icon file of the source tree.
    const auto& unthemed = service->posted[1];
    // A server cannot resolve a path relative to this process's folder, so the fallback has to be
    // absolute.
    EXPECT_TRUE(QFileInfo(unthemed.icon).isAbsolute()) << qPrintable(unthemed.icon);
    EXPECT_TRUE(QFileInfo(unthemed.icon).isFile()) << qPrintable(unthemed.icon);
    EXPECT_TRUE(unthemed.icon.endsWith(QStringLiteral("/mewtide.svg")));
    EXPECT_EQ(unthemed.hints.value(QStringLiteral("image-path")).toString(), unthemed.icon);
}

TEST_F(FreedesktopNotificationCenterTest, PostsTheCategoryActionsTitleAndSoundHints) {
    startService();
    makeCenter();
    // Neither sound nor category, the opposite of reminder() on both counts.
    const auto quiet = NotificationContent{QStringLiteral("Mewtide"), QStringLiteral("Note"), false, QString()};
    ASSERT_TRUE(succeeded(post(QStringLiteral("A1"), reminder())));
    ASSERT_TRUE(succeeded(post(QStringLiteral("focus"), quiet)));
    ASSERT_GE(service->posted.size(), 2u);

    const auto& first = service->posted[0];
    EXPECT_EQ(first.summary, QStringLiteral("Mochi"));
    EXPECT_EQ(first.body, QStringLiteral("Time to stand up for a moment."));
    // The actions travel as one flat list of key and label in turn, so three buttons make six
    // entries in the category's order.
    EXPECT_EQ(first.actions, (QStringList{QStringLiteral("done"), QStringLiteral("Doing it"), QStringLiteral("snooze"),
                                         QStringLiteral("Snooze 10 min"), QStringLiteral("skip"), QStringLiteral("Skip")}));
    EXPECT_TRUE(first.hints.contains(QStringLiteral("desktop-entry")));
    EXPECT_TRUE(first.hints.contains(QStringLiteral("sound-name")));
    // The two sound hints exclude each other: a notification with sound names one, a silent one
    // asks for suppression.
    EXPECT_FALSE(first.hints.contains(QStringLiteral("suppress-sound")));
    EXPECT_EQ(center->serverID(QStringLiteral("A1")), first.id);

    const auto& second = service->posted[1];
    EXPECT_TRUE(second.actions.isEmpty()) << "no category, no buttons";
    EXPECT_TRUE(second.hints.value(QStringLiteral("suppress-sound")).toBool());
    EXPECT_NE(second.id, first.id);
    // -1 leaves the expiry to the server, while 0, checked further down, keeps the notification
    // until it is closed.
    EXPECT_EQ(second.timeout, -1) << "the server's own expiry";

    auto resident = reminder();
    resident.staysUntilRemoved = true;
    ASSERT_TRUE(succeeded(post(QStringLiteral("A2"), resident)));
    EXPECT_EQ(service->posted.back().timeout, 0) << "never expires";
}

TEST_F(FreedesktopNotificationCenterTest, PostingAgainUnderAnIdentifierReplacesTheNotification) {
    startService();
    makeCenter();
    ASSERT_TRUE(succeeded(post(QStringLiteral("focus"), reminder())));
    ASSERT_TRUE(succeeded(post(QStringLiteral("focus"), reminder(QStringLiteral("again")))));
    ASSERT_EQ(service->posted.size(), 2u);
    // 0 means that nothing is replaced, as for the first post under an identifier.
    EXPECT_EQ(service->posted[0].replaces, 0u);
    // The server sees two calls, but the second names the id of the first, so the user is left
    // with one notification.
    EXPECT_EQ(service->posted[1].replaces, service->posted[0].id);
}

TEST_F(FreedesktopNotificationCenterTest, EscapesTheBodyOnlyForServersThatReadMarkup) {
    struct Case {
        const char* rule;
        QStringList capabilities;
        QString expectedBody;
    };
    // An ampersand beside tags shows the order of escaping: if & were replaced after <, the &lt;
    // would come out as &amp;lt;.
    const QString body = QStringLiteral("Stand & <b>stretch</b>");
    const Case cases[] = {
        {"markup server gets entities", {QStringLiteral("actions"), QStringLiteral("body-markup")},
         QStringLiteral("Stand &amp; &lt;b&gt;stretch&lt;/b&gt;")},
        {"plain server gets the text as it is", {QStringLiteral("actions")}, body},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Set before the center exists, so whenever it asks for the capabilities it gets this
        // case's list.
        startService().capabilities = c.capabilities;
        makeCenter();
        ASSERT_TRUE(succeeded(post(QStringLiteral("A"), reminder(body))));
        // 1 in every round, because startService made a new service with an empty record.
        ASSERT_EQ(service->posted.size(), 1u);
        EXPECT_EQ(service->posted[0].body, c.expectedBody);
        center.reset();
        // All cases share this connection, so the name and the path are given back and the next
        // case starts with nothing published.
        serviceConnection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        serviceConnection.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }
}

TEST_F(FreedesktopNotificationCenterTest, AFailedOrUnansweredPostCompletesWithAnError) {
    struct Case {
        const char* rule;
        FakeNotificationService::NotifyAnswer answer;
        bool serviceRuns;
    };
    const Case cases[] = {
        {"the server refuses", FakeNotificationService::NotifyAnswer::withError, true},
        {"the server never answers: the time-out counts as failure", FakeNotificationService::NotifyAnswer::never, true},
        {"no server at all", FakeNotificationService::NotifyAnswer::normally, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The last case starts no server, so its `answer` is not used.
        if (c.serviceRuns) startService().notifyAnswer = c.answer;
        // Far below the 6000 that post() waits, so the silent server ends in the center's time-out
        // and still delivers a completion.
        makeCenter(400);
        const auto result = post(QStringLiteral("A"), reminder());
        ASSERT_TRUE(result.has_value()) << "the completion must always come";
        ASSERT_TRUE(result->has_value()) << "a failure is not reported as success";
        // A failed post leaves no id behind that a later remove or action could refer to.
        EXPECT_FALSE(center->serverID(QStringLiteral("A")).has_value());
        center.reset();
        // Null in the last case, since the round before it reset the service.
        if (service) {
            serviceConnection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
            serviceConnection.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
            service.reset();
        }
    }
}

TEST_F(FreedesktopNotificationCenterTest, RemovingClosesTheServersNotifications) {
    startService();
    makeCenter();
    ASSERT_TRUE(succeeded(post(QStringLiteral("A"), reminder())));
    ASSERT_TRUE(succeeded(post(QStringLiteral("B"), reminder())));
    ASSERT_TRUE(succeeded(post(QStringLiteral("C"), reminder())));
    // Read before the removal, because the center forgets the id once A is removed.
    const uint a = *center->serverID(QStringLiteral("A"));

    // The identifier that was never posted must pass without effect: only one close arrives.
    center->remove({QStringLiteral("A"), QStringLiteral("unknown")});
    ASSERT_TRUE(waitUntil([&] { return service->closed.size() == 1; }));
    EXPECT_EQ(service->closed[0], a);
    EXPECT_FALSE(center->serverID(QStringLiteral("A")).has_value());

    center->removeAll();
    // The record still holds A's close, so B and C bring it from 1 to 3.
    ASSERT_TRUE(waitUntil([&] { return service->closed.size() == 3; }));
    EXPECT_FALSE(center->serverID(QStringLiteral("B")).has_value());
    EXPECT_FALSE(center->serverID(QStringLiteral("C")).has_value());
}

TEST_F(FreedesktopNotificationCenterTest, ANotificationRemovedWhileItsPostIsOnItsWayIsClosedOnArrival) {
    startService();
    makeCenter();
    std::optional<std::optional<QString>> result;
    center->add(QStringLiteral("A"), reminder(), [&](std::optional<QString> error) { result = error; });
    // No events are processed between the two calls, so the server's answer cannot have arrived
    // and the center has no id to close yet.
    center->remove({QStringLiteral("A")});
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    // Removal does not stop the post: it reaches the server and its completion still comes.
    ASSERT_EQ(service->posted.size(), 1u);
    // The close can follow only once the answer has brought the id, hence a second wait after the
    // completion.
    ASSERT_TRUE(waitUntil([&] { return service->closed.size() == 1; }));
    EXPECT_EQ(service->closed[0], service->posted[0].id);
    EXPECT_FALSE(center->serverID(QStringLiteral("A")).has_value());
}

TEST_F(FreedesktopNotificationCenterTest, ActionsAreAcceptedOnlyFromTheOwnerAndOnlyForOurIDs) {
    startService();
    makeCenter();
    ASSERT_TRUE(succeeded(post(QStringLiteral("A"), reminder())));
    const uint ours = *center->serverID(QStringLiteral("A"));
    QDBusConnection impostor = bus->connect();

    FakeNotificationService::impersonate(impostor, ours, QStringLiteral("done"));
    // The center knows a single id here, so adding 100 gives one that it did not post.
    service->invoke(ours + 100, QStringLiteral("done"));  // another program's notification
    service->invoke(ours, QStringLiteral("skip"));
    ASSERT_TRUE(waitUntil([&] { return !responses.empty(); }));
    // The wait ends at the first response; this gives the two actions that must be dropped time to
    // arrive before the count.
    spin(150);
    ASSERT_EQ(responses.size(), 1u) << "the impostor's and the foreign id's actions are dropped";
    EXPECT_EQ(responses[0], (std::pair{QStringLiteral("A"), QStringLiteral("skip")}));

    // A close from the impostor does not make us forget the notification...
    FakeNotificationService::impersonateClosed(impostor, ours);
    spin(150);
    // Still known after the forged close, so what counts is who sent it and not only the id.
    EXPECT_EQ(center->serverID(QStringLiteral("A")), ours);
    // ...the owner's does, and later actions on that id are no longer ours.
    service->closeByUser(ours);
    ASSERT_TRUE(waitUntil([&] { return !center->serverID(QStringLiteral("A")).has_value(); }));
    service->invoke(ours, QStringLiteral("done"));
    spin(150);
    // The 1 is the earlier "skip"; the "done" sent after the close added nothing.
    EXPECT_EQ(responses.size(), 1u);
    PrivateBus::close(impostor);
}

TEST_F(FreedesktopNotificationCenterTest, AfterTheServiceChangesHandsTheOldOwnerIsNoLongerBelieved) {
    startService();
    makeCenter();
    ASSERT_TRUE(succeeded(post(QStringLiteral("A"), reminder())));
    const uint id = *center->serverID(QStringLiteral("A"));

    // The first server goes away and another one takes the name.
    serviceConnection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    // The second server gets its own connection and so its own unique name. The first one stays
    // connected and can still send, but no longer owns the service name.
    QDBusConnection secondConnection = bus->connect();
    FakeNotificationService second;
    ASSERT_TRUE(second.publishOn(secondConnection));
    // The center has to notice the change of owner by itself: nothing is posted or removed in
    // between.
    ASSERT_TRUE(waitUntil([&] { return !center->serverID(QStringLiteral("A")).has_value(); }))
        << "the new server does not know the old ids";

    service->invoke(id, QStringLiteral("done"));  // the old owner, now a stranger
    // Nothing should arrive, so there is no condition to wait for; the test lets time pass and
    // then looks.
    spin(150);
    EXPECT_TRUE(responses.empty());

    center->add(QStringLiteral("B"), reminder(), [](std::optional<QString>) {});
    // Waits for the id and not for the completion, since the id is what the next line needs.
    ASSERT_TRUE(waitUntil([&] { return center->serverID(QStringLiteral("B")).has_value(); }));
    second.invoke(*center->serverID(QStringLiteral("B")), QStringLiteral("snooze"));
    ASSERT_TRUE(waitUntil([&] { return !responses.empty(); }));
    EXPECT_EQ(responses[0], (std::pair{QStringLiteral("B"), QStringLiteral("snooze")}));
    // The center goes first, while the server it is talking to is still connected.
    center.reset();
    PrivateBus::close(secondConnection);
}

}  // namespace
