#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Platform/Json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace whiskerly::testing {

// A calendar in a named zone; Sunday first unless told otherwise.
inline Calendar calendarIn(const char* zone, int firstWeekday = 1) {
    return Calendar(QTimeZone(QByteArray(zone)), firstWeekday);
}

// A zone with daylight saving, for day rules.
inline const Calendar berlin = calendarIn("Europe/Berlin");

// A local wall time in `calendar`, resolved as the calendar resolves it.
inline Date localTime(const Calendar& calendar, int year, int month, int day, int hour = 0, int minute = 0,
                      int second = 0) {
    return calendar.date(QDate(year, month, day), hour, minute, second);
}

// The JSON object a test writes out; a text that is not one fails the test and gives {}.
inline QJsonObject jsonObject(const char* text) {
    auto object = Json::parseObject(QByteArray(text));
    EXPECT_TRUE(object.has_value()) << text;
    return object.value_or(QJsonObject());
}

// Spins the event loop until `done` or the time limit; answers whether `done` came true.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace whiskerly::testing
