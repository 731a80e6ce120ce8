/*
 * Clicks, types and drops on a real cat settings page and checks the widgets together with the
 * models and the store behind them. The fixture builds from the bottom up: look services, the
 * catalogue that gathers their packs, the reminder and application models, the cat model and
 * finally the page. Adding or removing a cat makes the catalogue scan again, and the page follows
 * a little later, which is why tests wait or process events before they look at tiles. Dialogs,
 * file panels and delayed work are recorded instead of carried out, so a test runs a dialog's
 * action itself.
 */
#include "Settings/CatSettingsView.h"

#include "AppTestSupport.h"
#include "CatLooks/CatLookDownloader.h"
#include "CatLooks/CatLookServices.h"
#include "CatLooks/CustomCats.h"
#include "CatLooks/InstalledLooks.h"
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatPreviewView.h"
#include "CatPacks/LookFixtures.h"
#include "CatPacks/MemoryPackSource.h"
#include "Platform/Clock.h"
#include "Platform/NetworkReachability.h"
#include "Settings/AsideRow.h"
#include "Settings/CatPickerView.h"
#include "Settings/CatSettingsViewModel.h"
#include "Settings/CatSizeSlider.h"
#include "Settings/DesktopPageSupport.h"
#include "Settings/FlowChips.h"
#include "Settings/ReminderPageSupport.h"
#include "Settings/SettingsModelSupport.h"
#include "Settings/TickSlider.h"
#include "Settings/TrashBadgeButton.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/IconSwitchRow.h"
#include "Theme/SettingRow.h"
#include "Theme/SettingsSection.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeSwitch.h"
#include "Theme/ThemeText.h"

#include "../../WhiskerlyCoreTests/CatLooks/LookFixture.h"
#include "../CatLooks/CustomCatFixture.h"
#include "../CatLooks/TestLookServices.h"

#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// No files stand behind the pack, so the page gets an id and a name to show but no pictures.
CatPack catPageLook(const QString& id, const QString& name) {
    return CatPack{simpleManifest(id, name), std::make_shared<MemoryPackSource>(id, std::map<QString, QByteArray>{}),
                   QStringLiteral("/looks/") + id, std::nullopt, false};
}

}  // namespace

// The page over real models: built-in looks, look services with a custom-cat key and a catalog
// address nothing answers, the application settings over fake screens and the reminder
// settings over a coordinator harness.
struct CatPageFixture : ReminderPageFixture {
    // Members are destroyed in reverse order, so the page goes before the model it points to, the
    // model before the catalogue and services, and the folder that holds their files last.
    QTemporaryDir dir;
    CountedStore counted;
    CountingSettingsStore& catStore = counted.store;
    FakeFrameReader reader;
    FixedClock clock{Date(820'000'000)};
    CustomCatMaker maker;
    InMemoryUserDefaults lookDefaults;
    std::vector<CatPack> looks{catPageLook("orange-tabby", "Orange Tabby"), catPageLook("white", "Snow"),
                               catPageLook("tux", "Tux")};
    std::unique_ptr<CatLookServices> services;
    std::unique_ptr<CatPackCatalog> catalog;
    std::unique_ptr<DesktopPageWorld> desktop;
    std::unique_ptr<CatSettingsViewModel> catModel;
    std::unique_ptr<CatSettingsView> catPage;
    std::vector<ThemedDialog> dialogs;
    // Work the model asks to have done later, with its delay. It is kept here and not run, so no
    // timer changes the page during a test.
    std::vector<std::pair<double, std::function<void()>>> scheduled;
    std::vector<QString> installedCalls;
    // Counts the requests to choose a file. No file is handed back, so a request has no further
    // effect.
    int filePanels = 0;

    QString installedRoot() const { return dir.filePath("Cats/live"); }

