/*
 * Tests how the cat settings view model adds, shows, chooses and removes custom cats, with look
 * services and a catalogue working in a temporary directory. A file written by the maker goes
 * through addCustomCat into the services, whose change callback makes the catalogue scan, and the
 * new list then reaches the model as a tile. Both the add and the list arrive later, so the tests
 * wait before they read. Delayed work of the model is collected in the fixture, where a test runs
 * it by hand to let a message expire. Some tests replace the adding function to control progress
 * and outcome themselves.
 */
#include "Settings/CatSettingsViewModel.h"

#include "AppTestSupport.h"
#include "CatLooks/CatLookServices.h"
#include "CatLooks/CustomCats.h"
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/LookFixtures.h"
#include "CatPacks/MemoryPackSource.h"
#include "Platform/Clock.h"
#include "Settings/SettingsModelSupport.h"

#include "../CatLooks/CustomCatFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The source holds no files, because these tests compare ids and names and not pictures.
CatPack builtInLook(const QString& id, const QString& name) {
    return CatPack{simpleManifest(id, name), std::make_shared<MemoryPackSource>(id, std::map<QString, QByteArray>{}),
                   QStringLiteral("/looks/") + id, std::nullopt, false};
}

const QString tigerID = QStringLiteral("custom-tiger-stripe-0a1b2c");
const QString zedID = QStringLiteral("custom-zed-000001");
const QString ashID = QStringLiteral("custom-ash-000002");

}  // namespace

// The look services with a custom-cat key; the catalogue lists the built-in looks and the
// custom cats, and rescans whenever the custom cats change.
struct CustomCatModelFixture : ::testing::Test {
    // Declared first so that it is destroyed last, after the services that keep their files in it.
    QTemporaryDir dir;
    CountedStore counted;
    CountingSettingsStore& store = counted.store;
    FakeFrameReader reader;
    FixedClock clock{Date(820'000'000)};
    CustomCatMaker maker;
    // Read again at each scan through the installed callback, so a test can replace the list and
    // then call scan().
    std::vector<CatPack> looks{builtInLook("orange-tabby", "Orange Tabby"), builtInLook("white", "Snow")};
    std::unique_ptr<CatLookServices> services;
    std::unique_ptr<CatPackCatalog> catalog;
    // Work the model wants done later, with its delay in seconds. Nothing in here runs until a
    // test calls it.
    std::vector<std::pair<double, std::function<void()>>> scheduled;

    CustomCatModelFixture() {
        CatLookServices::Parts parts;
        parts.root = dir.filePath("Cats/live");
        parts.customRoot = dir.filePath("CustomCats/live");
        // The address points at the local machine, so these tests do not depend on a network.
        parts.config = CatLookConfig{QUrl("https://127.0.0.1:9/catalog.json"), QByteArray(32, 'k'),
                                     CatCatalog::Channel::live};
        // This has to be the public half of the maker's own keys, or the files from file() would
        // be turned down.
        parts.customCatPublicKey = maker.keys.publicKey;
        parts.reader = &reader;
        parts.clock = &clock;
        // Delayed work of the services is dropped; the model's own is caught in model().
        parts.schedule = [](double, std::function<void()>) {};
        services = std::make_unique<CatLookServices>(std::move(parts));
        CatPackCatalog::Settings settings;
        settings.installed = [this] {
            std::vector<CatPack> all = looks;
            for (CatPack& pack : services->customCats().packs()) all.push_back(std::move(pack));
            return all;
        };
        // The scan job runs on the spot instead of on another thread. The list still reaches the
        // model later, hence the wait in model().
        catalog = std::make_unique<CatPackCatalog>(settings, [](std::function<void()> job) { job(); });
        // Set once the catalogue exists, because the callback uses it.
        services->customCats().onChange = [this] { catalog->scan(); };
        catalog->scan();
    }

    std::unique_ptr<CatSettingsViewModel> model() {
        auto m = std::make_unique<CatSettingsViewModel>(store, catalog.get(), nullptr, nullptr, services.get());
        // Replaced before any message is shown, so that no real timer is started.
        m->schedule = [this](double seconds, std::function<void()> work) { scheduled.emplace_back(seconds, std::move(work)); };
        EXPECT_TRUE(waitUntil([&] { return !m->cats().empty(); }));
        return m;
    }
    // Two calls with different names and the same id give two files of one cat, which the test of
    // a repeated add needs.
    QString file(const QString& name, const QString& id, qint64 version = 1) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(LookFixture::write(path, maker.file(id, version)));
        return path;
    }
    static bool has(const CatEntries& entries, const QString& id) {
        return std::any_of(entries.begin(), entries.end(), [&](const CatCatalogEntry& e) { return e.id == id; });
    }
    // Adds through the model and waits for the cat to be among the looks.
    void added(CatSettingsViewModel& m, const QString& path, const QString& id) {
        m.addCustomCat(path);
        // The end of the add and the new list come to the model separately, so both are awaited. A
        // failed ASSERT leaves this helper and not the test that called it.
        ASSERT_TRUE(waitUntil([&] { return !m.addingCatProgress() && has(m.cats(), id); }, 20000));
    }
};

