#include "Bubbles/DrawnBubbleTheme.h"

#include "Bubbles/BubbleManifestValidator.h"
#include "CatPacks/PackFileName.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace whiskerly {

std::vector<QImage> DrawnBubbleTheme::images(const BubbleClip& clip) const {
    std::vector<QImage> result;
    result.reserve(clip.frames.size());
    for (const QString& name : clip.frames)
        if (const auto found = imagesByName.find(name); found != imagesByName.end()) {
            const SpriteImage& part = found->second;
            if (!part.isTrimmed()) {
                result.push_back(part);
                continue;
            }
            QImage whole(part.wholeSize(), QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::transparent);
            QPainter(&whole).drawImage(part.placement().topLeft(), part);
            result.push_back(std::move(whole));
        }
    return result;
}

int DrawnBubbleTheme::allocationLimitMegabytes(QSize canvas) {
    const qint64 side = std::max<qint64>(BubbleManifestValidator::buttonFrameSize.width,
                                         BubbleManifestValidator::tailFrameSize.width);
    const qint64 pixels = std::max<qint64>(qint64(std::max(canvas.width(), 0)) * std::max(canvas.height(), 0),
                                           side * side);
    return int(std::max<qint64>((pixels * 4 + (1 << 20) - 1) >> 20, 1));
}

std::optional<DrawnBubbleTheme> DrawnBubbleTheme::decode(const BubbleTheme& spec, const QString& root,
                                                         const QString& name, QSize canvas) {
    const QSize tail(int(BubbleManifestValidator::tailFrameSize.width), int(BubbleManifestValidator::tailFrameSize.height));
    const QSize button(int(BubbleManifestValidator::buttonFrameSize.width),
                       int(BubbleManifestValidator::buttonFrameSize.height));
    std::vector<std::pair<QString, QSize>> wanted;
    const auto want = [&wanted](const QString& frame, QSize size) {
        if (std::none_of(wanted.begin(), wanted.end(), [&frame](const auto& entry) { return entry.first == frame; }))
            wanted.emplace_back(frame, size);
    };
    for (const auto& [label, clip] : spec.labelledClips()) {
        // The cloud grows in from its idle picture, so the show clip's frames are never drawn:
        // decoding them would only hold a few megabytes for nothing.
        if (clip == &spec.show) continue;
        for (const QString& frame : clip->frames) want(frame, label.startsWith(QLatin1String("tail")) ? tail : canvas);
    }
    want(spec.buttonNormal, button);
    want(spec.buttonPressed, button);

    const QString folder = PackFileName::joined(root, name);
    const int limit = allocationLimitMegabytes(canvas);
    DrawnBubbleTheme theme{spec, canvas, {}, {}, {}};
    for (const auto& [frame, size] : wanted) {
        const QString path = PackFileName::joined(folder, frame + QStringLiteral(".png"));
        if (!PackFileName::isResolved(path, root)) return std::nullopt;
        QImageReader reader(path, "png");
        reader.setAllocationLimit(limit);
        if (reader.size() != size) return std::nullopt;
        QImage image;
        if (!reader.read(&image) || image.isNull()) return std::nullopt;
        // Premultiplied once here, so painting never converts.
        const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The buttons are drawn as they are, so only the clips' frames are trimmed.
        const bool isButton = frame == spec.buttonNormal || frame == spec.buttonPressed;
        theme.imagesByName.emplace(frame, isButton ? SpriteImage(premultiplied) : SpriteImage::trimmed(premultiplied));
    }
    const auto normal = theme.imagesByName.find(spec.buttonNormal);
    const auto pressed = theme.imagesByName.find(spec.buttonPressed);
    if (normal == theme.imagesByName.end() || pressed == theme.imagesByName.end()) return std::nullopt;
    theme.buttonNormal = normal->second;
    theme.buttonPressed = pressed->second;
    return theme;
}

}  // namespace whiskerly
