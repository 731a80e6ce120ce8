/*
 * Runs CatLookDownloader with a real InstalledLooks store in a temporary folder and a loopback
 * server that delivers the packs, while reachability, frame decoding and the clock are fakes. A
 * test puts an answer at the pack's path, starts a visible or quiet download and lets the event
 * loop run until it ends. It then compares the published state, the store's index, the ids
 * reported through onInstalled and any partial files. Quiet downloads publish no state, so their
 * tests wait for requests, files or installed ids instead.
 */
#include "CatLooks/CatLookDownloader.h"

#include "CatLooks/InstalledLooks.h"
#include "Platform/NetworkReachability.h"

#include "../../WhiskerlyCoreTests/CatLooks/LookFixture.h"
#include "LoopbackServer.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

class FakeReachability final : public NetworkReachability {
public:
    bool isOnline() const override { return online; }
    // The value is stored before the callback runs, so a listener that asks isOnline() gets the
    // new one. The callback also fires when nothing changed, which leaves it to the downloader to
    // filter out repeats.
    void set(bool value) {
        online = value;
        if (onChange) onChange(value);
    }
    bool online = true;
};

// Holds the check at its first full decode until released.
class GateReader final : public CatFrameReader {
public:
    std::optional<CatFrameInfo> info(const QByteArray& bytes) const override { return inner.info(bytes); }
    bool decodes(const QByteArray& bytes) const override {
        // exchange() returns the previous value, so the first caller alone finds false and blocks;
        // later decodes pass straight through. Once entered is true, a test knows that the check
        // has begun and is being held.
        if (!entered.exchange(true)) gate.acquire();
        return inner.decodes(bytes);
    }
    FakeFrameReader inner;
    // Atomic because the check sets it on another thread while the test polls it from the event
    // loop. If both shared a thread, the blocked decode would keep the test from ever releasing
    // the gate.
    mutable std::atomic<bool> entered{false};
    mutable QSemaphore gate;
};

// Declaration order matters: members are destroyed in reverse, so the downloader goes before the
// store, network and fakes it was given. Likewise pack1 is built from v1, and look1 from pack1.
struct DownloaderFixture : ::testing::Test {
    QTemporaryDir dir;
    LoopbackServer server;
    QNetworkAccessManager network;
    FakeReachability reachability;
    FakeFrameReader reader;
    FixedClock clock{Date(820'000'000)};
    std::unique_ptr<InstalledLooks> store;
    std::unique_ptr<CatLookDownloader> downloader;
    std::vector<QString> installedIDs;
    LookFixture v1;
    QByteArray pack1 = v1.pack();
    CatCatalog::Look look1 = v1.look(pack1);

    void SetUp() override { make(reader); }
    void make(const CatFrameReader& frames, QUrl catalog = {}) {
        // The old downloader was handed the old store, so it has to go before that store is
        // replaced.
        downloader.reset();
        // The folder stays the same across calls, so looks installed earlier remain on disk, as
        // after a restart.
        store = std::make_unique<InstalledLooks>(dir.filePath("Cats/live"));
        if (catalog.isEmpty()) catalog = QUrl(server.url("/live/catalog.json"));
        downloader = std::make_unique<CatLookDownloader>(
            CatLookConfig{catalog, QByteArray(32, 'k'), CatCatalog::Channel::live}, *store, network, &reachability,
            frames, clock);
        downloader->onInstalled = [this](const QString& id) { installedIDs.push_back(id); };
    }
    // Packs are requested from a packs folder next to the catalog: /live/catalog.json leads to
    // /live/packs/ plus the file name. The server's answers must be registered under that path.
    QByteArray packPath(const CatCatalog::Look& look) const { return "/live/packs/" + look.pack.file.toLatin1(); }
    // Waits (bounded) until the look has no running download.
    void settle(const QString& id) {
        // A look without a state counts as settled, so this returns at once for a quiet download
        // and cannot be used to wait for one.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const auto s = downloader->state(id);
            return !s || !std::holds_alternative<LookDownloading>(*s);
        }, 10000));
    }
    QStringList partials() const {
        // Partial files start with a dot, which hides them on Unix; without QDir::Hidden the list
        // would be empty there even if some were left.
        return QDir(store->root()).entryList({".partial-*"}, QDir::Files | QDir::Hidden);
    }
    std::optional<LookDownloadState> stateOf(const QString& id) const { return downloader->state(id); }
};

