/*
 * Tests the pictures that the cat settings view model supplies: tile previews, pose frames and the
 * share picture, together with the badge on a tile. The idle frames are images of one colour, so
 * the middle pixel tells which frame, and which version of a look, came back. A preview is absent
 * at first; a decode or a download fills it later, and previewsChanged then names the look whose
 * picture can be asked for again. A counting source and a loopback server record how often files
 * and addresses are read, which shows whether work is repeated or a failure tried again.
 */
#include "Settings/CatSettingsViewModel.h"

#include "AppTestSupport.h"
#include "CatLooks/CatCatalogSigner.h"
#include "CatLooks/CatLookServices.h"
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/LookFixtures.h"
#include "CatPacks/MemoryPackSource.h"
#include "Platform/Clock.h"
#include "Platform/Crypto.h"
#include "Platform/UserDefaults.h"
#include "Settings/SettingsModelSupport.h"

#include "../../WhiskerlyCoreTests/CatLooks/LookFixture.h"
#include "../CatLooks/LoopbackServer.h"
#include "../CatLooks/TestLookServices.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The colours lie far enough apart to tell frames by one pixel. Without a shift the index here is
// the frame number.
const QColor frameColors[] = {QColor(220, 40, 40), QColor(40, 200, 40), QColor(40, 40, 220), QColor(230, 200, 30)};

// A look's files in memory that counts how often it is read, from any thread.
class CountingSource final : public CatPackSource {
public:
    CountingSource(QString name, std::map<QString, QByteArray> files) : inner_(std::move(name), std::move(files)) {}
    QString name() const override { return inner_.name(); }
    std::vector<QString> fileNames() const override { return inner_.fileNames(); }
    std::optional<QByteArray> data(const QString& name) const override {
        // Reading a file's bytes counts, listing the names does not, so the number grows with
        // decoding and not with a scan that just lists files.
        ++reads;
        return inner_.data(name);
    }
    // Mutable because data() is const, and atomic because a decode may read while the test looks
    // at the number.
    mutable std::atomic<int> reads{0};

private:
    MemoryPackSource inner_;
};

// Four idle frames in four colours (the first one `size` pixels square), or one that is no picture.
CatPack pictureLook(const QString& id, const QString& identity, int colorShift = 0, bool broken = false,
                    int size = 300) {
    // The shift selects the first colour: with colorShift 1, frames 0 to 3 get the colours 1, 2, 3
    // and 0. A new identity together with a new shift makes changed files visible in every frame.
    CatManifest manifest = simpleManifest(id, id);
    manifest.clips[QStringLiteral("idle")].frames = {"idle_000", "idle_001", "idle_002", "idle_003"};
    std::map<QString, QByteArray> files;
    // The names have to agree with the frames in the manifest, so the number is padded to three
    // digits: idle_000.png to idle_003.png.
    for (int i = 0; i < 4; ++i)
        files[QStringLiteral("idle_%1.png").arg(i, 3, 10, QLatin1Char('0'))] =
            pngBytes(i == 0 ? size : 64, i == 0 ? size : 64, frameColors[(i + colorShift) % 4]);
    // Frame 0 is the one a preview is cut from, so spoiling it alone is enough to make the preview
    // fail.
    if (broken) files["idle_000.png"] = "not a picture";
    return CatPack{manifest, std::make_shared<CountingSource>(id, files), identity, std::nullopt, false};
}

// The centre lies away from the edges, where scaling could blend in something else.
QColor middle(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

// The signal carries the look's id as its first argument.
bool announced(const QSignalSpy& spy, const QString& id) {
    for (const auto& arguments : spy)
        if (arguments.at(0).toString() == id) return true;
    return false;
}
int announcements(const QSignalSpy& spy, const QString& id) {
    int count = 0;
    for (const auto& arguments : spy) count += arguments.at(0).toString() == id;
    return count;
}

}  // namespace

struct LookPicturesFixture : ::testing::Test {
    CountedStore counted;
    CountingSettingsStore& store = counted.store;
    std::vector<CatPack> looks{pictureLook("white", "white#1"), pictureLook("calico", "calico#1", 1)};
    std::unique_ptr<CatPackCatalog> catalog;

