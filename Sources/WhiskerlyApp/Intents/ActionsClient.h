#pragma once

#include "Intents/MewtideActions.h"
#include "Intents/SiriAction.h"

#include <QDBusConnection>
#include <QString>
#include <expected>

namespace whiskerly {

// The calling side of org.mewtide.Mewtide.Actions, for a program of its own (the command line):
// one blocking call, and the reply shown as a desktop notification on request.
namespace ActionsClient {

inline constexpr int callTimeoutMs = 10000;
inline constexpr int notifyTimeoutMs = 5000;

enum class Failure {
    // No session bus, or nobody owns the name. A missing Mewtide is never started for a call.
    notRunning,
    // No answer in time, or the bus or the owner answered with an error.
    busError,
};

struct Failed {
    Failure failure = Failure::notRunning;
    // The bus's message, for a bus error.
    QString message;
};

// The answer of the program that owns `service` to `action`.
[[nodiscard]] std::expected<MewtideActions::Answer, Failed> ask(const QDBusConnection& bus, const QString& service,
                                                                const SiriAction& action,
                                                                int timeoutMs = callTimeoutMs);
// Posts `body` under the application's name; false when no notification service took it.
bool notify(const QDBusConnection& bus, const QString& body, int timeoutMs = notifyTimeoutMs);

}  // namespace ActionsClient
}  // namespace whiskerly
