/*
 * Tests the General settings page with its update, help, login, clock and sound parts. A fixture
 * supplies a counting store, in-memory defaults and a temporary config folder, and builds the
 * model and then the page on them. Dialogs and sound previews are recorded instead of shown or
 * played, so a test can run a dialog's action itself. Most pages are never shown; the tests
 * therefore ask isHidden(), which is a widget's own flag, and not isVisible(), which also depends
 * on its parents.
 */
#include "Settings/GeneralSettingsView.h"

#include "AppTestSupport.h"
#include "App/LoginItemController.h"
#include "App/UpdateController.h"
#include "Diagnostics/SystemCheckHarness.h"
#include "Diagnostics/SystemCheckList.h"
#include "Diagnostics/SystemCheckSheet.h"
#include "MainWindow/MainWindowModels.h"
#include "MainWindow/MainWindowPages.h"
#include "Platform/Clock.h"
#include "Settings/AppSettingsViewModel.h"
#include "Settings/LoginItemSection.h"
#include "Settings/SettingsModelSupport.h"
#include "Settings/SoundsSection.h"
#include "Theme/AdaptiveStack.h"
#include "Theme/SettingRow.h"
#include "Theme/SettingsSection.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"
#include "Theme/VolumeControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// One recorded preview call, kept so that a test can check both the sound and the level it was
// asked for.
struct Previewed {
    SoundChoice choice;
    float level;
};

// The member order matters: the model uses the store, the login controller and the update
// controller, and the latter uses the defaults and the clock. Destruction runs backwards, so users
// go before what they use.
struct GeneralPageFixture : ::testing::Test {
    CountedStore counted;
    // A shorthand for the store inside counted, not a second store.
    CountingSettingsStore& store = counted.store;
    QTemporaryDir config;
    std::unique_ptr<LoginItemController> login;
    InMemoryUserDefaults pageDefaults;
    InMemoryUserDefaults updateDefaults;
    FixedClock clock{Date(7e8)};
    std::unique_ptr<UpdateController> updates;
    std::unique_ptr<AppSettingsViewModel> model;
    std::vector<ThemedDialog> dialogs;
    std::vector<Previewed> previews;
    int reports = 0;

    // The temporary folder serves as the config folder, so an autostart entry made by a test does
    // not land in the user's own settings.
    GeneralPageFixture() {
        login = std::make_unique<LoginItemController>(
            LoginItemController::Folders{config.path(), {}, QStringLiteral("/opt/mewtide/bin/mewtide")});
    }

    // Without a feed, updates stays null and the model gets no update controller. A test that
    // needs one has to call this before makePage(), which builds a plain model if there is none.
    void makeModel(bool withFeed = false) {
        if (withFeed) {
            UpdateController::Environment environment;
            environment.defaults = &updateDefaults;
            environment.clock = &clock;
            environment.showDialog = [](ThemedDialog) {};
            updates = std::make_unique<UpdateController>(
                UpdateConfiguration(QStringLiteral("https://updates.example.invalid/feed.json"),
                                    QString::fromLatin1(QByteArray(32, 'k').toBase64()), false),
                std::move(environment));
        }
        model = std::make_unique<AppSettingsViewModel>(
            store, AppSettingsViewModel::Services{nullptr, nullptr, nullptr, login.get(), nullptr, updates.get(), nullptr});
    }

    std::unique_ptr<GeneralSettingsView> makePage() {
        if (!model) makeModel();
        GeneralSettingsView::Environment environment;
        environment.defaults = &pageDefaults;
        // The callbacks capture the fixture, so a page must not outlive it.
        environment.preview = [this](SoundChoice choice, float level) { previews.push_back({choice, level}); };
        environment.showDialog = [this](ThemedDialog dialog) { dialogs.push_back(std::move(dialog)); };
        environment.reportProblem = [this] { ++reports; };
        return std::make_unique<GeneralSettingsView>(*model, std::move(environment));
    }

    // Searches the whole subtree and includes hidden captions, so finding a text does not mean
    // that it is visible.
    static QStringList captions(QWidget* root) {
        QStringList texts;
        for (auto* label : root->findChildren<CardCaption*>()) texts << label->text();
        return texts;
    }
};