TEST_F(DownloaderFixture, TwoAsksOneTransferAndTheLookIsInstalled) {
    server.answers[packPath(look1)] = LoopbackServer::ok(pack1);
    downloader->download(look1, DownloadMode::visible);
    downloader->download(look1, DownloadMode::visible);
    // The event loop has not run yet, so this state was published inside download() itself.
    EXPECT_EQ(stateOf(look1.id), LookDownloadState(LookDownloading{0}));
    settle(look1.id);
    EXPECT_EQ(stateOf(look1.id), LookDownloadState(LookInstalled{}));
    EXPECT_EQ(server.paths(packPath(look1)).size(), 1u);
    EXPECT_EQ(installedIDs, std::vector<QString>{look1.id});
    ASSERT_NE(store->index().look(look1.id), nullptr);
    EXPECT_EQ(store->index().look(look1.id)->sha256, look1.pack.sha256);
    EXPECT_TRUE(partials().isEmpty());
}

TEST_F(DownloaderFixture, AQuietUpdateIsAdoptedByTheUsersRequest) {
    server.answers[packPath(look1)] = LoopbackServer::ok(pack1);
    downloader->download(look1, DownloadMode::quiet);
    EXPECT_EQ(stateOf(look1.id), std::nullopt) << "quiet updates publish nothing";
    downloader->download(look1, DownloadMode::visible);
    EXPECT_EQ(stateOf(look1.id), LookDownloadState(LookDownloading{0}));
    settle(look1.id);
    EXPECT_EQ(stateOf(look1.id), LookDownloadState(LookInstalled{}));
    // One request in total shows that the visible call took over the running transfer and did not
    // start it again.
    EXPECT_EQ(server.paths(packPath(look1)).size(), 1u);
}

TEST_F(DownloaderFixture, ProgressWithoutALengthIsMeasuredAgainstTheCatalog) {
    server.answers[packPath(look1)] = LoopbackServer::okWithoutLength(pack1);
    std::vector<double> fractions;
    QObject::connect(downloader.get(), &CatLookDownloader::statesChanged, [&] {
        // The signal also fires when the look becomes installed, and that state has no fraction to
        // record.
        if (const auto s = stateOf(look1.id); s && std::holds_alternative<LookDownloading>(*s))
            fractions.push_back(std::get<LookDownloading>(*s).fraction);
    });
    downloader->download(look1, DownloadMode::visible);
    settle(look1.id);
    EXPECT_EQ(stateOf(look1.id), LookDownloadState(LookInstalled{}));
    ASSERT_GE(fractions.size(), 2u);
    EXPECT_GT(fractions.back(), 0.0);
    // Even a complete transfer stays at 0.9 or below, since the pack still has to be checked and
    // installed after its last byte.
    EXPECT_LE(*std::max_element(fractions.begin(), fractions.end()), 0.9);
}

