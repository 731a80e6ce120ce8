#pragma once

#include <QString>
#include <array>
#include <optional>
#include <utility>

namespace whiskerly {

// The two-button layouts a message notification can carry.
enum class MessageButtons { startNotNow, doneLater };

namespace MessageButtonLayouts {
inline constexpr std::array<MessageButtons, 2> allCases{MessageButtons::startNotNow, MessageButtons::doneLater};

// The layout that matches a bubble's button titles: only the primary title decides.
std::optional<MessageButtons> matching(const std::optional<QString>& primary, const std::optional<QString>& secondary);
}  // namespace MessageButtonLayouts

QString toString(MessageButtons buttons);
// Exact, case-sensitive match of the raw value.
std::optional<MessageButtons> messageButtonsFromString(const QString& text);
// "message." followed by the raw value: the notification category with the actions
// "primary" and "secondary".
QString categoryID(MessageButtons buttons);
// The titles of the primary and the secondary action.
std::pair<QString, QString> titles(MessageButtons buttons);

}  // namespace whiskerly
