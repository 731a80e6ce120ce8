#pragma once

#include "CatPacks/CatFrameReader.h"
#include "CatPacks/CatManifest.h"
#include "CatPacks/CatManifestValidator.h"
#include "CatPacks/CatPackSource.h"

#include <QString>
#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>

namespace whiskerly {

// Every fault of a look. Build with the named constructors; compare whole values.
struct CatPackError {
    enum class Kind {
        manifest,
        idMismatch,
        missingRequiredClip,
        frameNameHasExtension,
        missingFrame,
        wrongFrameSize,
        missingPreview,
        unsafeFileName,
        badManifest,
        undecodableFrame,
        unexpectedFile,
        missingLeftWalk,
        invalidStride,
        invalidBodyLength,
        missingManifest,
        overTextureBudget,
    };

    Kind kind = Kind::missingManifest;
    ManifestError manifestError;  // manifest
    QString first;                // id, clip or file name, or the decoder's text (see constructors)
    QString second;               // folder, frame or file name
    int width = 0;
    int height = 0;
    std::int64_t bytes = 0;  // overTextureBudget: what the look's clips would take decoded

    static CatPackError manifest(const ManifestError& e) { return {Kind::manifest, e, {}, {}, 0, 0, 0}; }
    static CatPackError idMismatch(const QString& id, const QString& folder) { return {Kind::idMismatch, {}, id, folder, 0, 0, 0}; }
    static CatPackError missingRequiredClip(const QString& clip) { return {Kind::missingRequiredClip, {}, clip, {}, 0, 0, 0}; }
    static CatPackError frameNameHasExtension(const QString& clip, const QString& frame) {
        return {Kind::frameNameHasExtension, {}, clip, frame, 0, 0, 0};
    }
    static CatPackError missingFrame(const QString& clip, const QString& file) { return {Kind::missingFrame, {}, clip, file, 0, 0, 0}; }
    static CatPackError wrongFrameSize(const QString& clip, const QString& file, int width, int height) {
        return {Kind::wrongFrameSize, {}, clip, file, width, height, 0};
    }
    static CatPackError missingPreview(const QString& file) { return {Kind::missingPreview, {}, file, {}, 0, 0, 0}; }
    static CatPackError unsafeFileName(const QString& name) { return {Kind::unsafeFileName, {}, name, {}, 0, 0, 0}; }
    static CatPackError badManifest(const QString& text) { return {Kind::badManifest, {}, text, {}, 0, 0, 0}; }
    static CatPackError undecodableFrame(const QString& file) { return {Kind::undecodableFrame, {}, file, {}, 0, 0, 0}; }
    static CatPackError unexpectedFile(const QString& name) { return {Kind::unexpectedFile, {}, name, {}, 0, 0, 0}; }
    static CatPackError missingLeftWalk() { return {Kind::missingLeftWalk, {}, {}, {}, 0, 0, 0}; }
    static CatPackError invalidStride() { return {Kind::invalidStride, {}, {}, {}, 0, 0, 0}; }
    static CatPackError invalidBodyLength() { return {Kind::invalidBodyLength, {}, {}, {}, 0, 0, 0}; }
    static CatPackError missingManifest() { return {Kind::missingManifest, {}, {}, {}, 0, 0, 0}; }
    static CatPackError overTextureBudget(std::int64_t bytes) { return {Kind::overTextureBudget, {}, {}, {}, 0, 0, bytes}; }

    bool operator==(const CatPackError&) const = default;
};

// Case name and payload, for log lines.
QString toString(const CatPackError& error);

namespace CatPackValidator {

inline constexpr std::array<const char*, 2> requiredClips{"idle", "walk"};

// How deeply the whole-look check reads pictures: header sizes only, or a full decode too.
enum class FrameCheck { headersOnly, fullDecode };

using FrameInfoFunction = std::function<std::optional<CatFrameInfo>(const QString& fileName)>;

// A decoded manifest against its look's files. A look whose clips would take more than the
// texture budget decoded (TextureBudget::lookBytes) is refused before any file is measured.
// `frameInfo` is asked synchronously, once per frame occurrence and once for the preview; it
// answers none for a file it cannot measure or will not open.
[[nodiscard]] std::expected<CatManifest, CatPackError> validate(const CatManifest& manifest, const QString& folderName,
                                                                const FrameInfoFunction& frameInfo);

// The whole look read from a source: safe names, a decodable manifest, the rules above with
// real frame sizes, optionally a full decode of every picture, and no unreferenced file. Each
// distinct file is read and decoded once, however often the clips list it.
// Without an expected id the manifest's own id is taken.
[[nodiscard]] std::expected<CatManifest, CatPackError> validate(const CatPackSource& source,
                                                                const std::optional<QString>& expectedID,
                                                                FrameCheck frameCheck, const CatFrameReader& reader);

}  // namespace CatPackValidator
}  // namespace whiskerly
