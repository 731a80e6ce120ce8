/*
 * Tests the SystemCheckList widget from its first spinner to the rows, badges, fix buttons and
 * summary it builds from a probe's facts. Showing the list reads the cached facts at once and
 * starts a refresh; when that ends, the facts are read again and the rows follow. Widgets are
 * found by object name, and the harness counts refreshes and holds them open, so each stage can be
 * checked separately. Events are run with spin() before looking, since the list may update after
 * the call that caused it.
 */
#include "Diagnostics/SystemCheckList.h"

#include "AppTestSupport.h"
#include "Diagnostics/SystemCheckHarness.h"
#include "Theme/PillButton.h"
#include "Theme/SmallSpinner.h"
#include "Theme/Symbol.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeText.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace whiskerly;
using whiskerly::testing::ProbeHarness;
using whiskerly::testing::spin;

namespace {

// Returns null when the row isn't built, and tests rely on that to show that a row is absent. The
// object name is part of the contract here: renaming it in the widget breaks these lookups.
QWidget* rowWidget(const SystemCheckList& list, SystemCheck::RowID id) {
    return list.findChild<QWidget*>(QStringLiteral("systemCheck.row.") + SystemCheck::toString(id));
}

QPushButton* fixButton(const SystemCheckList& list, SystemCheck::RowID id) {
    return list.findChild<QPushButton*>(QStringLiteral("systemCheck.fix.") + SystemCheck::toString(id));
}

QWidget* statusBadge(const SystemCheckList& list, SystemCheck::RowID id) {
    return list.findChild<QWidget*>(QStringLiteral("systemCheck.status.") + SystemCheck::toString(id));
}

// isVisibleTo asks whether the spinner would show if the list did, so this also works before the
// list is on screen.
bool spinnerShows(const SystemCheckList& list) {
    for (auto* spinner : list.findChildren<SmallSpinner*>())
        if (spinner->isVisibleTo(&list)) return true;
    return false;
}

// The row ids on show in one group, in order.
std::vector<SystemCheck::RowID> groupRows(const SystemCheckList& list, const QString& group) {
    std::vector<SystemCheck::RowID> ids;
    auto* box = list.findChild<QWidget*>(QStringLiteral("systemCheck.group.") + group);
    if (!box) return ids;
    // Follows the order of the box's direct children, so rows nested deeper would be missed. A
    // group that isn't found gives an empty list, which then fails the comparison with the
    // expected ids.
    for (QObject* child : box->children())
        for (SystemCheck::RowID id : SystemCheck::allRowIDs)
            if (child->objectName() == QStringLiteral("systemCheck.row.") + SystemCheck::toString(id)) ids.push_back(id);
    return ids;
}

TEST(SystemCheckList, WithoutAProbeOnlyTheCaptionShows) {
    SystemCheckList list(nullptr, SystemCheck::Context::settings);
    QSignalSpy changes(&list, &SystemCheckList::factsChanged);
    list.resize(500, 200);
    list.show();
    // The two triggers for reading, activation and an explicit reload, must both be harmless
    // without a probe: no facts, no rows and no factsChanged signal.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    list.reload();
    spin(10);

    auto* caption = list.findChild<QLabel*>(QStringLiteral("systemCheck.unavailable"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisibleTo(&list));
    EXPECT_EQ(caption->text(), QStringLiteral("The check isn't available right now."));
    EXPECT_FALSE(spinnerShows(list));
    EXPECT_EQ(rowWidget(list, SystemCheck::RowID::macOS), nullptr);
    EXPECT_EQ(list.findChild<QPushButton*>(), nullptr);
    EXPECT_FALSE(list.facts().has_value());
    EXPECT_EQ(changes.count(), 0);
}

TEST(SystemCheckList, TheSpinnerShowsOnlyUntilTheFirstReloadThenTheRowsFollowTheRefresh) {
    ProbeHarness desk;
    SystemCheckList list(desk.probe.get(), SystemCheck::Context::settings);
    list.resize(520, 600);
    EXPECT_TRUE(spinnerShows(list)) << "no facts before it is shown";
    EXPECT_FALSE(list.facts().has_value());
    EXPECT_EQ(rowWidget(list, SystemCheck::RowID::accessibility), nullptr);

    // Showing starts one refresh, which the harness leaves open, so the rows seen next can come
    // only from the cached readings.
    list.show();
    spin(10);
    EXPECT_FALSE(spinnerShows(list)) << "the cached readings replace the spinner at once";
    ASSERT_TRUE(list.facts().has_value());
    EXPECT_EQ(desk.refreshes, 1);
    ASSERT_EQ(list.rows().size(), 8u);
    // Rows are in a fixed order, two needed ones and then six optional ones: index 2 is
    // accessibility and index 7 is voice commands.
    EXPECT_EQ(list.rows()[2].status, SystemCheck::Status::limited);
    ASSERT_NE(fixButton(list, SystemCheck::RowID::accessibility), nullptr);

    // Trust granted while the refresh was out: its end shows it, without another reload.
    desk.trusted = true;
    desk.voiceAdded = 7;
    // Runs the waiting completion, which reads the sources again. The count stays at 1 below, so
    // ending a refresh must not start another, or the two would chase each other.
    desk.finishRefreshes();
    spin(10);
    EXPECT_EQ(list.rows()[2].status, SystemCheck::Status::ready);
    EXPECT_EQ(fixButton(list, SystemCheck::RowID::accessibility), nullptr);
    ASSERT_NE(statusBadge(list, SystemCheck::RowID::accessibility), nullptr);
    EXPECT_TRUE(rowWidget(list, SystemCheck::RowID::accessibility)->accessibleName().contains(QStringLiteral(", Ready. ")));
    EXPECT_EQ(list.rows()[7].status, SystemCheck::Status::ready);
    EXPECT_EQ(desk.refreshes, 1);

    // Shown again later: the last facts show at once, never the spinner.
    list.hide();
    list.show();
    spin(10);
    EXPECT_FALSE(spinnerShows(list));
    // The second refresh comes from showing the list again, although it already has facts.
    EXPECT_EQ(desk.refreshes, 2);
}

TEST(SystemCheckList, RowsFallIntoNeededAndOptionalAboveTheSummary) {
    using ID = SystemCheck::RowID;
    // Only the needed group depends on the session, so the rows and their order are the same in
    // both cases while the summary and the first row's status change.
    struct Case {
        const char* rule;
        bool sessionUsable;
        QString summaryStart;
    };
    const std::vector<Case> cases{
        {"a usable session: only optional rows want something", true, QStringLiteral("Mewtide works on this computer.")},
        {"no usable session: the requirements are not met", false, QStringLiteral("This computer doesn't meet")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ProbeHarness desk;
        desk.sessionUsable = c.sessionUsable;
        SystemCheckList list(desk.probe.get(), SystemCheck::Context::settings);
        list.resize(520, 700);
        list.show();
        spin(10);

        EXPECT_EQ(groupRows(list, QStringLiteral("needed")), (std::vector<ID>{ID::macOS, ID::chip}));
        EXPECT_EQ(groupRows(list, QStringLiteral("optional")),
                  (std::vector<ID>{ID::accessibility, ID::notifications, ID::doNotDisturb, ID::aiLines, ID::loginItem,
                                   ID::voiceCommands}));
        auto* needed = list.findChild<QWidget*>(QStringLiteral("systemCheck.group.needed"));
        auto* optional = list.findChild<QWidget*>(QStringLiteral("systemCheck.group.optional"));
        ASSERT_TRUE(needed && optional);
        EXPECT_EQ(needed->findChildren<ThemeDivider*>().size(), 1) << "a divider between rows, none before the first";
        // Six rows give five dividers, as two rows gave one.
        EXPECT_EQ(optional->findChildren<ThemeDivider*>().size(), 5);
        // front() is the first label found in the group, so the heading has to be created before
        // the rows' labels.
        EXPECT_EQ(needed->findChildren<QLabel*>().front()->text(), QStringLiteral("Needed"));
        EXPECT_EQ(optional->findChildren<QLabel*>().front()->text(), QStringLiteral("Optional"));

        auto* summary = list.findChild<QLabel*>(QStringLiteral("systemCheck.summary"));
        ASSERT_NE(summary, nullptr);
        EXPECT_TRUE(summary->text().startsWith(c.summaryStart)) << summary->text().toStdString();
        EXPECT_GT(summary->geometry().top(), 0);
        EXPECT_LT(needed->geometry().bottom(), optional->geometry().top());
        // geometry() is relative to a widget's own parent, so the summary is mapped into the
        // list's coordinates before it is compared with the group above.
        EXPECT_LT(optional->geometry().bottom(), summary->mapTo(&list, QPoint(0, 0)).y());

        // The row with the id macOS carries the session's result on this desktop: sessionUsable
        // decides between Ready and Not supported.
        const ID session = ID::macOS;
        ASSERT_NE(statusBadge(list, session), nullptr);
        EXPECT_TRUE(rowWidget(list, session)
                        ->accessibleName()
                        .contains(c.sessionUsable ? QStringLiteral(", Ready. ") : QStringLiteral(", Not supported. ")));
    }
}

TEST(SystemCheckList, FixButtonsShowOnlyInTheSettingsWordingAndTheStatusStillReadsAloud) {
    for (SystemCheck::Context context : {SystemCheck::Context::welcome, SystemCheck::Context::settings}) {
        const bool settings = context == SystemCheck::Context::settings;
        SCOPED_TRACE(settings ? "settings" : "welcome");
        ProbeHarness desk;
        SystemCheckList list(desk.probe.get(), context);
        list.resize(520, 700);
        list.show();
        spin(10);
        ASSERT_EQ(list.rows().size(), 8u);
        int buttons = 0;
        for (const SystemCheck::Row& row : list.rows()) {
            SCOPED_TRACE(SystemCheck::toString(row.id).toStdString());
            QPushButton* button = fixButton(list, row.id);
            QWidget* badge = statusBadge(list, row.id);
            // A fix alone isn't enough for a button. In the welcome wording the same row keeps its
            // badge, so the status remains visible there.
            if (settings && row.fix) {
                ++buttons;
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->text(), SystemCheck::buttonTitle(*row.fix));
                EXPECT_EQ(badge, nullptr) << "the button stands in for the badge";
            } else {
                EXPECT_EQ(button, nullptr);
                ASSERT_NE(badge, nullptr);
                EXPECT_EQ(badge->findChild<QLabel*>()->text(), SystemCheckList::statusWord(row.status));
            }
            // The accessible name holds the title, status and detail whichever widget is shown, so
            // the status isn't lost to a screen reader when a button replaces the badge.
            EXPECT_EQ(rowWidget(list, row.id)->accessibleName(),
                      row.title + QStringLiteral(", ") + SystemCheckList::statusWord(row.status) + QStringLiteral(". ") +
                          row.detail);
        }
        // This desktop wants something on six rows; the welcome asks for them in its own steps.
        EXPECT_EQ(buttons, settings ? 6 : 0);
        // Counts every push button in the list, which would also catch one that belongs to no row.
        EXPECT_EQ(list.findChildren<QPushButton*>().size(), settings ? 6 : 0);
    }
}

TEST(SystemCheckList, EachFixOpensItsPlaceThroughTheProbe) {
    using ID = SystemCheck::RowID;
    struct Case {
        const char* rule;
        ID row;
        QStringList opened;
    };
    const std::vector<Case> cases{
        {"accessibility: the desktop's accessibility settings", ID::accessibility, {QStringLiteral("accessibility settings")}},
        {"notifications: the desktop's notification settings", ID::notifications, {QStringLiteral("notification settings")}},
        {"do not disturb: the Focus page", ID::doNotDisturb, {QStringLiteral("focus page")}},
        {"autostart waiting: the autostart folder", ID::loginItem, {QStringLiteral("autostart folder")}},
        {"voice commands: their window", ID::voiceCommands, {QStringLiteral("voice commands")}},
        {"on-device lines: nothing to open on this desktop", ID::aiLines, {}},
    };
    // One list serves all the cases, so opened is cleared before each click and holds only what
    // that click caused.
    ProbeHarness desk;
    SystemCheckList list(desk.probe.get(), SystemCheck::Context::settings);
    list.resize(520, 700);
    list.show();
    spin(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        desk.opened.clear();
        QPushButton* button = fixButton(list, c.row);
        // This must hold for the on-device lines too: their button exists, and clicking it records
        // nothing.
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(desk.opened, c.opened);
    }
}

TEST(SystemCheckList, ReloadsWhenShownAndWhenTheApplicationBecomesActiveWhileOnScreen) {
    ProbeHarness desk;
    SystemCheckList list(desk.probe.get(), SystemCheck::Context::settings);
    list.resize(520, 700);
    list.show();
    spin(10);
    ASSERT_EQ(desk.refreshes, 1);
    ASSERT_NE(fixButton(list, SystemCheck::RowID::accessibility), nullptr);

    // Away in the desktop's settings, accessibility turned on, then back.
    desk.trusted = true;
    // The signal is emitted by hand, which tells the list of a change without the test program
    // really losing its active state.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    spin(10);
    EXPECT_EQ(desk.refreshes, 1) << "going inactive reads nothing";
    // trusted is already true, yet the row still says limited: the list shows the facts of its
    // last reading until something makes it read again.
    EXPECT_EQ(list.rows()[2].status, SystemCheck::Status::limited);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    spin(10);
    EXPECT_EQ(desk.refreshes, 2);
    EXPECT_EQ(list.rows()[2].status, SystemCheck::Status::ready) << "the cached reading shows before the refresh ends";
    EXPECT_EQ(fixButton(list, SystemCheck::RowID::accessibility), nullptr);

    // Voice commands added in their own window: back in the list's window, it reads again.
    QWidget host;
    // Both lists use the same probe, so the refresh count is shared: 2 from the first list, and 3
    // once the embedded one is shown. The host owns this list through its parent.
    auto* embedded = new SystemCheckList(desk.probe.get(), SystemCheck::Context::settings, &host);
    host.resize(520, 700);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    spin(10);
    const int shown = desk.refreshes;
    EXPECT_EQ(shown, 3) << "its window's first activation is no return";
    desk.voiceAdded = 7;
    QWidget voiceWindow;
    voiceWindow.show();
    voiceWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&voiceWindow));
    // Moving to another window of the same application is no reason to read; only coming back to
    // the host is, which takes the count from 3 to 4.
    EXPECT_EQ(desk.refreshes, shown);
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    spin(10);
    EXPECT_EQ(desk.refreshes, shown + 1);
    EXPECT_EQ(embedded->rows()[7].status, SystemCheck::Status::ready);

