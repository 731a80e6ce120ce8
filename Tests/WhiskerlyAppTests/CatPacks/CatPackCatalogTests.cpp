/*
 * Checks how CatPackCatalog builds its list from look folders written to a temporary directory and
 * from installed looks made in memory. The folder tests call the static readFolders and learn from
 * the captured log why a look was left out. The scan tests fill Settings callbacks, start scan()
 * and then pump the event loop, because the result reaches the catalog through posted events. Two
 * of them pass a job runner that only stores the jobs, which lets the test choose when a scan
 * finishes and in which order.
 */
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/MemoryPackSource.h"
#include "CatPacks/LogCapture.h"
#include "CatPacks/LookFixtures.h"
#include "Platform/ResourceBundle.h"

#include <QThread>
#include <atomic>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

std::vector<QString> idsOf(const std::vector<CatPack>& packs) {
    std::vector<QString> ids;
    for (const auto& pack : packs) ids.push_back(pack.manifest.id);
    return ids;
}

// Pumps this thread's event loop between checks, because a result posted to the main thread
// arrives only while events are processed. Returns false once timeoutMs has passed, so a scan that
// never publishes fails the test instead of hanging it.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

CatPack installedPack(const QString& id, const QString& name) {
    return CatPack{simpleManifest(id, name), std::make_shared<MemoryPackSource>(id, std::map<QString, QByteArray>{}),
                   QStringLiteral("installed:") + id + ".pcat", std::nullopt, false};
}

class CatPackCatalogTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString path() const { return root.path(); }
};

TEST_F(CatPackCatalogTest, ReadsValidFoldersInDisplayOrderAndSkipsTheRestWithAReason) {
    writeLook(path(), "toyger", simpleManifest("toyger", "Toyger"));
    writeLook(path(), "zed", simpleManifest("zed", "Zed"));
    writeLook(path(), "apple", simpleManifest("apple", "apple"));
    writeLook(path(), "orange-tabby", simpleManifest("orange-tabby", "Orange tabby"));
    writeLook(path(), "a", simpleManifest("calico", "Calico A"));  // id differs from the folder
    // Differs from its id in letter case alone, and is still refused as a mismatch.
    writeLook(path(), "Black-Heart", simpleManifest("black-heart", "Black heart"));
    writeFile(QDir(path()).filePath("no-manifest/idle_000.png"), pngBytes(64, 64));
    writeFile(QDir(path()).filePath("broken-json/cat.json"), "{\"schemaVersion\": 1,");
    writeFile(QDir(path()).filePath("loose-file.png"), pngBytes(4, 4));
    writeLook(path(), ".hidden-look", simpleManifest(".hidden-look", "Hidden"));
    // A look whose frame is a link to a picture outside its folder.
    const QString escaping = writeLook(path(), "escaper", simpleManifest("escaper", "Escaper"));
    writeFile(QDir(path()).filePath("outside.png"), pngBytes(64, 64));
    // The real frame has to go first, because QFile::link does not replace an existing file.
    QFile::remove(QDir(escaping).filePath("walk_002.png"));
    ASSERT_TRUE(QFile::link(QDir(path()).filePath("outside.png"), QDir(escaping).filePath("walk_002.png")));

    LogCapture log;
    const auto packs = CatPackCatalog::readFolders({path()});
    // The order is not plain alphabetical: orange-tabby and toyger come before apple and zed.
    EXPECT_EQ(idsOf(packs), (std::vector<QString>{"orange-tabby", "toyger", "apple", "zed"}));
    EXPECT_TRUE(log.contains("Cat pack a skipped: idMismatch(id: \"calico\", folder: \"a\")"));
    EXPECT_TRUE(log.contains("Cat pack Black-Heart skipped: idMismatch(id: \"black-heart\", folder: \"Black-Heart\")"));
    EXPECT_TRUE(log.contains("Cat pack no-manifest skipped: cat.json missing or unreadable"));
    EXPECT_TRUE(log.contains("Cat pack broken-json skipped: cat.json invalid: "));
    EXPECT_TRUE(log.contains("Cat pack escaper skipped: missingFrame(clip: \"walk\", file: \"walk_002.png\")"));
    // A loose file and a dot folder are passed over without a log line, even though the hidden
    // folder holds a manifest whose id matches its name.
    EXPECT_FALSE(log.contains("loose-file"));
    EXPECT_FALSE(log.contains("hidden-look"));

    const CatPack& orange = packs.front();
    EXPECT_EQ(orange.identity, QDir::cleanPath(QDir(path()).filePath("orange-tabby")));
    EXPECT_FALSE(orange.isCustom);
    EXPECT_FALSE(orange.previewFile.has_value());
    ASSERT_TRUE(orange.source);
    EXPECT_EQ(orange.source->name(), QStringLiteral("orange-tabby"));
}

