#include "Focus/FocusClockLabel.h"

#include "AppTestSupport.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A window with a gradient behind the clock, so a wrong copy of the backdrop shows in its pixels.
class GradientWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(250, 220, 190));
        gradient.setColorAt(1, QColor(120, 160, 230));
        painter.fillRect(rect(), gradient);
    }
};

struct ClockWindow {
    explicit ClockWindow(const QFont& font, Qt::Alignment alignment) {
        auto* layout = new QVBoxLayout(&window);
        clock = new FocusClockLabel(font, Theme::textPrimary);
        clock->setAlignment(alignment);
        clock->setFixedSize(190, clock->fontMetrics().height() + 2);
        layout->addWidget(clock);
        window.resize(240, 120);
        window.show();
    }
    int differingPixels(const QString& text) {
        clock->setClockText(text);
        if (!waitUntil([&] { return clock->paintsOpaque(); })) return -1;
        const QRect area(clock->mapTo(&window, QPoint(0, 0)), clock->size());
        const QImage opaque = window.grab(area).toImage().convertToFormat(QImage::Format_ARGB32);
        // Out of date, the clock paints as the plain label it is.
        QEvent changed(QEvent::StyleChange);
        QApplication::sendEvent(clock, &changed);
        const QImage plain = window.grab(area).toImage().convertToFormat(QImage::Format_ARGB32);
        if (opaque.size() != plain.size()) return -1;
        int differing = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) differing += opaque.pixel(x, y) != plain.pixel(x, y);
        return differing;
    }
    GradientWindow window;
    FocusClockLabel* clock = nullptr;
};

TEST(FocusClockLabel, ItsPartsSetSideBySideLookLikeTheLabelsOwnLayout) {
    struct Case {
        const char* rule;
        QFont font;
        Qt::Alignment alignment;
    };
    const Case cases[] = {
        {"the Focus page's clock, centred", TextStyles::rounded(44, QFont::Bold), Qt::AlignCenter},
        {"the tray panel's clock, set right", TextStyles::rounded(22, QFont::DemiBold), Qt::AlignRight | Qt::AlignVCenter},
        {"set left", TextStyles::rounded(22, QFont::DemiBold), Qt::AlignLeft | Qt::AlignVCenter},
    };
    // Every digit beside every neighbour a clock puts it next to, and the day periods.
    const QStringList texts = {QStringLiteral("25:00"),      QStringLiteral("24:49"),     QStringLiteral("10:01:36"),
                               QStringLiteral("12:34:56"),   QStringLiteral("17:28:39"),  QStringLiteral("11:11:11"),
                               QStringLiteral("7:05:59 PM"), QStringLiteral("9:47\u202fAM"), QStringLiteral("00:00")};
    for (const Case& c : cases) {
        ClockWindow shown(c.font, c.alignment);
        for (const QString& text : texts) {
            SCOPED_TRACE(std::string(c.rule) + ": " + text.toStdString());
            EXPECT_EQ(shown.differingPixels(text), 0);
        }
    }
}

TEST(FocusClockLabel, ANewSecondLaysNothingOutAndANewMinuteOnlyItsHead) {
    ClockWindow shown(TextStyles::rounded(44, QFont::Bold), Qt::AlignCenter);
    FocusClockLabel* clock = shown.clock;
    auto tick = [&](int minutes, int seconds) {
        clock->setClockText(QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0')));
        QApplication::sendPostedEvents();
        clock->repaint();
    };
    tick(24, 0);
    ASSERT_TRUE(waitUntil([&] { return clock->paintsOpaque(); }));
    // A first minute of ticks: "23:" once and the ten digits after it, each once.
    for (int second = 59; second >= 0; --second) tick(23, second);
    EXPECT_EQ(clock->piecesLaidOut(), 1 + 10);
    // A hide and show makes a new copy of the backdrop but keeps what was laid out: the next
    // minute lays out only its "22:".
    clock->hide();
    clock->show();
    ASSERT_TRUE(waitUntil([&] { return clock->paintsOpaque(); }));
    for (int second = 59; second >= 0; --second) tick(22, second);
    EXPECT_EQ(clock->piecesLaidOut(), 1 + 10 + 1);
    // A new font lays the parts out again: "21:", "5" and "9".
    QFont larger = clock->font();
    larger.setPixelSize(larger.pixelSize() + 4);
    clock->setFont(larger);
    ASSERT_TRUE(waitUntil([&] { return clock->paintsOpaque(); }));
    tick(21, 59);
    EXPECT_EQ(clock->piecesLaidOut(), 1 + 10 + 1 + 3);
}

}  // namespace
