/*
 * Runs the cat settings model over a counting store and a real look catalogue, and checks what it
 * mirrors, what it writes and how many writes that takes. Looks reach the model a turn of the
 * event loop after the catalogue publishes them, so tests wait for the list first, while edits to
 * the store show in the mirrors at once. A setter is followed by its commit, called by hand or
 * wired to the change signal, and the pair makes one write. The second fixture adds look services
 * with files on disk and a loopback server, for the download and update lists.
 */
#include "Settings/CatSettingsViewModel.h"

#include "AppTestSupport.h"
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/LookFixtures.h"
#include "CatPacks/MemoryPackSource.h"
#include "Platform/RecordingPrograms.h"
#include "Platform/SystemSettings.h"
#include "Settings/SettingsModelSupport.h"

#include "../../WhiskerlyCoreTests/CatLooks/LookFixture.h"
#include "../CatLooks/LoopbackServer.h"
#include "../CatLooks/TestLookServices.h"
#include "CatLooks/CatCatalogSigner.h"
#include "CatLooks/CatLookServices.h"
#include "CatLooks/InstalledLooks.h"
#include "Platform/Clock.h"
#include "Platform/UserDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The source behind the pack holds no files, so such a look can be listed, named and chosen but
// has no pictures to read.
CatPack catModelPack(const QString& id, const QString& name) {
    return CatPack{simpleManifest(id, name), std::make_shared<MemoryPackSource>(id, std::map<QString, QByteArray>{}),
                   QStringLiteral("installed:") + id, std::nullopt, false};
}

// Member order matters: the catalogue's loader reads looks through this, so looks is declared
// before catalog and outlives it. Models get raw pointers to catalog and trust, which is why tests
// keep them as locals that die before the fixture.
struct CatModelFixture : ::testing::Test {
    CountedStore counted;
    CountingSettingsStore& store = counted.store;
    std::vector<CatPack> looks{catModelPack("white", "Snow"), catModelPack("calico", "Calico"),
                               catModelPack("siamese", "Siamese")};
    std::unique_ptr<CatPackCatalog> catalog;
    SettingsTrustProbe trust;

    CatModelFixture() {
        CatPackCatalog::Settings settings;
        // Returns a copy of looks as it stands at the time of the scan, so a test edits the vector
        // and then calls scan() to publish the change.
        settings.installed = [this] { return looks; };
        // Runs the scan job inline on the calling thread, so no worker thread touches looks while
        // a test edits it.
        catalog = std::make_unique<CatPackCatalog>(settings, [](std::function<void()> job) { job(); });
        scan();
    }
    // A new list of looks, published on the catalogue (not yet seen by the models).
    void scan() {
        // The spy has to exist before the scan starts: the job runs inline, so a signal sent from
        // within scan() would otherwise be missed and the wait below would fail.
        QSignalSpy published(catalog.get(), &CatPackCatalog::packsChanged);
        catalog->scan();
        EXPECT_TRUE(waitUntil([&] { return published.count() > 0; }));
    }
    std::unique_ptr<CatSettingsViewModel> makeModel(const SystemSettings* settings = nullptr) {
        return std::make_unique<CatSettingsViewModel>(store, catalog.get(), &trust, settings);
    }
    // The model with the catalogue's first delivery in.
    std::unique_ptr<CatSettingsViewModel> makeReadyModel(const SystemSettings* settings = nullptr) {
        auto model = makeModel(settings);
        EXPECT_TRUE(waitUntil([&] { return !model->cats().empty(); }));
        return model;
    }
    // The record with everything but the listed changes undone, to compare with the stored one.
    static AppPreferences withoutCatChoice(AppPreferences p) {
        // Both sides of a comparison get the same default id, so the records are equal exactly
        // when nothing but the chosen cat differs.
        p.selectedCatID = AppPreferences().selectedCatID;
        return p;
    }
};

