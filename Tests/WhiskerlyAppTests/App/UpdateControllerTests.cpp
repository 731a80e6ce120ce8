/*
 * Runs an update controller against a small HTTP server on the loopback address and checks what
 * the user is told, which page opens, what is stored and when the next check is due. The fixture
 * signs feeds with a fresh key pair, gives the controller the public half and collects its dialogs
 * and opened pages in lists. A test sets the server's answers by path, builds a controller for one
 * path and either asks for a check or lets the timer start one. Requests travel through the event
 * loop, so their results have to be waited for.
 */
#include "App/UpdateController.h"

#include "AppTestSupport.h"
#include "Platform/BuildConfiguration.h"
#include "Platform/Clock.h"
#include "Platform/Crypto.h"
#include "Platform/SignedEnvelope.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

using namespace whiskerly;

// A feed server on 127.0.0.1: each path answers with the bytes it was given, or not at all.
class UpdateFeedServer {
public:
    UpdateFeedServer() {
        // Port 0 lets the system choose a free port, so test programs running side by side do not
        // collide. url() reads the chosen port back.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // More than one connection can be waiting when the signal arrives, so they are taken
            // until the call returns null.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in pieces, so bytes are gathered until the blank line
                    // that ends the headers. One buffer serves every socket, which means requests
                    // must come one at a time.
                    request_ += socket->readAll();
                    if (!request_.contains("\r\n\r\n")) return;
                    // "GET /feed HTTP/1.1" splits at its spaces into the method, the path and the
                    // rest, so entry 1 is "/feed".
                    const QByteArray path = request_.split(' ').value(1);
                    request_.clear();
                    // Noted before the answer is looked up, so that silent and unknown paths count
                    // as asked too.
                    paths.push_back(path);
                    const auto answer = answers.find(path);
                    // The socket stays open without a byte sent, which leaves it to the client's
                    // timeout to end the request.
                    if (answer == answers.end() || answer->second.isEmpty()) return;  // silence
                    if (answer->second == trickle) {
                        // Promises 500 bytes and then sends one every 50 ms, which would take 25
                        // seconds. Data keeps coming all that time, so a timeout that only
                        // measured the gaps between bytes would not end the check. The timer is
                        // the socket's child and goes with it.
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n");
                        auto* drip = new QTimer(socket);
                        QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
                        drip->start(50);
                        return;
                    }
                    socket->write(answer->second);
                    // Closes after the written bytes have gone out, so the answer is not cut
                    // short.
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QString url(const QByteArray& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QString::fromLatin1(path));
    }
    static QByteArray ok(const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    // Each extra header must bring its own line end, because the last one added here is the blank
    // line that closes the headers.
    static QByteArray status(int code, const QByteArray& extraHeaders = {}) {
        return "HTTP/1.1 " + QByteArray::number(code) + " Status\r\nContent-Length: 0\r\nConnection: close\r\n" +
               extraHeaders + "\r\n";
    }

    // A body sent a byte at a time, never finishing within the test.
    static inline const QByteArray trickle = "trickle";
    // The answers are looked up when a request arrives, so a test may set them at any time before
    // its check.
    std::map<QByteArray, QByteArray> answers;
    std::vector<QByteArray> paths;

private:
    QTcpServer server_;
    QByteArray request_;
};

// The controller gets plain pointers to the defaults and the clock, and its callbacks capture the
// fixture. The controllers are locals of the test bodies, so they are gone before these members
// are.
struct UpdateControllerFixture : ::testing::Test {
    Crypto::Ed25519KeyPair keys = *Crypto::generateEd25519KeyPair();
    UpdateFeedServer server;
    InMemoryUserDefaults defaults;
    FixedClock clock{Date(800'000'000)};
    std::vector<ThemedDialog> dialogs;
    std::vector<QUrl> opened;

