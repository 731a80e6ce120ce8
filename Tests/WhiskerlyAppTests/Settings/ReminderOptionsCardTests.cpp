/*
 * Checks the notification switch, its caption and the settings button on the Reminders page for
 * each state of the permission. The first tests set the permission on a fake presenter; the later
 * ones run the real presenter over a private D-Bus, where the state depends on whether a
 * notification service answers. An undecided or denied permission leaves the switch usable, while
 * a missing service disables it. Because the real answer arrives late, showPage() returns only
 * after waiting for it.
 */
#include "Settings/ReminderOptionsCard.h"

#include "AppTestSupport.h"
#include "Platform/FakeNotificationService.h"
#include "Platform/FreedesktopNotificationCenter.h"
#include "Platform/PrivateBus.h"
#include "Platform/RecordingPrograms.h"
#include "Platform/SystemSettings.h"
#include "Reminders/UserNotificationPresenter.h"
#include "Settings/ReminderPageSupport.h"
#include "Theme/PillButton.h"
#include "Theme/SettingRow.h"
#include "Theme/ThemeText.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

using ReminderOptionsPermission = ReminderPageFixture;

TEST_F(ReminderOptionsPermission, TurningOnWhileUndecidedAsksThenStoresOffNeverAsks) {
    harness.notifications.current = NotificationAuthorization::notDetermined;
    ReminderSettingsView& view = makePage();
    view.show();
    ReminderOptionsCard* options = view.options();
    EXPECT_TRUE(options->notificationsSwitch()->isEnabled());
    EXPECT_TRUE(options->notificationsCaption()->isHidden());

    // Clears the count after the page is built, so that only the writes caused by the clicks are
    // counted.
    store.resetCounts();
    options->notificationsSwitch()->click();
    EXPECT_EQ(harness.notifications.requests, 1);
    EXPECT_TRUE(harness.store.preferences().reminders.notificationsEnabled) << "stored whatever the answer";
    EXPECT_EQ(store.writes, 1);
    // Lets events queued by the request run before the switch is clicked again.
    QCoreApplication::processEvents();

    options->notificationsSwitch()->click();
    EXPECT_EQ(harness.notifications.requests, 1) << "switching off never asks";
    EXPECT_FALSE(harness.store.preferences().reminders.notificationsEnabled);
}

TEST_F(ReminderOptionsPermission, DeniedShowsTheCaptionAndAButtonThatOpensTheDesktopsSettings) {
    RecordingPrograms programs;
    ASSERT_TRUE(programs.add(QStringLiteral("gnome-control-center")));
    const SystemSettings settings(programs.environment(QStringLiteral("GNOME")));
    harness.notifications.current = NotificationAuthorization::denied;
    // Must come before makePage(), which builds default models without these settings when there
    // are none yet.
    buildModels(nullptr, &settings);
    ReminderSettingsView& view = makePage();
    view.show();
    ReminderOptionsCard* options = view.options();
    EXPECT_EQ(options->notificationsCaption()->text(),
              QStringLiteral("Notifications are turned off for Mewtide in your desktop's settings."));
    EXPECT_FALSE(options->notificationsCaption()->isHidden());
    ASSERT_FALSE(options->settingsButton()->isHidden());
    EXPECT_EQ(options->settingsButton()->text(), QStringLiteral("Open Desktop Settings"));
    // Denied is not the same as unavailable: the user can still store the wish and allow
    // notifications on the desktop later.
    EXPECT_TRUE(options->notificationsSwitch()->isEnabled());
    options->settingsButton()->click();
    // The button starts a separate program, so its record appears some time after the click.
    ASSERT_TRUE(waitUntil([&] { return programs.ran(QStringLiteral("gnome-control-center")); }));
    EXPECT_EQ(programs.arguments(QStringLiteral("gnome-control-center")), QStringList{QStringLiteral("notifications")});
}

