/*
 * Turns facts gathered beforehand into the rows of a system check, a summary sentence and plain
 * lines for diagnostics. rows calls one builder per row in a fixed order, and each builder chooses
 * the status, the detail text and, where there is something to open, a Fix. Some builders also
 * look at the context, because the welcome steps announce things that the settings ask the user to
 * turn on. summary and diagnosticsLines read only the finished rows, so a changed status in a
 * builder changes their output too.
 */
#include "Diagnostics/SystemCheck.h"

#include "Reminders/AccessibilityTexts.h"

namespace whiskerly::SystemCheck {

// The strings repeat the enumerator names, which do not always match the row's subject: macOS
// marks the session row and chip the compositing row.
QString toString(RowID id) {
    switch (id) {
    case RowID::macOS: return QStringLiteral("macOS");
    case RowID::chip: return QStringLiteral("chip");
    case RowID::accessibility: return QStringLiteral("accessibility");
    case RowID::notifications: return QStringLiteral("notifications");
    case RowID::doNotDisturb: return QStringLiteral("doNotDisturb");
    case RowID::aiLines: return QStringLiteral("aiLines");
    case RowID::loginItem: return QStringLiteral("loginItem");
    case RowID::voiceCommands: return QStringLiteral("voiceCommands");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new enumerator is not handled.
    return {};
}

// diagnosticsLines prints these words after each row's title.
QString toString(Status status) {
    switch (status) {
    case Status::ready: return QStringLiteral("ready");
    case Status::limited: return QStringLiteral("limited");
    case Status::later: return QStringLiteral("later");
    case Status::unsupported: return QStringLiteral("unsupported");
    }
    return {};
}

// Every Fix not named here gets the settings title, so a new one that leads elsewhere must be
// added to the test.
QString buttonTitle(Fix fix) {
    if (fix == Fix::focusPage || fix == Fix::voiceCommands) return QStringLiteral("Set Up…");
    return QStringLiteral("Open Settings…");
}

namespace {

// Leaving out `fix` gives a row without one. The texts are taken by value and moved into the row.
Row row(RowID id, QString title, bool required, Status status, QString detail, std::optional<Fix> fix = {}) {
    return Row{id, std::move(title), required, status, std::move(detail), fix};
}

// One of the two required rows. Its title starts with the session's own name, so a session of
// "X11" reads "X11 session" whether or not it is usable.
Row sessionRow(const Facts& f) {
    const QString title = f.session + QStringLiteral(" session");
    if (f.sessionUsable)
        return row(RowID::macOS, title, true, Status::ready, QStringLiteral("An X11 or XWayland session is needed."));
    return row(RowID::macOS, title, true, Status::unsupported,
               QStringLiteral("Mewtide needs an X11 or XWayland session."));
}

// The title changes with the outcome here, so the diagnostics line reads "Compositing manager:
// ready" or "No compositing manager: unsupported". A missing manager is unsupported rather than
// limited, which makes summary say that the requirements are not met.
Row compositingRow(const Facts& f) {
    if (f.compositing)
        return row(RowID::chip, QStringLiteral("Compositing manager"), true, Status::ready,
                   QStringLiteral("A compositing manager is needed."));
    return row(RowID::chip, QStringLiteral("No compositing manager"), true, Status::unsupported,
               QStringLiteral("Mewtide needs a compositing manager for its see-through cat."));
}

// `path` appears only in the settings text, where a full stop is added after it, so the caller
// passes it without one.
Row accessibilityRow(const Facts& f, Context context, const QString& path) {
    const QString title = QStringLiteral("Dock and full-screen awareness");
    if (f.accessibility)
        return row(RowID::accessibility, title, false, Status::ready,
                   QStringLiteral("Your buddy can see the Dock and full-screen apps."));
    if (context == Context::settings)
        return row(RowID::accessibility, title, false, Status::limited,
                   QStringLiteral("Optional. Without it, your buddy may walk over the Dock, can't sit on it, spots "
                                  "full-screen apps less reliably, and steps out of your typing's way less "
                                  "precisely. Turn on Mewtide in ") +
                       path + QLatin1Char('.'),
                   Fix::accessibilitySettings);
    // Outside the settings the row is later, not limited, and has no Fix: the text says the
    // permission will be asked for shortly, and the summary does not count it as a warning.
    return row(RowID::accessibility, title, false, Status::later,
               QStringLiteral("We'll ask for the ") + AccessPermission::name() +
                   QStringLiteral(" permission in a moment."));
}

Row notificationsRow(const Facts& f) {
    const QString title = QStringLiteral("Reminder notifications");
    const QString without = QStringLiteral("Optional. Without it, reminders show as your buddy's speech bubbles only.");
    switch (f.notifications) {
    case Permission::allowed:
        return row(RowID::notifications, title, false, Status::ready,
                   QStringLiteral("Reminders can also appear in your desktop's notifications."));
    // Not asked yet and turned off are treated alike: the same text and the same way to the
    // notification settings.
    case Permission::notAsked:
    case Permission::off:
        return row(RowID::notifications, title, false, Status::limited, without, Fix::notificationSettings);
    // Leaves the switch for the row below, which has no Fix because there is no setting that the
    // user could change.
    case Permission::unavailable: break;
    }
    return row(RowID::notifications, title, false, Status::limited,
               without + QStringLiteral(" Notifications aren't available in this copy of the app."));
}

Row doNotDisturbRow(const Facts& f, Context context) {
    const QString title = QStringLiteral("Do Not Disturb during focus");
    if (f.dndShortcuts == ShortcutsState::installed)
        return row(RowID::doNotDisturb, title, false, Status::ready, QStringLiteral("Focus can turn on Do Not Disturb."));
    // Only the settings offer the way to the Focus page. In other contexts the status and the text
    // stay the same, but the row has no Fix.
    const std::optional<Fix> fix = context == Context::settings ? std::optional(Fix::focusPage) : std::nullopt;
    const QString without = QStringLiteral("Optional. Without it, focus won't silence notifications. ");
    if (f.dndShortcuts == ShortcutsState::missing)
        return row(RowID::doNotDisturb, title, false, Status::limited,
                   without + QStringLiteral("Add one small shortcut on the Focus page to turn it on."), fix);
    // Any state other than installed or missing ends here and is told as a failed check, not as a
    // missing shortcut.
    return row(RowID::doNotDisturb, title, false, Status::limited,
               without + QStringLiteral("We couldn't check the commands folder."), fix);
}

Row aiLinesRow(const Facts& f) {
    const QString title = QStringLiteral("Fresh cat lines");
    // Has no full stop at the end, because one case continues the sentence with " until" while the
    // others close it with their own ". ".
    const QString without = QStringLiteral("Optional. Without it, your buddy uses its built-in lines");
    switch (f.aiLines) {
    case AILineAvailability::available:
        return row(RowID::aiLines, title, false, Status::ready,
                   QStringLiteral("An on-device language model can write new lines for your buddy, right on your "
                                  "computer."));
    case AILineAvailability::appleIntelligenceOff:
        return row(RowID::aiLines, title, false, Status::limited,
                   without + QStringLiteral(". Turn on the on-device language model for fresh ones."),
                   Fix::appleIntelligenceSettings);
    // No Fix here: the user can only wait until the model is ready.
    case AILineAvailability::modelNotReady:
        return row(RowID::aiLines, title, false, Status::limited,
                   without + QStringLiteral(" until the on-device language model finishes getting ready."));
    // These three share the row after the switch, so an unknown availability reads the same as a
    // system without a model.
    case AILineAvailability::needsNewerMacOS:
    case AILineAvailability::deviceNotEligible:
    case AILineAvailability::unknown: break;
    }
    return row(RowID::aiLines, title, false, Status::limited,
               without + QStringLiteral(". Fresh lines need an on-device language model this system lacks."));
}

Row loginItemRow(const Facts& f, Context context) {
    const QString title = QStringLiteral("Start with your computer");
    const QString without = QStringLiteral("Optional. Without it, open Mewtide yourself after a restart. ");
    switch (f.loginItem) {
    case LoginItem::on:
        return row(RowID::loginItem, title, false, Status::ready, QStringLiteral("Your buddy opens when you log in."));
    case LoginItem::off:
        // The welcome steps ask about this themselves, so the row is later there. In the settings
        // it is limited and points to the General section instead of carrying a Fix.
        if (context == Context::welcome)
            return row(RowID::loginItem, title, false, Status::later, QStringLiteral("We'll ask about this in a moment."));
        return row(RowID::loginItem, title, false, Status::limited,
                   without + QStringLiteral("Turn it on in the General section above."));
    // Does not depend on the context: the approval is given in the desktop's settings, so the row
    // leads there from the welcome steps too.
    case LoginItem::needsApproval:
        return row(RowID::loginItem, title, false, Status::limited,
                   QStringLiteral("Waiting for your OK in your desktop's settings, under Autostart."),
                   Fix::loginItemSettings);
    case LoginItem::unavailable: break;
    }
    return row(RowID::loginItem, title, false, Status::limited,
               without + QStringLiteral("Not available in this copy of the app."));
}

Row voiceCommandsRow(const Facts& f) {
    const QString title = QStringLiteral("Keyboard shortcut voice commands");
    // Tested before the count, because with shortcuts turned off the commands won't run however
    // many were added.
    if (f.siriEnabled == false)
        return row(RowID::voiceCommands, title, false, Status::limited,
                   QStringLiteral("Optional. Keyboard shortcuts are turned off, so voice commands won't run."),
                   Fix::siriSettings);
    // No count means that the folder could not be checked, which is not the same as a count of 0.
    // This must come before the count is dereferenced below.
    if (!f.voiceCommandsAdded)
        return row(RowID::voiceCommands, title, false, Status::limited,
                   QStringLiteral("We couldn't check the commands folder. Add the voice commands to run them from "
                                  "a keyboard shortcut."),
                   Fix::voiceCommands);
    // A count above the total also passes as ready. If the total were 5, a count of 2 would go on
    // to "2 of 5 added" below, and 5 or 6 would stop here.
    if (*f.voiceCommandsAdded >= voiceCommandsTotal)
        return row(RowID::voiceCommands, title, false, Status::ready,
                   QStringLiteral("Say \u201CStart cat focus\u201D, \u201CHide my cat\u201D and more."));
    return row(RowID::voiceCommands, title, false, Status::limited,
               QStringLiteral("%1 of %2 added. Add the rest to run them from a keyboard shortcut.")
                   .arg(*f.voiceCommandsAdded)
                   .arg(voiceCommandsTotal),
               Fix::voiceCommands);
}

// Gives false for an empty list, so summary would call an empty list ready.
bool any(const std::vector<Row>& rows, Status status) {
    for (const Row& r : rows)
        if (r.status == status) return true;
    return false;
}

}  // namespace

// The order here is the order of the returned rows and of the diagnostics lines, with the two
// required rows first. Only three builders take the context; the other rows are the same in the
// welcome steps and in the settings.
std::vector<Row> rows(const Facts& facts, Context context, const QString& accessibilityPath) {
    return {sessionRow(facts),          compositingRow(facts),         accessibilityRow(facts, context, accessibilityPath),
            notificationsRow(facts),    doNotDisturbRow(facts, context), aiLinesRow(facts),
            loginItemRow(facts, context), voiceCommandsRow(facts)};
}

// The worst status decides, so the order of the tests matters. One limited row among several later
// ones gives the text about warnings, and the text about the next steps appears only when no row
// is limited or unsupported.
QString summary(const std::vector<Row>& rows) {
    if (any(rows, Status::unsupported))
        return QStringLiteral("This computer doesn't meet Mewtide's requirements, so some things may not work.");
    if (any(rows, Status::limited))
        return QStringLiteral("Mewtide works on this computer. Anything with a warning only turns off one feature, "
                              "and you can set it up later from Settings.");
    if (any(rows, Status::later))
        return QStringLiteral("Mewtide works on this computer. We'll set up the rest together in the next steps.");
    return QStringLiteral("Everything's ready. Your computer has all of Mewtide's features.");
}

// Keeps the order of the rows and leaves out the detail and the Fix, one line per row.
QStringList diagnosticsLines(const std::vector<Row>& rows) {
    QStringList lines;
    for (const Row& r : rows) lines << r.title + QStringLiteral(": ") + toString(r.status);
    return lines;
}

}  // namespace whiskerly::SystemCheck
