#pragma once

#include "Reminders/ReminderKind.h"

#include <QObject>
#include <QString>
#include <optional>

namespace whiskerly {

// What the cat's menu reads and asks of today's dashboard, shared with the main window and the
// status panel. Main thread only; the dashboard's owner supplies an implementation.
class CatMenuDashboard : public QObject {
    Q_OBJECT
public:
    // Today's suggested break.
    struct Suggestion {
        ReminderKind kind = ReminderKind::stand;
        QString line;
        QString buttonTitle;
        bool operator==(const Suggestion&) const = default;
    };

    using QObject::QObject;
    ~CatMenuDashboard() override = default;

    virtual std::optional<Suggestion> suggestion() const = 0;
    // The line inviting the user to start a focus.
    virtual std::optional<QString> focusNudge() const = 0;

    // One holder more or less; while it has holders the dashboard refreshes itself.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void refresh() = 0;
    // Asks the reminder coordinator to complete `kind` now; it may refuse while another
    // kind's reminder is active.
    virtual void doNow(ReminderKind kind) = 0;
    // Forgets the cached suggestion, so the next refresh chooses again.
    virtual void clearSuggestionCache() = 0;
    virtual void focusNudgeTaken() = 0;

Q_SIGNALS:
    // The suggestion or the nudge changed.
    void changed();
};

}  // namespace whiskerly
