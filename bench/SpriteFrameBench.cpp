// One frame of the desktop cat against the plainest frame Qt can draw: orange-tabby walking at
// 140 points through the sprite view and the cat renderer, as sprite-cat shows it, next to the
// clear and one 160 x 160 pixmap of sprite-reference. A tick advances the actions and rebuilds
// the draw list; a paint draws the list as the window would. Run with QT_QPA_PLATFORM=offscreen;
// bench/sprite-cpu.sh measures the same on a real desktop.
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatRenderer.h"
#include "CatPacks/CatScene.h"
#include "CatBenchSupport.h"
#include "Platform/ResourceBundle.h"
#include "Platform/Sprite/SpriteView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <memory>

using namespace whiskerly;

namespace {

void ensureSpriteBenchApplication() {
    static int argc = 1;
    static char name[] = "SpriteFrameBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

// The walking cat in a 200 x 200 view on a frame clock the benchmark turns.
struct WalkingCat {
    double now = 0;
    SpriteView view;
    std::shared_ptr<CatScene> scene = std::make_shared<CatScene>(Size{200, 200});
    std::unique_ptr<CatRenderer> renderer;
    bool ready = false;

    WalkingCat() {
        view.resize(200, 200);
        view.setAttribute(Qt::WA_TranslucentBackground);
        view.setFrameClock([this] { return now; });
        view.setPaused(true);  // the benchmark ticks, not the timer
        scene->root().position = {30, 30};
        renderer = std::make_unique<CatRenderer>(*scene, 140, CatManifest::fallbackDevPlaceholder());
        view.presentScene(scene);
        const auto bundle = ResourceBundle::locate();
        if (!bundle) return;
        for (const auto& look : CatPackCatalog::readFolders(CatPackCatalog::bundledRoots(*bundle))) {
            if (look.manifest.id != QLatin1String("orange-tabby")) continue;
            renderer->setCat(look, 1.0);
            renderer->play(CatState::walk);
            ready = bench::spinUntil([this] { return !renderer->hasPendingClip(); }) &&
                    renderer->currentClipName() == QStringLiteral("walk");
        }
    }
    void tick() {
        now += 1.0 / 30;
        view.advanceFrame();
    }
};

}  // namespace

static void BM_CatTick(benchmark::State& state) {
    ensureSpriteBenchApplication();
    WalkingCat cat;
    if (!cat.ready) {
        state.SkipWithError("no orange-tabby walk; build the catart_assets target first");
        return;
    }
    for (auto _ : state) cat.tick();
}
BENCHMARK(BM_CatTick);

// Every clip frame once first, so the composed frames are made before timing starts.
static void BM_CatTickAndPaint(benchmark::State& state) {
    ensureSpriteBenchApplication();
    WalkingCat cat;
    if (!cat.ready) {
        state.SkipWithError("no orange-tabby walk; build the catart_assets target first");
        return;
    }
    QImage window(200, 200, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 60; ++i) {
        cat.tick();
        cat.view.render(&window);
    }
    const int made = cat.view.compositionsMade();
    for (auto _ : state) {
        cat.tick();
        // As the backing store does for a translucent window: clear, then paint.
        window.fill(Qt::transparent);
        cat.view.render(&window, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    if (cat.view.compositionsMade() != made) state.SkipWithError("a frame was composed again while timed");
}
BENCHMARK(BM_CatTickAndPaint);

static void BM_ReferencePaint(benchmark::State& state) {
    ensureSpriteBenchApplication();
    QPixmap frame(160, 160);
    frame.fill(QColor(250, 170, 90, 200));
    QImage window(200, 200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window.fill(Qt::transparent);
        QPainter p(&window);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(window.rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawPixmap(20, 20, frame);
    }
}
BENCHMARK(BM_ReferencePaint);
