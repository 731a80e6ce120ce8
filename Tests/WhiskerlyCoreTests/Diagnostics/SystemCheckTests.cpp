/*
 * Checks how a set of facts about the computer becomes the rows of the system check, and how those
 * rows become a summary, diagnostics lines and button titles. The tests start from facts where
 * everything is ready and switch off what they are about, so a changed row can be traced to its
 * cause. The context matters as much as the facts: the same missing item can read differently in
 * the welcome and in the settings.
 */
#include "Diagnostics/SystemCheck.h"

#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::SystemCheck;

namespace {

// Handed to rows() as the place where the accessibility permission is granted. It comes back word
// for word in that row's detail in the settings.
const QString path = QStringLiteral("Settings → Accessibility");

// The baseline for the tests. siriEnabled is left at its default, which must not hold the voice
// commands row back, since the first test expects each row to be ready.
Facts allReady() {
    Facts f;
    f.session = QStringLiteral("X11");
    f.sessionUsable = true;
    f.compositing = true;
    f.accessibility = true;
    f.notifications = Permission::allowed;
    f.dndShortcuts = ShortcutsState::installed;
    f.aiLines = AILineAvailability::available;
    f.loginItem = LoginItem::on;
    // Seven is the full set, as the "0 of 7 added" text shows. A lower count would make the row
    // limited.
    f.voiceCommandsAdded = 7;
    return f;
}

// The id must be present in rows, because the search result is dereferenced without a check for
// the end.
const Row& rowOf(const std::vector<Row>& rows, RowID id) {
    return *std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id == id; });
}

TEST(SystemCheck, EveryRowInOrderAndReadyWhenAllIsThere) {
    const auto rows = SystemCheck::rows(allReady(), Context::settings, path);
    // Has to stop the test on a mismatch, since the loop indexes allRowIDs with positions taken
    // from rows.
    ASSERT_EQ(rows.size(), allRowIDs.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, allRowIDs[i]);
        EXPECT_EQ(rows[i].status, Status::ready) << rows[i].title.toStdString();
        EXPECT_FALSE(rows[i].fix.has_value());
        // Only the session row and the compositor row, the first two, are required; the others are
        // optional features.
        EXPECT_EQ(rows[i].required, i < 2);
    }
    // The title is built from the session fact, here "X11" followed by "session".
    EXPECT_EQ(rows[0].title, QStringLiteral("X11 session"));
    EXPECT_EQ(rows[0].detail, QStringLiteral("An X11 or XWayland session is needed."));
    EXPECT_EQ(rows[1].detail, QStringLiteral("A compositing manager is needed."));
    EXPECT_EQ(summary(rows), QStringLiteral("Everything's ready. Your computer has all of Mewtide's features."));
    // A diagnostics line is the row's title, a colon and its status in lower case.
    EXPECT_EQ(diagnosticsLines(rows).first(), QStringLiteral("X11 session: ready"));
}