    // Call it before page() to choose the setup; page() builds services itself only when there are
    // none yet. Without the key the model does not support custom cats.
    void buildServices(bool withKey = true) {
        CatLookServices::Parts parts = testLookServiceParts(
            installedRoot(),
            CatLookConfig{QUrl("http://127.0.0.1:9/live/catalog.json"), QByteArray(32, 'k'), CatCatalog::Channel::live},
            lookDefaults, reader, clock);
        parts.customRoot = dir.filePath("CustomCats/live");
        if (withKey) parts.customCatPublicKey = maker.keys.publicKey;
        services = std::make_unique<CatLookServices>(std::move(parts));
        CatPackCatalog::Settings settings;
        // Gathers the three kinds of look anew at each scan: the fixture's own, then the installed
        // ones, then the custom cats. A cat added or removed on disk therefore shows after the
        // next scan.
        settings.installed = [this] {
            std::vector<CatPack> all = looks;
            for (CatPack& pack : services->installed().packs()) all.push_back(std::move(pack));
            for (CatPack& pack : services->customCats().packs()) all.push_back(std::move(pack));
            return all;
        };
        catalog = std::make_unique<CatPackCatalog>(settings, [](std::function<void()> job) { job(); });
        // Set after the catalogue exists, because the callback scans it. Without this a custom cat
        // would be stored but would not reach the model's list of looks.
        services->customCats().onChange = [this] { catalog->scan(); };
        if (services->downloader())
            services->downloader()->onInstalled = [this](const QString& id) {
                // The removal of a look is reported here as well, not just an installation; the
                // removal test relies on that.
                installedCalls.push_back(id);
                catalog->scan();
            };
        catalog->scan();
    }

    // Services, catalogue and the two outer models are made once and kept, while the cat model and
    // the page are made anew at each call. A test can therefore change the store or the width and
    // call again to see a fresh page. Without services the catalogue offers just the looks in the
    // vector.
    CatSettingsView& page(double width = 1000, bool withServices = true) {
        if (!services && withServices) buildServices();
        if (!catalog) {
            CatPackCatalog::Settings settings;
            settings.installed = [this] { return looks; };
            catalog = std::make_unique<CatPackCatalog>(settings, [](std::function<void()> job) { job(); });
            catalog->scan();
        }
        if (!model) buildModels();
        if (!desktop) desktop = std::make_unique<DesktopPageWorld>();
        catModel = std::make_unique<CatSettingsViewModel>(catStore, catalog.get(), nullptr, nullptr,
                                                          withServices ? services.get() : nullptr);
        catModel->schedule = [this](double s, std::function<void()> work) { scheduled.emplace_back(s, std::move(work)); };
        // The looks arrive a turn after the model is built. Waiting here means the page starts
        // with its tiles and tests need not wait for them.
        EXPECT_TRUE(waitUntil([&] { return !catModel->cats().empty(); }));
        CatSettingsView::Environment env;
        env.model = catModel.get();
        env.appModel = desktop->model.get();
        env.reminderModel = model.get();
        env.showDialog = [this](ThemedDialog dialog) { dialogs.push_back(std::move(dialog)); };
        env.opener = [](const QUrl&) { return true; };
        // Ignores the callback it is given, so the page sees a panel that was opened and brought
        // no file.
        env.chooseFile = [this](QWidget*, std::function<void(const QString&)>) { ++filePanels; };
        catPage = std::make_unique<CatSettingsView>(std::move(env));
        // The width goes to the theme environment as well as to the widget, so the page is told
        // its content width and has the matching size.
        ThemeEnvironment::set(catPage.get(), ThemeEnvironment::pageContentWidth, width);
        catPage->resize(static_cast<int>(width), 1400);
        // Tests ask for isVisible(), which is true only inside a shown window, and measure
        // positions, which need the layout to have run.
        catPage->show();
        QCoreApplication::processEvents();
        return *catPage;
    }
    // The file is made by the same maker whose public key the services are given, so they can
    // accept it as a custom cat.
    QString customFile(const QString& name, const QString& id) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(LookFixture::write(path, maker.file(id, 1)));
        return path;
    }
    static QList<QUrl> files(std::initializer_list<QString> paths) {
        QList<QUrl> urls;
        for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
        return urls;
    }
};

