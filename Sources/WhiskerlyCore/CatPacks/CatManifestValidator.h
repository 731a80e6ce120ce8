#pragma once

#include "CatPacks/CatManifest.h"

#include <QString>
#include <expected>

namespace whiskerly {

// A structural fault of a manifest. Build with the named constructors; compare whole values.
struct ManifestError {
    enum class Kind { unsupportedSchemaVersion, emptyID, unsafeID, noClips, missingFallbackClip, invalidClip };

    Kind kind = Kind::emptyID;
    int schemaVersion = 0;  // unsupportedSchemaVersion: the version found
    QString name;           // unsafeID: the id; missingFallbackClip: the value; invalidClip: the clip or "*"
    QString reason;         // invalidClip

    static ManifestError unsupportedSchemaVersion(int found) { return {Kind::unsupportedSchemaVersion, found, {}, {}}; }
    static ManifestError emptyID() { return {Kind::emptyID, 0, {}, {}}; }
    static ManifestError unsafeID(const QString& id) { return {Kind::unsafeID, 0, id, {}}; }
    static ManifestError noClips() { return {Kind::noClips, 0, {}, {}}; }
    static ManifestError missingFallbackClip(const QString& clip) { return {Kind::missingFallbackClip, 0, clip, {}}; }
    static ManifestError invalidClip(const QString& clip, const QString& reason) {
        return {Kind::invalidClip, 0, clip, reason};
    }

    bool operator==(const ManifestError&) const = default;
};

// Case name and payload, for log lines.
QString toString(const ManifestError& error);

namespace CatManifestValidator {

inline constexpr int supportedSchemaVersion = 1;
// Largest canvas side a look may have. The cat is at most 200 points tall, so this leaves
// room for margins and dense screens while keeping one decoded frame at 16 MiB or less.
inline constexpr int maxCanvasPixels = 2048;
// Most frames one clip may list: a clip of several seconds at 60 fps, far beyond any look's.
// Every listed frame is measured when the look is checked, and kept once decoded.
inline constexpr int maxFramesPerClip = 1000;

// The manifest unchanged, or its first fault. Clips are checked in ascending name order.
[[nodiscard]] std::expected<CatManifest, ManifestError> validate(const CatManifest& manifest);

}  // namespace CatManifestValidator
}  // namespace whiskerly
