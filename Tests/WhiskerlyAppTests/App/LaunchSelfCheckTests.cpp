/*
 * Checks how a launch deals with a broken chosen look, built-in look, settings file or page art. A
 * downloaded look is verified on another thread under a time budget; one that fails is removed,
 * recorded as a repair and, if the catalog is known, downloaded again. checkChosenLook reports
 * through its steps `then`, `checked` and `done`, which a test waits for with the event loop
 * whenever a verification is involved. The recorded outcomes feed the diagnostics line, and
 * takeNotice hands out what the user should be told, one matter at a time.
 */
#include "App/LaunchSelfCheck.h"

#include "CatLooks/CatCatalogService.h"
#include "CatLooks/CatCatalogSigner.h"
#include "CatLooks/CatLookDownloader.h"
#include "CatLooks/CatLookServices.h"
#include "CatLooks/InstalledLooks.h"
#include "Platform/IsoDate.h"
#include "Platform/UserDefaults.h"
#include "Theme/ArtLibrary.h"
#include "Theme/ArtNames.h"

#include "../../WhiskerlyCoreTests/CatLooks/LookFixture.h"
#include "AppTestSupport.h"
#include "CatLooks/LoopbackServer.h"
#include "CatLooks/TestLookServices.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// One downloaded look, "night-siamese", installed in a throw-away looks folder, and look services
// over it: unconfigured, or with the live catalog on a loopback server (cached beside the looks,
// or only on the server).
class LaunchSelfCheckTest : public ::testing::Test, public LookServicesWorld {
public:
    // With `cached`, a repair can start a download without the services being started. With
    // `onServerOnly`, the catalog is unknown until start has fetched it. With `none`, the services
    // get no configuration at all.
    enum class Catalog { none, cached, onServerOnly };

    // Two tests call this again for every case to bring back a look that the case before damaged
    // or removed. It therefore has to work on a looks folder that is already filled, and on one
    // that is gone.
    void SetUp() override {
        pack = look.pack();
        entry = look.look(pack);
        InstalledLooks store(root());
        const QString staged = root() + "/.partial-A";
        ASSERT_TRUE(LookFixture::write(staged, pack));
        ASSERT_TRUE(store.install(staged, entry, look.manifest, "P", clock.now()).has_value());
    }

    QString packPath() const { return root() + "/" + entry.pack.file; }

    // The catalog is put in its place before the services are made, so they never see it appear
    // halfway. The file lies in the looks folder, where SetUp does not clear it away.
    std::unique_ptr<CatLookServices> services(Catalog catalog) {
        const QByteArray published =
            signedCatalog(CatCatalog{1, *IsoDate::read("2026-12-01T00:00:00Z"), CatCatalog::Channel::live, {entry}});
        if (catalog == Catalog::cached) LookFixture::write(root() + "/catalog-live.json", published);
        if (catalog == Catalog::onServerOnly) server.answers["/live/catalog.json"] = LoopbackServer::ok(published);
        // The pack's fresh download gets no answer, so it stays under way.
        return std::make_unique<CatLookServices>(
            serviceParts(catalog != Catalog::none ? std::optional(liveConfig()) : std::nullopt));
    }

    // A check whose verification answers `answer` from the queue, counting its runs and whether
    // any ran on the main thread.
    LaunchSelfCheck::Environment verifying(std::expected<void, QString> answer) {
        LaunchSelfCheck::Environment environment;
        // Runs on a worker thread, so the two members it writes are atomic. The answer is captured
        // by value because the function lives on after verifying() has returned.
        environment.verify = [this, answer](const InstalledLook& record, const QString& path) {
            ++verifications;
            if (QThread::currentThread() == qApp->thread()) verifiedOnMain = true;
            EXPECT_EQ(record.id, look.manifest.id);
            EXPECT_EQ(path, packPath());
            return answer;
        };
        return environment;
    }

    LookFixture look;
    QByteArray pack;
    CatCatalog::Look entry;
    std::atomic<int> verifications = 0;
    std::atomic<bool> verifiedOnMain = false;
};

const QString siamese = QStringLiteral("night-siamese");

