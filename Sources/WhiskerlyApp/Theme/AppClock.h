#pragma once

#include "Settings/ClockFormat.h"

#include <QLocale>
#include <QObject>
#include <QString>

namespace whiskerly {

// The clock format every window shows times in. One instance, built and kept in step with the
// settings by the composition root; formatChanged is emitted only for a real change.
// Main thread only.
class AppClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    ClockFormat format() const { return format_; }
    void setFormat(ClockFormat format);

    // The locale to give time pickers. Qt's locales carry no hour cycle of their own, so this
    // is the current locale and timeEditFormat() carries the cycle.
    QLocale pickerLocale() const { return QLocale(); }
    // A display format for QTimeEdit: the locale's short format for `system`, else
    // "h:mm AP" or "HH:mm".
    QString timeEditFormat() const;
    // A time of day in the current format, the current locale and the given zone.
    QString timeText(Date date, bool showSeconds, const QTimeZone& zone) const;

Q_SIGNALS:
    void formatChanged(ClockFormat format);

private:
    ClockFormat format_ = ClockFormat::system;
};

}  // namespace whiskerly
