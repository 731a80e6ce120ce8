#pragma once

#include "Dashboard/WeekGlance.h"
#include "Theme/Theme.h"

#include <QPointF>

class QPainter;
class QWidget;

namespace whiskerly {

// One day's mark of a habit in the week card: a filled dot when the daily goal was met, a
// half-filled one for some, an empty ring for a missed working day, a small grey dot for a day
// that is not judged (fainter in the future).
struct DayMark {
    WeekGlance::Mark mark = WeekGlance::Mark::rest;
    ThemeColor color;
    bool future = false;
    double size = 12;

    static constexpr double ringWidth = 1.5;
    static constexpr double restSide = 4;
    static constexpr double someFillOpacity = 0.18;
    static constexpr double noneOpacity = 0.6;
    static double restOpacity(bool future) { return future ? 0.3 : 0.5; }

    // Centred on `centre`, in the colours of `environment`'s appearance.
    void paint(QPainter& painter, const QPointF& centre, const QWidget* environment) const;
};

}  // namespace whiskerly