TEST_F(DownloaderFixture, FailuresAreClassifiedAndLeaveNothingBehind) {
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Once the socket is closed nothing listens there, so
    // a connection to that number is refused.
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 closedPort = closed.serverPort();
    closed.close();

    struct Case {
        const char* rule;
        QByteArray answer;
        DownloadFailure failure;
        bool refusedPort = false;
        int timeoutMs = 60'000;
    };
    // A time-out is reported as offline, as the last case shows, so a stalled answer that ends as
    // damaged was stopped for its size. The changed byte keeps the length right, which leaves the
    // content check to catch it. The last case announces the full pack but sends two bytes, then
    // waits out its 300 ms.
    const Case cases[] = {
        {"404", LoopbackServer::status(404), DownloadFailure::server},
        {"one byte short", LoopbackServer::ok(pack1.chopped(1)), DownloadFailure::damaged},
        // Both stall after what they sent: only stopping at the catalog's size ends them as damaged.
        {"announced past pack.bytes",
         LoopbackServer::stall("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(pack1.size() + 1) + "\r\n\r\n"),
         DownloadFailure::damaged, false, 3000},
        {"sent past pack.bytes without a length",
         LoopbackServer::stall("HTTP/1.1 200 OK\r\n\r\n" + pack1 + QByteArray(300'000, 'x')), DownloadFailure::damaged,
         false, 3000},
        {"a changed byte", LoopbackServer::ok(QByteArray(pack1).replace(pack1.size() - 1, 1, "?")),
         DownloadFailure::damaged},
        {"a refused connection", {}, DownloadFailure::server, true},
        {"a stall past a short time-out",
         LoopbackServer::stall("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(pack1.size()) + "\r\n\r\nab"),
         DownloadFailure::offline, false, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A new downloader for each case, so no failed state carries over. Pack addresses follow
        // the catalog's, so moving the catalog to the closed port moves the pack request there
        // too.
        make(reader, c.refusedPort ? QUrl(QStringLiteral("http://127.0.0.1:%1/live/catalog.json").arg(closedPort))
                                   : QUrl());
        // Must come after make(), which replaces the downloader and the time-out set on it.
        downloader->transferTimeoutMs = c.timeoutMs;
        server.answers[packPath(look1)] = c.answer;
        downloader->download(look1, DownloadMode::visible);
        settle(look1.id);
        EXPECT_EQ(stateOf(look1.id), LookDownloadState(LookDownloadFailed{c.failure}));
        EXPECT_TRUE(partials().isEmpty()) << partials().join(",").toStdString();
        EXPECT_EQ(store->index().look(look1.id), nullptr);
        // make() does not empty this list, so an install in an earlier case would show here as
        // well.
        EXPECT_TRUE(installedIDs.empty());
    }
}

TEST_F(DownloaderFixture, AFailedQuietUpdateKeepsTheInstalledLook) {
    server.answers[packPath(look1)] = LoopbackServer::ok(pack1);
    downloader->download(look1, DownloadMode::visible);
    settle(look1.id);
    // Removes the LookInstalled state left by the visible download; otherwise the later checks for
    // no state could not pass.
    downloader->clearState(look1.id);
    installedIDs.clear();
    const InstalledLooksIndex before = store->index();

    LookFixture v2;
    // The look keeps its id but gets other content, so its pack has a new digest and the installed
    // look counts as outdated.
    v2.files["idle_000.png"] = FakeFrameReader::picture(64, 64) + " v2";
    const QByteArray pack2 = v2.pack();
    const CatCatalog::Look look2 = v2.look(pack2);
    server.answers[packPath(look2)] = LoopbackServer::ok(pack2.chopped(3));
    CatCatalog catalog{1, Date(0), CatCatalog::Channel::live, {look2}};

    reachability.set(false);
    downloader->updateOutdated(catalog);
    EXPECT_TRUE(server.paths(packPath(look2)).empty()) << "offline: no quiet update";
    reachability.set(true);
    downloader->updateOutdated(catalog);
    // There is no state to wait for, so the end is read from two signs: the request has arrived
    // and no partial file is left. The second alone would already hold before the transfer starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return partials().isEmpty() && !server.paths(packPath(look2)).empty(); }, 10000));
    // Gives late events a chance to run, so that a wrong install or state would show up before the
    // checks below.
    QTest::qWait(50);
    EXPECT_EQ(stateOf(look1.id), std::nullopt);
    EXPECT_EQ(store->index(), before);
    EXPECT_TRUE(installedIDs.empty());

    server.answers[packPath(look2)] = LoopbackServer::ok(pack2);
    // The same downloader is asked again, which shows that a failed quiet update does not block a
    // later attempt.
    downloader->updateOutdated(catalog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !installedIDs.empty(); }, 10000));
    EXPECT_EQ(store->index().look(look1.id)->sha256, look2.pack.sha256) << "an update that works is adopted";
    EXPECT_EQ(stateOf(look1.id), std::nullopt);
}

TEST_F(DownloaderFixture, CancelInTransferOrCheckInstallsNothing) {
    server.answers[packPath(look1)] = LoopbackServer::stall("HTTP/1.1 200 OK\r\nContent-Length: 999\r\n\r\nab");
    downloader->download(look1, DownloadMode::visible);
    // Makes sure the request has reached the server, so cancel() meets a transfer that has really
    // begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.paths(packPath(look1)).empty(); }, 5000));
    // Created after the download was started, so it counts the signals of cancel() and not the one
    // for starting.
    QSignalSpy states(downloader.get(), &CatLookDownloader::statesChanged);
    downloader->cancel(look1.id);
    // Checked before the event loop runs again: cancel() itself must have removed the partial
    // file.
    EXPECT_TRUE(partials().isEmpty());
    EXPECT_EQ(states.count(), 0) << "no state";

    GateReader gate;
    make(gate);
    server.answers[packPath(look1)] = LoopbackServer::ok(pack1);
    downloader->download(look1, DownloadMode::visible);
    // From here the pack has been received in full and its check is held, so this cancel comes
    // after the transfer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.entered.load(); }, 5000));
    downloader->cancel(look1.id);
    EXPECT_TRUE(partials().isEmpty());
    // Released only after cancel(); the other way round, the check could finish first and the look
    // be installed rightly.
    gate.gate.release();
    // Lets the released check finish and report back, so that an install despite the cancel would
    // be seen.
    QTest::qWait(100);
    EXPECT_EQ(store->index().look(look1.id), nullptr);
    EXPECT_TRUE(installedIDs.empty());
    const auto left = stateOf(look1.id);
    ASSERT_TRUE(left.has_value());
    EXPECT_TRUE(std::holds_alternative<LookDownloading>(*left)) << "untouched: the cat page clears it";
}

TEST_F(DownloaderFixture, OnlineFollowsChangesOnly) {
    QSignalSpy changed(downloader.get(), &CatLookDownloader::isOnlineChanged);
    // The fake starts online, so this repeats the present value and must not be announced.
    reachability.set(true);
    EXPECT_EQ(changed.count(), 0);
    reachability.set(false);
    // Reaches the downloader as a second callback with the same value; the count of one shows that
    // it was dropped.
    reachability.set(false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(downloader->isOnline());
}