TEST_F(CatPackCatalogTest, FrameNamesBeginningWithAColonAreFound) {
    // Joined with QDir::filePath, ":idle_000.png" would be taken for a resource path.
    CatManifest manifest = simpleManifest("colon", "Colon");
    manifest.clips[QStringLiteral("idle")].frames = {":idle_000", ":idle_001"};
    manifest.clips[QStringLiteral("walk")].frames = {":walk_000"};
    const QString folder = path() + "/colon";
    writeFile(folder + "/cat.json", manifest.encoded());
    for (const char* frame : {":idle_000.png", ":idle_001.png", ":walk_000.png"})
        writeFile(folder + "/" + frame, pngBytes(64, 64));

    LogCapture log;
    const auto packs = CatPackCatalog::readFolders({path()});
    EXPECT_EQ(idsOf(packs), std::vector<QString>{"colon"}) << log.lines().join("\n").toStdString();
    ASSERT_FALSE(packs.empty());
    EXPECT_EQ(packs.front().source->data(":walk_000.png"), pngBytes(64, 64));
}

TEST_F(CatPackCatalogTest, TheFirstFolderWithAnIdWinsAcrossRoots) {
    QTemporaryDir second;
    // Both looks are valid and share an id, so only the display name tells which root was kept.
    auto a = simpleManifest("calico", "Calico");
    writeLook(path(), "calico", a);
    auto b = simpleManifest("calico", "Calico again");
    writeLook(second.path(), "calico", b);
    LogCapture log;
    const auto packs = CatPackCatalog::readFolders({path(), second.path()});
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs.front().manifest.displayName, QStringLiteral("Calico"));
    EXPECT_TRUE(log.contains("Cat pack calico skipped: duplicate id"));
}

TEST_F(CatPackCatalogTest, ScanMergesInstalledLooksHidesAndPublishesOnTheMainThread) {
    writeLook(path(), "orange-tabby", simpleManifest("orange-tabby", "Orange tabby"));
    writeLook(path(), "white", simpleManifest("white", "White"));
    // Atomic because prepare writes it on a worker thread while this thread waits.
    std::atomic<bool> preparedOffMain{false};
    QThread* mainThread = QThread::currentThread();
    CatPackCatalog::Settings settings;
    settings.roots = {path()};
    settings.prepare = [&] { preparedOffMain = QThread::currentThread() != mainThread; };
    // One look clashes with a folder look and siamese comes twice, so both kinds of duplicate id
    // meet in one scan.
    settings.installed = [] {
        return std::vector<CatPack>{installedPack("orange-tabby", "Downloaded orange"), installedPack("siamese", "Siamese"),
                                    installedPack("siamese", "Second siamese")};
    };
    settings.hiddenBuiltIn = [] { return std::set<QString>{"white"}; };
    CatPackCatalog catalog(settings);
    QSignalSpy scanned(&catalog, &CatPackCatalog::hasScannedChanged);
    EXPECT_FALSE(catalog.hasScanned());

    LogCapture log;
    catalog.scan();
    ASSERT_TRUE(waitFor([&] { return catalog.hasScanned(); }));
    EXPECT_TRUE(preparedOffMain);
    EXPECT_EQ(idsOf(catalog.packs()), (std::vector<QString>{"orange-tabby", "siamese"}));
    // The folder look wins over the download with the same id, and the first siamese over the
    // second.
    EXPECT_EQ(catalog.pack("orange-tabby")->manifest.displayName, QStringLiteral("Orange tabby"));
    EXPECT_EQ(catalog.pack("siamese")->manifest.displayName, QStringLiteral("Siamese"));
    EXPECT_EQ(catalog.pack("white"), std::nullopt);
    EXPECT_EQ(scanned.count(), 1);
    EXPECT_TRUE(log.contains("valid in"));
    // The count of 3 includes the duplicates: of these three downloads only one siamese ends up in
    // the list.
    EXPECT_TRUE(log.contains("(3 downloaded, 1 built-in hidden)"));
}

