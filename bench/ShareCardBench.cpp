// The week's share picture as the maker makes it: the card drawn at scale 2 with the scene and a
// cat, the cat's soft edge alone, the PNG encoding alone, all three together (target <= 150 ms),
// and the maker's main-thread part (target <= 10 ms). Run with QT_QPA_PLATFORM=offscreen from
// the build folder with WHISKERLY_RESOURCES naming the generated and the hand-made resources
// (build/dev/Resources:Resources), so the art kit finds the scenes.
#include "Activity/ShareCardRenderer.h"
#include "Activity/ShareWeek.h"
#include "Activity/ShareWeekMaker.h"
#include "Platform/SerialQueue.h"
#include "Theme/ArtLibrary.h"

#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace whiskerly;

namespace {

void ensureShareBenchApplication() {
    static int argc = 1;
    static char name[] = "ShareCardBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

ShareCard::Content shareBenchContent() {
    ShareCard::Content c;
    c.title = QStringLiteral("Miso and I had a great week");
    c.dates = QStringLiteral("Dec 14 – 18");
    c.streak = ShareCard::Streak{ShareCard::Streak::Kind::focus, QStringLiteral("4-day focus streak")};
    c.breaksDone = 23;
    c.breaksTarget = 30;
    c.line = QStringLiteral("Almost there: a few more breaks tomorrow.");
    c.habits = {{ReminderKind::stand, QStringLiteral("9 stands")},
                {ReminderKind::stretch, QStringLiteral("8 stretches")},
                {ReminderKind::water, QStringLiteral("6 waters")}};
    c.focusLine = QStringLiteral("5 focus sessions · 2 h 5 m");
    return c;
}

// The idle cat as the cat page hands it over: about 512 pixels of cut-out.
QImage shareBenchCat() {
    QImage cat(512, 512, QImage::Format_ARGB32_Premultiplied);
    cat.fill(Qt::transparent);
    QPainter p(&cat);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xE8, 0x9A, 0x4C));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(80, 180, 360, 260));
    p.drawEllipse(QRectF(60, 60, 200, 180));
    return cat;
}

ShareCardView shareBenchView() {
    ensureShareBenchApplication();
    ShareCardView view;
    view.content = shareBenchContent();
    view.scene = ArtLibrary::shareImage(HomeScene::midMorning);
    view.cat = shareBenchCat();
    view.dark = false;
    view.symbols = ShareCardRenderer::symbols(false);
    return view;
}

}  // namespace

static void BM_SharePaint(benchmark::State& state) {
    const ShareCardView view = shareBenchView();
    state.SetLabel(view.scene.isNull() ? "no scene art found" : "scene and cat");
    for (auto _ : state) benchmark::DoNotOptimize(ShareCardRenderer::render(view));
}
BENCHMARK(BM_SharePaint)->Unit(benchmark::kMillisecond);

static void BM_ShareSoftEdge(benchmark::State& state) {
    const QImage cat = shareBenchView().cat;
    for (auto _ : state) benchmark::DoNotOptimize(ShareCardRenderer::softEdged(cat));
}
BENCHMARK(BM_ShareSoftEdge)->Unit(benchmark::kMillisecond);

static void BM_SharePng(benchmark::State& state) {
    const QImage card = ShareCardRenderer::render(shareBenchView());
    for (auto _ : state) benchmark::DoNotOptimize(ShareCardRenderer::pngData(card));
}
BENCHMARK(BM_SharePng)->Unit(benchmark::kMillisecond);

static void BM_ShareWhole(benchmark::State& state) {
    const ShareCardView view = shareBenchView();
    for (auto _ : state) benchmark::DoNotOptimize(ShareCardRenderer::pngData(ShareCardRenderer::render(view)));
}
BENCHMARK(BM_ShareWhole)->Unit(benchmark::kMillisecond);

static void BM_ShareMakerMainThread(benchmark::State& state) {
    ensureShareBenchApplication();
    ShareWeek share(ShareWeek::Services{});
    SerialQueue queue(QStringLiteral("share"));
    ShareWeekMaker::Sources sources;
    sources.content = [](int) { return std::optional<ShareCard::Content>(shareBenchContent()); };
    const QImage cat = shareBenchCat();
    sources.cat = [cat] { return std::optional<QImage>(cat); };
    sources.dark = [] { return false; };
    ShareWeekMaker maker(share, queue, sources);
    (void)maker.prepare();  // the first call registers the font and makes the folder; the scene is the queue's
    for (auto _ : state) benchmark::DoNotOptimize(maker.prepare());
}
BENCHMARK(BM_ShareMakerMainThread)->Unit(benchmark::kMillisecond);