TEST_F(CustomCatModelFixture, AnAddShowsItsProgressAndEndsAsATileOrAMessage) {
    auto m = model();
    EXPECT_TRUE(m->supportsCustomCats());
    QSignalSpy progressSpy(m.get(), &CatSettingsViewModel::addingCatProgressChanged);
    std::vector<double> shown;
    // The end of an add comes through the same signal with no value, so just the values that are
    // present are collected.
    QObject::connect(m.get(), &CatSettingsViewModel::addingCatProgressChanged, m.get(), [&] {
        if (m->addingCatProgress()) shown.push_back(*m->addingCatProgress());
    });
    m->addCustomCat(file("tiger.mycat", tigerID));
    // The first step is set inside the call, before the event loop has run. This is how the next
    // add can already see that one is under way.
    EXPECT_EQ(m->addingCatProgress(), 0.05);
    m->addCustomCat(file("zed.mycat", zedID));  // dropped, not queued
    ASSERT_TRUE(waitUntil([&] { return !m->addingCatProgress() && has(m->cats(), tigerID); }, 20000));
    // Compared as a whole: the opening 0.05 and three further steps, with no repeats and nothing
    // from the dropped file.
    EXPECT_EQ(shown, (std::vector<double>{0.05, 0.3, 0.65, 0.9}));
    EXPECT_EQ(m->customCatMessage(), std::nullopt);
    EXPECT_EQ(services->customCats().index().cats.size(), 1u) << "the second file was never added";
    EXPECT_EQ(m->customTiles(), (CatEntries{{tigerID, "Tiger Stripe"}}));
    EXPECT_FALSE(has(m->tiles(), tigerID)) << "custom cats have their own tiles";
    EXPECT_TRUE(has(m->tiles(), "white"));

    // A different file name, but the same id and version 1, so it counts as the same cat.
    m->addCustomCat(file("again.mycat", tigerID));
    ASSERT_TRUE(waitUntil([&] { return !m->addingCatProgress(); }, 20000));
    EXPECT_EQ(m->customCatMessage(), "This cat is already added.");
    // The successful add scheduled nothing; the single entry is the 6 second expiry of this
    // message.
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].first, 6.0);
    scheduled[0].second();
    EXPECT_EQ(m->customCatMessage(), std::nullopt);
}