    // An empty secret stands for the fixture's own key. Passing another key gives a feed that is
    // sealed in the same way but does not match the public key the controller holds.
    QByteArray feed(const QString& version, const QString& page = QStringLiteral("https://example.com/get"),
                    const QByteArray& secret = {}) const {
        const QByteArray payload = QJsonDocument(QJsonObject{{QStringLiteral("format"), 1},
                                                             {QStringLiteral("version"), version},
                                                             {QStringLiteral("page"), page}})
                                       .toJson(QJsonDocument::Compact);
        return *SignedEnvelope::seal(payload, secret.isEmpty() ? keys.secretKey : secret);
    }

    // The default delay of a minute keeps the automatic check out of tests that ask for one
    // themselves. A delay of 0 makes it due as soon as the event loop runs.
    UpdateController::Environment environment(int launchDelayMs = 60'000) {
        UpdateController::Environment e;
        e.defaults = &defaults;
        e.clock = &clock;
        e.showDialog = [this](ThemedDialog dialog) { dialogs.push_back(std::move(dialog)); };
        // Records the page and reports success, so no browser starts.
        e.openPage = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        // Well below the 5000 ms that waitUntil allows, so a feed that does not answer fails while
        // the test is still waiting.
        e.transferTimeoutMs = 400;
        e.launchDelayMs = launchDelayMs;
        return e;
    }

    std::unique_ptr<UpdateController> controllerFor(const QByteArray& path, int launchDelayMs = 60'000) {
        return std::make_unique<UpdateController>(
            UpdateConfiguration(server.url(path), QString::fromLatin1(Crypto::base64Encode(keys.publicKey)), true),
            environment(launchDelayMs));
    }

    // A requested check, to its end.
    bool check(UpdateController& controller) {
        // A new controller is not ready before the event loop has turned, so a check asked for
        // straight after construction would come too early.
        whiskerly::testing::waitUntil([&] { return controller.canCheckForUpdates(); });
        // The count is taken before the request, so a dialog left from an earlier check is not
        // mistaken for this one's.
        const size_t before = dialogs.size();
        controller.checkForUpdates();
        // Both conditions are needed: the new dialog shows that there is a result, and being ready
        // again shows that the check has ended.
        return whiskerly::testing::waitUntil([&] { return dialogs.size() > before && controller.canCheckForUpdates(); });
    }
};

TEST_F(UpdateControllerFixture, ANewerSignedFeedOffersItsDownloadPage) {
    server.answers["/feed"] = UpdateFeedServer::ok(feed(QStringLiteral("99.0"), QStringLiteral("https://example.com/99")));
    auto controller = controllerFor("/feed");
    ASSERT_TRUE(check(*controller));
    ASSERT_EQ(dialogs.size(), 1u);
    const ThemedDialog& offer = dialogs.back();
    EXPECT_EQ(offer.title, QStringLiteral("Mewtide 99.0 is available"));
    ASSERT_EQ(offer.actions.size(), 2u);
    EXPECT_EQ(offer.actions[0].title, QStringLiteral("Not Now"));
    EXPECT_EQ(offer.actions[0].role, ThemedDialog::Role::cancel);
    EXPECT_EQ(offer.actions[1].title, QStringLiteral("Open Download Page"));
    EXPECT_TRUE(opened.empty());
    // Nothing opens until the action runs, hence the check for an empty list just before.
    offer.actions[1].run();
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QStringLiteral("https://example.com/99"))});
    // The clock stands still, so the stored time can be compared exactly with a second reading of
    // it.
    EXPECT_DOUBLE_EQ(defaults.real(UpdateController::lastCheckKey), clock.now().secondsSinceReferenceDate);
}

