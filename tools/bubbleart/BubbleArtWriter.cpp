/*
 * Writes the bubble pictures and their manifest to disk, then reads them back and tests the
 * result. write() runs writeTheme for each palette, saves bubble.json and ends with check(), which
 * works from the files rather than from the drawings in memory. Problems are printed to standard
 * error and passed up as false. The manifest's names tie the steps together: writeTheme saves
 * under them, removes other pictures and check() opens the files by them.
 */
#include "BubbleArtWriter.h"

#include "Bubbles/BubbleManifestValidator.h"
#include "CatPacks/PackFileName.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>
#include <cmath>
#include <cstdio>

namespace whiskerly {

namespace {

// Applied to the palette's fills as well as to the drawn pixels under the text and the button.
constexpr double kMinimumContrast = 4.5;
// Limits the decoded pixels of one theme, not its file sizes. Ten cloud frames of 707,200 bytes,
// nine trail frames of 65,536 and two buttons of 102,400 make 7,866,624 of 8,388,608 bytes, so
// another cloud frame would not fit.
constexpr qint64 kThemeBudgetBytes = 8 * 1024 * 1024;

bool savePng(const QImage& image, const QString& path) {
    QImageWriter writer(path, "png");
    if (writer.write(image)) return true;
    std::fprintf(stderr, "bubbleart: cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

// Always returns false, so a caller can report and leave in one statement.
bool fail(const QString& message) {
    std::fprintf(stderr, "bubbleart: %s\n", qPrintable(message));
    return false;
}

// Nothing may touch the outermost pixels: a drawing that does was cut off by the canvas.
bool edgesClear(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < argb.width(); ++x)
        if (qAlpha(argb.pixel(x, 0)) || qAlpha(argb.pixel(x, argb.height() - 1))) return false;
    for (int y = 0; y < argb.height(); ++y)
        if (qAlpha(argb.pixel(0, y)) || qAlpha(argb.pixel(argb.width() - 1, y))) return false;
    return true;
}

// Every pixel of the rect is opaque fill on which text and links keep their contrast.
QString readableIn(const QImage& image, const BubbleRect& rect, const BubblePalette& palette) {
    // Pixels are needed without premultiplied colour, in a format whose alpha can be read
    // directly.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Rounding outwards includes pixels that the rectangle only partly covers. The text rectangle
    // covers x from 100 to 419 and y from 78 to 221.
    for (int y = int(std::floor(rect.y)); y < int(std::ceil(rect.y + rect.height)); ++y)
        for (int x = int(std::floor(rect.x)); x < int(std::ceil(rect.x + rect.width)); ++x) {
            const QRgb px = argb.pixel(x, y);
            // A pixel that is even slightly transparent would mix with whatever lies behind the
            // bubble, so its contrast could not be known here.
            if (qAlpha(px) != 255) return QStringLiteral("pixel %1,%2 is not inside the cloud").arg(x).arg(y);
            const QColor c = QColor::fromRgb(px);
            // The weaker of the two inks decides.
            const double worst = std::min(BubbleArt::contrast(c, palette.text), BubbleArt::contrast(c, palette.link));
            if (worst < kMinimumContrast) return QStringLiteral("pixel %1,%2 gives a contrast of %3").arg(x).arg(y).arg(worst);
        }
    // An empty string means that the rectangle passed; the caller tests for that.
    return {};
}

}  // namespace

QString BubbleArtWriter::folder() const { return QDir(root_).filePath(QStringLiteral("Bubbles")); }

bool BubbleArtWriter::write() const {
    const BubbleManifest m = BubbleArt::manifest();
    bool ok = true;
    // writeTheme stands on the left of && so that it runs even after an earlier theme failed. It
    // also creates the parent folder, which bubble.json needs below.
    for (const BubblePalette& palette : BubbleArt::palettes()) ok = writeTheme(palette) && ok;
    QFile json(QDir(folder()).filePath(QStringLiteral("bubble.json")));
    if (!json.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(QStringLiteral("cannot write ") + json.fileName());
    json.write(m.encoded());
    json.close();
    // Writes are buffered, so a full disk may show only when close() flushes; the error is
    // therefore read after closing.
    if (json.error() != QFileDevice::NoError) return fail(QStringLiteral("cannot write ") + json.fileName());
    // The check is skipped when a picture could not be saved, since the folder is then incomplete.
    return ok && check(m);
}

// Saves one theme's pictures in a folder named after it. After a failed save it goes on with the
// rest, so one run reports each picture that could not be written.
bool BubbleArtWriter::writeTheme(const BubblePalette& palette) const {
    const QString dir = QDir(folder()).filePath(palette.theme);
    if (!QDir().mkpath(dir)) return fail(QStringLiteral("cannot create ") + dir);
    const BubbleTheme t = BubbleArt::theme();
    QSet<QString> written;
    bool ok = true;
    for (const auto& [label, clip] : t.labelledClips()) {
        for (size_t i = 0; i < clip->frames.size(); ++i) {
            const QString file = clip->frames[i] + QStringLiteral(".png");
            // The name is noted before the save, so a file whose save failed is not taken for a
            // leftover below.
            written.insert(file);
            ok = savePng(BubbleArt::frame(palette, label, int(i)), QDir(dir).filePath(file)) && ok;
        }
    }
    for (const bool pressed : {false, true}) {
        const QString file = (pressed ? t.buttonPressed : t.buttonNormal) + QStringLiteral(".png");
        written.insert(file);
        ok = savePng(BubbleArt::button(palette, pressed), QDir(dir).filePath(file)) && ok;
    }
    // Frames left over from an earlier drawing would be files the manifest does not name.
    const QDir d(dir);
    // Looks only at PNG files directly in the theme's folder; other files and subfolders stay.
    for (const QString& old : d.entryList({QStringLiteral("*.png")}, QDir::Files))
        if (!written.contains(old)) QFile::remove(d.filePath(old));
    return ok;
}

// Goes from cheap to costly: the manifest's round trip, its rules, then the pixels of each theme.
// It stops at the first fault, so one run reports at most one.
bool BubbleArtWriter::check(const BubbleManifest& written) const {
    QFile json(QDir(folder()).filePath(QStringLiteral("bubble.json")));
    if (!json.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read ") + json.fileName());
    const auto decoded = BubbleManifest::decode(json.readAll());
    if (!decoded) return fail(QStringLiteral("bubble.json does not decode: ") + decoded.error());
    // Catches a value that encoding drops or changes, and lets the code below rely on the decoded
    // manifest.
    if (*decoded != written) return fail(QStringLiteral("bubble.json reads back differently"));

    // The frame sizes as the art library reads them: from the headers, inside the folder only.
    const QString root = folder();
    const auto checked = BubbleManifestValidator::validate(*decoded, [&](const QString& path) -> std::optional<BubbleFrameSize> {
        const QString file = QDir(root).filePath(path);
        if (!PackFileName::isResolved(file, root)) return std::nullopt;
        // size() asks for the dimensions without decoding the picture.
        const QSize size = QImageReader(file).size();
        if (!size.isValid()) return std::nullopt;
        return BubbleFrameSize{size.width(), size.height()};
    });
    if (!checked) return fail(QStringLiteral("the art is not valid: ") + checked.error().describe());

    for (const BubblePalette& palette : BubbleArt::palettes()) {
        // at() throws for an unknown key, but the comparison above proved that the manifest has an
        // entry for each palette.
        const BubbleTheme& t = decoded->themes.at(palette.theme);
        const QDir dir(QDir(root).filePath(palette.theme));
        // Tests the two ends of the gradient first, because that names the colours at fault; the
        // pixel test below covers the shades between them as drawn.
        for (const QColor& fill : {palette.fillTop, palette.fillBottom})
            for (const QColor& ink : {palette.text, palette.link})
                if (BubbleArt::contrast(fill, ink) < kMinimumContrast)
                    return fail(QStringLiteral("%1: fill %2 and %3 give a contrast of %4")
                                    .arg(palette.theme, fill.name(), ink.name())
                                    .arg(BubbleArt::contrast(fill, ink)));
        // The resting frame is drawn at full size and opacity, so it stands for the bubble while
        // it is being read.
        const QImage idle(dir.filePath(t.idle.frames.front() + QStringLiteral(".png")));
        for (const auto& [name, rect] : {std::pair{"textRect", t.textRect}, std::pair{"buttonRect", t.buttonRect}})
            if (const QString fault = readableIn(idle, rect, palette); !fault.isEmpty())
                return fail(QStringLiteral("%1.%2: %3").arg(palette.theme, QLatin1String(name), fault));

        // The trail ends at the tip: an inked pixel of the resting trail lies within 3 pixels.
        const QImage trail = QImage(dir.filePath(t.tailIdle.frames.front() + QStringLiteral(".png")))
                                 .convertToFormat(QImage::Format_ARGB32);
        // Moves the tip from canvas to tail coordinates: 375 - 270 = 105 and 426.4 - 314.4, about
        // 112. Truncation to whole pixels may lose one, which the margin of 3 absorbs.
        const QPointF tip(t.tailTip.x - t.tailRect.x, t.tailTip.y - t.tailRect.y);
        bool inked = false;
        for (int dy = -3; dy <= 3 && !inked; ++dy)
            for (int dx = -3; dx <= 3 && !inked; ++dx) {
                const QPoint p(int(tip.x()) + dx, int(tip.y()) + dy);
                // The bounds test comes first because pixel() must not be called outside the
                // image. Half opacity is required, so a faint smoothed edge does not count as ink.
                inked = trail.rect().contains(p) && qAlpha(trail.pixel(p)) >= 128;
            }
        if (!inked) return fail(palette.theme + QStringLiteral(": the trail does not reach its tip"));

        qint64 bytes = 0;
        QSet<QString> seen;
        for (const auto& [label, clip] : t.labelledClips())
            for (const QString& frame : clip->frames) {
                // A frame that several clips share is tested and counted once.
                if (seen.contains(frame)) continue;
                seen.insert(frame);
                const QImage image(dir.filePath(frame + QStringLiteral(".png")));
                if (!edgesClear(image)) return fail(QStringLiteral("%1/%2.png touches the edge").arg(palette.theme, frame));
                // Four bytes a pixel. The conversion comes first, so the product is computed in 64
                // bits.
                bytes += qint64(image.width()) * image.height() * 4;
            }
        // The buttons count towards the budget but are not tested for touching the edge.
        for (const QString& b : {t.buttonNormal, t.buttonPressed}) {
            const QImage image(dir.filePath(b + QStringLiteral(".png")));
            bytes += qint64(image.width()) * image.height() * 4;
        }
        if (bytes > kThemeBudgetBytes)
            return fail(QStringLiteral("%1 decodes to %2 bytes, above 8 MiB").arg(palette.theme).arg(bytes));
        std::printf("bubbleart: %s: %lld bytes decoded (%.2f MiB)\n", qPrintable(palette.theme), qint64(bytes),
                    double(bytes) / (1024 * 1024));
    }
    return true;
}

}  // namespace whiskerly