// Tries both sides of the limit: at 799 the columns are stacked, at 800 they stand side by side
// with the details at their fixed width.
TEST_F(CatPageFixture, ColumnsStandSideBySideFrom800) {
    for (const auto& [width, wide] : {std::pair{799.0, false}, std::pair{800.0, true}}) {
        SCOPED_TRACE(width);
        CatSettingsView& p = page(width);
        EXPECT_EQ(p.stack()->isWide(), wide);
        QCoreApplication::processEvents();
        if (wide) {
            EXPECT_EQ(p.detailsColumn()->width(), CatSettingsView::detailsWidth);
            // On whole pixels, less than y + 1 means at or above y, so the details column may
            // start level with the preview card.
            EXPECT_LT(p.detailsColumn()->geometry().top(), p.previewCard()->mapTo(&p, QPoint(0, 0)).y() + 1);
            // Positions are mapped to the page before they are compared, since the two columns
            // need not share a parent.
            EXPECT_GT(p.detailsColumn()->mapTo(&p, QPoint(0, 0)).x(), p.previewColumn()->mapTo(&p, QPoint(0, 0)).x());
        } else {
            EXPECT_GT(p.detailsColumn()->mapTo(&p, QPoint(0, 0)).y(), p.previewColumn()->mapTo(&p, QPoint(0, 0)).y());
            EXPECT_GT(p.detailsColumn()->width(), CatSettingsView::detailsWidth) << "stacked, it takes the width";
        }
    }
}

TEST_F(CatPageFixture, SteppingWrapsAndStartsFromTheFirstForAnUnknownLook) {
    CatSettingsView& p = page();
    // A copy, because page() is called again below and replaces the model.
    const CatEntries cats = catModel->cats();
    ASSERT_EQ(cats.size(), 3u);
    catModel->selectCat(cats.back().id);
    p.step(1);
    EXPECT_EQ(catModel->selectedCatID(), cats.front().id);
    p.step(-1);
    EXPECT_EQ(catModel->selectedCatID(), cats.back().id);
    EXPECT_EQ(p.lookNameLabel()->text(), cats.back().displayName);

    // A stored look that is not among the usable ones counts as the first.
    for (const auto& [delta, expected] : {std::pair{1, cats[1].id}, std::pair{-1, cats[2].id}}) {
        // The missing look counts as index 0 of three, so a step of 1 lands on index 1 and a step
        // of -1 wraps round to index 2. The id is written before the page is built, so the page
        // starts out with the unknown look.
        catStore.update([](AppPreferences& prefs) { prefs.selectedCatID = QStringLiteral("gone-look"); });
        CatSettingsView& again = page();
        again.step(delta);
        EXPECT_EQ(catModel->selectedCatID(), expected) << delta;
    }
}

// The list is cut to one look before page() makes the catalogue, and the services are left out so
// that no custom cat block keeps the appearance section in view.
TEST_F(CatPageFixture, OneLookDisablesBothArrowsAndLeavesOnlyNameAndPreview) {
    looks = {catPageLook("orange-tabby", "Orange Tabby")};
    CatSettingsView& p = page(1000, false);
    EXPECT_FALSE(p.previousButton()->isEnabled());
    EXPECT_FALSE(p.nextButton()->isEnabled());
    EXPECT_FALSE(p.appearanceSection()->isVisible()) << "one tile and no custom cats";
    const auto before = catModel->selectedCatID();
    // Calls step() directly, past the disabled arrows: with a single look the step wraps back to
    // the same one.
    p.step(1);
    EXPECT_EQ(catModel->selectedCatID(), before);
}