// For takeNotice: says that the look has not come back, so a notice is not dropped for that
// reason.
bool notInstalled(const QString&) { return false; }


// In all three cases there is nothing to verify, so `then` and `done` run inside checkChosenLook,
// before it returns. `checked` is left out because it belongs to a verification's answer.
TEST_F(LaunchSelfCheckTest, ALookThatIsNotDownloadedPassesAtOnceWithoutAVerification) {
    const auto configured = services(Catalog::cached);
    struct Case {
        const char* rule;
        QString id;
        CatLookServices* services;
    } cases[] = {
        {"the built-in look", QStringLiteral("orange-tabby"), configured.get()},
        {"an id no look has", QStringLiteral("no-such-look"), configured.get()},
        {"a downloaded look, but no look services", siamese, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        LaunchSelfCheck check(verifying({}));
        QStringList steps;
        check.checkChosenLook(c.id, c.services, LaunchSelfCheck::verificationBudgetMs, [&] { steps << "then"; },
                              [&] { steps << "checked"; }, [&] { steps << "done"; });
        EXPECT_EQ(steps, QStringList({"then", "done"})) << "at once, before any event";
        EXPECT_EQ(check.outcomes(), std::vector{SelfCheckOutcome::passed()});
        EXPECT_FALSE(check.checkingLookID());
        // Goes past the budget to show that no timer was left behind that would run `then` again.
        spin(LaunchSelfCheck::verificationBudgetMs + 100);
        EXPECT_EQ(steps, QStringList({"then", "done"}));
    }
    EXPECT_EQ(verifications, 0);
}

// Follows one look through both stages: the budget releases the scan, and the verification's
// answer later brings the rest.
TEST_F(LaunchSelfCheckTest, ASlowVerificationLetsTheScanGoAtTheBudgetAndAppliesTheLookWhenItAnswers) {
    const auto looks = services(Catalog::none);
    // Holds the verification on its worker thread until the release below, so the budget is
    // certain to run out first. On the main thread the acquire would block this test for good.
    QSemaphore answer;
    LaunchSelfCheck::Environment environment;
    environment.verify = [&](const InstalledLook&, const QString&) -> std::expected<void, QString> {
        ++verifications;
        if (QThread::currentThread() == qApp->thread()) verifiedOnMain = true;
        answer.acquire();
        return {};
    };
    LaunchSelfCheck check(std::move(environment));
    QStringList steps;
    check.checkChosenLook(siamese, looks.get(), LaunchSelfCheck::verificationBudgetMs, [&] { steps << "then"; },
                          [&] { steps << "checked"; }, [&] { steps << "done"; });
    EXPECT_EQ(check.checkingLookID(), siamese) << "the built-in look stands in meanwhile";
    EXPECT_TRUE(steps.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !steps.isEmpty(); }));
    EXPECT_EQ(steps, QStringList{"then"}) << "the budget ran out first";
    // The budget lets the scan go but does not end the verification: the look still counts as
    // being checked and no outcome is recorded before the answer.
    EXPECT_EQ(check.checkingLookID(), siamese);
    EXPECT_TRUE(check.outcomes().empty());

    answer.release();
    ASSERT_TRUE(waitUntil([&] { return steps.size() == 3; }));
    EXPECT_EQ(steps, QStringList({"then", "checked", "done"})) << "`then` does not run a second time";
    EXPECT_FALSE(check.checkingLookID());
    EXPECT_EQ(check.outcomes(), std::vector{SelfCheckOutcome::passed()});
    EXPECT_EQ(verifications, 1);
    EXPECT_FALSE(verifiedOnMain);
}