TEST_F(UpdateControllerFixture, ARequestedCheckSaysWhatItFound) {
    const auto other = *Crypto::generateEd25519KeyPair();
    QByteArray flipped = feed(QStringLiteral("99.0"));
    // The searched text is 11 characters long, so adding 14 lands on the fourth character of the
    // payload's value rather than on the JSON around it.
    const qsizetype inPayload = flipped.indexOf("\"payload\":\"") + 14;
    // An A becomes a B and anything else becomes an A. The byte therefore changes whatever it was,
    // and the JSON stays well formed.
    flipped[inPayload] = flipped[inPayload] == 'A' ? 'B' : 'A';
    server.answers["/same"] = UpdateFeedServer::ok(feed(BuildConfiguration::version()));
    server.answers["/older"] = UpdateFeedServer::ok(feed(QStringLiteral("0.1")));
    server.answers["/flipped"] = UpdateFeedServer::ok(flipped);
    server.answers["/other-key"] = UpdateFeedServer::ok(feed(QStringLiteral("99.0"), {}, other.secretKey));
    // Puts 66,560 spaces in front of a correctly signed feed. JSON allows leading white space, so
    // the length is what sets this answer apart from a good one.
    server.answers["/large"] = UpdateFeedServer::ok(QByteArray(65 * 1024, ' ') + feed(QStringLiteral("99.0")));
    server.answers["/missing"] = UpdateFeedServer::status(404);
    server.answers["/silent"] = QByteArray();
    server.answers["/trickle"] = UpdateFeedServer::trickle;
    // The target lies in a range reserved for documentation, so no real host would be asked even
    // if the redirect were followed.
    server.answers["/astray"] = UpdateFeedServer::status(302, "Location: http://192.0.2.1/feed\r\n");
    // Sealed with the right key, so the signature cannot be the reason for refusing it: the page's
    // scheme is.
    server.answers["/file-page"] = UpdateFeedServer::ok(feed(QStringLiteral("99.0"), QStringLiteral("file:///etc/passwd")));
    // The same fields as a good feed, but as bare JSON without the envelope that carries the
    // signature.
    server.answers["/unsigned"] = UpdateFeedServer::ok(R"({"format":1,"version":"99.0","page":"https://example.com"})");
    struct Case {
        const char* rule;
        QByteArray path;
        QString title;
    };
    const Case cases[] = {
        {"the same version", "/same", QStringLiteral("You're up to date")},
        {"an older version", "/older", QStringLiteral("You're up to date")},
        {"a flipped byte", "/flipped", QStringLiteral("Couldn't check for updates")},
        {"another key's feed", "/other-key", QStringLiteral("Couldn't check for updates")},
        {"65 KiB", "/large", QStringLiteral("Couldn't check for updates")},
        {"404", "/missing", QStringLiteral("Couldn't check for updates")},
        {"silence", "/silent", QStringLiteral("Couldn't check for updates")},
        {"a body that trickles in past the timeout", "/trickle", QStringLiteral("Couldn't check for updates")},
        {"a redirect elsewhere", "/astray", QStringLiteral("Couldn't check for updates")},
        {"a file: page", "/file-page", QStringLiteral("Couldn't check for updates")},
        {"unsigned", "/unsigned", QStringLiteral("Couldn't check for updates")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        dialogs.clear();
        // Each case gets its own controller on the same defaults. The last check stored by a case
        // that succeeded does not hold back the next one, because a requested check does not wait
        // for the day to pass.
        auto controller = controllerFor(c.path);
        ASSERT_TRUE(check(*controller));
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs.back().title, c.title);
        EXPECT_TRUE(dialogs.back().message && !dialogs.back().message->isEmpty()) << "and why";
        EXPECT_TRUE(opened.empty());
    }
    EXPECT_EQ(std::count(server.paths.begin(), server.paths.end(), QByteArray("/astray")), 1)
        << "the refused redirect is not followed";
}

TEST_F(UpdateControllerFixture, ARedirectTheFeedsRuleAcceptsIsFollowed) {
    // The target has the same scheme, host and port as the feed itself, unlike the redirect
    // refused in the test above.
    server.answers["/moved"] = UpdateFeedServer::status(301, "Location: " + server.url("/feed").toLatin1() + "\r\n");
    server.answers["/feed"] = UpdateFeedServer::ok(feed(QStringLiteral("99.0")));
    auto controller = controllerFor("/moved");
    ASSERT_TRUE(check(*controller));
    EXPECT_EQ(dialogs.back().title, QStringLiteral("Mewtide 99.0 is available"));
}

TEST_F(UpdateControllerFixture, CanCheckComesOnTheNextTurnAndIsFalseWhileChecking) {
    // A path without an answer keeps the check running until the 400 ms timeout, so the state in
    // between can be observed.
    server.answers["/silent"] = QByteArray();
    auto controller = controllerFor("/silent");
    EXPECT_FALSE(controller->canCheckForUpdates());
    // One turn of the event loop is enough to make the controller ready.
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller->canCheckForUpdates());
    controller->checkForUpdates();
    EXPECT_FALSE(controller->canCheckForUpdates());
    EXPECT_TRUE(whiskerly::testing::waitUntil([&] { return controller->canCheckForUpdates(); }));
}

