/*
 * Drives CatCatalogService against a loopback HTTP server and checks which catalog it publishes
 * and what it leaves behind. A test prepares a signed cache file, a shipped copy, stored defaults
 * and a server answer, then builds a service, refreshes it and compares the outcome. The cache
 * folder and the defaults outlive a single service, so building a second one in the same test acts
 * like an app restart. Cache, ETag and time of the last check are examined together, because a tag
 * is useful only while the cache it describes exists.
 */
#include "CatLooks/CatCatalogService.h"

#include "CatLooks/CatCatalogSigner.h"
#include "Platform/Crypto.h"
#include "Platform/IsoDate.h"

#include "LoopbackServer.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Entries differ by id alone, so looks.at(0).id is enough to tell which catalog was published. The
// file names and digests are filler: no picture or pack is fetched in these tests.
CatCatalog::Look catalogLook(const QString& id) {
    return {id, id, 1, {id + "-0123456789ab.png", QString(64, 'a')}, {id + "-0123456789ab.pcat", 100, QString(64, 'b')}};
}

}  // namespace

struct CatalogServiceFixture : ::testing::Test {
    QTemporaryDir dir;
    LoopbackServer server;
    // One key pair serves the whole test: the public half goes into the config and the secret half
    // signs in envelope(), so its catalogs verify. A case that needs a bad signature has to make
    // another pair.
    Crypto::Ed25519KeyPair keys = *Crypto::generateEd25519KeyPair();
    // Shared by the services a test builds, which is how a later one sees the tag and check date
    // an earlier one stored.
    InMemoryUserDefaults defaults;
    FixedClock clock{Date(820'000'000)};
    QNetworkAccessManager network;
    CatLookConfig config;

    void SetUp() override {
        config = {QUrl(server.url("/live/catalog.json")), keys.publicKey, CatCatalog::Channel::live};
        // QFile does not create missing folders, so without this write(cache(), ...) would fail in
        // a fresh temporary folder.
        QDir().mkpath(root());
    }
    QString root() const { return dir.filePath("Cats/live"); }
    QString cache() const { return root() + "/catalog-live.json"; }
    QString shippedPath() const { return dir.filePath("CatCatalog-live.json"); }

    // A catalog for another channel is still signed with the right key, so its refusal can be put
    // down to the channel and not to the signature. generatedAt must be a date that IsoDate can
    // read, because the result is dereferenced at once.
    QByteArray envelope(const QString& generatedAt, std::vector<QString> ids,
                        CatCatalog::Channel channel = CatCatalog::Channel::live) const {
        CatCatalog c{1, *IsoDate::read(generatedAt), channel, {}};
        for (const QString& id : ids) c.looks.push_back(catalogLook(id));
        return *CatCatalogSigner::sign(c, keys.secretKey);
    }
    // Replaces an existing file. The QFile closes on return, so a service built afterwards reads
    // complete bytes. A failed open ends this helper but not the calling test.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::unique_ptr<CatCatalogService> service(bool withShipped = true) {
        return std::make_unique<CatCatalogService>(config, root(),
                                                   withShipped ? std::optional(shippedPath()) : std::nullopt, defaults,
                                                   network, clock);
    }
    // Refreshes and waits (bounded) until the check has ended; false when none was sent.
    bool refreshAndWait(CatCatalogService& s, CatalogRefresh mode = CatalogRefresh::daily) {
        // Listening starts before the refresh, so its end cannot be missed.
        QSignalSpy ended(&s, &CatCatalogService::refreshEnded);
        s.refresh(mode);
        // A skipped refresh emits nothing to wait for; without this exit the wait would run its
        // full five seconds and fail the test.
        if (!s.isRefreshing()) return false;
        EXPECT_TRUE(ended.wait(5000));
        return true;
    }
    // Empty both when no request arrived and when the last one was unconditional, so assert that a
    // refresh was sent before relying on an empty tag.
    QByteArray sentTag() const { return server.requests.empty() ? "" : server.requests.back().header("If-None-Match"); }
};

TEST_F(CatalogServiceFixture, LoadsTheCacheBeforeTheShippedCopy) {
    write(shippedPath(), envelope("2026-12-02T00:00:00Z", {"shipped"}));
    EXPECT_EQ(service()->catalog()->looks.at(0).id, "shipped") << "no cache: the shipped copy";

    write(cache(), envelope("2026-12-01T00:00:00Z", {"cached"}));
    EXPECT_EQ(service()->catalog()->looks.at(0).id, "cached") << "a cache that verifies wins, though older";

    // Key and date are the same as in the cache accepted above; the channel is the one difference.
    write(cache(), envelope("2026-12-01T00:00:00Z", {"cached"}, CatCatalog::Channel::staging));
    EXPECT_EQ(service()->catalog()->looks.at(0).id, "shipped") << "a staging cache for a live build is refused";

    // The staging cache is still on disk here, so a refused cache is not used even as a last
    // resort.
    EXPECT_FALSE(service(false)->catalog().has_value()) << "neither: absent";
}

