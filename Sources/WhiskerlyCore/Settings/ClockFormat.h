#pragma once

#include "Platform/Date.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <array>
#include <optional>

namespace whiskerly {

// How every clock in the application shows a time of day.
enum class ClockFormat { system, twelveHour, twentyFourHour };

namespace ClockFormats {
inline constexpr std::array<ClockFormat, 3> allCases{ClockFormat::system, ClockFormat::twelveHour,
                                                     ClockFormat::twentyFourHour};
}

QString toString(ClockFormat format);  // the stored name
std::optional<ClockFormat> clockFormatFromString(const QString& text);
QString displayName(ClockFormat format);

// The time of day as text. The fixed formats always use English AM/PM and ASCII digits.
QString timeText(ClockFormat format, Date date, bool showSeconds, const QLocale& locale, const QTimeZone& zone);
// An hour label for charts and rulers; the 24-hour label keeps the given minutes.
QString hourText(ClockFormat format, Date date, const QLocale& locale, const QTimeZone& zone);

// The application's light or dark appearance.
enum class AppAppearance { system, light, dark };

namespace AppAppearances {
inline constexpr std::array<AppAppearance, 3> allCases{AppAppearance::system, AppAppearance::light,
                                                       AppAppearance::dark};
}

QString toString(AppAppearance appearance);
std::optional<AppAppearance> appAppearanceFromString(const QString& text);
QString displayName(AppAppearance appearance);

}  // namespace whiskerly
