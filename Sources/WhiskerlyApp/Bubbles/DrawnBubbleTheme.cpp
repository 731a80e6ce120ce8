/*
 * Reads the pictures one bubble theme needs and gives a clip's frames back at full size. decode
 * first gathers the distinct frame names with the size expected of each, then reads, checks and
 * decodes them one by one, giving up at the first failure, so a caller gets a complete theme or
 * none. Clip frames go into imagesByName trimmed, and images pastes them back onto their whole
 * canvas when asked.
 */
#include "Bubbles/DrawnBubbleTheme.h"

#include "Bubbles/BubbleManifestValidator.h"
#include "CatPacks/BoundedRead.h"
#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/FolderPackSource.h"
#include "CatPacks/PackFileName.h"

#include <QFile>
#include <QPainter>
#include <algorithm>
#include <set>

namespace whiskerly {

// A name that occurs twice in the clip gives two pictures, and a skipped name makes the result
// shorter than the clip, so positions match the clip's as long as no name is missing.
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
            // A new QImage holds undefined pixels, so the border around the ink must be cleared
            // first.
            whole.fill(Qt::transparent);
            QPainter(&whole).drawImage(part.placement().topLeft(), part);
            result.push_back(std::move(whole));
        }
    return result;
}

std::optional<DrawnBubbleTheme> DrawnBubbleTheme::decode(const BubbleTheme& spec, const QString& root,
                                                         const QString& name, QSize canvas) {
    const QSize tail(int(BubbleManifestValidator::tailFrameSize.width), int(BubbleManifestValidator::tailFrameSize.height));
    const QSize button(int(BubbleManifestValidator::buttonFrameSize.width),
                       int(BubbleManifestValidator::buttonFrameSize.height));
    std::vector<std::pair<QString, QSize>> wanted;
    std::set<QString> seen;
    const auto want = [&wanted, &seen](const QString& frame, QSize size) {
        // A name used by several clips is read once, at the size its first use asks for.
        if (seen.insert(frame).second) wanted.emplace_back(frame, size);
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
    const CatImageDecoder decoder;
    DrawnBubbleTheme theme{spec, canvas, {}, {}, {}};
    for (const auto& [frame, size] : wanted) {
        const QString path = PackFileName::joined(folder, frame + QStringLiteral(".png"));
        if (!PackFileName::isResolved(path, root)) return std::nullopt;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        const QByteArray bytes = readAtMost(file, FolderPackSource::maxFileBytes);
        if (bytes.size() > FolderPackSource::maxFileBytes) return std::nullopt;
        const auto info = decoder.info(bytes);
        // Compared before the full decode, so a picture of the wrong size is turned down without
        // it.
        if (!info || QSize(info->width, info->height) != size) return std::nullopt;
        // Premultiplied by the decoder, so painting never converts; never scaled at this limit.
        const auto decoded = CatImageDecoder::thumbnail(bytes, std::max(size.width(), size.height()));
        if (!decoded) return std::nullopt;
        const QImage& premultiplied = *decoded;
        // The buttons are drawn as they are, so only the clips' frames are trimmed.
        const bool isButton = frame == spec.buttonNormal || frame == spec.buttonPressed;
        theme.imagesByName.emplace(frame, isButton ? SpriteImage(premultiplied) : SpriteImage::trimmed(premultiplied));
    }
    // Both names were wanted, so a finished loop has stored them. The copies beside the map
    // outlive a clearing of it.
    const auto normal = theme.imagesByName.find(spec.buttonNormal);
    const auto pressed = theme.imagesByName.find(spec.buttonPressed);
    if (normal == theme.imagesByName.end() || pressed == theme.imagesByName.end()) return std::nullopt;
    theme.buttonNormal = normal->second;
    theme.buttonPressed = pressed->second;
    return theme;
}

}  // namespace whiskerly