    list.hide();
    host.hide();
    // Taken after both windows are hidden, so the comparison covers only the activation that
    // follows.
    const int hidden = desk.refreshes;
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    spin(10);
    EXPECT_EQ(desk.refreshes, hidden) << "a hidden list reads nothing";
}

TEST(SystemCheckList, GivenMoreRoomTheCardStaysAsTallAsItsRows) {
    struct Case {
        const char* rule;
        bool scrolls;
    };
    for (const Case& c : {Case{"in a layout", false}, Case{"as a scroll view's whole content", true}}) {
        SCOPED_TRACE(c.rule);
        // Declared before the host, so the host and the list inside it are destroyed while the
        // probe still exists.
        ProbeHarness desk;
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        SystemCheckList* list = nullptr;
        if (c.scrolls) {
            auto* scroll = new QScrollArea(&host);
            // Makes the scroll area stretch its content to the viewport, which gives the list the
            // same spare height as the plain layout does. setWidget then takes ownership, so this
            // list is built without a parent.
            scroll->setWidgetResizable(true);
            list = new SystemCheckList(desk.probe.get(), SystemCheck::Context::welcome);
            scroll->setWidget(list);
            layout->addWidget(scroll);
        } else {
            list = new SystemCheckList(desk.probe.get(), SystemCheck::Context::welcome, &host);
            layout->addWidget(list);
        }
        host.resize(560, 1200);
        host.show();
        spin(10);
        ASSERT_TRUE(list->facts().has_value());
        ThemeCard* card = list->card();
        // Confirms there are more than 100 pixels to spare; without them, the card could have the
        // right height merely for lack of room.
        EXPECT_GT(list->height(), card->height() + 100) << "the room is there";
        EXPECT_EQ(card->height(), card->heightForWidth(card->width())) << "no empty band under the summary";
        auto* summary = list->findChild<QLabel*>(QStringLiteral("systemCheck.summary"));
        ASSERT_NE(summary, nullptr);
        // The summary's lower edge sits 16 above the card's, so spare height can't hide inside the
        // card either.
        EXPECT_EQ(summary->mapTo(card, QPoint(0, summary->height())).y(), card->height() - 16);
    }
}

