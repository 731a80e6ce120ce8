/*
 * Gives each scheduler event a fixed text name for log lines. name() visits the payload: a type
 * that carries data answers with its own literal, and a Signal is passed on to signalName(), which
 * picks the text by enumerator.
 */
#include "Reminders/SchedulerEvent.h"

#include "Platform/Overloaded.h"

namespace whiskerly {

namespace {

// The switch has no default branch, so a compiler that warns about unhandled enumerators can point
// out a signal added without a name here.
QString signalName(SchedulerEvent::Signal signal) {
    using S = SchedulerEvent::Signal;
    switch (signal) {
    case S::launched: return QStringLiteral("launched");
    case S::tick: return QStringLiteral("tick");
    case S::resume: return QStringLiteral("resume");
    case S::willSleep: return QStringLiteral("willSleep");
    case S::didWake: return QStringLiteral("didWake");
    case S::locked: return QStringLiteral("locked");
    case S::unlocked: return QStringLiteral("unlocked");
    case S::idleBegan: return QStringLiteral("idleBegan");
    case S::idleEnded: return QStringLiteral("idleEnded");
    case S::clockChanged: return QStringLiteral("clockChanged");
    case S::holdBegan: return QStringLiteral("holdBegan");
    case S::holdEnded: return QStringLiteral("holdEnded");
    }
    return {};
}

}  // namespace

QString SchedulerEvent::name() const {
    // Overloaded joins the lambdas into one callable, and the type held by the payload selects
    // which runs. No lambda is generic, so a new payload type without its own lambda here does not
    // compile.
    return std::visit(Overloaded{
                          [](const Presented&) { return QStringLiteral("presented"); },
                          [](const Done&) { return QStringLiteral("done"); },
                          [](const Snoozed&) { return QStringLiteral("snoozed"); },
                          [](const Skipped&) { return QStringLiteral("skipped"); },
                          [](const SettingsChanged&) { return QStringLiteral("settingsChanged"); },
                          [](const Pause&) { return QStringLiteral("pause"); },
                          [](const CompletedEarly&) { return QStringLiteral("completedEarly"); },
                          [](Signal signal) { return signalName(signal); },
                      },
                      payload);
}

}  // namespace whiskerly