TEST_F(GeneralPageFixture, UpdatesSectionNeedsAFeedAndAKey) {
    makeModel(false);
    // The temporary page is destroyed at the end of this statement, so the model it refers to can
    // be dropped on the next line.
    EXPECT_EQ(makePage()->updatesSection(), nullptr);
    model.reset();
    makeModel(true);
    const auto page = makePage();
    ASSERT_NE(page->updatesSection(), nullptr);
    EXPECT_TRUE(captions(page->updatesSection())
                    .contains(QStringLiteral("Checks once a day. Mewtide only contacts its update server.")));
}

TEST_F(GeneralPageFixture, ColumnsStandSideBySideFrom820) {
    const auto page = makePage();
    // The limit is inclusive: 819 stacks and 820 goes wide. One page runs through all four widths,
    // and the last step from 1200 to 700 checks that it also returns to the stacked form.
    for (const auto& [width, wide] : std::vector<std::pair<int, bool>>{{819, false}, {820, true}, {1200, true}, {700, false}}) {
        SCOPED_TRACE(width);
        ThemeEnvironment::set(page.get(), ThemeEnvironment::pageContentWidth, double(width));
        EXPECT_EQ(page->stack()->isWide(), wide);
        auto* art = page->findChild<WideOnly*>();
        ASSERT_NE(art, nullptr);
        // The artwork follows the same limit as the columns and is hidden while they are stacked.
        EXPECT_EQ(art->isHidden(), !wide);
    }
}

TEST_F(GeneralPageFixture, TrayCaptionShowsOnlyWhileTheIconIsOff) {
    const auto page = makePage();
    EXPECT_TRUE(page->trayNote()->isHidden());
    EXPECT_EQ(page->trayNote()->text(), GeneralSettingsView::trayCaption);
    // The first click turns the icon off and must store that and reveal the note at once; the
    // second undoes both.
    page->trayToggle()->click();
    EXPECT_FALSE(store.preferences().showMenuBarIcon);
    EXPECT_FALSE(page->trayNote()->isHidden());
    page->trayToggle()->click();
    EXPECT_TRUE(store.preferences().showMenuBarIcon);
    EXPECT_TRUE(page->trayNote()->isHidden());
}

TEST_F(GeneralPageFixture, ClockControlsStoreFormatAndSecondsInOneWrite) {
    store.update([](AppPreferences& p) {
        p.clockFormat = ClockFormat::twentyFourHour;
        p.clockShowsSeconds = true;
    });
    const auto page = makePage();
    // The model shows a format the store does not hold yet: the seconds switch stores it too.
    model->setClockFormat(ClockFormat::twelveHour);
    // The count starts after the model got its new format, so the one write counted below is the
    // switch's own and has to carry both values.
    store.resetCounts();
    page->secondsToggle()->click();
    EXPECT_EQ(store.writes, 1);
    EXPECT_FALSE(store.preferences().clockShowsSeconds);
    // The store was given the 24-hour format at the start, so the 12-hour one can only have come
    // along with the seconds.
    EXPECT_EQ(store.preferences().clockFormat, ClockFormat::twelveHour);
}

TEST_F(GeneralPageFixture, SpotlightIdsAreAppearanceAndSounds) {
    const auto page = makePage();
    QStringList ids;
    // Sections without an id are skipped. The list is compared in order, so appearance has to come
    // before sounds.
    for (auto* section : page->findChildren<SettingsSection*>())
        if (section->id()) ids << *section->id();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("appearance"), QStringLiteral("sounds")}));
}