TEST_F(UpdateControllerFixture, AutomaticChecksOfferNewVersionsAndOnlyLogFailures) {
    server.answers["/feed"] = UpdateFeedServer::ok(feed(QStringLiteral("99.0")));
    server.answers["/missing"] = UpdateFeedServer::status(404);
    {
        auto controller = controllerFor("/missing", 0);
        // The recorded path shows that the request arrived, and being ready again shows that it
        // has ended. Either one alone could hold before the failure has been handled.
        ASSERT_TRUE(whiskerly::testing::waitUntil([&] { return !server.paths.empty() && controller->canCheckForUpdates(); }));
        // Leaves 50 ms in which a stray dialog or a second request would turn up.
        whiskerly::testing::spin(50);
        EXPECT_TRUE(dialogs.empty()) << "an automatic failure only logs";
        EXPECT_FALSE(defaults.contains(UpdateController::lastCheckKey)) << "and stores nothing";
        EXPECT_EQ(server.paths.size(), 1u) << "the broken feed is not asked again at once";
        ASSERT_TRUE(controller->findChild<QTimer*>()->isActive());
        // 23 hours are 82,800,000 ms of the day's 86,400,000, which leaves an hour of slack. No
        // last check was stored, so the wait cannot come from the defaults.
        EXPECT_GT(controller->findChild<QTimer*>()->remainingTime(), 23 * 3600 * 1000) << "but a day on";
    }
    // This controller shares the defaults with the one before. The failure stored no last check,
    // so a check is due again right at launch.
    auto controller = controllerFor("/feed", 0);
    ASSERT_TRUE(whiskerly::testing::waitUntil([&] { return !dialogs.empty(); }));
    EXPECT_EQ(dialogs.back().title, QStringLiteral("Mewtide 99.0 is available"));
}