    LookPicturesFixture() {
        CatPackCatalog::Settings settings;
        // Copies the list at each scan, but the copies share their sources, so reads made through
        // the catalogue are visible in source().
        settings.installed = [this] { return looks; };
        catalog = std::make_unique<CatPackCatalog>(settings, [](std::function<void()> job) { job(); });
        rescan();
    }
    void rescan() {
        // The spy is in place before the scan, so a list published during the call is not missed.
        // The wait ends when the catalogue has published; a model may take the list in later, so
        // tests wait for that separately.
        QSignalSpy published(catalog.get(), &CatPackCatalog::packsChanged);
        catalog->scan();
        EXPECT_TRUE(waitUntil([&] { return published.count() > 0; }));
    }
    std::unique_ptr<CatSettingsViewModel> readyModel() {
        auto model = std::make_unique<CatSettingsViewModel>(store, catalog.get());
        EXPECT_TRUE(waitUntil([&] { return !model->cats().empty(); }));
        return model;
    }
    // The cast holds because the looks in these tests come from pictureLook, which always makes a
    // CountingSource. The look is taken from the current list, so after looks is replaced the
    // count is that of the new source.
    const CountingSource& source(const QString& id) const {
        for (const CatPack& pack : looks)
            if (pack.manifest.id == id) return static_cast<const CountingSource&>(*pack.source);
        throw std::logic_error("no such look");
    }
};

TEST_F(LookPicturesFixture, APreviewIsFirstAbsentThenAnnouncedOnceThenThere) {
    // Made directly, because readyModel() would already have waited for the looks, and the state
    // before they arrive is part of the test.
    CatSettingsViewModel model(store, catalog.get());
    QSignalSpy spy(&model, &CatSettingsViewModel::previewsChanged);
    EXPECT_EQ(model.previewImage("white"), std::nullopt) << "before the looks arrive there is nothing to cut";
    ASSERT_TRUE(waitUntil([&] { return !model.cats().empty(); }));
    // Five requests while the picture is being decoded, as repeated repaints would make. They have
    // to share one decode.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(model.previewImage("white"), std::nullopt) << "decoding, not yet there";
    ASSERT_TRUE(waitUntil([&] { return announced(spy, "white"); }));
    const auto image = model.previewImage("white");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(128, 128)) << "64 points at twice the pixels, cut from 300";
    EXPECT_EQ(image->devicePixelRatio(), 2.0);
    EXPECT_EQ(middle(*image), frameColors[0]) << "the first idle frame";
    // Leaves time for a second announcement to turn up before they are counted.
    spin(50);
    EXPECT_EQ(announcements(spy, "white"), 1) << "one decode however often it was asked for";
    EXPECT_TRUE(announced(spy, "calico")) << "the model warms every tile";
}

TEST_F(LookPicturesFixture, AFailedDecodeIsTriedAgainOnlyWithTheNextLookList) {
    looks = {pictureLook("white", "white#1", 0, true), pictureLook("calico", "calico#1", 1)};
    rescan();
    auto model = readyModel();
    QSignalSpy spy(model.get(), &CatSettingsViewModel::previewsChanged);
    // One queue: once calico's picture is in, white's decode has failed.
    ASSERT_TRUE(waitUntil([&] { return model->previewImage("calico").has_value(); }));
    // Taken after white's first attempt has failed, so growth from here on means a new attempt.
    const int reads = source("white").reads;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(model->previewImage("white"), std::nullopt);
    spin(50);
    EXPECT_EQ(source("white").reads, reads) << "no decode per repaint";
    EXPECT_FALSE(announced(spy, "white")) << "a failure announces nothing";

    // Neither files nor identities change; the newly published list alone has to reopen the failed
    // look. No preview is requested after it, so the new reads come from the model's own warming.
    rescan();
    EXPECT_TRUE(waitUntil([&] { return source("white").reads > reads; })) << "the next list tries again";
}