TEST(SystemCheckList, ARefreshEndingAfterTheListIsGoneChangesNothing) {
    ProbeHarness desk;
    {
        SystemCheckList list(desk.probe.get(), SystemCheck::Context::welcome);
        list.show();
        spin(5);
        ASSERT_EQ(desk.pending.size(), 1u);
    }
    // Taken after the list is gone, so a rise can only come from the completion. One that still
    // used the list would touch a destroyed object here.
    const int reads = desk.reads;
    desk.finishRefreshes();
    EXPECT_EQ(desk.reads, reads) << "the completion found its list gone and read nothing";
}

TEST(SystemCheckList, EverySymbolItShowsIsShipped) {
    for (SystemCheck::RowID id : SystemCheck::allRowIDs) {
        SCOPED_TRACE(SystemCheck::toString(id).toStdString());
        const QString name = SystemCheckList::symbol(id);
        // The name must be known and also draw: a symbol can be listed and still give a null
        // pixmap, which would leave an empty space in the row.
        EXPECT_TRUE(Symbol::exists(name)) << name.toStdString();
        EXPECT_FALSE(Symbol::pixmap(name, 17, Qt::black, 1).isNull());
    }
    for (SystemCheck::Status status : {SystemCheck::Status::ready, SystemCheck::Status::limited,
                                       SystemCheck::Status::later, SystemCheck::Status::unsupported}) {
        SCOPED_TRACE(SystemCheck::toString(status).toStdString());
        const QString name = SystemCheckList::statusSymbol(status);
        EXPECT_TRUE(Symbol::exists(name)) << name.toStdString();
        EXPECT_FALSE(Symbol::pixmap(name, 13, Qt::black, 1).isNull());
    }
    // "Optional" shares the kit's power-saving orange.
    EXPECT_EQ(SystemCheckList::statusColor(SystemCheck::Status::limited), (ThemeColor{0xFFB066, 1, 0xC2570C, 1}));
}

}  // namespace
