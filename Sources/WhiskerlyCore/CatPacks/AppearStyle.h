#pragma once

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// How the cat arrives and leaves.
enum class AppearStyle { puff, pop, jump };

namespace AppearStyles {
inline constexpr std::array<AppearStyle, 3> allCases{AppearStyle::puff, AppearStyle::pop, AppearStyle::jump};
}

QString toString(AppearStyle style);  // the stored name
std::optional<AppearStyle> appearStyleFromString(const QString& text);
QString displayName(AppearStyle style);

}  // namespace whiskerly