TEST_F(LookPicturesFixture, ANewIdentityDropsPreviewsAndPoseFrames) {
    auto model = readyModel();
    ASSERT_TRUE(waitUntil([&] { return model->previewImage("white").has_value(); }));
    // Reading a pose here means that a frame of the old identity has been cut before the files
    // change.
    ASSERT_EQ(middle(*model->poseImage("white", "idle", 0)), frameColors[0]);

    // White gets a new identity and a shift of 2, so its frame 0 goes from colour 0 to colour 2.
    // Calico keeps both and has to look the same afterwards.
    looks = {pictureLook("white", "white#2", 2), pictureLook("calico", "calico#1", 1)};
    rescan();
    // The old picture must not stay on show until the new one is ready, so the test waits for the
    // gap first and then for its end.
    ASSERT_TRUE(waitUntil([&] { return !model->previewImage("white").has_value(); })) << "the old picture goes";
    ASSERT_TRUE(waitUntil([&] { return model->previewImage("white").has_value(); }));
    EXPECT_EQ(middle(*model->previewImage("white")), frameColors[2]);
    EXPECT_EQ(middle(*model->poseImage("white", "idle", 0)), frameColors[2]) << "cut again from the new files";
    EXPECT_EQ(middle(*model->poseImage("calico", "idle", 0)), frameColors[1]);
}

TEST_F(LookPicturesFixture, AModelMadeJustNowAlreadyKnowsWhichLookToDraw) {
    store.update([](AppPreferences& p) { p.selectedCatID = QStringLiteral("calico"); });
    CatSettingsViewModel model(store, catalog.get());
    EXPECT_EQ(model.selectedCatID(), std::nullopt) << "the looks come a turn later";
    // The model's own list is still empty at this point, so this answer has to come without it.
    EXPECT_EQ(model.shownCatID(), "calico");
    // Calico is shifted by 1 and position 0.5 of four frames is frame 2, so colour 1 + 2 = 3 is
    // expected.
    const auto pose = model.poseImage(*model.shownCatID(), "idle", 0.5);
    ASSERT_TRUE(pose.has_value()) << "the cat's menu opened first thing still gets its picture";
    EXPECT_EQ(middle(*pose), frameColors[3]);
    store.update([](AppPreferences& p) { p.selectedCatID = QStringLiteral("gone"); });
    EXPECT_EQ(model.shownCatID(), "white") << "a stored look that is not there resolves like the model does";
}

