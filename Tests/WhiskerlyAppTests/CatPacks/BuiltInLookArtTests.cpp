// Checks the drawing itself of the built-in looks and the puff frames the build draws: feet on
// the foot line, planted paws at the manifest's stride, a glance to cut, the puff's peak.
#include "CatPacks/CatManifestLoader.h"
#include "CatPacks/GlanceMoment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

using namespace whiskerly;

namespace {

// The art generator draws into the build folder's resources.
QString resourceFolder(const QString& relative) {
    const QString path = QDir(QStringLiteral(WHISKERLY_GENERATED_RESOURCES)).filePath(relative);
    return QFileInfo::exists(path) ? path : QString();
}

QString lookFolder(const QString& id) { return resourceFolder(QStringLiteral("Cats/") + id); }

// The manifest alone: validation of the built-in looks is tested with the catalog.
CatManifest manifestOf(const QString& id) {
    QFile file(QDir(lookFolder(id)).filePath(QStringLiteral("cat.json")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << id.toStdString();
    const auto decoded = CatManifestLoader::decode(file.readAll());
    EXPECT_TRUE(decoded.has_value()) << id.toStdString();
    return decoded ? *decoded : CatManifest{};
}

QImage frame(const QString& id, const QString& name) {
    return QImage(QDir(lookFolder(id)).filePath(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_ARGB32);
}

// Lowest row holding a clearly visible pixel, or -1 for an empty picture.
int lowestOpaqueRow(const QImage& image) {
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 128) return y;
    }
    return -1;
}

struct Run {
    double left;
    double right;
    double centre() const { return (left + right) / 2; }
    double width() const { return right - left; }
};

// Stretches of visible pixels along one row: where paws meet the ground.
std::vector<Run> runsOnRow(const QImage& image, int y) {
    std::vector<Run> runs;
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool on = x < image.width() && qAlpha(line[x]) > 128;
        if (on && start < 0) start = x;
        if (!on && start >= 0) {
            runs.push_back({double(start), double(x)});
            start = -1;
        }
    }
    return runs;
}

struct SlipReport {
    int matchedContacts = 0;
    double worstSlip = 0;
};

// Follows the paws that stay on the ground from one walk frame to the next, with each frame
// moved on by `advancePerFrame` pixels as the cat walks; planted paws must not move.
SlipReport measureSlip(const std::vector<QImage>& frames, int contactRow, double advancePerFrame) {
    SlipReport report;
    for (size_t k = 0; k < frames.size(); ++k) {
        const size_t next = (k + 1) % frames.size();
        const auto a = runsOnRow(frames[k], contactRow);
        const auto b = runsOnRow(frames[next], contactRow);
        for (const Run& ra : a) {
            for (const Run& rb : b) {
                // The same paw, still planted: about the same footprint in both frames.
                if (std::abs(ra.width() - rb.width()) > 2 || std::abs(ra.centre() - rb.centre()) > 12) continue;
                const double slip = std::abs((rb.centre() + advancePerFrame) - ra.centre());
                report.worstSlip = std::max(report.worstSlip, slip);
                ++report.matchedContacts;
            }
        }
    }
    return report;
}

}  // namespace

TEST(BuiltInLookArt, ThePosesThatStandRestOnTheFootLine) {
    const QString id = QStringLiteral("orange-tabby");
    const CatManifest m = manifestOf(id);
    ASSERT_FALSE(m.clips.empty());
    const int footRow = int(std::lround(m.canvasPixels.height * (1 - m.footAnchorNormalized.y)));
    // Airborne and held poses leave the ground; every other frame must touch the line.
    for (const auto& [name, clip] : m.clips) {
        if (name == QLatin1String("jump") || name == QLatin1String("land") || name == QLatin1String("dragged")) continue;
        int highest = footRow;
        int deepest = 0;
        for (const QString& f : clip.frames) {
            const int lowest = lowestOpaqueRow(frame(id, f));
            highest = std::min(highest, lowest);
            deepest = std::max(deepest, lowest);
        }
        EXPECT_GE(highest, footRow - 3) << name.toStdString() << " floats above the foot line";
        EXPECT_LE(deepest, footRow + 1) << name.toStdString() << " sinks below the foot line";
    }
    // Landing ends standing on the line.
    EXPECT_NEAR(lowestOpaqueRow(frame(id, m.clip(QStringLiteral("land"))->frames.back())), footRow, 3);
    // A held cat dangles clear of the ground.
    for (const QString& f : m.clip(QStringLiteral("dragged"))->frames) EXPECT_LT(lowestOpaqueRow(frame(id, f)), footRow - 10);
}