// The page over the real presenter and D-Bus layer, with a notification service the test starts.
class ReminderOptionsService : public PrivateBusSuite<ReminderOptionsService> {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus->isRunning()) << bus->log().toStdString();
        // Service and client get a connection each, so they meet as two separate peers on the bus.
        serviceConnection = bus->connect();
        clientConnection = bus->connect();
    }
    void TearDown() override {
        // Taken down from the outside in: the page points to the model and the model refers to the
        // presenter, so each goes before what it uses. The connections are closed last, when
        // nothing works over them any more.
        page.page.reset();
        page.model.reset();
        presenter.reset();
        service.reset();
        PrivateBus::close(clientConnection);
        PrivateBus::close(serviceConnection);
    }
    // Not part of SetUp(), so a test can open the page without a service and start one later.
    void startService() {
        service = std::make_unique<FakeNotificationService>();
        ASSERT_TRUE(service->publishOn(serviceConnection));
    }
    ReminderOptionsCard& showPage() {
        presenter = std::make_unique<UserNotificationPresenter>(new FreedesktopNotificationCenter(clientConnection, 2000),
                                                                NotificationTitle{[] { return QString(); }});
        page.buildModels(presenter.get());
        page.makePage().show();
        // The permission stays undecided until the bus has answered or failed. EXPECT is used
        // because ASSERT returns without a value, which a function returning a reference can't do.
        EXPECT_TRUE(waitUntil(
            [&] { return presenter->authorization() != NotificationAuthorization::notDetermined; }));
        // Runs what the change of permission has queued, so the card is up to date when a test
        // reads it.
        QCoreApplication::processEvents();
        return *page.page->options();
    }

    // The page fixture is used here as a plain member. Its base class leaves TestBody() pure
    // virtual, so an empty one is needed to create an object.
    struct Page : ReminderPageFixture {
        void TestBody() override {}
    } page;
    // QDBusConnection has no default constructor, so both start under a placeholder name until
    // SetUp() assigns the real ones.
    QDBusConnection serviceConnection{QStringLiteral("unset")};
    QDBusConnection clientConnection{QStringLiteral("unset")};
    std::unique_ptr<FakeNotificationService> service;
    std::unique_ptr<UserNotificationPresenter> presenter;
};

TEST_F(ReminderOptionsService, ARunningServiceEnablesTheSwitch) {
    startService();
    ReminderOptionsCard& options = showPage();
    EXPECT_EQ(page.model->notificationAuthorization(), NotificationAuthorization::authorized);
    EXPECT_TRUE(options.notificationsSwitch()->isEnabled());
    EXPECT_TRUE(options.notificationsCaption()->isHidden());
}

TEST_F(ReminderOptionsService, NoServiceDisablesItWithTheCaptionUntilOneStartsAndThePageIsShownAgain) {
    // Stored as on before the page is built, to show below that a disabled switch still displays
    // the stored value.
    page.set([](AppPreferences& p) { p.reminders.notificationsEnabled = true; });
    ReminderOptionsCard& options = showPage();
    EXPECT_EQ(page.model->notificationAuthorization(), NotificationAuthorization::unavailable);
    EXPECT_FALSE(options.notificationsSwitch()->isEnabled());
    EXPECT_TRUE(options.notificationsSwitch()->isChecked()) << "the stored value still shows";
    EXPECT_EQ(options.notificationsCaption()->text(), QStringLiteral("Not available on this desktop."));
    // The button belongs to the denied state; with no service there is no desktop setting to send
    // the user to.
    EXPECT_TRUE(options.settingsButton()->isHidden());

    startService();
    // Hiding and showing makes the page ask for the permission again. The answer comes over the
    // bus, hence the wait.
    page.page->hide();
    page.page->show();
    ASSERT_TRUE(waitUntil([&] { return options.notificationsSwitch()->isEnabled(); }));
    EXPECT_TRUE(options.notificationsCaption()->isHidden());
}

}  // namespace