TEST_F(LookPicturesFixture, PoseFramesFollowThePositionAndNeverLeaveTheClip) {
    auto model = readyModel();
    struct Case {
        const char* rule;
        double at;
        int frame;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The rows fit position times 4, cut to a whole number and held between 0 and 3: 0.5 gives 2,
    // 0.99 gives 3.96 and so 3, and 1 gives 4, held at 3. A value such as 1e300 must be limited
    // before it becomes an integer, since it fits none. Infinity goes to the first frame, unlike a
    // merely huge number, which goes to the last.
    const Case cases[] = {
        {"0 is the first frame", 0, 0},         {"a half is the third of four", 0.5, 2},
        {"just below 1 is the last", 0.99, 3},  {"1 is the last frame", 1, 3},
        {"not a number counts as 0", nan, 0},   {"infinity counts as 0", inf, 0},
        {"minus infinity counts as 0", -inf, 0}, {"below 0 is the first", -3, 0},
        {"far past 1 is the last", 1e300, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto image = model->poseImage("white", "idle", c.at);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(middle(*image), frameColors[c.frame]);
        EXPECT_EQ(image->devicePixelRatio(), 2.0);
    }
    // The 300 pixel square fits into 256 by 256 with its shape kept, so the result is 256 on both
    // sides.
    EXPECT_EQ(model->poseImage("white", "idle", 0)->size(), QSize(300, 300).scaled(256, 256, Qt::KeepAspectRatio));
    EXPECT_EQ(model->poseImage("white", "no-such-clip", 0.5), std::nullopt);
    EXPECT_EQ(model->poseImage("", "idle", 0.5), std::nullopt) << "no chosen look";
}

TEST_F(LookPicturesFixture, TheSharePictureFallsBackToOrangeTabby) {
    // The chosen look cannot supply its first idle frame. Orange tabby begins with colour 3, so
    // the colour tells whose picture came back.
    looks = {pictureLook("white", "white#1", 0, true), pictureLook("orange-tabby", "orange#1", 3)};
    rescan();
    store.update([](AppPreferences& p) { p.selectedCatID = QStringLiteral("white"); });
    auto model = readyModel();
    const auto image = model->shareImage();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(middle(*image), frameColors[3]);
    // The frame is 300 pixels wide, below the limit, and keeps its size. Its pixel ratio is 1,
    // where previews and poses have 2.
    EXPECT_EQ(image->width(), 300) << "at most 600 pixels, never enlarged";
    EXPECT_EQ(image->devicePixelRatio(), 1.0);
}

TEST(CatTileBadges, EachLookShowsWhatItsDownloadAllows) {
    using Kind = CatTileBadge::Kind;
    using Facts = CatTileBadge::Facts;
    // One value for each stage a download can show here. A row that names no state is a look with
    // no download started.
    const LookDownloadState running = LookDownloading{0.4};
    const LookDownloadState done = LookInstalled{};
    const LookDownloadState failed = LookDownloadFailed{DownloadFailure::server};
    struct Case {
        const char* rule;
        Facts facts;
        std::optional<CatTileBadge> badge;
    };
    // Running and finished downloads both show as progress, 0.4 and 1.0, the latter until the look
    // list catches up. After a failure an update simply offers itself again, while a first
    // download says "Try again", unless being offline takes precedence. The updatable fact has no
    // effect unless downloaded is set too.
    const Case cases[] = {
        {"a built-in look has none", {}, std::nullopt},
        {"an up-to-date downloaded look has none", {.downloaded = true, .hasDownloader = true}, std::nullopt},
        {"an outdated one shows its update", {.downloaded = true, .updatable = true, .hasDownloader = true},
         CatTileBadge::of(Kind::update)},
        {"an outdated one offline", {.downloaded = true, .updatable = true, .hasDownloader = true, .offline = true},
         CatTileBadge::of(Kind::updateOffline)},
        {"an update that runs", {.downloaded = true, .updatable = true, .state = running, .hasDownloader = true},
         CatTileBadge::progress(0.4)},
        {"an update that is in, before the list changes",
         {.downloaded = true, .updatable = true, .state = done, .hasDownloader = true}, CatTileBadge::progress(1.0)},
        {"a failed update offers the update again",
         {.downloaded = true, .updatable = true, .state = failed, .hasDownloader = true},
         CatTileBadge::of(Kind::update)},
        {"a custom cat listed as updatable is not a downloaded look", {.updatable = true, .hasDownloader = true},
         std::nullopt},
        {"a catalogue look", {.downloadable = true, .hasDownloader = true}, CatTileBadge::of(Kind::download)},
        {"a catalogue look without a downloader", {.downloadable = true}, CatTileBadge::of(Kind::download)},
        {"a catalogue look offline", {.downloadable = true, .hasDownloader = true, .offline = true},
         CatTileBadge::of(Kind::offline)},
        {"a catalogue look to download afresh",
         {.downloadable = true, .hasDownloader = true, .needsFreshDownload = true},
         CatTileBadge::of(Kind::freshDownload)},
        {"a download that runs", {.downloadable = true, .state = running, .hasDownloader = true},
         CatTileBadge::progress(0.4)},
        {"a download that is in", {.downloadable = true, .state = done, .hasDownloader = true},
         CatTileBadge::progress(1.0)},
        {"a failed download", {.downloadable = true, .state = failed, .hasDownloader = true},
         CatTileBadge::failed("Try again")},
        {"a failed download while offline", {.downloadable = true, .state = failed, .hasDownloader = true, .offline = true},
         CatTileBadge::of(Kind::offline)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(CatTileBadge::choose(c.facts), c.badge);
    }
}

// The catalogue's previews beside it on a loopback server.
struct RemotePreviewFixture : LookPicturesFixture, LookServicesWorld {
    std::unique_ptr<CatLookServices> services;
    const QByteArray picture = pngBytes(96, 96, frameColors[1]);
    // The members build on one another in this order: the name takes the first 12 hex digits of
    // the picture's SHA-256, and the path takes the name. Reordering them would use a value before
    // it is made.
    const QString previewFile = QStringLiteral("moon-cat-") + Crypto::sha256Hex(picture).left(12) + ".png";
    const QByteArray previewPath = "/live/previews/" + previewFile.toLatin1();

    RemotePreviewFixture() {
        // The signed catalogue is written before the services are made, so that they can find
        // moon-cat on disk when they start.
        QDir().mkpath(root());
        LookFixture moonLook(QStringLiteral("moon-cat"));
        CatCatalog::Look moon = moonLook.look(moonLook.pack());
        // The entry names the digest of exactly this picture, so other bytes served under the same
        // path do not match it.
        moon.preview = {previewFile, Crypto::sha256Hex(picture)};
        LookFixture::write(root() + "/catalog-live.json",
                           signedCatalog(CatCatalog{1, Date(0), CatCatalog::Channel::live, {moon}}));
        services = std::make_unique<CatLookServices>(serviceParts(liveConfig()));
    }
    std::unique_ptr<CatSettingsViewModel> servicedModel() {
        auto model = std::make_unique<CatSettingsViewModel>(store, catalog.get(), nullptr, nullptr, services.get());
        // Installed looks and downloadable ones are separate lists, so both are awaited; moon-cat
        // is in the second.
        EXPECT_TRUE(waitUntil([&] { return !model->cats().empty() && !model->downloadable().empty(); }));
        return model;
    }
};

TEST_F(RemotePreviewFixture, ACatalogueLookIsFetchedOnceAndThenShown) {
    // Set before the model exists, because the model may ask for previews as soon as it has its
    // lists.
    server.answers[previewPath] = LoopbackServer::ok(picture);
    auto model = servicedModel();
    QSignalSpy spy(model.get(), &CatSettingsViewModel::previewsChanged);
    EXPECT_EQ(model->previewImage("moon-cat"), std::nullopt);
    EXPECT_EQ(model->previewImage("moon-cat"), std::nullopt) << "the fetch in flight starts nothing";
    ASSERT_TRUE(waitUntil([&] { return announced(spy, "moon-cat"); }));
    EXPECT_EQ(server.paths(previewPath).size(), 1u);
    const auto image = model->previewImage("moon-cat");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(middle(*image), frameColors[1]);
    // Having the preview does not install the look: its badge still offers the download.
    EXPECT_EQ(model->tileBadge("moon-cat"), CatTileBadge::of(CatTileBadge::Kind::download));
    EXPECT_EQ(model->tileBadge("white"), std::nullopt);
}

TEST_F(RemotePreviewFixture, AFailedFetchWaitsForTheNextList) {
    struct Case {
        const char* rule;
        QByteArray answer;
    };
    // The second answer is the right picture with 4 MiB of zero bytes behind it, so it exceeds the
    // limit by the picture's own length.
    const Case cases[] = {
        {"a picture with another digest", LoopbackServer::ok(pngBytes(96, 96, frameColors[2]))},
        {"a picture over 4 MiB", LoopbackServer::ok(picture + QByteArray(4 * 1024 * 1024, '\0'))},
        {"not found", LoopbackServer::status(404)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The requests are counted afresh and the model is new for each row, so a failure
        // remembered by the previous model does not carry over.
        server.requests.clear();
        server.answers[previewPath] = c.answer;
        auto model = servicedModel();
        QSignalSpy spy(model.get(), &CatSettingsViewModel::previewsChanged);
        EXPECT_EQ(model->previewImage("moon-cat"), std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return server.paths(previewPath).size() == 1; }));
        // Gives the answer time to arrive and be turned down. Otherwise the requests below could
        // meet a fetch still in flight, which would hide a missing rule about failed ones.
        spin(300);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(model->previewImage("moon-cat"), std::nullopt);
        spin(200);
        EXPECT_EQ(server.paths(previewPath).size(), 1u) << "not fetched again on its own";
        EXPECT_FALSE(announced(spy, "moon-cat"));

        // The looks are unchanged; publishing a list again is what lifts the block.
        rescan();
        EXPECT_TRUE(waitUntil([&] {
            (void)model->previewImage("moon-cat");
            // The wait asks for the preview each time round, because the new list may reach the
            // model after rescan() has returned, and a single early request would still meet the
            // old failure.
            return server.paths(previewPath).size() == 2;
        })) << "a new look list allows one more try";
    }
}