// Follows a repair from start to finish: the answer arrives, the look leaves the index and the
// disk, a fresh download starts, and the user gets one notice about it.
TEST_F(LaunchSelfCheckTest, AFailedVerificationRemovesTheLookStartsItsDownloadAndNamesIt) {
    const auto looks = services(Catalog::cached);
    std::vector<QString> changed;
    // Called here for the removal. The fresh download gets no answer from the server, so it can't
    // be the source of the one entry expected below.
    looks->downloader()->onInstalled = [&](const QString& id) { changed.push_back(id); };
    LaunchSelfCheck check(verifying(std::unexpected(QStringLiteral("wrongChecksum"))));
    QStringList steps;
    check.checkChosenLook(siamese, looks.get(), LaunchSelfCheck::verificationBudgetMs, [&] { steps << "then"; },
                          [&] { steps << "checked"; }, [&] { steps << "done"; });
    ASSERT_TRUE(waitUntil([&] { return steps.size() == 3; }));
    EXPECT_EQ(steps, QStringList({"then", "checked", "done"})) << "the answer came before the budget";
    // The budget's timer may still be pending when the answer comes early. Waiting past it shows
    // that `then` is not run twice.
    spin(LaunchSelfCheck::verificationBudgetMs + 100);
    EXPECT_EQ(steps.size(), 3) << "the budget's turn finds `then` already run";
    EXPECT_FALSE(verifiedOnMain);

    EXPECT_EQ(looks->installed().index().look(siamese), nullptr);
    EXPECT_FALSE(QFileInfo::exists(packPath()));
    EXPECT_TRUE(looks->downloader()->needsFreshDownload().contains(siamese));
    EXPECT_EQ(changed, std::vector{siamese}) << "the catalog is rescanned";
    // The request goes out over a real socket, so the test waits until the server has seen the
    // pack's path before it looks at the state.
    ASSERT_TRUE(waitUntil([&] { return !server.paths("/live/packs/" + entry.pack.file.toLatin1()).empty(); }));
    EXPECT_EQ(looks->downloader()->state(siamese), LookDownloadState(LookDownloading{}));
    // The `true` in the notice stands for a download that is under way. Compare the `false` in the
    // test about the waiting notice, where a download is needed but none runs.
    EXPECT_EQ(check.outcomes(), std::vector{SelfCheckOutcome::repaired({SelfCheckItem::chosenLook(siamese),
                                                                         QStringLiteral("wrongChecksum"),
                                                                         UserNotice::chosenLookUnavailable(siamese, true)})});
    EXPECT_EQ(check.takeNotice(looks.get(), notInstalled), std::optional(UserNotice::chosenLookUnavailable(siamese, true)));
    EXPECT_FALSE(check.takeNotice(looks.get(), notInstalled)) << "one notice per matter";

    // Repaired once: the look is gone from the index, so the next check has nothing to verify.
    check.checkChosenLook(siamese, looks.get(), LaunchSelfCheck::verificationBudgetMs, {}, {});
    // Read without waiting, since a look that is not in the index passes before checkChosenLook
    // returns. The count stays at the one verification from above.
    EXPECT_EQ(verifications, 1);
    EXPECT_EQ(check.outcomes().back(), SelfCheckOutcome::passed());
}