TEST_F(GeneralPageFixture, CancelWritesNothingAndRestoreKeepsPauseWrapUpAndAutostart) {
    // Creates an autostart entry, whose file must still exist after the reset below.
    ASSERT_TRUE(login->setEnabled(true).has_value());
    const Date pause(7e8 + 3600);
    // The pause and the two wrap-up fields must survive the reset. The cat's name, the tray icon
    // and the welcome flag are set away from their defaults so that their return can be seen.
    store.update([&](AppPreferences& p) {
        p.schedule.pausedUntil = pause;
        p.wrapUpLastShownDay = Date(7e8);
        p.wrapUpLastLine = QStringLiteral("Good day");
        p.catName = QStringLiteral("Mochi");
        p.showMenuBarIcon = false;
        p.welcomeCompleted = true;
    });
    const auto page = makePage();
    page->confirmReset();
    ASSERT_EQ(dialogs.size(), 1u);
    // Refers into the dialogs vector, so it holds only while no further dialog is added.
    const ThemedDialog& dialog = dialogs.front();
    EXPECT_EQ(dialog.title, GeneralSettingsView::resetTitle);
    EXPECT_EQ(dialog.message, GeneralSettingsView::resetMessage);
    ASSERT_EQ(dialog.actions.size(), 2u);
    EXPECT_EQ(dialog.actions[0].title, QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.actions[1].role, ThemedDialog::Role::destructive);

    store.resetCounts();
    // Cancel may come without an action of its own; in either case the store must see no write.
    if (dialog.actions[0].run) dialog.actions[0].run();
    EXPECT_EQ(store.writes, 0);

    dialog.actions[1].run();
    const AppPreferences after = store.preferences();
    EXPECT_EQ(after.schedule.pausedUntil, pause);
    EXPECT_EQ(after.wrapUpLastShownDay, Date(7e8));
    EXPECT_EQ(after.wrapUpLastLine, QStringLiteral("Good day"));
    EXPECT_TRUE(after.catName.isEmpty());
    EXPECT_TRUE(after.showMenuBarIcon);
    EXPECT_FALSE(after.welcomeCompleted);
    EXPECT_TRUE(QFile::exists(login->userEntryPath()));
    // This page existed before the reset, so its switch has to follow the store and show the icon
    // as on again.
    EXPECT_TRUE(page->trayToggle()->isChecked());
}

TEST_F(GeneralPageFixture, ReportRowNamesTheCatAsPlainText) {
    // An empty name changes the sentence to "We'll add". A name with tags has to appear letter for
    // letter.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("Mochi"), QStringLiteral("Tell us what went wrong. Mochi adds the details we need.")},
        {QString(), QStringLiteral("Tell us what went wrong. We'll add the details we need.")},
        {QStringLiteral("<b>Tom</b>"), QStringLiteral("Tell us what went wrong. <b>Tom</b> adds the details we need.")},
    };
    for (const auto& [name, caption] : cases) {
        SCOPED_TRACE(name.toStdString());
        // Stored before the page is built, which happens anew for each name.
        store.update([&](AppPreferences& p) { p.catName = name; });
        const auto page = makePage();
        EXPECT_TRUE(captions(page->helpSection()).contains(caption));
        // The text alone would look right in either mode; the plain format is what keeps the tags
        // from being read as markup.
        for (auto* label : page->helpSection()->findChildren<CardCaption*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

TEST_F(GeneralPageFixture, HelpRowsWithoutATargetAreLeftOut) {
    makeModel();
    // An empty environment has no report callback, and the model has no welcome callback yet, so
    // no row has a target and the whole section is hidden.
    GeneralSettingsView page(*model, {});
    EXPECT_TRUE(page.helpSection()->isHidden());
    model->onShowWelcome = [] {};
    // Built after onShowWelcome is set. The report row still has no target, so the welcome caption
    // is the single one found.
    GeneralSettingsView withWelcome(*model, {});
    EXPECT_FALSE(withWelcome.helpSection()->isHidden());
    EXPECT_EQ(captions(withWelcome.helpSection()), QStringList{QStringLiteral("See the welcome steps again.")});
}

TEST_F(GeneralPageFixture, CheckOpensTheComputerCheckSheetOverTheModelsProbe) {
    struct Case {
        const char* rule;
        bool probe;
    };
    for (const Case& c : {Case{"the application's probe", true}, Case{"no probe yet: the sheet still opens", false}}) {
        SCOPED_TRACE(c.rule);
        // Lives for one round while the model lives on, so the model's probe pointer is set anew
        // at the start of the next round.
        ProbeHarness desk;
        if (!model) makeModel();
        model->systemCheck = c.probe ? desk.probe.get() : nullptr;
        MainWindowModels models;
        models.appModel = model.get();
        // Built the way the main window does it and not by makePage(), so the check button opens
        // an actual sheet.
        std::unique_ptr<QWidget> page(pageContent(AppPage::settings, models));
        ASSERT_NE(qobject_cast<GeneralSettingsView*>(page.get()), nullptr);
        page->show();
        QPushButton* check = nullptr;
        for (auto* button : page->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Check…")) check = button;
        ASSERT_NE(check, nullptr);
        check->click();

        SystemCheckSheet* sheet = nullptr;
        // The sheet is a window of its own, so it is looked for among the top-level widgets. It
        // may not be up when click() returns, hence the wait.
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<SystemCheckSheet*>(top); found && found->isVisible()) sheet = found;
            return sheet != nullptr;
        }));
        // In the round without a probe both sides are null, and the sheet has still opened.
        EXPECT_EQ(sheet->list()->probe(), model->systemCheck);
        EXPECT_EQ(sheet->list()->context(), SystemCheck::Context::settings);
        // A QPointer turns null when its object is deleted, so the wait below shows that the sheet
        // was destroyed and not just hidden. The next round's search then cannot pick it up.
        QPointer<SystemCheckSheet> open(sheet);
        sheet->doneButton()->click();
        ASSERT_TRUE(waitUntil([&] { return open.isNull(); }));
        // Lets the refreshes end before the harness and its probe are destroyed with this round.
        desk.finishRefreshes();
    }
}