TEST_F(UpdateControllerFixture, TheAutomaticSwitchIsTheUpdatersOwn) {
    auto controller = controllerFor("/feed");
    EXPECT_TRUE(controller->automaticallyChecksForUpdates()) << "on by default";
    QTimer* timer = controller->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // The delay is 60,000 ms; the second of slack allows for time spent since construction.
    EXPECT_GE(timer->remainingTime(), 59'000) << "not before a minute after launch";
    EXPECT_EQ(controller->diagnosticsValue(), QStringLiteral("on (host 127.0.0.1, automatic checks on)"));

    int changes = 0;
    QObject::connect(controller.get(), &UpdateController::automaticallyChecksForUpdatesChanged, [&] { ++changes; });
    controller->setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(controller->automaticallyChecksForUpdates());
    EXPECT_FALSE(defaults.boolean(UpdateController::automaticChecksKey));
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(controller->diagnosticsValue(), QStringLiteral("on (host 127.0.0.1, automatic checks off)"));

    // A last check in the future counts as due: the minute after launch, not a day.
    defaults.set(UpdateController::lastCheckKey, clock.now().secondsSinceReferenceDate + 3600);
    // Switching on plans the next check from the stored time, so the value has to be written
    // first.
    controller->setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->remainingTime(), 61'000) << "the minute's wait, not a day";
    defaults.set(UpdateController::lastCheckKey, clock.now().secondsSinceReferenceDate - 3600);
    // Switching off and on again makes the controller plan afresh with the new stored time. A last
    // check 3600 seconds ago leaves 23 hours, or 82,800,000 ms, and the bound of 22 hours gives an
    // hour of slack.
    controller->setAutomaticallyChecksForUpdates(false);
    controller->setAutomaticallyChecksForUpdates(true);
    EXPECT_GT(timer->remainingTime(), 22 * 3600 * 1000) << "an hour after the last check: 23 hours on";
}

TEST_F(UpdateControllerFixture, UnconfiguredHasNoNetworkOrTimerAndExplains) {
    struct Case {
        const char* rule;
        UpdateConfiguration configuration;
        QString diagnostics;
    };
    // Three ways to be without an updater: no feed at all, a key that does not decode, and one
    // that decodes to 16 bytes where an Ed25519 public key has 32. The diagnostics name the host
    // as soon as there is a feed, even when its key is unusable.
    const Case cases[] = {
        {"no feed", UpdateConfiguration(std::nullopt, std::nullopt, false), QStringLiteral("off")},
        {"a key that is not Base64",
         UpdateConfiguration(QStringLiteral("https://example.com/feed"), QStringLiteral("not base64!"), false),
         QStringLiteral("on (host example.com, automatic checks off)")},
        {"a key of 16 bytes",
         UpdateConfiguration(QStringLiteral("https://example.com/feed"),
                             QString::fromLatin1(Crypto::base64Encode(QByteArray(16, 'k'))), false),
         QStringLiteral("on (host example.com, automatic checks off)")},
    };
    // Linux lists each thread of the process as an entry in this folder. The count is compared
    // with an earlier one, so any fixed extra entries do not matter.
    const auto threads = [] { return QDir(QStringLiteral("/proc/self/task")).count(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        dialogs.clear();
        const uint threadsBefore = threads();
        // With a delay of 0 an automatic check would start during the short spin below, if there
        // were anything to start it.
        UpdateController controller(c.configuration, environment(0));
        EXPECT_FALSE(controller.hasUpdater());
        EXPECT_TRUE(controller.findChildren<QObject*>().isEmpty()) << "no network object, checker or timer";
        whiskerly::testing::spin(20);
        EXPECT_FALSE(controller.canCheckForUpdates());
        EXPECT_FALSE(controller.automaticallyChecksForUpdates());
        // Without an updater the switch must neither turn on nor leave a stored choice for a
        // later, configured launch to pick up.
        controller.setAutomaticallyChecksForUpdates(true);
        EXPECT_FALSE(controller.automaticallyChecksForUpdates());
        EXPECT_FALSE(defaults.contains(UpdateController::automaticChecksKey));
        EXPECT_EQ(controller.diagnosticsValue(), c.diagnostics);
        controller.checkForUpdates();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs.back().title, QStringLiteral("Updates aren't on yet"));
        EXPECT_EQ(dialogs.back().message, QStringLiteral("This copy checks for updates once Mewtide is released."));
        ASSERT_EQ(dialogs.back().actions.size(), 1u);
        EXPECT_EQ(dialogs.back().actions[0].title, QStringLiteral("Got It"));
        // Asking for a check shows the explanation but must not create the network objects late.
        EXPECT_TRUE(controller.findChildren<QObject*>().isEmpty());
        // Earlier tests' idle pool threads may end meanwhile: only a new one is a fault.
        EXPECT_LE(threads(), threadsBefore) << "no thread either";
    }
    EXPECT_TRUE(server.paths.empty());
}

TEST_F(UpdateControllerFixture, AConfiguredControllerOwnsItsNetworkAccess) {
    auto controller = controllerFor("/feed");
    EXPECT_TRUE(controller->hasUpdater());
    // Found as a child object, so Qt deletes the network access together with the controller.
    EXPECT_EQ(controller->findChildren<QNetworkAccessManager*>().size(), 1);
}
