/*
 * Converts button layouts to names, category ids and titles, and finds a layout from a name or a
 * bubble's title. Parsing and category ids both go through toString, so changing a name there
 * changes what each of them accepts or produces.
 */
#include "Reminders/MessageButtons.h"

namespace whiskerly {

QString toString(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::startNotNow: return QStringLiteral("startNotNow");
    case MessageButtons::doneLater: return QStringLiteral("doneLater");
    }
    return {};
}

std::optional<MessageButtons> messageButtonsFromString(const QString& text) {
    for (auto buttons : MessageButtonLayouts::allCases)
        if (toString(buttons) == text) return buttons;
    // Unknown text, the empty string included, gives no layout.
    return std::nullopt;
}

QString categoryID(MessageButtons buttons) { return QStringLiteral("message.") + toString(buttons); }

std::pair<QString, QString> titles(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::startNotNow: return {QStringLiteral("Start Focus"), QStringLiteral("Not now")};
    case MessageButtons::doneLater: return {QStringLiteral("Doing it"), QStringLiteral("Later")};
    }
    return {};
}

namespace MessageButtonLayouts {

std::optional<MessageButtons> matching(const std::optional<QString>& primary, const std::optional<QString>&) {
    // Without a primary title nothing can match; the second parameter is unnamed because it plays
    // no part.
    if (!primary) return std::nullopt;
    // The bubble's "Start" is the notification's "Start Focus".
    if (*primary == QStringLiteral("Start")) return MessageButtons::startNotNow;
    if (*primary == QStringLiteral("Doing it")) return MessageButtons::doneLater;
    return std::nullopt;
}

}  // namespace MessageButtonLayouts
}  // namespace whiskerly