TEST(SystemCheck, RowsByContext) {
    struct Case {
        const char* rule;
        // Edits a fresh copy of the baseline, so a case lists only what differs from a computer
        // with everything ready.
        std::function<void(Facts&)> change;
        RowID id;
        Context context;
        Status status;
        // An empty value is an expectation too: the row must then offer no button.
        std::optional<Fix> fix;
        QString detail;  // empty: not checked
    };
    // RowID::macOS is the id of the session row and RowID::chip that of the compositor row.
    // Context decides some results: with accessibility off, the settings give limited with a fix,
    // while the welcome gives later without one, because a coming step asks for it. For voice
    // commands the switch is looked at before the count, so siriEnabled = false is limited even
    // with all 7 added. An unknown count is limited like 0, and 9 is as good as 7.
    const std::vector<Case> cases{
        {"no xcb session is unsupported", [](Facts& f) { f.sessionUsable = false; f.session = QStringLiteral("wayland"); },
         RowID::macOS, Context::welcome, Status::unsupported, std::nullopt,
         QStringLiteral("Mewtide needs an X11 or XWayland session.")},
        {"no compositor is unsupported", [](Facts& f) { f.compositing = false; }, RowID::chip, Context::settings,
         Status::unsupported, std::nullopt, QStringLiteral("Mewtide needs a compositing manager for its see-through cat.")},
        {"accessibility off in settings names the path", [](Facts& f) { f.accessibility = false; },
         RowID::accessibility, Context::settings, Status::limited, Fix::accessibilitySettings, {}},
        {"accessibility off in the welcome is later, no fix", [](Facts& f) { f.accessibility = false; },
         RowID::accessibility, Context::welcome, Status::later, std::nullopt,
         QStringLiteral("We'll ask for the Accessibility permission in a moment.")},
        {"notifications not asked: limited with a fix in the welcome too",
         [](Facts& f) { f.notifications = Permission::notAsked; }, RowID::notifications, Context::welcome,
         Status::limited, Fix::notificationSettings, {}},
        {"notifications unavailable: no fix", [](Facts& f) { f.notifications = Permission::unavailable; },
         RowID::notifications, Context::settings, Status::limited, std::nullopt, {}},
        {"dnd missing in settings: focus page", [](Facts& f) { f.dndShortcuts = ShortcutsState::missing; },
         RowID::doNotDisturb, Context::settings, Status::limited, Fix::focusPage, {}},
        {"dnd unknown in the welcome: no fix", [](Facts& f) { f.dndShortcuts = ShortcutsState::unknown; },
         RowID::doNotDisturb, Context::welcome, Status::limited, std::nullopt,
         QStringLiteral("Optional. Without it, focus won't silence notifications. We couldn't check the commands folder.")},
        {"lines switched off: fix", [](Facts& f) { f.aiLines = AILineAvailability::appleIntelligenceOff; },
         RowID::aiLines, Context::settings, Status::limited, Fix::appleIntelligenceSettings, {}},
        {"lines unknown: no model here", [](Facts& f) { f.aiLines = AILineAvailability::unknown; }, RowID::aiLines,
         Context::settings, Status::limited, std::nullopt,
         QStringLiteral("Optional. Without it, your buddy uses its built-in lines. Fresh lines need an on-device "
                        "language model this system lacks.")},
        {"login off in the welcome is later", [](Facts& f) { f.loginItem = LoginItem::off; }, RowID::loginItem,
         Context::welcome, Status::later, std::nullopt, {}},
        {"login off in settings is limited", [](Facts& f) { f.loginItem = LoginItem::off; }, RowID::loginItem,
         Context::settings, Status::limited, std::nullopt, {}},
        {"login needs approval", [](Facts& f) { f.loginItem = LoginItem::needsApproval; }, RowID::loginItem,
         Context::welcome, Status::limited, Fix::loginItemSettings, {}},
        {"switch off wins over a full count", [](Facts& f) { f.siriEnabled = false; }, RowID::voiceCommands,
         Context::settings, Status::limited, Fix::siriSettings, {}},
        {"count unknown", [](Facts& f) { f.voiceCommandsAdded.reset(); }, RowID::voiceCommands, Context::settings,
         Status::limited, Fix::voiceCommands, {}},
        {"zero added", [](Facts& f) { f.voiceCommandsAdded = 0; }, RowID::voiceCommands, Context::settings,
         Status::limited, Fix::voiceCommands,
         QStringLiteral("0 of 7 added. Add the rest to run them from a keyboard shortcut.")},
        {"more than seven is ready", [](Facts& f) { f.voiceCommandsAdded = 9; f.siriEnabled = true; },
         RowID::voiceCommands, Context::settings, Status::ready, std::nullopt,
         QStringLiteral("Say \u201CStart cat focus\u201D, \u201CHide my cat\u201D and more.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Rebuilt for each case, so one case's change cannot leak into the next.
        Facts facts = allReady();
        c.change(facts);
        const Row& row = rowOf(rows(facts, c.context, path), c.id);
        EXPECT_EQ(row.status, c.status);
        EXPECT_EQ(row.fix, c.fix);
        if (!c.detail.isEmpty()) {
            EXPECT_EQ(row.detail, c.detail);
        }
    }
    Facts noTrust = allReady();
    noTrust.accessibility = false;
    // Only the ending is compared. It proves that the path given to rows() reaches the text.
    EXPECT_TRUE(rowOf(rows(noTrust, Context::settings, path), RowID::accessibility)
                    .detail.endsWith(QStringLiteral("Turn on Mewtide in Settings → Accessibility.")));
}

TEST(SystemCheck, SummaryFollowsTheWorstStatus) {
    Facts later = allReady();
    // Two optional features are off. In the welcome both rows become later, in the settings both
    // become limited, so the same facts lead to two different summaries.
    later.accessibility = false;
    later.loginItem = LoginItem::off;
    EXPECT_EQ(summary(rows(later, Context::welcome, path)),
              QStringLiteral("Mewtide works on this computer. We'll set up the rest together in the next steps."));
    EXPECT_EQ(summary(rows(later, Context::settings, path)),
              QStringLiteral("Mewtide works on this computer. Anything with a warning only turns off one feature, and "
                             "you can set it up later from Settings."));
    // Adds a missing requirement to the two limited rows. The unsupported row outranks them and
    // decides the summary alone.
    later.compositing = false;
    EXPECT_EQ(summary(rows(later, Context::settings, path)),
              QStringLiteral("This computer doesn't meet Mewtide's requirements, so some things may not work."));
    // With no rows there is nothing worse than ready, so the result is the same as for a full set
    // of ready rows.
    EXPECT_EQ(summary({}), QStringLiteral("Everything's ready. Your computer has all of Mewtide's features."));
    // A fix that leads to the focus page is named as a set-up step, one that leads to system
    // settings as opening them.
    EXPECT_EQ(buttonTitle(Fix::focusPage), QStringLiteral("Set Up…"));
    EXPECT_EQ(buttonTitle(Fix::siriSettings), QStringLiteral("Open Settings…"));
}

}  // namespace
