#include "MainWindow/DayMark.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// One mark of 12 points drawn at 4x on transparent pixels, in a pure red habit colour.
QImage dayMarkImage(WeekGlance::Mark mark, bool future) {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(4, 4);
    DayMark{mark, ThemeColor{0xFF0000, 1, 0xFF0000, 1}, future, 12}.paint(painter, QPointF(8, 8), nullptr);
    return image;
}

int dayMarkAlpha(const QImage& image, double x, double y) { return qAlpha(image.pixel(int(x * 4), int(y * 4))); }

TEST(DayMark, EachMarkFillsAsMuchAsItSays) {
    struct Case {
        const char* rule;
        WeekGlance::Mark mark;
        bool future;
        int centre, lower, upper;  // alpha at the centre, in the lower and the upper half
    };
    const Case cases[] = {
        {"met: a full dot", WeekGlance::Mark::met, false, 255, 255, 255},
        {"some: the lower half full over a faint circle", WeekGlance::Mark::some, false, 255, 255, 46},
        {"none: an empty ring", WeekGlance::Mark::none, false, 0, 0, 0},
        {"rest: a small grey dot at half strength", WeekGlance::Mark::rest, false, 128, 0, 0},
        {"rest in the future: fainter", WeekGlance::Mark::rest, true, 77, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const QImage image = dayMarkImage(c.mark, c.future);
        EXPECT_NEAR(dayMarkAlpha(image, 8, 8.6), c.centre, 3);
        EXPECT_NEAR(dayMarkAlpha(image, 8, 11.5), c.lower, 3);
        EXPECT_NEAR(dayMarkAlpha(image, 8, 4.5), c.upper, 3);
    }
    // The ring of "none" sits just inside the border, at 60 %.
    EXPECT_NEAR(dayMarkAlpha(dayMarkImage(WeekGlance::Mark::none, false), 8, 2.6), 153, 6);
}

}  // namespace