// Nothing turns the event loop before the first wait, so the first two checks see the model as its
// constructor left it: no looks, and no selection either, although the store already names calico.
TEST_F(CatModelFixture, LooksArriveOneTurnAfterConstructionAndAfterEachPublication) {
    store.update([](AppPreferences& p) { p.selectedCatID = QStringLiteral("calico"); });
    const auto model = makeModel();
    EXPECT_TRUE(model->cats().empty());
    EXPECT_EQ(model->selectedCatID(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !model->cats().empty(); }));
    EXPECT_EQ(model->cats().size(), 3u);
    EXPECT_EQ(model->cats().front().id, QStringLiteral("white"));  // listed first in the picker order
    EXPECT_EQ(model->selectedCatID(), QStringLiteral("calico"));

    // What the model shows at the moment the catalogue publishes: the new list comes a turn later.
    std::vector<std::size_t> seenAtPublication;
    // Direct slots run in the order they were connected. A model that refreshed straight from the
    // signal, in a slot connected before this one, would already show 4 looks here instead of 3.
    QObject::connect(catalog.get(), &CatPackCatalog::packsChanged, model.get(),
                     [&] { seenAtPublication.push_back(model->cats().size()); });
    looks.push_back(catModelPack("toyger", "Toyger"));
    scan();
    ASSERT_TRUE(waitUntil([&] { return model->cats().size() == 4u; }));
    EXPECT_EQ(seenAtPublication, std::vector<std::size_t>{3u});
}

// The stored choice and the shown one part ways here. Siamese is last in the vector, so pop_back
// removes the chosen look; the model falls back to white while the store still says siamese.
TEST_F(CatModelFixture, AChosenLookThatVanishesShowsTheFirstLookWithoutAWrite) {
    const auto model = makeReadyModel();
    model->selectCat(QStringLiteral("siamese"));
    store.resetCounts();
    SignalSpies spies(model.get());

    looks.pop_back();
    scan();
    ASSERT_TRUE(waitUntil([&] { return model->cats().size() == 2u; }));
    EXPECT_EQ(model->selectedCatID(), QStringLiteral("white"));
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(store.preferences().selectedCatID, QStringLiteral("siamese"));
    // Comparing the whole map also rules out further signals: the list and the selection are
    // announced once each, and no other mirror reports a change.
    EXPECT_EQ(spies.emitted(), (std::map<QString, int>{{"catsChanged", 1}, {"selectedCatIDChanged", 1}}));
}

// The limit counts visible characters, not UTF-16 units. One family is 8 units, so 30 of them are
// 240 units and still fit. One waving hand is 4 units, so 31 of them are cut from 124 units to
// 120; a cut at 30 units would leave seven hands and half of an eighth.
TEST_F(CatModelFixture, CommittedNamesKeepTheirFirstThirtyCharactersAsTheUserSeesThem) {
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // one character
    const QString waving = QStringLiteral("\U0001F44B\U0001F3FD");                         // hand and skin tone
    struct Case {
        const char* rule;
        QString typed;
        QString stored;
    };
    const std::vector<Case> cases{
        {"35 letters become 30", QString(35, QLatin1Char('a')), QString(30, QLatin1Char('a'))},
        {"30 joined emoji stay whole", family.repeated(30), family.repeated(30)},
        {"31 emoji lose only the last", waving.repeated(31), waving.repeated(30)},
        {"a short name stays", QStringLiteral("Mochi"), QStringLiteral("Mochi")},
    };
    const auto model = makeReadyModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        store.resetCounts();
        model->setCatName(c.typed);
        model->commitName();
        // A name that has to be cut still costs a single write: the long form is not stored first
        // and corrected afterwards.
        EXPECT_EQ(store.writes, 1);
        EXPECT_EQ(store.preferences().catName, c.stored);
        // The mirror takes the cut name too, so the model does not go on showing text that was not
        // stored.
        EXPECT_EQ(model->catName(), c.stored);
    }
}

