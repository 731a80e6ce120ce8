/*
 * Checks a decoded manifest against the rules that need no files: version, id, fallback clip,
 * anchor, canvas, and each clip's frames and rate. validate() runs the checks in a fixed order and
 * returns at the first fault as a ManifestError, which toString turns into log text. On success
 * the caller gets a copy of the manifest with nothing corrected or filled in.
 */
#include "CatPacks/CatManifestValidator.h"

#include "CatPacks/PackFileName.h"

#include <cmath>

namespace whiskerly {

QString toString(const ManifestError& error) {
    switch (error.kind) {
    case ManifestError::Kind::unsupportedSchemaVersion:
        return QStringLiteral("unsupportedSchemaVersion(%1)").arg(error.schemaVersion);
    case ManifestError::Kind::emptyID: return QStringLiteral("emptyID");
    case ManifestError::Kind::unsafeID: return QStringLiteral("unsafeID(\"%1\")").arg(error.name);
    case ManifestError::Kind::noClips: return QStringLiteral("noClips");
    case ManifestError::Kind::missingFallbackClip:
        return QStringLiteral("missingFallbackClip(\"%1\")").arg(error.name);
    case ManifestError::Kind::invalidClip:
        return QStringLiteral("invalidClip(name: \"%1\", reason: \"%2\")").arg(error.name, error.reason);
    }
    return {};
}

namespace CatManifestValidator {

namespace {

// Unicode space separators and the tab; line breaks are kept.
bool isTrimmable(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

// Empty text counts as blank because the loop finds nothing to object to. A line feed is not
// trimmable, so an id of "\n" gets past this test and is left to PackFileName::isSafe.
bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (!isTrimmable(c)) return false;
    return true;
}

// Both ends are allowed, so an anchor may lie right on an edge of the frame.
bool isFraction(double value) { return std::isfinite(value) && value >= 0.0 && value <= 1.0; }

}  // namespace

std::expected<CatManifest, ManifestError> validate(const CatManifest& manifest) {
    // The version comes first because the rules below are those of version 1, and another version
    // would be reported with misleading faults.
    if (manifest.schemaVersion != supportedSchemaVersion)
        return std::unexpected(ManifestError::unsupportedSchemaVersion(manifest.schemaVersion));
    if (isBlank(manifest.id)) return std::unexpected(ManifestError::emptyID());
    // The id names the look's folder and files, so it must be usable as one file name.
    if (!PackFileName::isSafe(manifest.id)) return std::unexpected(ManifestError::unsafeID(manifest.id));
    if (manifest.clips.empty()) return std::unexpected(ManifestError::noClips());
    // The test for no clips has to come before this one; an empty map would otherwise be reported
    // as a missing fallback.
    if (!manifest.clips.contains(manifest.fallbackClip))
        return std::unexpected(ManifestError::missingFallbackClip(manifest.fallbackClip));
    // Faults of the anchor and the canvas belong to no single clip, so they carry "*" in place of
    // a clip name.
    if (!isFraction(manifest.footAnchorNormalized.x) || !isFraction(manifest.footAnchorNormalized.y))
        return std::unexpected(ManifestError::invalidClip(QStringLiteral("*"), QStringLiteral("foot anchor out of range")));
    if (manifest.canvasPixels.width < 1 || manifest.canvasPixels.height < 1)
        return std::unexpected(ManifestError::invalidClip(QStringLiteral("*"), QStringLiteral("invalid canvas size")));
    // An unbounded canvas lets one look exhaust memory when its frames are decoded.
    if (manifest.canvasPixels.width > maxCanvasPixels || manifest.canvasPixels.height > maxCanvasPixels)
        return std::unexpected(ManifestError::invalidClip(
            QStringLiteral("*"), QStringLiteral("canvas larger than %1 pixels").arg(maxCanvasPixels)));
    for (const auto& [name, clip] : manifest.clips) {
        if (clip.frames.empty()) return std::unexpected(ManifestError::invalidClip(name, QStringLiteral("no frames")));
        // Tested before the names, so an overlong list is refused without walking through it.
        if (clip.frames.size() > size_t(maxFramesPerClip))
            return std::unexpected(
                ManifestError::invalidClip(name, QStringLiteral("more than %1 frames").arg(maxFramesPerClip)));
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too; 1 and 60 themselves pass.
        if (!(clip.fps >= 1.0 && clip.fps <= 60.0))
            return std::unexpected(ManifestError::invalidClip(name, QStringLiteral("fps out of range")));
        for (const auto& frame : clip.frames)
            if (!PackFileName::isSafe(frame))
                return std::unexpected(ManifestError::invalidClip(name, QStringLiteral("unsafe frame path: ") + frame));
    }
    return manifest;
}

}  // namespace CatManifestValidator
}  // namespace whiskerly
