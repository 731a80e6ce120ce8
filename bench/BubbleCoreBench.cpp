// The pure bubble rules on the main thread's budget: the text normaliser, the cloud fit while
// the cat walks, the drawn bubble fit, the head scan of one frame, and checking the art.
#include "Bubbles/BubbleLayout.h"
#include "Bubbles/BubbleManifestValidator.h"
#include "Bubbles/BubbleText.h"
#include "Bubbles/CatHead.h"
#include "Bubbles/CloudGeometry.h"
#include "Platform/ResourceBundle.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <numbers>

using namespace whiskerly;

namespace {

// A text of fixed area in 17-point lines, as a measuring closure that costs nothing itself.
CloudTextSize cloudTextAt(double width) {
    // The text is about 153 points long on one line (2600 / 17). At width 80 it needs 2 lines and
    // returns 80 by 34; at 160 it fits on one and returns its own 153 instead of the width
    // offered.
    const double area = 2600;
    const int lines = int(std::ceil(area / 17 / width));
    return {std::min(width, area / 17), lines * 17.0, lines};
}

// The scale enters twice, in the text's length and in the line height. At scale 1 the text is
// 262.5 long, so width 320 takes one line of 16 and width 200 takes two, 32 high.
Size bubbleTextAt(double width, double fontScale) {
    const double area = 4200 * fontScale;
    return {std::min(width, area / 16), std::ceil(area / 16 / width) * 16 * fontScale};
}

// Empty when no bundle is found; the callers check for that before they open anything.
QString generatedBubbleFolder() {
    const auto bundle = ResourceBundle::locate();
    return bundle ? bundle->path(QStringLiteral("Bubbles")) : QString();
}

}  // namespace

static void BM_PlainLine120(benchmark::State& state) {
    // The counter reports UTF-16 units, not visible characters: the two emoji written with \U take
    // two units each.
    const QString line = QStringLiteral("Time to stretch \U0001F431 you got this! Three sips of water and one more stand-up "
                                        "\U0001F389 then twenty-one breaths, nice work \u2714 ok");
    state.counters["chars"] = double(line.size());
    for (auto _ : state) benchmark::DoNotOptimize(BubbleText::plain(line));
}
BENCHMARK(BM_PlainLine120)->Unit(benchmark::kMicrosecond);

static void BM_CloudFit80To300(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(CloudGeometry::fit(80, 300, 10, std::nullopt, std::nullopt, cloudTextAt));
    // How often ellipse() had to grow its first shape, over every candidate width.
    int growths = 0, widths = 0;
    // Runs after the timed loop, so it adds nothing to the result. Steps of 10 from 80 to 300 give
    // 23 widths, the same range and step as passed to fit().
    for (double w = 80; w <= 300; w += 10, ++widths) {
        const CloudTextSize t = cloudTextAt(w);
        const double hw = t.width / 2 + CloudGeometry::padding, hh = t.height / 2 + CloudGeometry::padding;
        // r is the circle through the padded box's corners. a and b give the ellipse with the
        // box's proportions through the same corners, since (hw/a)² + (hh/b)² = 1/2 + 1/2.
        const double r = std::hypot(hw, hh), a = hw * std::numbers::sqrt2, b = hh * std::numbers::sqrt2;
        // The circle is taken while its r² is at most 1.1 times a * b, which holds up to a side
        // ratio of about 1.56. This choice has to match the first shape in ellipse(), or the
        // growth count below means nothing.
        const double start = r * r <= a * b * 1.1 ? r : a;
        const CloudEllipse e = CloudGeometry::ellipse(t.width, t.height, CloudGeometry::CircleShape::allowed);
        // Recovers the number of 2% steps from the final size: a ratio of 1.0612 is 1.02 cubed, so
        // 3. Rounding absorbs the floating-point error of the logarithms.
        growths += int(std::lround(std::log(e.a / start) / std::log(1.02)));
    }
    state.counters["widths"] = widths;
    state.counters["growths"] = growths;
}
BENCHMARK(BM_CloudFit80To300)->Unit(benchmark::kMicrosecond);

static void BM_CloudEllipse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CloudGeometry::ellipse(180, 51, CloudGeometry::CircleShape::allowed));
}
BENCHMARK(BM_CloudEllipse)->Unit(benchmark::kMicrosecond);