// With the switch on, choosing a look may change two fields, the id and the name. Both go into one
// write, so no observer of the store sees the new look with the old name.
TEST_F(CatModelFixture, ALooksNameIsTakenInTheSameUpdateOnlyWhenItDiffers) {
    const auto model = makeReadyModel();
    store.update([](AppPreferences& p) {
        p.nameFollowsLook = true;
        p.catName = QStringLiteral("Calico");
    });

    store.resetCounts();
    AppPreferences before = store.preferences();
    model->selectCat(QStringLiteral("calico"));
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.preferences().selectedCatID, QStringLiteral("calico"));
    // The cat is already called Calico, so apart from the id the record must come out exactly as
    // it went in.
    EXPECT_EQ(withoutCatChoice(store.preferences()), withoutCatChoice(before));

    store.resetCounts();
    model->selectCat(QStringLiteral("siamese"));
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.preferences().catName, QStringLiteral("Siamese"));
    EXPECT_EQ(model->catName(), QStringLiteral("Siamese"));
    EXPECT_EQ(model->selectedCatID(), QStringLiteral("siamese"));

    // Turning the switch on names the cat after the chosen look at once; off keeps the name.
    store.update([](AppPreferences& p) {
        p.nameFollowsLook = false;
        p.catName = QStringLiteral("Mochi");
    });
    store.resetCounts();
    // The look chosen by now is siamese, from the step above, so the commit replaces Mochi with
    // Siamese in the same write that stores the switch.
    model->setNameFollowsLook(true);
    model->commitNameFollowsLook();
    EXPECT_EQ(store.writes, 1);
    EXPECT_TRUE(store.preferences().nameFollowsLook);
    EXPECT_EQ(store.preferences().catName, QStringLiteral("Siamese"));
    model->setNameFollowsLook(false);
    model->commitNameFollowsLook();
    EXPECT_EQ(store.preferences().catName, QStringLiteral("Siamese"));
}

