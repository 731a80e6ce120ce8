/*
 * Checks the settings note that asks the user to turn on assistive technologies: it shows while
 * accessibility trust is missing, takes no space once trust is given, and its button opens the
 * desktop's settings. Trust comes from a fake in the page world or, in the bus test, from a probe
 * talking to a private D-Bus. A change of trust reaches the note when the model is refreshed or
 * the button is clicked, so a test changes the trust first and then triggers one of the two.
 */
#include "Settings/PerchingAccessibilityNote.h"

#include "AppTestSupport.h"
#include "Platform/AtspiAccessibilityProbe.h"
#include "Platform/FakeAccessibilityServices.h"
#include "Platform/PrivateBus.h"
#include "Platform/RecordingPrograms.h"
#include "Platform/SystemSettings.h"
#include "Settings/DesktopPageSupport.h"
#include "Theme/PillButton.h"
#include "Theme/ThemeText.h"

#include <QFile>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

TEST(PerchingAccessibilityNote, UntrustedItNamesTheDesktopsSettingsPath) {
    // The environment belongs to the whole process, so the old value is kept here and put back
    // after the loop for the tests that follow.
    const QByteArray saved = qgetenv("XDG_CURRENT_DESKTOP");
    const std::pair<const char*, QString> cases[] = {
        {"GNOME", QStringLiteral("Settings \u2192 Accessibility")},
        {"KDE", QStringLiteral("System Settings \u2192 Accessibility")},
    };
    for (const auto& [desktop, path] : cases) {
        SCOPED_TRACE(desktop);
        // Set before the world and the note are built, so that whichever of them reads the
        // desktop's name finds this case's value.
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        DesktopPageWorld world;
        QWidget card;
        auto* note = new PerchingAccessibilityNote(*world.model, &card);
        // isHidden() reads the note's own state, so it works although the card is never shown;
        // isVisible() would be false here either way.
        EXPECT_FALSE(note->isHidden());
        EXPECT_EQ(note->caption()->text(),
                  QStringLiteral("Let your cat see where you type: turn on assistive technologies in ") + path +
                      QStringLiteral(", and it can keep clear of your text and buttons."));
        EXPECT_EQ(note->allowButton()->text(), QStringLiteral("Allow Access\u2026"));
    }
    qputenv("XDG_CURRENT_DESKTOP", saved);
}

TEST(PerchingAccessibilityNote, TrustedItTakesNoSpace) {
    DesktopPageWorld world;
    world.trust.trusted = true;
    world.model->refresh();
    QWidget card;
    auto* layout = new QVBoxLayout(&card);
    // With the default margins the card's size hint would stay above 0 even with the note hidden,
    // and the height check below would fail.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* note = new PerchingAccessibilityNote(*world.model, &card);
    layout->addWidget(note);
    card.show();
    EXPECT_TRUE(note->isHidden());
    EXPECT_EQ(card.sizeHint().height(), 0);
    world.trust.trusted = false;
    world.model->refresh();
    EXPECT_FALSE(note->isHidden());
    EXPECT_GT(card.sizeHint().height(), 0);
    // It asks for the bus whatever the Dock switch says.
    world.store.update([](AppPreferences& p) { p.dockPerchingEnabled = false; });
    world.model->refresh();
    EXPECT_FALSE(world.model->dockPerchingEnabled());
    EXPECT_FALSE(note->isHidden());
}

TEST(PerchingAccessibilityNote, AllowAccessOpensTheSettingsOnceWhileStillUntrusted) {
    RecordingPrograms programs;
    QFile script(QDir(programs.binFolder()).filePath(QStringLiteral("systemsettings")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho run >> \"%1/runs\"\n").arg(programs.recordFolder()).toUtf8());
    // Closing writes out the buffered text, and Linux refuses to execute a file that is still open
    // for writing.
    script.close();
    ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const SystemSettings settings(programs.environment(QStringLiteral("KDE")));
    DesktopPageWorld world({laptopReading()}, &settings);
    QWidget card;
    auto* note = new PerchingAccessibilityNote(*world.model, &card);
    QFile runs(QDir(programs.recordFolder()).filePath(QStringLiteral("runs")));
    // Each start appends one line, so the line count is the number of starts. The file doesn't
    // exist before the first start, which counts as 0.
    const auto runCount = [&] {
        if (!runs.open(QIODevice::ReadOnly)) return 0;
        const int count = int(runs.readAll().count('\n'));
        runs.close();
        return count;
    };

    QTest::mouseClick(note->allowButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return runCount() > 0; }));
    // The wait above ends at the first recorded start; this extra time lets a wrongly repeated one
    // show up before the count is checked.
    spin(100);
    EXPECT_EQ(runCount(), 1);

    // Granted meanwhile: the click reads the trust and opens nothing.
    world.trust.trusted = true;
    QTest::mouseClick(note->allowButton(), Qt::LeftButton);
    spin(100);
    EXPECT_EQ(runCount(), 1);
    // No refresh() was called after the trust changed: the click alone brought the note up to
    // date.
    EXPECT_TRUE(note->isHidden());
}

class NoteOnTheBus : public PrivateBusSuite<NoteOnTheBus> {};

TEST_F(NoteOnTheBus, AnEnabledAccessibilityBusHidesTheNote) {
    ASSERT_TRUE(bus->isRunning());
    registerFakeAtspiTypes();
    QDBusConnection services = bus->connect();
    QDBusConnection client = bus->connect();
    FakeDBusTree status;
    // The address handed out is that of the same private bus, so following it leads back to this
    // bus and never to the user's own desktop.
    status.method(QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus.GetAddress"),
                  [](const QDBusMessage&) { return QVariantList{bus->address()}; });
    status.property(QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Status.IsEnabled"), true);
    // The object is published before the service name is claimed, so a client that sees the name
    // can already call it.
    ASSERT_TRUE(status.publish(services, {QStringLiteral("/org/a11y/bus")}));
    ASSERT_TRUE(services.registerService(QStringLiteral("org.a11y.Bus")));

    DesktopPageWorld world;
    AtspiAccessibilityProbe probe(client);
    // A second model over the world's store, with the probe in the place of the fake trust.
    AppSettingsViewModel model(world.store, {&world.displays, &world.fullscreen, &probe, nullptr, nullptr, nullptr,
                                             nullptr});
    QWidget card;
    auto* note = new PerchingAccessibilityNote(model, &card);
    // A probe that hasn't started reports no trust, so the note shows.
    EXPECT_FALSE(note->isHidden());
    probe.start();
    // The probe's answers arrive over D-Bus after start() has returned, so the model is refreshed
    // only once they are in.
    ASSERT_TRUE(waitUntil([&] { return probe.isTrusted(); }));
    model.refresh();
    EXPECT_TRUE(note->isHidden());
    // The probe works over the client connection, so it stops before that connection is closed.
    probe.stop();
    PrivateBus::close(client);
    PrivateBus::close(services);
}

}  // namespace