TEST_F(GeneralPageFixture, TheDismissedTipLinkBringsTheTipBackAndGoes) {
    // The flag marks the tip as dismissed; it has to be set before the page is made for the link
    // to be there.
    pageDefaults.set(GeneralSettingsView::siriTipKey, true);
    const auto page = makePage();
    auto* link = page->findChild<QPushButton*>(QStringLiteral("general.showTipAgain"));
    ASSERT_NE(link, nullptr);
    link->click();
    EXPECT_FALSE(pageDefaults.object(GeneralSettingsView::siriTipKey).toBool());
    // The link may be removed on a later turn, so the test polls and does not touch the old
    // pointer again.
    ASSERT_TRUE(waitUntil([&] { return !page->findChild<QPushButton*>(QStringLiteral("general.showTipAgain")); }));
}

TEST_F(GeneralPageFixture, LoginSwitchFollowsTheAutostartEntry) {
    struct Case {
        const char* rule;
        QString programPath;
        bool entry;
        bool checked;
        bool enabled;
        bool note;
    };
    // An empty program path leaves nothing to start at login, so the switch is off, disabled and
    // explained by the note. With a path, the switch is enabled and mirrors whether the entry
    // exists.
    const std::vector<Case> cases{
        {"no program: unavailable", QString(), false, false, false, true},
        {"an entry: enabled", QStringLiteral("/opt/mewtide/bin/mewtide"), true, true, true, false},
        {"no entry: disabled", QStringLiteral("/opt/mewtide/bin/mewtide"), false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A new folder for each case, so an entry written by one is not seen by the next.
        QTemporaryDir home;
        LoginItemController controller({home.path(), {}, c.programPath});
        if (c.entry) {
            ASSERT_TRUE(controller.setEnabled(true).has_value());
        }
        // Uses the controller of this case instead of the fixture's. The section, the model and
        // the controller are destroyed in that order, each before what it depends on.
        AppSettingsViewModel appModel(store, {nullptr, nullptr, nullptr, &controller, nullptr, nullptr, nullptr});
        LoginItemSection section(appModel);
        EXPECT_EQ(section.toggle()->isChecked(), c.checked);
        EXPECT_EQ(section.toggle()->isEnabled(), c.enabled);
        EXPECT_EQ(!section.note()->isHidden(), c.note);
        EXPECT_TRUE(section.error()->isHidden());
    }
}

TEST_F(GeneralPageFixture, ALoginFailureShowsOffWithItsTextUntilRefresh) {
    // A file where the autostart folder should be: the entry cannot be written.
    QFile blocker(config.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    makeModel();
    LoginItemSection section(*model);
    // The attempt to write the entry fails, so the switch must fall back to off and not keep the
    // position the user clicked, and a message must say why.
    section.toggle()->click();
    EXPECT_FALSE(section.toggle()->isChecked());
    EXPECT_FALSE(section.error()->isHidden());
    EXPECT_FALSE(section.error()->text().isEmpty());
    // The blocking file is still there, so no entry has been written meanwhile; the refresh alone
    // takes the message away.
    model->refresh();
    EXPECT_TRUE(section.error()->isHidden());
}

// Makes the page before each test body, so changes to the store or the model in a test reach a
// page that is already built. The page is destroyed before the model in the base fixture.
struct SoundsFixture : GeneralPageFixture {
    std::unique_ptr<GeneralSettingsView> page;
    SoundsSection* sounds = nullptr;
    void SetUp() override {
        page = makePage();
        sounds = page->sounds();
    }
    // Returns a reference into the section's rows, so there is nothing to return for an unknown
    // title; the exception fails the test instead.
    const SoundsSection::Row& row(const QString& title) {
        for (const auto& r : sounds->rows())
            if (r.title == title) return r;
        throw std::runtime_error("no row");
    }
};

TEST_F(SoundsFixture, VolumeZeroDisablesOnlyThePlayButtons) {
    // Brings both the model's level and the stored volume to 0, so they do not disagree.
    model->setSoundVolume(0);
    store.update([](AppPreferences& p) { p.soundVolume = 0; });
    ASSERT_EQ(sounds->rows().size(), 5u);
    for (const auto& r : sounds->rows()) {
        SCOPED_TRACE(r.title.toStdString());
        // A preview at level 0 would be silent, so play is disabled. The switches and menus change
        // settings and stay usable.
        EXPECT_FALSE(r.play->isEnabled());
        EXPECT_TRUE(r.toggle->isEnabled());
        EXPECT_TRUE(r.menu->isEnabled());
    }
}

TEST_F(SoundsFixture, APreviewPlaysAtTheSliderLevelWhileMutedOrSwitchedOff) {
    store.update([](AppPreferences& p) {
        p.soundVolume = 0.4;
        p.soundMuted = true;
        p.petSound = false;
    });
    // A drag not yet released: the preview uses it.
    sounds->volume()->onVolumeChanged(0.7);
    const auto& pet = row(QStringLiteral("Pet sound"));
    // The sound is switched off, which disables its menu. Play depends on the level instead, and
    // 0.7 is above 0, so it works even while muted.
    EXPECT_FALSE(pet.menu->isEnabled());
    EXPECT_TRUE(pet.play->isEnabled());
    pet.play->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].choice, store.preferences().soundChoices.pet);
    // The level is the 0.7 of the unfinished drag and not the stored 0.4.
    EXPECT_FLOAT_EQ(previews[0].level, 0.7f);
    // Listening to a preview must not lift the mute.
    EXPECT_TRUE(store.preferences().soundMuted);
    // The name is the row title, then "sound, ", then the chosen sound, so "sound" appears twice
    // for a title that already ends in it.
    EXPECT_EQ(pet.menu->accessibleName(),
              QStringLiteral("Pet sound sound, ") + displayName(store.preferences().soundChoices.pet));
}

