/*
 * Measures where the cat's head is in a look's frames and passes it to the shared CatHead.
 * applyLook() decodes the first idle frame on the calling thread for an immediate answer, then the
 * serial queue goes through every clip frame for the tallest head. The result returns to the main
 * thread with the generation it was started under.
 */
#include "Bubbles/CatHeadScan.h"

#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/CatManifestValidator.h"
#include "CatPacks/CatPack.h"
#include "CatPacks/CatPackSource.h"
#include "Platform/SerialQueue.h"

#include <QCoreApplication>
#include <algorithm>
#include <set>

namespace whiskerly {

CatHeadScan::CatHeadScan(CatHead& head)
    : head_(head), queue_(std::make_unique<SerialQueue>(QStringLiteral("Whiskerly.catHead"))) {}

CatHeadScan::~CatHeadScan() = default;

std::optional<Point> CatHeadScan::headPoint(const std::optional<QByteArray>& bytes) {
    const auto decoded = CatImageDecoder::thumbnail(bytes, int(CatManifestValidator::maxCanvasPixels));
    if (!decoded) return std::nullopt;
    const QImage image = decoded->convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // The span only points into `image`, which must stay alive until headPoint() returns.
    const CatHeadFrame frame{std::span<const uchar>(image.constBits(), size_t(image.sizeInBytes())), image.width(),
                             image.height(), image.bytesPerLine()};
    return CatHead::headPoint(frame);
}

// The set removes frames shared between clips, so each is decoded once.
std::vector<QString> CatHeadScan::frameNames(const CatPack& look) {
    std::set<QString> names;
    for (const auto& [name, clip] : look.manifest.clips) names.insert(clip.frames.begin(), clip.frames.end());
    return {names.begin(), names.end()};
}

void CatHeadScan::applyLook(const CatPack* look, std::function<void()> done) {
    std::optional<Point> first;
    if (look && look->source) first = headPoint(look->source->data(look->firstIdleFrame() + QStringLiteral(".png")));
    // Without a look, a source or a head point the fraction is 0.5, 1.0.
    head_.setFraction(first.value_or(Point{0.5, 1.0}));
    if (!look || !look->source) {
        head_.beginMeasurement();  // voids a scan of the previous look
        if (done) done();
        return;
    }
    measureTallest(frameNames(*look), look->source, std::move(done));
}

void CatHeadScan::measureTallest(std::vector<QString> frames, std::shared_ptr<const CatPackSource> source,
                                 std::function<void()> done) {
    // Passed back with the result so the head can tell a scan of an earlier look from the latest
    // one.
    const int generation = head_.beginMeasurement();
    queue_->async([this, guard = std::weak_ptr<int>(alive_), generation, frames = std::move(frames),
                   source = std::move(source), done = std::move(done)]() mutable {
        // Frames that give no head point are skipped; if none gives one, 0 is reported.
        double tallest = 0;
        for (const QString& name : frames) {
            // One frame decoded at a time, dropped before the next.
            if (const auto point = headPoint(source ? source->data(name + QStringLiteral(".png")) : std::nullopt))
                tallest = std::max(tallest, point->y);
        }
        QMetaObject::invokeMethod(
            qApp,
            [this, guard, generation, tallest, done = std::move(done)] {
                // `this` may be used only after the guard locks; otherwise `done` is dropped as
                // well.
                if (!guard.lock()) return;
                head_.finishMeasurement(generation, tallest);
                if (done) done();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace whiskerly
