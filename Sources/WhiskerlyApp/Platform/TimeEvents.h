#pragma once

#include <QObject>

namespace whiskerly {

// Changes of the calendar day, of the wall clock and of the time zone; on the main thread.
class TimeEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TimeEvents() override = default;

Q_SIGNALS:
    // The local calendar day is another one (midnight passed, or the clock or zone moved).
    void dayChanged();
    // The wall clock was set, forwards or back.
    void clockChanged();
    void timeZoneChanged();
};

}  // namespace whiskerly