TEST_F(CatPackCatalogTest, AnOlderScanFinishingLastDoesNotOverwriteTheNewerList) {
    std::vector<std::function<void()>> jobs;
    int call = 0;
    CatPackCatalog::Settings settings;
    // The names follow the order in which installed is called, so this test needs scan() itself to
    // call it: the older scan then gets call 1 and "old-look". Were it called inside the job, the
    // newer job, which runs first, would get "old-look" and the final check would fail.
    settings.installed = [&] {
        ++call;
        return std::vector<CatPack>{installedPack(call == 1 ? "old-look" : "new-look", "Look")};
    };
    CatPackCatalog catalog(settings, [&](std::function<void()> job) { jobs.push_back(std::move(job)); });
    QSignalSpy published(&catalog, &CatPackCatalog::packsChanged);
    catalog.scan();
    catalog.scan();
    ASSERT_EQ(jobs.size(), 2u);
    jobs[1]();  // the newer scan finishes first
    ASSERT_TRUE(waitFor([&] { return published.count() == 1; }));
    jobs[0]();  // then the older one
    // Gives a result posted by the older job the chance to arrive; without this the count below
    // would stay 1 even if stale results were published.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(idsOf(catalog.packs()), (std::vector<QString>{"new-look"}));
}

TEST_F(CatPackCatalogTest, AScanFinishingAfterTheCatalogIsGonePublishesNothing) {
    std::vector<std::function<void()>> jobs;
    bool ran = false;
    {
        // Settings and catalog end with this block, while jobs and ran are declared outside it
        // because the stored job still uses them afterwards.
        CatPackCatalog::Settings settings;
        settings.prepare = [&] { ran = true; };
        CatPackCatalog catalog(settings, [&](std::function<void()> job) { jobs.push_back(std::move(job)); });
        catalog.scan();
    }
    ASSERT_EQ(jobs.size(), 1u);
    // The settings and the catalog are both gone here, yet prepare must still run, so the job has
    // to own its copy of the callback.
    jobs[0]();
    EXPECT_TRUE(ran);
    // The result is posted for a catalog that no longer exists; it must be dropped.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST_F(CatPackCatalogTest, BundledRootsPreferResourcesCatsThenCats) {
    QTemporaryDir other;
    ASSERT_TRUE(QDir().mkpath(QDir(path()).filePath("Resources/Cats")));
    ASSERT_TRUE(QDir().mkpath(QDir(path()).filePath("Cats")));
    ASSERT_TRUE(QDir().mkpath(QDir(other.path()).filePath("Cats")));
    const ResourceBundle bundle({path(), other.path()});
    // Each root gives at most one folder: the first has both and yields Resources/Cats, the second
    // has only Cats.
    EXPECT_EQ(CatPackCatalog::bundledRoots(bundle),
              (QStringList{QDir(path()).filePath("Resources/Cats"), QDir(other.path()).filePath("Cats")}));
    // A root is searched for the subfolders and is not itself taken as one, so a root that already
    // is a Cats folder gives nothing.
    EXPECT_TRUE(CatPackCatalog::bundledRoots(ResourceBundle({QDir(path()).filePath("Resources/Cats")})).isEmpty());
}

TEST(CatPack, FirstIdleFrame) {
    CatPack pack;
    pack.manifest = simpleManifest("x", "X");
    // The listed order counts, not the number in the name.
    pack.manifest.clips["idle"].frames = {"idle_007", "idle_001"};
    EXPECT_EQ(pack.firstIdleFrame(), QStringLiteral("idle_007"));
    pack.manifest = CatManifest::fallbackDevPlaceholder();
    EXPECT_EQ(pack.firstIdleFrame(), QStringLiteral("idle_000"));
    // With no clips at all there is still a name to return, the default idle_000.
    pack.manifest.clips.clear();
    EXPECT_EQ(pack.firstIdleFrame(), QStringLiteral("idle_000"));
}

}  // namespace