// Uses the real verification on real damage and checks which reason each kind of damage gets.
TEST_F(LaunchSelfCheckTest, TheInstalledLookCheckFailsAVanishedFolderAndAGarbledPack) {
    struct Case {
        const char* rule;
        std::function<void(LaunchSelfCheckTest&)> damage;
        // A pack of the wrong length is reported as wrongSize, as the one cut to 40 bytes shows.
        // To get wrongChecksum, the garbage must have exactly as many bytes as the pack.
        QString reason;
    } cases[] = {
        {"the looks folder vanished", [](LaunchSelfCheckTest& t) { QDir(t.root()).removeRecursively(); },
         QStringLiteral("missingFile")},
        {"the pack's bytes are garbage of the same size",
         [](LaunchSelfCheckTest& t) { LookFixture::write(t.packPath(), QByteArray(t.pack.size(), 'x')); },
         QStringLiteral("wrongChecksum")},
        {"the pack was cut short", [](LaunchSelfCheckTest& t) { LookFixture::write(t.packPath(), t.pack.left(40)); },
         QStringLiteral("wrongSize")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        SetUp();
        const auto looks = services(Catalog::none);
        // The damage comes after the services were built, so their index still names the look and
        // there is something to verify. Done earlier, a vanished folder would take the index with
        // it.
        c.damage(*this);
        LaunchSelfCheck check;  // the look services' own check
        bool checked = false;
        check.checkChosenLook(siamese, looks.get(), LaunchSelfCheck::verificationBudgetMs, {}, [&] { checked = true; });
        ASSERT_TRUE(waitUntil([&] { return checked; }));
        ASSERT_EQ(check.outcomes().size(), 1u);
        // The pointer is null for a check that passed, so it is tested before the reason is read.
        const auto* repair = check.outcomes()[0].repair();
        ASSERT_NE(repair, nullptr);
        EXPECT_EQ(repair->reason, c.reason);
        EXPECT_EQ(looks->installed().index().look(siamese), nullptr) << "removed without a downloader too";
    }
}

TEST_F(LaunchSelfCheckTest, AGarbledIndexLeavesNoDownloadedLookToVerify) {
    // Written before the services are built, which then read it as an index without looks. The
    // pack is still on the disk, but nothing names it any more, so the check passes without a
    // verification.
    ASSERT_TRUE(LookFixture::write(root() + "/installed.json", "{\"looks\": [garbage"));
    const auto looks = services(Catalog::none);
    EXPECT_TRUE(looks->installed().index().looks.empty());
    LaunchSelfCheck check(verifying({}));
    bool thenRan = false;
    check.checkChosenLook(siamese, looks.get(), LaunchSelfCheck::verificationBudgetMs, [&] { thenRan = true; }, {});
    EXPECT_TRUE(thenRan) << "the scan goes ahead at once";
    EXPECT_EQ(check.outcomes(), std::vector{SelfCheckOutcome::passed()});
    EXPECT_EQ(verifications, 0);
}

// The notice is not decided at the repair but when takeNotice is called, from the state of the
// catalog and the look at that moment. Without a catalog there is no download to offer, and
// nothing is said.
TEST_F(LaunchSelfCheckTest, AChosenLooksNoticeWaitsForTheCatalogAndIsDroppedWhenTheLookIsBack) {
    struct Case {
        const char* rule;
        Catalog catalog;
        // Whether the services are started, and the catalog fetched, between the repair and the
        // notice.
        bool catalogLoadsBeforeTheNotice;
        // What the question "is this look installed" is answered with when the notice is taken.
        bool backByTheNotice;
        std::optional<UserNotice> notice;
    } cases[] = {
        {"no catalog at the repair nor at the notice: nothing to say", Catalog::onServerOnly, false, false, std::nullopt},
        {"the catalog came after the repair: a download is needed, none runs", Catalog::onServerOnly, true, false,
         UserNotice::chosenLookUnavailable(siamese, false)},
        {"the fresh download finished before the notice", Catalog::cached, false, true, std::nullopt},
        {"no look services are configured", Catalog::none, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Installs the look again but leaves an old catalog file lying. The onServerOnly cases
        // therefore have to come before the one that writes the file; after it they would find a
        // catalog in the folder.
        SetUp();
        const auto looks = services(c.catalog);
        LaunchSelfCheck check(verifying(std::unexpected(QStringLiteral("cannotOpen"))));
        bool checked = false;
        check.checkChosenLook(siamese, looks.get(), LaunchSelfCheck::verificationBudgetMs, {}, [&] { checked = true; });
        ASSERT_TRUE(waitUntil([&] { return checked; }));
        EXPECT_EQ(looks->installed().index().look(siamese), nullptr);
        ASSERT_EQ(check.outcomes().size(), 1u);
        EXPECT_NE(check.outcomes()[0].repair(), nullptr) << "recorded whatever the catalog";
        if (c.catalog == Catalog::onServerOnly) {
            EXPECT_FALSE(looks->downloader()->state(siamese)) << "no download starts without the catalog";
            if (c.catalogLoadsBeforeTheNotice) {
                // The spy is set up before start, so the signal can't slip past it.
                QSignalSpy published(looks->catalog(), &CatCatalogService::catalogChanged);
                looks->start([](const QString&) {});
                ASSERT_TRUE(published.wait(5000));
            }
        }
        const auto notice = check.takeNotice(looks.get(), [&](const QString&) { return c.backByTheNotice; });
        EXPECT_EQ(notice, c.notice);
        // Asking uses the matter up even when the answer was nothing. In the third case the first
        // call was silent because the look was back; now it is said to be missing, and there is
        // still no notice.
        EXPECT_FALSE(check.takeNotice(looks.get(), notInstalled)) << "considered once";
    }
}

// The settings are recorded first but told second, so the order of the notices is that of
// takeNotice and not that of the checks.
TEST_F(LaunchSelfCheckTest, ABrokenBuiltInLookIsToldBeforeResetSettingsAndEachMatterOnce) {
    LaunchSelfCheck check;
    // The arguments point in different directions: `true` means that the settings file was
    // unreadable, while for the built-in look `false` is the bad news. checkPageArt takes the
    // names that failed to load, so an empty list is a pass.
    check.checkSettings(true);
    check.checkBundledLook(false);
    check.checkPageArt({});
    // Neither notice here is about a downloaded look, so takeNotice manages without services and
    // with an empty function.
    EXPECT_EQ(check.takeNotice(nullptr, {}), UserNotice::bundledLookBroken()) << "only the recovery dialog now";
    EXPECT_EQ(check.takeNotice(nullptr, {}), UserNotice::settingsReset()) << "the settings at the next notice step";
    EXPECT_FALSE(check.takeNotice(nullptr, {}));
    EXPECT_FALSE(check.allPassed());
    check.checkSettings(true);
    EXPECT_FALSE(check.takeNotice(nullptr, {})) << "a matter already raised stays quiet";
}

// The number of checks appears only when everything passed. As soon as one failed, the line lists
// the failures alone, joined by semicolons.
TEST_F(LaunchSelfCheckTest, TheDiagnosticsLineCountsTheNewestFiftyOutcomesOrJoinsTheFailures) {
    struct Case {
        const char* rule;
        std::function<void(LaunchSelfCheck&)> checks;
        QString line;
        // Counts passes as well as failures. In the case with two failures the line names two
        // outcomes, but three are kept.
        std::size_t kept;
    } cases[] = {
        {"nothing recorded", [](LaunchSelfCheck&) {}, QStringLiteral("all passed (0 checks)"), 0},
        {"one check: no singular", [](LaunchSelfCheck& c) { c.checkSettings(false); },
         QStringLiteral("all passed (1 checks)"), 1},
        {"two failures in order, passes left out",
         [](LaunchSelfCheck& c) {
             c.checkSettings(true);
             c.checkBundledLook(true);
             c.checkPageArt({QStringLiteral("home-hero"), QStringLiteral("empty-state")});
         },
         QStringLiteral("settingsFile: unreadable, kept aside, defaults in use; "
                        "pageArt(\"home-hero,empty-state\"): not loaded"),
         3},
        {"a repaired look and a missing built-in look",
         [](LaunchSelfCheck& c) {
             // Called directly and without services: the failure is recorded all the same, with
             // the reason given here.
             c.repairChosenLook(siamese, QStringLiteral("invalidLook(missingFrame)"), nullptr);
             c.checkBundledLook(false);
         },
         QStringLiteral("chosenLook(id: \"night-siamese\"): invalidLook(missingFrame); "
                        "bundledLook: orange-tabby missing or invalid"),
         2},
        {"51 outcomes: the oldest, a failure, is dropped",
         [](LaunchSelfCheck& c) {
             c.checkSettings(true);
             // One failure and 50 passes make 51 outcomes. With room for 50, the failure at the
             // front goes, and the line then reads as if everything had passed.
             for (int i = 0; i < 50; ++i) c.checkBundledLook(true);
         },
         QStringLiteral("all passed (50 checks)"), 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        LaunchSelfCheck check;
        c.checks(check);
        EXPECT_EQ(check.diagnosticsLine(), c.line);
        EXPECT_EQ(check.outcomes().size(), c.kept);
    }
}

// Builds a folder with all the pictures that are checked, spoils three of them in different ways
// and expects exactly those three names back.
TEST_F(LaunchSelfCheckTest, PageArtNamesTheFilesThatDoNotLoadInOrderDecodedOffTheMainThread) {
    QTemporaryDir art;
    const QStringList names = ArtNames::selfChecked();
    ASSERT_EQ(names.size(), 10);
    for (const QString& name : names) {
        QImage picture(8, 6, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(art.filePath(name + "_dark@2x.png")));
    }
    // popover-cat is missing, focus-sleep cut short, and empty-state claims more pixels than the
    // art kit decodes (4100 x 4100 at 4 bytes each is above its 64 MiB).
    QFile::remove(art.filePath("popover-cat_dark@2x.png"));
    {
        // Cut in half, the file is still there and still begins like a picture, so looking for the
        // file alone would not find the damage. The block closes it again before anything reads
        // it.
        QFile file(art.filePath("focus-sleep_dark@2x.png"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() / 2));
    }
    // At one bit per pixel the picture takes about 2 MB here. Decoded at 4 bytes per pixel it
    // would need 4100 x 4100 x 4 = 67,240,000 bytes, just above the 67,108,864 of 64 MiB.
    QImage huge(4100, 4100, QImage::Format_Mono);
    huge.fill(0);
    ASSERT_TRUE(huge.save(art.filePath("empty-state_dark@2x.png")));

    // Atomic because readArt runs away from the main thread, while the test reads both values
    // here.
    std::atomic<int> reads = 0;
    std::atomic<bool> onMain = false;
    LaunchSelfCheck::Environment environment;
    environment.readArt = [&](const QString& path) {
        ++reads;
        if (QThread::currentThread() == qApp->thread()) onMain = true;
        return ArtLibrary::read(path);
    };
    LaunchSelfCheck check(std::move(environment));
    // An optional, so that no answer yet can be told from an empty list, which would mean that
    // every picture loaded.
    std::optional<QStringList> missing;
    check.findMissingPageArt({art.path()}, [&](const QStringList& names) { missing = names; });
    EXPECT_FALSE(missing) << "the answer comes queued";
    ASSERT_TRUE(waitUntil([&] { return missing.has_value(); }));
    EXPECT_EQ(*missing, QStringList({"popover-cat", "focus-sleep", "empty-state"}));
    // One read for each of the ten names: popover-cat is tried too, although its file is gone.
    EXPECT_EQ(reads, 10);
    EXPECT_FALSE(onMain) << "nothing is decoded on the main thread";
    EXPECT_FALSE(ArtLibrary::holdsDecodedArt()) << "the art library keeps none of it";
    check.checkPageArt(*missing);
    EXPECT_EQ(check.diagnosticsLine(), QStringLiteral("pageArt(\"popover-cat,focus-sleep,empty-state\"): not loaded"));
    EXPECT_FALSE(check.takeNotice(nullptr, {})) << "missing art is for the report only";
}

// Destroys the check while its verification is running and shows that neither the answer nor the
// budget's timer reaches the steps afterwards.
TEST_F(LaunchSelfCheckTest, AVerificationStillOutWhenTheCheckGoesIsDropped) {
    const auto looks = services(Catalog::none);
    QSemaphore started;
    QSemaphore answer;
    LaunchSelfCheck::Environment environment;
    environment.verify = [&](const InstalledLook&, const QString&) -> std::expected<void, QString> {
        started.release();
        answer.acquire();
        // A failure on purpose. If it got through, the look would be repaired away, which the last
        // check would notice.
        return std::unexpected(QStringLiteral("cannotOpen"));
    };
    int ran = 0;
    auto check = std::make_unique<LaunchSelfCheck>(std::move(environment));
    check->checkChosenLook(siamese, looks.get(), LaunchSelfCheck::verificationBudgetMs, [&] { ++ran; },
                           [&] { ++ran; }, [&] { ++ran; });
    // Makes sure that the job is really running. Without this wait, the reset could come before
    // the verification had begun, and the test would show something else.
    ASSERT_TRUE(started.tryAcquire(1, 5000));
    // Has to come before the reset, which waits for the job. The other way round, each would wait
    // for the other and the test would hang.
    answer.release();
    check.reset();  // waits for the job in progress; its answer has nowhere to go
    spin(LaunchSelfCheck::verificationBudgetMs + 100);
    EXPECT_EQ(ran, 0) << "neither the answer nor the budget runs a step";
    EXPECT_NE(looks->installed().index().look(siamese), nullptr) << "no repair from a dropped answer";
}

}  // namespace