static void BM_BubbleLayoutFit(benchmark::State& state) {
    const BubbleRect textRect{100, 78, 320, 144};
    int calls = 0;
    const BubbleLayout::Measure measure = [&](double w, double f) {
        ++calls;
        return bubbleTextAt(w, f);
    };
    for (auto _ : state) benchmark::DoNotOptimize(BubbleLayout::fit(textRect, 20, 0, measure));
    // calls adds up over all iterations; kAvgIterations divides it, so the counter shows
    // measurements per fit.
    state.counters["measures"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BubbleLayoutFit)->Unit(benchmark::kMicrosecond);

static void BM_HeadPoint512(benchmark::State& state) {
    const int side = 512;
    std::vector<uchar> pixels(size_t(side) * side * 4, 0);
    // A cat-like blob: a body ellipse and a head circle on its front half.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The body spans x 70 to 410 and y 250 to 470, the head x 270 to 410 and y 130 to 270.
            // They overlap slightly near y 268, so the scan sees one connected shape.
            const double bx = (x - 240) / 170.0, by = (y - 360) / 110.0;
            const double hx = (x - 340) / 70.0, hy = (y - 200) / 70.0;
            // Only the fourth byte of a pixel is set; the colour bytes stay 0. The head's centre
            // (340, 200) lands at (200 * 512 + 340) * 4 + 3 = 410963.
            if (bx * bx + by * by <= 1 || hx * hx + hy * hy <= 1) pixels[(size_t(y) * side + size_t(x)) * 4 + 3] = 255;
        }
    const CatHeadFrame frame{pixels, side, side, side * 4};
    for (auto _ : state) benchmark::DoNotOptimize(CatHead::headPoint(frame));
}
BENCHMARK(BM_HeadPoint512)->Unit(benchmark::kMicrosecond);

static void BM_ValidateGeneratedManifest(benchmark::State& state) {
    const QString folder = generatedBubbleFolder();
    QFile file(QDir(folder).filePath(QStringLiteral("bubble.json")));
    // The folder is checked first: with an empty one the path would be relative, and open() could
    // pick up a bubble.json from the working directory.
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no bubble art; build the bubbleart_assets target first");
        return;
    }
    const QByteArray bytes = file.readAll();
    // Sizes from memory: the cost of decoding and checking alone.
    std::map<QString, BubbleFrameSize> sizes;
    const auto decoded = BubbleManifest::decode(bytes);
    for (const auto& [name, theme] : decoded->themes) {
        for (const auto& [label, clip] : theme.labelledClips())
            for (const QString& f : clip->frames) {
                // The key must be spelled exactly as the validator asks for it, theme/frame.png,
                // because a lookup that misses counts as a missing image. A frame used by several
                // clips just writes the same entry again.
                const QString path = name + QLatin1Char('/') + f + QStringLiteral(".png");
                const QSize s = QImageReader(QDir(folder).filePath(path)).size();
                sizes[path] = {s.width(), s.height()};
            }
        // The button images are named outside the clips, so the loop above doesn't collect them.
        for (const QString& b : {theme.buttonNormal, theme.buttonPressed}) {
            const QString path = name + QLatin1Char('/') + b + QStringLiteral(".png");
            const QSize s = QImageReader(QDir(folder).filePath(path)).size();
            sizes[path] = {s.width(), s.height()};
        }
    }
    for (auto _ : state) {
        const auto m = BubbleManifest::decode(bytes);
        auto checked = BubbleManifestValidator::validate(*m, [&](const QString& p) -> std::optional<BubbleFrameSize> {
            const auto it = sizes.find(p);
            return it == sizes.end() ? std::nullopt : std::optional(it->second);
        });
        if (!checked) state.SkipWithError("the generated art does not validate");
        benchmark::DoNotOptimize(checked);
    }
}
BENCHMARK(BM_ValidateGeneratedManifest)->Unit(benchmark::kMicrosecond);

static void BM_ValidateGeneratedArtFromDisk(benchmark::State& state) {
    const QString folder = generatedBubbleFolder();
    QFile file(QDir(folder).filePath(QStringLiteral("bubble.json")));
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no bubble art; build the bubbleart_assets target first");
        return;
    }
    const QByteArray bytes = file.readAll();
    // The JSON bytes are already in memory, but each image size is read from its file again in
    // every pass. The gap to BM_ValidateGeneratedManifest is therefore the cost of those reads.
    for (auto _ : state) {
        const auto m = BubbleManifest::decode(bytes);
        auto checked = BubbleManifestValidator::validate(*m, [&](const QString& p) -> std::optional<BubbleFrameSize> {
            const QSize s = QImageReader(QDir(folder).filePath(p)).size();
            // An unreadable image yields an invalid size of -1 by -1; returning nullopt reports it
            // as absent rather than as an image with negative sides.
            if (!s.isValid()) return std::nullopt;
            return BubbleFrameSize{s.width(), s.height()};
        });
        if (!checked) state.SkipWithError("the generated art does not validate");
        benchmark::DoNotOptimize(checked);
    }
}
BENCHMARK(BM_ValidateGeneratedArtFromDisk)->Unit(benchmark::kMillisecond);
