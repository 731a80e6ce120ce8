/*
 * Tries the folders in order and keeps the first complete set of frames, both as plain images and
 * as shared textures.
 */
#include "CatPacks/PuffFrames.h"



namespace whiskerly {

PuffFrames PuffFrames::load(const QStringList& folders) {
    for (const auto& folder : folders) {
        std::vector<SpriteImage> frames;
        for (int i = 0; i < frameCount; ++i) {
            const QString path = folder + QLatin1Char('/') + QStringLiteral("puff_%1.png").arg(i, 3, 10, QLatin1Char('0'));
            QImage image(path);
            if (image.isNull()) break;
            frames.push_back(SpriteImage::trimmed(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
        }
        // A folder counts whole or not at all: if frame 5 cannot be read, the loop stops with 5
        // frames and the next folder is tried.
        if (int(frames.size()) != frameCount) continue;
        PuffFrames puff;
        puff.folder_ = folder;
        for (const auto& frame : frames) puff.textures_.push_back(std::make_shared<const SpriteImage>(frame));
        puff.frames_ = std::move(frames);
        return puff;
    }
    return {};
}

}  // namespace whiskerly
