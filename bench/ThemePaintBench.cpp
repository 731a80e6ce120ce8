// Painting the design kit's progress ring, bar and card at a pixel ratio of 2, as a window on
// a HiDPI screen draws them each frame of their grow-in. Run with QT_QPA_PLATFORM=offscreen.
#include "Theme/ProgressRing.h"
#include "Theme/ThemeCard.h"
#include "Theme/TintedBar.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

// The application is a function static: the first benchmark to get here makes it and later ones
// reuse it. The arguments are static too, because QApplication keeps references to them for its
// whole life. The platform is chosen in the constructor, so the variable is set before it, and a
// value already in the environment wins.
void ensureThemeBenchApplication() {
    static int argc = 1;
    static char name[] = "ThemePaintBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

// Twice the logical size in pixels at a ratio of 2, so callers paint in logical units: {58, 58}
// gives 116 x 116 pixels, which a 58 x 58 rectangle fills.
QImage themeBenchCanvas(QSize logical) {
    QImage image(logical * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    return image;
}

}  // namespace

static void BM_RingArc(benchmark::State& state) {
    ensureThemeBenchApplication();
    QImage image = themeBenchCanvas({58, 58});
    double fraction = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ProgressRing::paintRing(painter, QRectF(0, 0, 58, 58), 6, QColor(0x37, 0xA8, 0x72), fraction);
        // Climbs to 1 in steps of 0.01, then starts again at 0.01, so the result is a mean over
        // arcs of different lengths.
        fraction = fraction >= 1 ? 0.01 : fraction + 0.01;
    }
}
BENCHMARK(BM_RingArc);

static void BM_RingWidget(benchmark::State& state) {
    ensureThemeBenchApplication();
    ProgressRing ring({QStringLiteral("Stand"), QStringLiteral("figure.stand"), Theme::color(ReminderKind::stand), 3, 4,
                       true, false, QStringLiteral("in 20 min")});
    // The ring sits in no layout and is never shown, so it gets its size here, before the canvas
    // is made to match.
    ring.resize(ring.sizeHint());
    QImage image = themeBenchCanvas(ring.size());
    for (auto _ : state) {
        image.fill(Qt::transparent);
        ring.render(&image);
    }
}
BENCHMARK(BM_RingWidget);

static void BM_Bar(benchmark::State& state) {
    ensureThemeBenchApplication();
    QImage image = themeBenchCanvas({320, 8});
    double fraction = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        TintedBar::paintBar(painter, QRectF(0, 0, 320, 8), QColor(110, 94, 84, 38), QColor(0xE8, 0x82, 0x3C), fraction);
        fraction = fraction >= 1 ? 0.01 : fraction + 0.01;
    }
}
BENCHMARK(BM_Bar);

static void BM_Card(benchmark::State& state) {
    ensureThemeBenchApplication();
    QImage image = themeBenchCanvas({360, 200});
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ThemeCard::paint(painter, QRectF(0, 0, 360, 200), nullptr);
    }
}
BENCHMARK(BM_Card);
