/*
 * Turns clock formats and appearances into stored names, on-screen names and formatted times.
 * Parsing goes back through the same name functions that write the values, so the two directions
 * cannot drift apart. Time text first moves the date into the given zone, then picks a pattern:
 * the system format takes pattern, digits and day period from the locale, while the fixed formats
 * go through the C locale and ignore the one passed in.
 */
#include "Settings/ClockFormat.h"

#include <QDateTime>
#include <QRegularExpression>

namespace whiskerly {

QString toString(ClockFormat format) {
    switch (format) {
    case ClockFormat::system: return QStringLiteral("system");
    case ClockFormat::twelveHour: return QStringLiteral("twelveHour");
    case ClockFormat::twentyFourHour: return QStringLiteral("twentyFourHour");
    }
    // Reached only by a value outside the enumerators. With no default label, compiler switch
    // warnings can point out a newly added format that has no name here.
    return {};
}

// Compares the text with the stored name of each listed format, so a format left out of allCases
// could be written but never read back. The match is exact and case-sensitive: "twelvehour" gives
// nullopt.
std::optional<ClockFormat> clockFormatFromString(const QString& text) {
    for (auto format : ClockFormats::allCases)
        if (toString(format) == text) return format;
    return std::nullopt;
}

QString displayName(ClockFormat format) {
    switch (format) {
    case ClockFormat::system: return QStringLiteral("System");
    case ClockFormat::twelveHour: return QStringLiteral("12-hour");
    case ClockFormat::twentyFourHour: return QStringLiteral("24-hour");
    }
    return {};
}

namespace {

// The POSIX English locale: AM and PM, ASCII digits.
QString posixText(const QTime& time, const QString& pattern) { return QLocale::c().toString(time, pattern); }

// Qt patterns mark the day period with an "a" or "A", so "h:mm AP" counts as a 12-hour locale and
// "HH:mm" does not.
bool localeUsesDayPeriod(const QLocale& locale) {
    const QString pattern = locale.timeFormat(QLocale::ShortFormat);
    return pattern.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

// The locale's short time style; with seconds, the same style with the seconds field added
// (the locale's long style would also name the zone). Some short styles carry seconds already (the
// C locale's is "HH:mm:ss"), so without seconds that field and its separator are taken out.
QString systemPattern(const QLocale& locale, bool showSeconds) {
    QString pattern = locale.timeFormat(QLocale::ShortFormat);
    if (showSeconds) {
        // "h:mm AP" becomes "h:mm:ss AP". The check keeps a pattern that already has seconds from
        // getting them twice.
        if (!pattern.contains(QLatin1Char('s'))) pattern.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    } else {
        // The separator goes with the field, so "HH:mm:ss" becomes "HH:mm" with no trailing colon.
        // Being static, the expression is built once and reused on later calls.
        static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
        pattern.remove(seconds);
    }
    return pattern;
}

}  // namespace

QString timeText(ClockFormat format, Date date, bool showSeconds, const QLocale& locale, const QTimeZone& zone) {
    const QTime time = date.toQDateTime(zone).time();
    switch (format) {
    case ClockFormat::system:
        return locale.toString(time, systemPattern(locale, showSeconds));
    case ClockFormat::twelveHour:
        // AP also switches Qt's "h" to the 12-hour count: 15:05 reads "3:05 PM" and 00:05 reads
        // "12:05 AM".
        return posixText(time, showSeconds ? QStringLiteral("h:mm:ss AP") : QStringLiteral("h:mm AP"));
    case ClockFormat::twentyFourHour:
        return posixText(time, showSeconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    }
    return {};
}

QString hourText(ClockFormat format, Date date, const QLocale& locale, const QTimeZone& zone) {
    const QTime time = date.toQDateTime(zone).time();
    switch (format) {
    case ClockFormat::system:
        // 15:00 is labelled "3 PM" or "15", depending on the locale's own short style.
        return localeUsesDayPeriod(locale) ? locale.toString(time, QStringLiteral("h AP"))
                                           : locale.toString(time, QStringLiteral("HH"));
    case ClockFormat::twelveHour: return posixText(time, QStringLiteral("h AP"));
    case ClockFormat::twentyFourHour: return posixText(time, QStringLiteral("HH:mm"));
    }
    return {};
}

QString toString(AppAppearance appearance) {
    switch (appearance) {
    case AppAppearance::system: return QStringLiteral("system");
    case AppAppearance::light: return QStringLiteral("light");
    case AppAppearance::dark: return QStringLiteral("dark");
    }
    return {};
}

std::optional<AppAppearance> appAppearanceFromString(const QString& text) {
    for (auto appearance : AppAppearances::allCases)
        if (toString(appearance) == text) return appearance;
    return std::nullopt;
}

QString displayName(AppAppearance appearance) {
    switch (appearance) {
    case AppAppearance::system: return QStringLiteral("System");
    case AppAppearance::light: return QStringLiteral("Light");
    case AppAppearance::dark: return QStringLiteral("Dark");
    }
    return {};
}

}  // namespace whiskerly