TEST_F(CatalogServiceFixture, SendsTheTagOnlyForTheCachedCatalog) {
    // The double quotes belong to the ETag value and have to be stored and sent back with it. The
    // tag is present in all three cases, so what decides is where the published catalog came from.
    defaults.set("catCatalogETag-live", "\"v1\"");
    server.answers["/live/catalog.json"] = LoopbackServer::status(304);
    struct Case {
        const char* rule;
        bool cache;
        bool shipped;
        QByteArray tag;
    };
    const Case cases[] = {
        {"neither cache nor shipped: unconditional", false, false, ""},
        {"the shipped copy: unconditional, a lost cache's tag must not keep it", false, true, ""},
        {"the cached copy: conditional", true, true, "\"v1\""},
    };
    write(shippedPath(), envelope("2026-12-01T00:00:00Z", {"shipped"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        QFile::remove(cache());
        if (c.cache) write(cache(), envelope("2026-12-01T00:00:00Z", {"cached"}));
        auto s = service(c.shipped);
        // Forced, so that a check date left by an earlier case cannot hold the request back.
        ASSERT_TRUE(refreshAndWait(*s, CatalogRefresh::force));
        EXPECT_EQ(sentTag(), c.tag);
    }
}

TEST_F(CatalogServiceFixture, OneCheckADayAndA304KeepsEverything) {
    write(cache(), envelope("2026-12-01T00:00:00Z", {"cached"}));
    defaults.set("catCatalogETag-live", "\"v1\"");
    server.answers["/live/catalog.json"] = LoopbackServer::status(304);
    auto s = service();
    // A copy, so the comparison after the refresh is with the earlier value and not with the
    // service's current one.
    const CatCatalog before = *s->catalog();
    ASSERT_TRUE(refreshAndWait(*s));
    EXPECT_EQ(defaults.date("catCatalogLastCheck-live"), clock.now());
    EXPECT_EQ(*s->catalog(), before);
    EXPECT_EQ(defaults.string("catCatalogETag-live"), "\"v1\"");

    // A day has 86,400 seconds, so this is one second short of 24 hours after the recorded check.
    // The next call uses a new service, which can know of that check only through the stored date.
    clock.advance(86'399);
    EXPECT_FALSE(refreshAndWait(*service())) << "same day: nothing sent";
    EXPECT_EQ(server.requests.size(), 1u);
    EXPECT_TRUE(refreshAndWait(*service(), CatalogRefresh::force)) << "forced: sent anyway";
    EXPECT_EQ(server.requests.size(), 2u);
}

TEST_F(CatalogServiceFixture, AcceptsANewerCatalogAndStoresItsTag) {
    write(cache(), envelope("2026-12-01T00:00:00Z", {"old"}));
    const QByteArray newer = envelope("2026-12-05T00:00:00Z", {"new"});
    server.answers["/live/catalog.json"] = LoopbackServer::ok(newer, "ETag: \"v2\"\r\n");
    auto s = service();
    // Attached after construction, so loading the cache is not counted as a change.
    QSignalSpy changed(s.get(), &CatCatalogService::catalogChanged);
    ASSERT_TRUE(refreshAndWait(*s));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(s->catalog()->looks.at(0).id, "new");
    QFile f(cache());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Storing the received bytes keeps the signature verifiable at the next start; a catalog
    // written out anew might not match it.
    EXPECT_EQ(f.readAll(), newer) << "the raw envelope is cached";
    EXPECT_EQ(defaults.string("catCatalogETag-live"), "\"v2\"");
    EXPECT_EQ(defaults.date("catCatalogLastCheck-live"), clock.now());
}

TEST_F(CatalogServiceFixture, RefusedAndSkippedAnswersStoreNothing) {
    const QByteArray cached = envelope("2026-12-03T00:00:00Z", {"cached"});
    struct Case {
        const char* rule;
        QByteArray answer;
    };
    // The cached catalog is from 3 December, so one from 2 December is a step back even though its
    // signature is good. 1 MiB is 1,048,576 bytes, which makes 1,048,577 the smallest body over
    // the limit. Without a length, the excess shows only by counting what arrives.
    const Case cases[] = {
        {"older than the published one", LoopbackServer::ok(envelope("2026-12-02T00:00:00Z", {"older"}), "ETag: \"x\"\r\n")},
        {"another key's signature", LoopbackServer::ok(*CatCatalogSigner::sign(
                                        CatCatalog{1, Date(0), CatCatalog::Channel::live, {}},
                                        Crypto::generateEd25519KeyPair()->secretKey))},
        {"HTTP 500", LoopbackServer::status(500)},
        {"a 200 without a body", LoopbackServer::status(200)},
        {"a body over 1 MiB", LoopbackServer::ok(QByteArray(1'048'577, ' '))},
        {"a body over 1 MiB without a length", LoopbackServer::okWithoutLength(QByteArray(1'100'000, ' '))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        write(cache(), cached);
        defaults.set("catCatalogETag-live", "\"v1\"");
        // With no check date the daily refresh is due, and the later test for the key can show
        // that this answer did not write one.
        defaults.remove("catCatalogLastCheck-live");
        server.answers["/live/catalog.json"] = c.answer;
        auto s = service();
        const CatCatalog before = *s->catalog();
        QSignalSpy changed(s.get(), &CatCatalogService::catalogChanged);
        ASSERT_TRUE(refreshAndWait(*s));
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(*s->catalog(), before);
        // A refused answer does not use up the day: with no date stored, the next daily refresh is
        // sent.
        EXPECT_FALSE(defaults.contains("catCatalogLastCheck-live"));
        EXPECT_EQ(defaults.string("catCatalogETag-live"), "\"v1\"");
        QFile f(cache());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), cached);
    }
}

TEST_F(CatalogServiceFixture, ATagIsKeptOnlyWithTheCacheItBelongsTo) {
    defaults.set("catCatalogETag-live", "\"v1\"");
    server.answers["/live/catalog.json"] = LoopbackServer::ok(envelope("2026-12-05T00:00:00Z", {"new"}));
    // There is neither a cache nor a shipped copy yet, so this service starts without a catalog
    // and the answer becomes its first.
    ASSERT_TRUE(refreshAndWait(*service()));
    EXPECT_FALSE(defaults.contains("catCatalogETag-live")) << "an answer without a tag removes the stored one";

    // The cache cannot be written: a folder stands where it goes.
    QFile::remove(cache());
    // The inner folder keeps the one at the cache path from being empty, so it can be neither
    // opened as a file nor simply replaced by one.
    ASSERT_TRUE(QDir().mkpath(cache() + "/blocked"));
    server.answers["/live/catalog.json"] = LoopbackServer::ok(envelope("2026-12-06T00:00:00Z", {"newer"}), "ETag: \"v3\"\r\n");
    auto s = service();
    ASSERT_TRUE(refreshAndWait(*s, CatalogRefresh::force));
    EXPECT_EQ(s->catalog()->looks.at(0).id, "newer") << "still published";
    // A tag kept without its cache could earn a 304 after a restart, when there would be no
    // catalog left to keep.
    EXPECT_FALSE(defaults.contains("catCatalogETag-live")) << "but no tag without its cache";
    EXPECT_EQ(defaults.date("catCatalogLastCheck-live"), clock.now());

    server.answers["/live/catalog.json"] = LoopbackServer::status(304);
    // Planted by hand while the same service still publishes "newer", which did not reach the
    // disk. A stored tag alone must therefore not make the request conditional.
    defaults.set("catCatalogETag-live", "\"stale\"");
    ASSERT_TRUE(refreshAndWait(*s, CatalogRefresh::force));
    EXPECT_EQ(sentTag(), "") << "the published catalog is not the cache's";
}

TEST_F(CatalogServiceFixture, ARefreshWhileOneRunsSendsNothing) {
    server.answers["/live/catalog.json"] = LoopbackServer::ok(envelope("2026-12-05T00:00:00Z", {"new"}));
    auto s = service();
    QSignalSpy ended(s.get(), &CatCatalogService::refreshEnded);
    s->refresh(CatalogRefresh::force);
    // The event loop has not run since the first call, so that check is certain to be still under
    // way.
    s->refresh(CatalogRefresh::force);
    // Qt makes a reply a child of its manager, so a second request would show here even before it
    // reached the server.
    EXPECT_EQ(network.findChildren<QNetworkReply*>().size(), 1) << "one request made";
    ASSERT_TRUE(ended.wait(5000));
    s->refresh(CatalogRefresh::daily);  // checked just now
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(server.requests.size(), 1u);
}
