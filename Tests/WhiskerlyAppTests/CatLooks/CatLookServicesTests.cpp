/*
 * Drives CatLookServices against a loopback server and a temporary folder, checking what exists
 * with and without a configuration, how changes reach the callback given to start(), and when
 * update passes run. The fixture replaces the scheduling function, so delayed work lands in a list
 * and runs when a test calls runScheduled(). Network traffic still needs the Qt event loop, which
 * is why the tests wait with qWaitFor. Cached files and server answers have to be in place before
 * the services are created.
 */
#include "CatLooks/CatLookServices.h"

#include "CatLooks/CatCatalogService.h"
#include "CatLooks/CatCatalogSigner.h"
#include "CatLooks/CatLookDownloader.h"
#include "CatLooks/CustomCats.h"
#include "CatLooks/InstalledLooks.h"
#include "Platform/NetworkReachability.h"
#include "Platform/IsoDate.h"
#include "Platform/UserDefaults.h"

#include "../../WhiskerlyCoreTests/CatLooks/LookFixture.h"
#include "CustomCatFixture.h"
#include "LoopbackServer.h"
#include "TestLookServices.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

struct ServicesFixture : ::testing::Test, LookServicesWorld {
    // Delay in seconds and work of each call to the replaced schedule function, in call order.
    std::vector<std::pair<double, std::function<void()>>> scheduled;

    CatLookServices::Parts parts(bool configured) {
        CatLookServices::Parts p = serviceParts(configured ? std::optional(liveConfig()) : std::nullopt);
        // The lambda holds a pointer to the fixture, so services built from these parts must not
        // outlive it.
        p.schedule = [this](double seconds, std::function<void()> work) { scheduled.emplace_back(seconds, std::move(work)); };
        return p;
    }
    void runScheduled() {
        // The list is moved out before the loop because work may schedule more, and a push into
        // the vector being walked would invalidate the iteration. Such new entries wait for the
        // next call.
        auto due = std::move(scheduled);
        scheduled.clear();
        for (auto& [seconds, work] : due) {
            EXPECT_EQ(seconds, 5.0);
            work();
        }
    }
    // This hides the base function of the same name, so the call inside has to name its class. The
    // date is dereferenced unchecked and must therefore parse.
    QByteArray signedCatalog(const QString& generatedAt, std::vector<CatCatalog::Look> looks) const {
        return LookServicesWorld::signedCatalog(
            CatCatalog{1, *IsoDate::read(generatedAt), CatCatalog::Channel::live, std::move(looks)});
    }
};

TEST_F(ServicesFixture, WithoutAConfigurationOnlyTheStoreExists) {
    CatLookServices services(parts(false));
    std::vector<QString> changes;
    services.start([&](const QString& id) { changes.push_back(id); });
    EXPECT_EQ(services.catalog(), nullptr);
    EXPECT_EQ(services.downloader(), nullptr);
    EXPECT_EQ(services.installed().root(), root());
    EXPECT_TRUE(QDir(root()).exists());
    EXPECT_TRUE(scheduled.empty());
    // Turning the event loop for 20 ms gives an unwanted request time to arrive. Without it the
    // server could not have recorded one and the next check would prove nothing.
    QTest::qWait(20);
    EXPECT_TRUE(server.requests.empty());
}

