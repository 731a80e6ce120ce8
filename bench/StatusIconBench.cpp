// Drawing the tray icon: the paw and the focus ring at the sizes a tray asks for (the XEmbed
// slot at 22 px, a StatusNotifierItem host's 22 and 44 px pixmaps), as every forty-eighth of a
// focus phase redraws it. Run with QT_QPA_PLATFORM=offscreen.
#include "StatusItem/StatusIcon.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

void ensureStatusIconBenchApplication() {
    static int argc = 1;
    static char name[] = "StatusIconBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

StatusIconLook statusBenchRing(int step, bool paused) {
    StatusIconLook look;
    look.state.ring = FocusRing{step, paused, false};
    look.state.badged = true;
    return look;
}

}  // namespace

// The ring into a 22 px slot, one step further each time, as the XEmbed icon's paint does.
static void BM_StatusRingPaint(benchmark::State& state) {
    ensureStatusIconBenchApplication();
    const int side = int(state.range(0));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    int step = 1;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        StatusIcon::paint(painter, QRectF(0, 0, side, side), statusBenchRing(step, state.range(1) != 0));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        step = step % FocusRing::steps + 1;
    }
}
BENCHMARK(BM_StatusRingPaint)->Args({22, 0})->Args({44, 0})->Args({22, 1});

static void BM_StatusPawPaint(benchmark::State& state) {
    ensureStatusIconBenchApplication();
    QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
    StatusIconLook look;
    look.state.badged = true;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        StatusIcon::paint(painter, QRectF(0, 0, 22, 22), look);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StatusPawPaint);

// What a StatusNotifierItem host is sent per redraw: both offered sizes as pixmaps.
static void BM_StatusRingPixmaps(benchmark::State& state) {
    ensureStatusIconBenchApplication();
    int step = 1;
    for (auto _ : state) {
        const QIcon icon = StatusIcon::icon(statusBenchRing(step, false));
        for (const QSize& size : StatusIcon::offeredSizes) benchmark::DoNotOptimize(icon.pixmap(size, 1.0));
        step = step % FocusRing::steps + 1;
    }
}
BENCHMARK(BM_StatusRingPixmaps);
