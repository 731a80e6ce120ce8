/*
 * Holds the chosen clock format, announces a change of it, and turns it into a QTimeEdit pattern
 * or a finished time text.
 */
#include "Theme/AppClock.h"

namespace whiskerly {

void AppClock::setFormat(ClockFormat format) {
    if (format == format_) return;
    format_ = format;
    Q_EMIT formatChanged(format_);
}

QString AppClock::timeEditFormat() const {
    switch (format_) {
    case ClockFormat::system: return pickerLocale().timeFormat(QLocale::ShortFormat);
    case ClockFormat::twelveHour: return QStringLiteral("h:mm AP");
    case ClockFormat::twentyFourHour: return QStringLiteral("HH:mm");
    }
    // Reached only if format_ holds a value outside the enumeration.
    return {};
}

QString AppClock::timeText(Date date, bool showSeconds, const QTimeZone& zone) const {
    return whiskerly::timeText(format_, date, showSeconds, QLocale(), zone);
}

}  // namespace whiskerly
