/*
 * Checks a decoded manifest and stops at the first fault. validate() tests the version, the
 * required themes and the canvas limits once, then takes the themes in sorted order and runs the
 * name, rect and frame checks on each. A check answers nullopt for a pass, or the fault, which
 * validate() passes on as the unexpected value. The order matters: picture paths are built from
 * theme and frame names, so these must pass PackFileName::isSafe before a path reaches the
 * frameSize callback.
 */
#include "Bubbles/BubbleManifestValidator.h"

#include "CatPacks/PackFileName.h"

#include <algorithm>

namespace whiskerly::BubbleManifestValidator {

namespace {

using BubbleCheck = std::optional<BubbleManifestError>;

// Written so that a NaN anywhere fails.
bool bubbleRectFits(const BubbleRect& r, double width, double height) {
    // On a canvas 300 wide, x = -128 with width 556 ends at 428 = 300 + 128 and just fits; one
    // pixel more fails.
    const double m = rectMargin;
    return r.x >= -m && r.y >= -m && r.x + r.width <= width + m && r.y + r.height <= height + m && r.width > 0 &&
           r.height > 0;
}

// Strict comparisons, so rects that only touch do not overlap: text from x 0 to 100 and a button
// starting at x = 100 pass.
bool bubbleRectsOverlap(const BubbleRect& text, const BubbleRect& button) {
    return text.x < button.x + button.width && button.x < text.x + text.width && text.y < button.y + button.height &&
           button.y < text.y + text.height;
}

// The theme name comes first because it is a folder in the picture paths and the first part of the
// keys reported below, such as "dark.idle".
BubbleCheck checkBubbleNames(const QString& name, const BubbleTheme& theme) {
    if (!PackFileName::isSafe(name)) return BubbleManifestError::unsafeFrame(name);
    for (const auto& [label, clip] : theme.labelledClips()) {
        const QString key = name + QLatin1Char('.') + label;
        if (clip->frames.empty()) return BubbleManifestError::emptyClip(key);
        // Tested before the loop over the names, so an overlong list is refused without walking
        // it.
        if (qint64(clip->frames.size()) > maxFramesPerClip) return BubbleManifestError::tooManyFrames(key);
        // Both ends are allowed. The range is tested positively and then negated, so a NaN rate
        // fails as well.
        if (!(1 <= clip->fps && clip->fps <= 60)) return BubbleManifestError::badFPS(key);
        // The error carries the clip's key, not the frame name that failed.
        for (const QString& frame : clip->frames)
            if (!PackFileName::isSafe(frame)) return BubbleManifestError::unsafeFrame(key);
    }
    if (!PackFileName::isSafe(theme.buttonNormal)) return BubbleManifestError::unsafeFrame(name + QStringLiteral(".buttonNormal"));
    if (!PackFileName::isSafe(theme.buttonPressed))
        return BubbleManifestError::unsafeFrame(name + QStringLiteral(".buttonPressed"));
    return std::nullopt;
}

BubbleCheck checkBubbleRects(const QString& name, const BubbleTheme& theme, double width, double height) {
    const std::pair<const char*, const BubbleRect*> rects[] = {
        {".textRect", &theme.textRect}, {".buttonRect", &theme.buttonRect}, {".tailRect", &theme.tailRect}};
    // The fixed order text, button, tail decides which rect is reported when several are out of
    // bounds.
    for (const auto& [suffix, rect] : rects)
        if (!bubbleRectFits(*rect, width, height)) return BubbleManifestError::rectOutOfBounds(name + QLatin1String(suffix));
    // Both rects have passed the bounds test by now, so their sizes are above 0 and no NaN reaches
    // the comparisons. The tail may overlap either of them.
    if (bubbleRectsOverlap(theme.textRect, theme.buttonRect)) return BubbleManifestError::textOverlapsButton(name);
    return std::nullopt;
}

BubbleCheck checkBubbleFrame(const QString& name, const QString& frame, BubbleFrameSize required, const FrameSize& frameSize) {
    const QString path = name + QLatin1Char('/') + frame + QStringLiteral(".png");
    // Calling an empty std::function would throw, so without a callback the size counts as unknown
    // and the frame is reported missing.
    const std::optional<BubbleFrameSize> size = frameSize ? frameSize(path) : std::nullopt;
    if (!size) return BubbleManifestError::missingFrame(path);
    if (*size != required) return BubbleManifestError::wrongFrameSize(path);
    return std::nullopt;
}

BubbleCheck checkBubbleFrames(const QString& name, const BubbleTheme& theme, BubbleFrameSize canvas,
                              const FrameSize& frameSize) {
    for (const auto& [label, clip] : theme.labelledClips()) {
        // Of the six labels, tailIn, tailIdle and tailOut start with "tail" and need the fixed
        // tail size; the body clips must match the canvas exactly.
        const BubbleFrameSize required = label.startsWith(QStringLiteral("tail")) ? tailFrameSize : canvas;
        for (const QString& frame : clip->frames)
            if (auto fault = checkBubbleFrame(name, frame, required, frameSize)) return fault;
    }
    for (const QString* button : {&theme.buttonNormal, &theme.buttonPressed})
        if (auto fault = checkBubbleFrame(name, *button, buttonFrameSize, frameSize)) return fault;
    return std::nullopt;
}

}  // namespace

std::expected<BubbleManifest, BubbleManifestError> validate(const BubbleManifest& manifest, const FrameSize& frameSize) {
    if (manifest.schemaVersion != supportedSchema)
        return std::unexpected(BubbleManifestError::unsupportedSchema(manifest.schemaVersion));
    for (const char* required : requiredThemes)
        if (!manifest.themes.contains(QLatin1String(required)))
            return std::unexpected(BubbleManifestError::missingTheme(QLatin1String(required)));
    if (manifest.canvasWidth > maxCanvasPixels) return std::unexpected(BubbleManifestError::canvasTooLarge(QStringLiteral("canvasWidth")));
    if (manifest.canvasHeight > maxCanvasPixels)
        return std::unexpected(BubbleManifestError::canvasTooLarge(QStringLiteral("canvasHeight")));

    // Names in Unicode scalar order (not UTF-16 order); names that only normalise alike keep a
    // fixed order between them.
    std::vector<const std::pair<const QString, BubbleTheme>*> order;
    // Pointers into the map spare copying the themes; they stay valid because the manifest is not
    // changed during the call.
    for (const auto& entry : manifest.themes) order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return PackFileName::precedes(a->first, b->first); });

    const double width = double(manifest.canvasWidth);
    const double height = double(manifest.canvasHeight);
    const BubbleFrameSize canvas{manifest.canvasWidth, manifest.canvasHeight};
    for (const auto* entry : order) {
        const auto& [name, theme] = *entry;
        // Must stay ahead of the frame check, which puts these names into paths.
        if (auto fault = checkBubbleNames(name, theme)) return std::unexpected(*fault);
        if (auto fault = checkBubbleRects(name, theme, width, height)) return std::unexpected(*fault);
        if (auto fault = checkBubbleFrames(name, theme, canvas, frameSize)) return std::unexpected(*fault);
    }
    return manifest;
}

}  // namespace whiskerly::BubbleManifestValidator
