#pragma once

#include "Bubbles/BubbleManifest.h"
#include "Bubbles/BubbleManifestError.h"
#include "CatPacks/CatManifestValidator.h"

#include <QString>
#include <array>
#include <expected>
#include <functional>
#include <optional>

namespace whiskerly {

// The pixel size of one picture file.
struct BubbleFrameSize {
    qint64 width = 0;
    qint64 height = 0;
    bool operator==(const BubbleFrameSize&) const = default;
};

namespace BubbleManifestValidator {

inline constexpr qint64 supportedSchema = 1;
inline const std::array<const char*, 2> requiredThemes = {"light", "dark"};
// How far a rect may reach beyond each edge of the canvas, in pixels.
inline constexpr double rectMargin = 128;
inline constexpr BubbleFrameSize tailFrameSize{128, 128};
inline constexpr BubbleFrameSize buttonFrameSize{160, 160};
// The canvas bound of the cats' frames: a body frame decodes to at most 16 MiB, and a theme
// holds several.
inline constexpr qint64 maxCanvasPixels = CatManifestValidator::maxCanvasPixels;
// Most frames one clip may list; each is measured at load and decoded with its theme.
inline constexpr qint64 maxFramesPerClip = CatManifestValidator::maxFramesPerClip;

// Takes a path "T/N.png" relative to the art folder; the file's pixel size, or nothing when
// it is missing, unreadable, not a picture or outside the art folder.
using FrameSize = std::function<std::optional<BubbleFrameSize>(const QString& path)>;

// The manifest unchanged, or the first fault. Opens no files: frame sizes come from
// `frameSize`, called synchronously once per listed occurrence, in check order, and only after
// all name and rect checks of that theme have passed. A canvas side over maxCanvasPixels fails
// right after the required themes, a clip of over maxFramesPerClip frames right after its
// empty check. Themes are checked in ascending name order. Never throws, never logs.
[[nodiscard]] std::expected<BubbleManifest, BubbleManifestError> validate(const BubbleManifest& manifest,
                                                                          const FrameSize& frameSize);

}  // namespace BubbleManifestValidator
}  // namespace whiskerly