TEST(BuiltInLookArt, PlantedPawsStayPutAtTheManifestStride) {
    for (const QString& id : {QStringLiteral("orange-tabby"), QStringLiteral("white")}) {
        SCOPED_TRACE(id.toStdString());
        const CatManifest m = manifestOf(id);
        const auto* walk = m.clip(QStringLiteral("walk"));
        ASSERT_NE(walk, nullptr);
        std::vector<QImage> frames;
        for (const QString& f : walk->frames) frames.push_back(frame(id, f));
        const int footRow = int(std::lround(m.canvasPixels.height * (1 - m.footAnchorNormalized.y)));
        const int contactRow = footRow - 3;
        const double advance = *m.walkStridePixels / double(frames.size());

        const SlipReport matched = measureSlip(frames, contactRow, advance);
        // Most frame changes keep at least one paw planted.
        EXPECT_GE(matched.matchedContacts, int(frames.size()) / 2);
        EXPECT_LE(matched.worstSlip, 1.5);

        // The same paws measured as if the cat stood still do move: the check can see sliding.
        const SlipReport still = measureSlip(frames, contactRow, 0);
        EXPECT_GT(still.worstSlip, advance * 0.7);
    }
}

TEST(BuiltInLookArt, IdleAndSittingCatsCanGlanceAtTheViewer) {
    const CatManifest m = manifestOf(QStringLiteral("orange-tabby"));
    // The renderer cuts an idle cat's glance from "happy" and a sitting cat's from "sit".
    for (const QString& name : {QStringLiteral("happy"), QStringLiteral("sit")}) {
        SCOPED_TRACE(name.toStdString());
        const auto* clip = m.clip(name);
        ASSERT_NE(clip, nullptr);
        const auto steps = GlanceMoment::plan(clip->frames, clip->fps);
        ASSERT_TRUE(steps.has_value());
        const auto held = std::find_if(steps->begin(), steps->end(),
                                       [](const GlanceMoment::Step& s) { return s.seconds >= GlanceMoment::hold; });
        ASSERT_NE(held, steps->end());
        const QString heldFrame = clip->frames[size_t(held->index)];
        EXPECT_NE(heldFrame, clip->frames.front());
        EXPECT_FALSE(heldFrame.contains(QStringLiteral("_blink_")));
        // Held frames show the cat turned toward the viewer, not the resting pose.
        EXPECT_NE(frame(m.id, heldFrame), frame(m.id, clip->frames.front()));
    }
}

TEST(BuiltInLookArt, PuffCloudHasEightFramesPeakingAtTheFourth) {
    std::vector<QImage> frames;
    for (int i = 0; i < 8; ++i) {
        const QString path = resourceFolder(QStringLiteral("Effects/puff_%1.png").arg(i, 3, 10, QLatin1Char('0')));
        ASSERT_FALSE(path.isEmpty()) << "puff frame " << i;
        frames.push_back(QImage(path).convertToFormat(QImage::Format_ARGB32));
        ASSERT_FALSE(frames.back().isNull());
        EXPECT_EQ(frames.back().size(), frames.front().size());
    }
    auto coverage = [](const QImage& image) {
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) sum += qAlpha(line[x]);
        }
        return sum;
    };
    // The cat is swapped behind the cloud just before the fourth frame: it must be fullest then.
    for (int i : {0, 1, 2}) EXPECT_LT(coverage(frames[i]), coverage(frames[3])) << i;
    EXPECT_LT(coverage(frames[7]), coverage(frames[3]) / 2);
    EXPECT_GT(coverage(frames[7]), 0);
}