TEST_F(CustomCatModelFixture, EachFailureHasItsText) {
    auto m = model();
    struct Case {
        CustomCatAddError error;
        const char* text;
    };
    const Case cases[] = {
        {CustomCatAddError::damaged, "This file is damaged. Ask for a new copy."},
        {CustomCatAddError::wrongBuild, "This cat is for a different version of Mewtide."},
        {CustomCatAddError::alreadyAdded, "This cat is already added."},
        {CustomCatAddError::olderVersion, "You already have a newer version of this cat."},
        {CustomCatAddError::serverTrouble, "This cat couldn't be saved. Try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Fails inside the call, so done runs before addCustomCat has returned and the outcome can
        // be read without waiting.
        m->addCustomCatFile = [&](const QString&, CustomCats::Progress, CustomCats::Done done) {
            done(std::unexpected(c.error));
        };
        // The path is ignored by the replaced function, so no such file is needed. Each case has
        // to overwrite the message of the one before, whose expiry is not run here.
        m->addCustomCat("x.mycat");
        EXPECT_EQ(m->customCatMessage(), QString::fromUtf8(c.text));
        EXPECT_EQ(m->addingCatProgress(), std::nullopt);
    }
}

TEST_F(CustomCatModelFixture, ProgressNeverGoesBackAndSuccessClearsTheMessage) {
    auto m = model();
    CustomCats::Progress progress;
    CustomCats::Done done;
    int calls = 0;
    // Keeps both callbacks instead of calling them, which holds the add open until the test ends
    // it.
    m->addCustomCatFile = [&](const QString&, CustomCats::Progress p, CustomCats::Done d) {
        ++calls;
        progress = std::move(p);
        done = std::move(d);
    };
    // This message is up before the add begins, so there is something for the success to clear.
    m->showCustomCatMessage(QStringLiteral("This cat is already added."));
    m->addCustomCat("a.mycat");
    m->addCustomCat("b.mycat");
    EXPECT_EQ(calls, 1);
    progress(0.4);
    // A lower report is ignored: 0.3 after 0.4 leaves the shown progress at 0.4.
    progress(0.3);
    EXPECT_EQ(m->addingCatProgress(), 0.4);
    done(tigerID);
    EXPECT_EQ(m->addingCatProgress(), std::nullopt);
    EXPECT_EQ(m->customCatMessage(), std::nullopt);
    ASSERT_EQ(scheduled.size(), 1u);
    // The expiry of the cleared message is still waiting. Running it late must change nothing.
    scheduled[0].second();
    EXPECT_EQ(m->customCatMessage(), std::nullopt);
    progress(0.9);
    EXPECT_EQ(m->addingCatProgress(), std::nullopt) << "a report after the end changes nothing";
}

TEST_F(CustomCatModelFixture, ALaterMessageKeepsItsOwnSixSeconds) {
    auto m = model();
    m->showCustomCatMessage(QStringLiteral("first"));
    m->showCustomCatMessage(QStringLiteral("second"));  // 4 s later, say
    ASSERT_EQ(scheduled.size(), 2u);
    // An expiry that cleared whatever is on show would cut the second message down to 2 of its 6
    // seconds in this example.
    scheduled[0].second();  // the first one's 6 s are up
    EXPECT_EQ(m->customCatMessage(), "second");
    scheduled[1].second();
    EXPECT_EQ(m->customCatMessage(), std::nullopt);
    m->showCustomCatMessage(std::nullopt);
    EXPECT_EQ(scheduled.size(), 2u) << "clearing schedules nothing";
}

TEST_F(CustomCatModelFixture, RemovingTheChosenCatChoosesOrangeTabbyFirst) {
    auto m = model();
    added(*m, file("tiger.mycat", tigerID), tigerID);
    // An id that belongs to no custom cat is turned down and not stored.
    m->chooseCustom(QStringLiteral("custom-unknown-000000"));
    EXPECT_NE(store.preferences().selectedCatID, "custom-unknown-000000");
    m->chooseCustom(tigerID);
    EXPECT_EQ(store.preferences().selectedCatID, tigerID);
    EXPECT_EQ(m->replacementName(tigerID), "Orange Tabby");
    EXPECT_EQ(m->replacementName("white"), std::nullopt) << "a look not shown has nobody taking its place";

    std::optional<QString> chosenWhenRemoved;
    // Takes the place of the fixture's callback to read the stored choice at the moment the custom
    // cats change. It still has to scan, or the removed cat would stay in the model's list.
    services->customCats().onChange = [&] {
        chosenWhenRemoved = store.preferences().selectedCatID;
        catalog->scan();
    };
    m->removeCustom(tigerID);
    EXPECT_EQ(chosenWhenRemoved, "orange-tabby") << "chosen before the cat's files went";
    EXPECT_TRUE(services->customCats().index().cats.empty());
    ASSERT_TRUE(waitUntil([&] { return !has(m->cats(), tigerID); }));
    EXPECT_EQ(m->selectedCatID(), "orange-tabby");
}

TEST_F(CustomCatModelFixture, WithoutOrangeTabbyTheNextLookTakesThePlace) {
    // Calico is listed first here, so the answer Snow shows that the order of the installed list
    // does not decide.
    looks = {builtInLook("calico", "Calico"), builtInLook("white", "Snow")};
    catalog->scan();
    auto m = model();
    added(*m, file("tiger.mycat", tigerID), tigerID);
    m->chooseCustom(tigerID);
    EXPECT_EQ(m->replacementName(tigerID), "Snow") << "white comes first in the picker's order";
    // The tiger is now the only cat left, and it cannot take its own place.
    looks = {};
    catalog->scan();
    ASSERT_TRUE(waitUntil([&] { return m->cats().size() == 1; }));
    EXPECT_EQ(m->replacementName(tigerID), std::nullopt) << "nothing would be left";
}

TEST_F(CustomCatModelFixture, CustomTilesGoOldestFirst) {
    auto m = model();
    added(*m, file("zed.mycat", zedID), zedID);
    // The ten seconds give the two cats different adding times. Zed is older and goes first
    // although ash sorts before it by id, and the equal names cannot decide.
    clock.advance(10);
    added(*m, file("ash.mycat", ashID), ashID);
    EXPECT_EQ(m->customTiles(), (CatEntries{{zedID, "Tiger Stripe"}, {ashID, "Tiger Stripe"}}));
}

TEST(CustomCatModelWithoutServices, OffersNothing) {
    CountedStore counted;
    // Without a catalogue and look services an add is quietly ignored; it starts no progress that
    // nothing would end.
    CatSettingsViewModel m(counted.store, nullptr);
    EXPECT_FALSE(m.supportsCustomCats());
    EXPECT_TRUE(m.customTiles().empty());
    m.addCustomCat("tiger.mycat");
    EXPECT_EQ(m.addingCatProgress(), std::nullopt);
}