TEST_F(CatPageFixture, ReduceMotionShowsItsCaptionDisablesChipsAndHandsOnNoPose) {
    CatSettingsView& p = page();
    EXPECT_FALSE(p.reduceMotionLabel()->isVisible());
    p.chipButtons()[0]->click();
    EXPECT_EQ(p.previewing(), CatState::walk);
    // previewing() is the pose picked with a chip, and previewHandedOn() is what the preview is
    // given. They agree as long as motion is allowed and differ once it is reduced.
    EXPECT_EQ(p.previewHandedOn(), CatState::walk);
    EXPECT_TRUE(p.chipButtons()[0]->isChecked());
    p.chipButtons()[3]->click();
    EXPECT_EQ(p.previewing(), CatState::sit) << "another chip switches";
    p.chipButtons()[3]->click();
    EXPECT_EQ(p.previewing(), std::nullopt) << "the same chip stops";
    EXPECT_EQ(p.chipButtons()[0]->accessibleName(), "Play Walk");

    // Starts a pose first, so the change of setting has to stop one that is already playing and
    // not merely keep new ones from starting.
    p.chipButtons()[1]->click();
    desktop->motion.change(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(desktop->model->systemReduceMotion());
    EXPECT_TRUE(p.reduceMotionLabel()->isVisible());
    EXPECT_EQ(p.reduceMotionLabel()->text(), CatSettingsView::reduceMotionCaption);
    for (QAbstractButton* chip : p.chipButtons()) EXPECT_FALSE(chip->isEnabled());
    // The pose is withheld from the preview although no chip was clicked to stop it.
    EXPECT_EQ(p.previewHandedOn(), std::nullopt);
    EXPECT_EQ(p.preview()->previewState(), std::nullopt);
}

TEST_F(CatPageFixture, TheAppearanceCardSplitsIntoGroupsOnceACustomCatExists) {
    CatSettingsView& p = page();
    ASSERT_TRUE(catModel->supportsCustomCats());
    EXPECT_TRUE(p.appearanceSection()->isVisible());
    EXPECT_FALSE(p.showsCatGroups());
    EXPECT_EQ(p.customHeading(), nullptr);
    EXPECT_EQ(p.systemHeading(), nullptr);
    ASSERT_NE(p.newCatButton(), nullptr);
    ASSERT_NE(p.breedsButton(), nullptr);
    EXPECT_EQ(p.breedsButton()->parentWidget(), p.appearanceSection()->card()) << "in the card's corner";
    ASSERT_NE(p.systemPicker(), nullptr);
    EXPECT_EQ(p.systemPicker()->tiles().size(), 3u);
    EXPECT_GT(p.systemPicker()->tiles()[0]->width(), 60);
    // The plain row's button asks for a file through the page's environment, where the fixture
    // counts the request.
    p.newCatButton()->click();
    EXPECT_EQ(filePanels, 1);

    const QString id = QStringLiteral("custom-tiger-stripe-0a1b2c");
    // Starts an addition that goes on in the background. The groups appear within the call, before
    // the cat itself exists, so that the running addition has a tile to show.
    catModel->addCustomCat(customFile("tiger.mycat", id));
    EXPECT_TRUE(p.showsCatGroups()) << "an addition running shows the groups";
    ASSERT_NE(p.customPicker(), nullptr);
    EXPECT_NE(p.customPicker()->addingTile(), nullptr);
    // While an addition runs, its progress tile takes the place of the tile that would start
    // another.
    EXPECT_EQ(p.customPicker()->addTile(), nullptr);
    // The progress is empty again once the addition has ended, however it ended. That it succeeded
    // is shown by the tile looked up further down.
    ASSERT_TRUE(waitUntil([&] { return !catModel->addingCatProgress(); }, 20000));
    QCoreApplication::processEvents();
    ASSERT_NE(p.customHeading(), nullptr);
    EXPECT_EQ(p.customHeading()->text(), "Custom");
    ASSERT_NE(p.systemHeading(), nullptr);
    EXPECT_EQ(p.systemHeading()->text(), "System");
    // With the groups in view, the add tile in the custom picker takes over from this button.
    EXPECT_EQ(p.newCatButton(), nullptr);
    ASSERT_NE(p.customPicker()->tile(id), nullptr);
    ASSERT_NE(p.customPicker()->addTile(), nullptr);
    EXPECT_EQ(p.customPicker()->addTile()->toolTip(), CatSettingsView::addHelp);
    EXPECT_NE(p.breedsButton()->parentWidget(), p.appearanceSection()->card()) << "at the end of the System heading";

    // Removing it asks first, with the cat that takes over when it is the chosen one.
    ASSERT_TRUE(waitUntil([&] {
        // Asks again at each pass, because the new cat has to come through a catalogue scan and a
        // later turn before the model can show it as selected.
        catModel->chooseCustom(id);
        return catModel->selectedCatID() == id;
    }));
    // Only opens the dialog and notes which cat it is about. The cat stays until the destructive
    // action is run.
    p.askToRemoveCustomCat(id);
    ASSERT_EQ(dialogs.size(), 1u);
    ASSERT_TRUE(p.removingCat().has_value());
    const ThemedDialog& dialog = dialogs.front();
    const QString text = dialog.title + dialog.message.value_or(QString());
    EXPECT_TRUE(text.contains("Tiger Stripe")) << text.toStdString();
    // The cat to be removed is the selected one, so the text also names the look that will replace
    // it, the first in the list.
    EXPECT_TRUE(text.contains("Orange Tabby")) << text.toStdString();
    const auto remove = std::find_if(dialog.actions.begin(), dialog.actions.end(),
                                     [](const ThemedDialog::Action& a) { return a.role == ThemedDialog::Role::destructive; });
    ASSERT_NE(remove, dialog.actions.end());
    // Runs the action as a click in the dialog would. The page forgets the pending removal at
    // once, while the tile goes later, hence the wait after it.
    remove->run();
    EXPECT_FALSE(p.removingCat().has_value());
    ASSERT_TRUE(waitUntil([&] { return catModel->customTiles().empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(catModel->selectedCatID(), "orange-tabby");
    EXPECT_FALSE(p.showsCatGroups());
    EXPECT_NE(p.newCatButton(), nullptr) << "back to the plain row";
}

TEST_F(CatPageFixture, DropsTakeOneLocalCustomCatFileOnly) {
    CatSettingsView& p = page();
    const QString id = QStringLiteral("custom-zed-000001");
    const QString upper = customFile("ZED.MYCAT", id);
    // This file is not created, so it is turned down for its name alone, before anything would be
    // read.
    const QString text = dir.filePath("notes.txt");
    EXPECT_FALSE(p.dropCustomCat(files({upper, customFile("other.mycat", "custom-ash-000002")})))
        << "two files are refused as a whole";
    EXPECT_EQ(catModel->addingCatProgress(), std::nullopt);
    EXPECT_EQ(catModel->customCatMessage(), std::nullopt);

    // True means that the drop was dealt with, not that the file was usable; the message tells the
    // user why nothing was added. A drop of two files returns false and leaves no message.
    EXPECT_TRUE(p.dropCustomCat(files({text})));
    EXPECT_EQ(catModel->customCatMessage(), CatSettingsView::unsupportedFile);
    EXPECT_TRUE(p.dropCustomCat({QUrl("https://example.com/cat.mycat")}));
    EXPECT_EQ(catModel->customCatMessage(), CatSettingsView::unsupportedFile) << "a remote file is not read";
    EXPECT_EQ(catModel->addingCatProgress(), std::nullopt);
    ASSERT_NE(p.customMessage(), nullptr);
    EXPECT_EQ(p.customMessage()->text(), CatSettingsView::unsupportedFile);

    EXPECT_TRUE(p.dropCustomCat(files({upper}))) << "capitals are handed on";
    // The addition is already running when the call returns, so the page can show progress
    // straight away.
    EXPECT_TRUE(catModel->addingCatProgress().has_value());
    ASSERT_TRUE(waitUntil([&] { return !catModel->addingCatProgress(); }, 20000));
    EXPECT_EQ(catModel->customTiles().size(), 1u);

    // The card answers a drag only with one URL.
    QMimeData one, two;
    one.setUrls(files({upper}));
    two.setUrls(files({upper, text}));
    // The drag is judged by the number of URLs alone. The pair holds a good file next to a text
    // file and is refused for being two; the kind of file is checked at the drop.
    for (auto [data, taken] : {std::pair{&one, true}, std::pair{&two, false}}) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(p.appearanceSection(), &enter);
        EXPECT_EQ(enter.isAccepted(), taken);
    }
}

TEST_F(CatPageFixture, WithoutACustomCatKeyNoDropIsTakenAndNoCustomBlockShows) {
    // Has to come before page(), which would otherwise build services with a key.
    buildServices(false);
    CatSettingsView& p = page();
    EXPECT_FALSE(catModel->supportsCustomCats());
    // Returns false, where a page that supports custom cats would take the drop and explain
    // itself. No message is set either, as there is no block to show it in.
    EXPECT_FALSE(p.dropCustomCat(files({dir.filePath("cat.mycat")})));
    EXPECT_EQ(catModel->customCatMessage(), std::nullopt);
    EXPECT_EQ(p.customBlock(), nullptr);
    EXPECT_EQ(p.newCatButton(), nullptr);
    QMimeData data;
    data.setUrls(files({dir.filePath("cat.mycat")}));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    // A single URL, which the section accepts when custom cats are supported, so the refusal here
    // comes from the missing key.
    QCoreApplication::sendEvent(p.appearanceSection(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(CatPageFixture, RemovingADownloadedLookStopsItsDownloadFirstAndAsksNothing) {
    LookFixture fixture;
    const QByteArray bytes = fixture.pack();
    const CatCatalog::Look look = fixture.look(bytes);
    {
        // Installs the look through a separate store that goes out of scope before the services
        // open the same folder, so they find it already in place.
        InstalledLooks store(installedRoot());
        const QString staged = installedRoot() + "/.partial-A";
        LookFixture::write(staged, bytes);
        ASSERT_TRUE(store.install(staged, look, fixture.manifest, "P", clock.now()).has_value());
    }
    buildServices();
    CatSettingsView& p = page();
    // Makes sure the look is really there first; otherwise its absence after the removal would
    // prove nothing.
    ASSERT_TRUE(services->installed().index().look(look.id) != nullptr);
    CatLookDownloader& downloader = *services->downloader();
    downloader.download(look, DownloadMode::visible);  // nothing answers the address
    // The download goes first, because a transfer that outlived the removal could report a failure
    // for the look or install it again.
    p.removeDownloadedLook(look.id);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(services->installed().index().look(look.id), nullptr);
    // Exactly one notice, for the removed id. It sets off the catalogue scan that takes the look
    // out of the list.
    EXPECT_EQ(installedCalls, (std::vector<QString>{look.id}));
    // The state is gone as soon as the call returns; the wait below then checks that it does not
    // come back.
    EXPECT_EQ(downloader.state(look.id), std::nullopt);
    // A transfer left running would end in a failure (or an install) that shows on the tile.
    QTest::qWait(1500);
    EXPECT_EQ(downloader.state(look.id), std::nullopt);
    EXPECT_EQ(services->installed().index().look(look.id), nullptr);
}

// The keys go to the real field, and the name is stored as it is typed, with no commit by the
// test.
TEST_F(CatPageFixture, TheNameIsCutAtThirtyAndCaptionsNameTheCat) {
    CatSettingsView& p = page();
    QLineEdit* field = p.nameField();
    field->setFocus();
    QTest::keyClicks(field, QString(30, QChar('m')));
    EXPECT_EQ(p.counter()->text(), "30/30");
    // At the limit the counter turns to the accent colour, and its accessible name spells the
    // numbers out for screen readers.
    EXPECT_EQ(p.counter()->color(), Theme::accent);
    EXPECT_EQ(p.counter()->accessibleName(), "30 of 30 characters");
    QTest::keyClick(field, Qt::Key_N);
    // The field itself is corrected too, so the user does not see a letter that was not stored.
    EXPECT_EQ(field->text(), QString(30, QChar('m'))) << "the 31st character is gone";
    EXPECT_EQ(catStore.preferences().catName, QString(30, QChar('m')));

    p.clearNameButton()->click();
    EXPECT_EQ(catStore.preferences().catName, QString());
    EXPECT_FALSE(p.clearNameButton()->isVisible());
    // An empty name would leave a gap in the sentence, so the captions fall back to "your cat".
    EXPECT_EQ(p.sizeCaptionLabel()->text(), "How big your cat is on your desktop.");
    EXPECT_TRUE(p.feelingsRow()->caption().startsWith("Your cat looks sad")) << p.feelingsRow()->caption().toStdString();

    QTest::keyClicks(field, "   ");
    // Three typed spaces plus the one on either side of the name make the five between "big" and
    // "is". This caption uses the name untrimmed, and three spaces do not count as empty.
    EXPECT_EQ(p.sizeCaptionLabel()->text(), "How big     is on your desktop.") << "the name as stored";
    // This caption trims the name first, so the same three spaces become empty and it falls back
    // to "your cat".
    EXPECT_TRUE(p.typingRow()->captionLabel()->text().contains("where your cat sits"));
    field->clear();
    QTest::keyClicks(field, " Miso ");
    EXPECT_TRUE(p.pointerRow()->captionLabel()->text().contains("rests on Miso without")) << "trimmed in captions";
    EXPECT_TRUE(p.napRow()->caption().startsWith("After 5 minutes") ||
                p.napRow()->caption().startsWith(QStringLiteral("After %1 minutes")
                                                     .arg(catStore.preferences().schedule.idleThresholdMinutes)));
}

// Works the controls as a user would and reads the store right after, with no wait and no separate
// save.
TEST_F(CatPageFixture, EachControlStoresAtOnce) {
    CatSettingsView& p = page();
    catStore.resetCounts();
    // A typing delay change stores all four fields together.
    const OutOfTheWaySettings before = catStore.preferences().outOfTheWay;
    // Calls the menu's handler directly, as picking an entry would, without opening the menu.
    p.typingRow()->delayMenu()->onChoose(2.5);
    OutOfTheWaySettings expected = before;
    expected.setTypingDelay(2.5);
    // Compares the whole group with a copy in which just the delay was changed, so a write that
    // lost one of the other fields would fail here.
    EXPECT_EQ(catStore.preferences().outOfTheWay, expected);
    EXPECT_EQ(catStore.writes, 1);
    p.pointerRow()->toggle()->click();
    // Builds on the delay set above, so the check also shows that the second edit did not undo the
    // first.
    expected.setPointerEnabled(!before.pointerEnabled());
    EXPECT_EQ(catStore.preferences().outOfTheWay, expected);

    // The energy switches write their three flags in one update.
    catStore.resetCounts();
    p.calmRow()->toggle()->click();
    EXPECT_EQ(catStore.writes, 1);
    const AppPreferences prefs = catStore.preferences();
    // One switch was clicked, but all three flags are compared with the model, as they are written
    // together and a stale one would be stored along with the new one.
    EXPECT_EQ(prefs.calmWhenBusy, catModel->calmWhenBusy());
    EXPECT_EQ(prefs.saveEnergyOnLowBattery, catModel->saveEnergyOnLowBattery());
    EXPECT_EQ(prefs.napWhenAway, catModel->napWhenAway());

    // The menu hands on an index, not a level: 2 stands for high. The caption and the shown value
    // must follow the same choice.
    p.activityMenu()->onChoose(2);
    EXPECT_EQ(catStore.preferences().activityLevel, ActivityLevel::high);
    EXPECT_EQ(p.activityCaption()->text(), "Busy and curious, walks more.");
    EXPECT_EQ(p.activityMenu()->value(), "High");

    p.sizeSlider()->slider()->increment();
    // Compared with the model and not with a number, so the test does not depend on how far one
    // step of the slider goes.
    EXPECT_EQ(catStore.preferences().size, catModel->size());
    EXPECT_EQ(p.sizeNameLabel()->text(), CatSizeSlider::name(catModel->size()));

    p.shadowRow()->toggle()->click();
    EXPECT_EQ(catStore.preferences().catShadow, catModel->catShadow());

    // No system model writes lines here: the switch is off and says so, and the wrap-up caption
    // tells where lines come from.
    EXPECT_FALSE(p.onDeviceSwitch()->isEnabled());
    EXPECT_FALSE(p.onDeviceSwitch()->isChecked());
    EXPECT_EQ(p.onDeviceCaption()->text(), CatSettingsView::onDeviceUnavailable);
    EXPECT_EQ(p.detailSections().size(), 4u);
    const QStringList titles{"Behavior", "Getting out of the way", "Energy", "Lines"};
    // Checks the order of the sections as well as their titles.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.detailSections()[static_cast<size_t>(i)]->heading()->text(), titles[i]);
}