TEST_F(SoundsFixture, ReleaseStoresAndUnmutesInOneUpdateAndMuteTwiceKeepsTheLevel) {
    store.update([](AppPreferences& p) {
        p.soundVolume = 0.4;
        p.soundMuted = true;
    });
    sounds->volume()->onVolumeChanged(0.8);
    store.resetCounts();
    // Takes no level, so the 0.8 has to come from the drag before it. Level and unmuting go into
    // one write, so the store never holds the new level while still muted.
    sounds->volume()->onCommit();
    EXPECT_EQ(store.writes, 1);
    EXPECT_DOUBLE_EQ(store.preferences().soundVolume, 0.8);
    EXPECT_FALSE(store.preferences().soundMuted);
    // Two toggles mute and unmute again. Muting has its own flag and does not set the volume to 0,
    // so 0.8 is still there afterwards.
    sounds->volume()->onToggleMute();
    sounds->volume()->onToggleMute();
    EXPECT_DOUBLE_EQ(store.preferences().soundVolume, 0.8);
    EXPECT_FALSE(store.preferences().soundMuted);
}

TEST_F(SoundsFixture, EachSwitchWritesItsOwnSetting) {
    struct Case {
        const char* title;
        std::function<bool(const AppPreferences&)> stored;
    };
    // Pairs each title with the field it must change. Two are not obvious from their names: the
    // focus chime is soundEnabled, and the reminder sound sits inside reminders.
    const std::vector<Case> cases{
        {"Pet sound", [](const AppPreferences& p) { return p.petSound; }},
        {"Puff sound", [](const AppPreferences& p) { return p.puffSound; }},
        {"Reminder sound", [](const AppPreferences& p) { return p.reminders.playsSound; }},
        {"Focus chime", [](const AppPreferences& p) { return p.soundEnabled; }},
        {"Cheer sound", [](const AppPreferences& p) { return p.cheerSound; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto& r = row(QString::fromUtf8(c.title));
        const bool before = c.stored(store.preferences());
        // The switch has to agree with the store before the click, or flipping it would prove
        // nothing.
        ASSERT_EQ(r.toggle->isChecked(), before);
        r.toggle->click();
        EXPECT_EQ(c.stored(store.preferences()), !before);
        // The menu follows its own switch: turning a sound off disables the choice of sound, and
        // turning it on enables it.
        EXPECT_EQ(r.menu->isEnabled(), !before);
    }
}

}  // namespace