// Each case edits the store directly and then asks the model, without any setter or commit. The
// edits must differ from the default preferences, or the check would hold before the edit was
// made.
TEST_F(CatModelFixture, EveryMirrorFollowsAnEditMadeElsewhere) {
    struct Case {
        const char* rule;
        std::function<void(AppPreferences&)> edit;
        std::function<bool(const CatSettingsViewModel&)> follows;
    };
    const std::vector<Case> cases{
        {"name", [](AppPreferences& p) { p.catName = QStringLiteral("Pixel"); },
         [](const CatSettingsViewModel& m) { return m.catName() == QStringLiteral("Pixel"); }},
        {"name follows look", [](AppPreferences& p) { p.nameFollowsLook = true; },
         [](const CatSettingsViewModel& m) { return m.nameFollowsLook(); }},
        {"activity", [](AppPreferences& p) { p.activityLevel = ActivityLevel::high; },
         [](const CatSettingsViewModel& m) { return m.activityLevel() == ActivityLevel::high; }},
        {"feelings", [](AppPreferences& p) { p.showFeelings = false; },
         [](const CatSettingsViewModel& m) { return !m.showFeelings(); }},
        {"dock perching", [](AppPreferences& p) { p.dockPerchingEnabled = false; },
         [](const CatSettingsViewModel& m) { return !m.dockPerchingEnabled(); }},
        {"size", [](AppPreferences& p) { p.size = 170; },
         [](const CatSettingsViewModel& m) { return m.size() == 170; }},
        {"shadow", [](AppPreferences& p) { p.catShadow = false; },
         [](const CatSettingsViewModel& m) { return !m.catShadow(); }},
        {"puff sound", [](AppPreferences& p) { p.puffSound = false; },
         [](const CatSettingsViewModel& m) { return !m.puffSound(); }},
        {"appear style", [](AppPreferences& p) { p.appearStyle = AppearStyle::pop; },
         [](const CatSettingsViewModel& m) { return m.appearStyle() == AppearStyle::pop; }},
        {"out of the way", [](AppPreferences& p) { p.outOfTheWay.setPointerDelay(3.0); },
         [](const CatSettingsViewModel& m) { return m.outOfTheWay().pointerDelay() == 3.0; }},
        {"energy", [](AppPreferences& p) { p.calmWhenBusy = true; },
         [](const CatSettingsViewModel& m) { return m.calmWhenBusy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Built without waiting for the looks, as these mirrors come from the store alone. The
        // event loop does not turn before the checks, so the late delivery of the looks cannot add
        // a signal to the count.
        const auto model = makeModel();
        SignalSpies spies(model.get());
        store.update(c.edit);
        EXPECT_TRUE(c.follows(*model));
        // Counts the kinds of signal, not the emissions: an edit to one field must not announce a
        // change in another.
        EXPECT_EQ(spies.emitted().size(), 1u);
        // Puts the defaults back so that the next case starts from them. The checks are done by
        // now, so what this makes the model emit no longer matters.
        counted.repository.update([](AppPreferences& p) { p = AppPreferences(); });
    }
}

// Every mirror a page sets, wired to its commit as a page would.
void wireCatCommits(CatSettingsViewModel& model) {
    using M = CatSettingsViewModel;
    // These commits also run when a mirror changes because another instance wrote to the store.
    // The counts in the test below hold only if a commit that finds nothing new to store does not
    // write.
    QObject::connect(&model, &M::catNameChanged, &model, &M::commitName);
    QObject::connect(&model, &M::nameFollowsLookChanged, &model, &M::commitNameFollowsLook);
    QObject::connect(&model, &M::sizeChanged, &model, &M::commitSize);
    QObject::connect(&model, &M::activityLevelChanged, &model, &M::commitActivityLevel);
    QObject::connect(&model, &M::appearStyleChanged, &model, &M::commitAppearStyle);
    QObject::connect(&model, &M::dockPerchingEnabledChanged, &model, &M::commitDockPerchingEnabled);
    QObject::connect(&model, &M::catShadowChanged, &model, &M::commitCatShadow);
    // The three energy switches share one commit, so a change to one of them hands on the state of
    // all three.
    QObject::connect(&model, &M::saveEnergyOnLowBatteryChanged, &model, &M::commitEnergy);
    QObject::connect(&model, &M::napWhenAwayChanged, &model, &M::commitEnergy);
    QObject::connect(&model, &M::calmWhenBusyChanged, &model, &M::commitEnergy);
    QObject::connect(&model, &M::showFeelingsChanged, &model, &M::commitShowFeelings);
    QObject::connect(&model, &M::outOfTheWayChanged, &model, &M::commitOutOfTheWay);
}

TEST_F(CatModelFixture, TwoWiredInstancesWriteEachEditOnceAndAStaleSwitchNeverRenamesTheCat) {
    trust.trusted = true;
    store.update([](AppPreferences& p) {
        p.nameFollowsLook = true;
        p.catName = QStringLiteral("Snow");
    });
    const auto panel = makeReadyModel();
    const auto window = makeReadyModel();
    wireCatCommits(*panel);
    wireCatCommits(*window);
    // Counting starts once both models are ready and wired, so the numbers below stand for the
    // edits alone.
    store.resetCounts();

    panel->setActivityLevel(ActivityLevel::low);
    panel->setSaveEnergyOnLowBattery(false);
    window->setShowFeelings(false);
    window->setDockPerchingEnabled(false);
    panel->setSize(200);
    // Five edits, five writes. If the other instance wrote back what it had just mirrored, the
    // total would be higher.
    EXPECT_EQ(store.writes, 5);
    EXPECT_EQ(window->activityLevel(), ActivityLevel::low);
    EXPECT_FALSE(window->saveEnergyOnLowBattery());
    EXPECT_FALSE(panel->showFeelings());
    EXPECT_FALSE(panel->dockPerchingEnabled());
    EXPECT_EQ(window->size(), 200);

    // The window stops the name following the look and renames the cat; the panel, picking a
    // look afterwards, must neither show the old name nor rename the cat with the old switch.
    window->setNameFollowsLook(false);
    window->setCatName(QStringLiteral("Biscuit"));
    // Two more edits, the switch and the name, take the count from 5 to 7; the pick below makes it
    // 8 and the last switch 9.
    EXPECT_EQ(store.writes, 7);
    EXPECT_EQ(panel->catName(), QStringLiteral("Biscuit"));
    EXPECT_FALSE(panel->nameFollowsLook());
    panel->selectCat(QStringLiteral("siamese"));
    EXPECT_EQ(store.writes, 8);
    EXPECT_EQ(store.preferences().catName, QStringLiteral("Biscuit"));
    EXPECT_EQ(store.preferences().selectedCatID, QStringLiteral("siamese"));
    EXPECT_EQ(window->selectedCatID(), QStringLiteral("siamese"));

    // Switching it on again in the panel names the cat after the look in that one write.
    panel->setNameFollowsLook(true);
    EXPECT_EQ(store.writes, 9);
    EXPECT_EQ(store.preferences().catName, QStringLiteral("Siamese"));
    EXPECT_EQ(window->catName(), QStringLiteral("Siamese"));
    EXPECT_TRUE(window->nameFollowsLook());
    // Commits run from change signals, and a write itself causes such signals in both models, so a
    // write started inside another one is the danger this count guards against.
    EXPECT_EQ(store.nestedWrites, 0);
}

// The missing permission leads to a prompt, not a refusal: the new value is stored with one write
// in all three cases, and only switching on without trust opens the settings program.
TEST_F(CatModelFixture, PerchingOnWithoutTrustOpensTheAccessibilitySettingsAndStillWrites) {
    struct Case {
        const char* rule;
        bool trusted;
        bool from;
        bool to;
        bool opens;
    };
    const std::vector<Case> cases{
        {"on, not trusted: opens", false, false, true, true},
        {"on, trusted: no prompt", true, false, true, false},
        {"off never prompts", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        RecordingPrograms programs;
        ASSERT_TRUE(programs.add(QStringLiteral("gnome-control-center")));
        const SystemSettings settings(programs.environment(QStringLiteral("GNOME")));
        trust.trusted = c.trusted;
        // The starting value is stored before the model is built, so the setter below makes a real
        // change, and before the counters are reset, so it is not counted.
        store.update([&](AppPreferences& p) { p.dockPerchingEnabled = c.from; });
        const auto model = makeModel(&settings);
        store.resetCounts();
        model->setDockPerchingEnabled(c.to);
        model->commitDockPerchingEnabled();
        EXPECT_EQ(store.writes, 1);
        EXPECT_EQ(store.preferences().dockPerchingEnabled, c.to);
        if (c.opens) {
            ASSERT_TRUE(waitUntil([&] { return programs.ran(QStringLiteral("gnome-control-center")); }));
            EXPECT_EQ(programs.arguments(QStringLiteral("gnome-control-center")),
                      QStringList{QStringLiteral("universal-access")});
        } else {
            // There is no event to wait for when nothing should start, so the loop runs for a
            // fixed while to give an unwanted launch time to show.
            spin(100);
            EXPECT_FALSE(programs.ran(QStringLiteral("gnome-control-center")));
        }
    }
}

// A null catalogue is a valid argument. A choice is still stored by its id, but the model reports
// no selection, as there is no look to match it with, and a later edit of the store does not
// change that.
TEST_F(CatModelFixture, WithoutACatalogueThereAreNoLooks) {
    CatSettingsViewModel model(store, nullptr);
    spin(20);
    EXPECT_TRUE(model.cats().empty());
    model.selectCat(QStringLiteral("calico"));
    EXPECT_EQ(store.preferences().selectedCatID, QStringLiteral("calico"));
    store.update([](AppPreferences& p) { p.catShadow = false; });
    EXPECT_EQ(model.selectedCatID(), std::nullopt);
}

}  // namespace

namespace {

// The look services behind the model: a cached catalogue, one installed look and a server.
struct CatModelLookServices : CatModelFixture, LookServicesWorld {
    std::unique_ptr<CatLookServices> services;
    // The catalogue offers both: moon was not installed at all, while nightV2 is a newer pack of
    // the look that the constructor installs from v1.
    CatCatalog::Look moon, nightV2;

    CatModelLookServices() {
        LookFixture v1;
        const QByteArray pack1 = v1.pack();
        {
            // This local store shadows the fixture's settings store. Its scope ends before the
            // services are built over the same folder, so they find the finished installation on
            // disk.
            InstalledLooks store(root());
            LookFixture::write(root() + "/.partial-A", pack1);
            EXPECT_TRUE(store.install(root() + "/.partial-A", v1.look(pack1), v1.manifest, "P", clock.now()).has_value());
        }
        LookFixture v2;
        // Changing one picture changes the bytes of the pack, which is what sets the catalogue's
        // entry apart from the installed v1 under the same id.
        v2.files["idle_000.png"] = FakeFrameReader::picture(64, 64) + " v2";
        nightV2 = v2.look(v2.pack());
        LookFixture moonLook(QStringLiteral("moon-cat"));
        moon = moonLook.look(moonLook.pack());
        LookFixture calico(QStringLiteral("calico"));
        CatCatalog catalog{1, Date(0), CatCatalog::Channel::live, {moon, calico.look(calico.pack()), nightV2}};
        // The signed list lies on disk before the services start, so they have a catalogue to
        // offer without asking the server.
        LookFixture::write(root() + "/catalog-live.json", signedCatalog(catalog));

        // Comes last because the installed look and the cached catalogue must already be in the
        // folder that the services are built over.
        services = std::make_unique<CatLookServices>(serviceParts(liveConfig()));
    }
};

TEST_F(CatModelLookServices, ListsDownloadableAndUpdatableLooksAndFollowsDownloads) {
    CatSettingsViewModel model(store, catalog.get(), &trust, nullptr, services.get());
    EXPECT_TRUE(model.downloadable().empty()) << "a turn after construction, not inside it";
    // Looks and downloads come from two sources, the pack catalogue and the services, so the wait
    // asks for both.
    ASSERT_TRUE(waitUntil([&] { return !model.cats().empty() && !model.downloadable().empty(); }));
    std::vector<QString> downloadable;
    for (const auto& look : model.downloadable()) downloadable.push_back(look.id);
    // Calico is left out because the pack catalogue already lists it. The night look is installed
    // on disk, but this fixture's pack catalogue does not read that folder, so it counts as not
    // usable and appears here as well as among the updates.
    EXPECT_EQ(downloadable, (std::vector<QString>{"moon-cat", "night-siamese"})) << "catalogue order, usable looks left out";
    ASSERT_EQ(model.updatable().size(), 1u);
    EXPECT_EQ(model.updatable()[0], nightV2);

    // The answer is set before the download starts, so the request meets a 404, which the model
    // reports as a server failure and keeps in its states.
    server.answers["/live/packs/" + moon.pack.file.toLatin1()] = LoopbackServer::status(404);
    services->downloader()->download(moon, DownloadMode::visible);
    ASSERT_TRUE(waitUntil([&] {
        const auto it = model.downloadStates().find("moon-cat");
        return it != model.downloadStates().end() && std::holds_alternative<LookDownloadFailed>(it->second);
    }));
    EXPECT_EQ(model.downloadStates().at("moon-cat"), LookDownloadState(LookDownloadFailed{DownloadFailure::server}));

    // Same store and same catalogue but no services. By now the services hold a list and a failed
    // download, and waiting for the looks makes sure that the empty lists are not just late ones.
    CatSettingsViewModel without(store, catalog.get(), &trust);
    ASSERT_TRUE(waitUntil([&] { return !without.cats().empty(); }));
    EXPECT_TRUE(without.downloadable().empty());
    EXPECT_TRUE(without.updatable().empty());
    EXPECT_TRUE(without.downloadStates().empty());
}

}  // namespace