TEST_F(ServicesFixture, CustomCatsAreAlwaysThereAndReportTheirChangesWithAnEmptyID) {
    CustomCatMaker maker;
    const QString file = dir.filePath("tiger.mycat");
    ASSERT_TRUE(LookFixture::write(file, maker.file(QStringLiteral("custom-tiger-0a1b2c"), 1)));
    for (const bool configured : {false, true}) {
        SCOPED_TRACE(configured ? "with a configuration and a key" : "without a configuration");
        CatLookServices::Parts p = parts(configured);
        p.customRoot = dir.filePath(configured ? "CustomCats/live" : "CustomCats/none");
        if (configured) p.customCatPublicKey = maker.keys.publicKey;
        CatLookServices services(std::move(p));
        std::vector<QString> changes;
        services.start([&](const QString& id) { changes.push_back(id); });
        EXPECT_EQ(services.customCats().root(), dir.filePath(configured ? "CustomCats/live" : "CustomCats/none"));
        std::optional<std::expected<QString, CustomCatAddError>> result;
        services.customCats().add(file, {}, [&](const auto& r) { result = r; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
        if (configured) {
            EXPECT_EQ(*result, QStringLiteral("custom-tiger-0a1b2c"));
            EXPECT_EQ(services.customCats().packs().size(), 1u);
        } else {
            EXPECT_EQ(*result, std::unexpected(CustomCatAddError::wrongBuild));
            EXPECT_TRUE(services.customCats().packs().empty());
        }
        services.customCats().remove(QStringLiteral("custom-tiger-0a1b2c"));
        // Removal reports even when nothing was stored. The unconfigured pass therefore sees one
        // change, from the removal, and the configured pass sees two, from the add and the
        // removal.
        EXPECT_EQ(changes, std::vector<QString>(configured ? 2 : 1, QString()));
    }
}

TEST_F(ServicesFixture, EachPublishedCatalogGetsAQuietUpdatePassFiveSecondsLater) {
    // v1 installed; the cache lists v2.
    LookFixture v1;
    const QByteArray pack1 = v1.pack();
    const CatCatalog::Look look1 = v1.look(pack1);
    {
        // The inner scope ends this store before the services open the same folder, so they start
        // from what is on disk.
        InstalledLooks store(root());
        const QString staged = root() + "/.partial-A";
        LookFixture::write(staged, pack1);
        ASSERT_TRUE(store.install(staged, look1, v1.manifest, "P", clock.now()).has_value());
    }
    LookFixture v2;
    // The extra bytes change the pack's digest while the look keeps its id, which is what makes
    // the second look an update of the first.
    v2.files["idle_000.png"] = FakeFrameReader::picture(64, 64) + " v2";
    const QByteArray pack2 = v2.pack();
    const CatCatalog::Look look2 = v2.look(pack2);
    // Placed before the services are created, so that a catalog is loaded without any network
    // answer and the first pass is already scheduled after start().
    LookFixture::write(root() + "/catalog-live.json", signedCatalog("2026-12-01T00:00:00Z", {look2}));
    server.answers["/live/packs/" + look2.pack.file.toLatin1()] = LoopbackServer::ok(pack2);
    // The daily check gets no answer within the test.

    CatLookServices services(parts(true));
    std::vector<QString> changes;
    services.start([&](const QString& id) { changes.push_back(id); });
    ASSERT_NE(services.catalog(), nullptr);
    ASSERT_EQ(scheduled.size(), 1u) << "the catalog loaded at creation";
    // This request stays unanswered because answers has no entry for its path, so the update below
    // can only come from the cached catalog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 5000));
    EXPECT_EQ(server.requests[0].path, "/live/catalog.json");

    runScheduled();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.empty(); }, 10000));
    EXPECT_EQ(changes, std::vector<QString>{look1.id});
    EXPECT_EQ(services.installed().index().look(look1.id)->sha256, look2.pack.sha256);
    EXPECT_EQ(services.downloader()->state(look1.id), std::nullopt) << "quiet";
}

TEST_F(ServicesFixture, ARefreshThatPublishesLeadsToASecondPass) {
    server.answers["/live/catalog.json"] = LoopbackServer::ok(signedCatalog("2026-12-02T00:00:00Z", {}));
    CatLookServices services(parts(true));
    services.start([](const QString&) {});
    EXPECT_TRUE(scheduled.empty()) << "nothing loaded, nothing to pass over";
    // The reply is handled once the event loop turns, which first happens in wait(), so a spy
    // attached after start() still catches the signal.
    QSignalSpy changed(services.catalog(), &CatCatalogService::catalogChanged);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(scheduled.size(), 1u);
    // The published catalog is empty, so the pass has no look to fetch; running it checks the five
    // second delay.
    runScheduled();
}
