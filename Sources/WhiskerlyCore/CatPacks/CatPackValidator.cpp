/*
 * Decides whether a whole look, manifest and pictures together, can be used. The overload for a
 * CatPackSource checks the file names, decodes "cat.json" and calls the other overload with a
 * function that measures pictures on request and remembers the results. That other overload checks
 * the manifest first and asks for pictures only after everything else has passed. Back in the
 * first, pictures that failed to decode and files that nothing refers to are refused last. Each
 * path stops at its first fault.
 */
#include "CatPacks/CatPackValidator.h"

#include "CatPacks/CatManifestLoader.h"
#include "CatPacks/PackFileName.h"
#include "CatPacks/TextureBudget.h"

#include <cmath>
#include <map>
#include <set>

namespace whiskerly {

QString toString(const CatPackError& e) {
    using K = CatPackError::Kind;
    switch (e.kind) {
    case K::manifest: return QStringLiteral("manifest(%1)").arg(toString(e.manifestError));
    case K::idMismatch: return QStringLiteral("idMismatch(id: \"%1\", folder: \"%2\")").arg(e.first, e.second);
    case K::missingRequiredClip: return QStringLiteral("missingRequiredClip(\"%1\")").arg(e.first);
    case K::frameNameHasExtension:
        return QStringLiteral("frameNameHasExtension(clip: \"%1\", frame: \"%2\")").arg(e.first, e.second);
    case K::missingFrame: return QStringLiteral("missingFrame(clip: \"%1\", file: \"%2\")").arg(e.first, e.second);
    case K::wrongFrameSize:
        return QStringLiteral("wrongFrameSize(clip: \"%1\", file: \"%2\", width: %3, height: %4)")
            .arg(e.first, e.second)
            .arg(e.width)
            .arg(e.height);
    case K::missingPreview: return QStringLiteral("missingPreview(\"%1\")").arg(e.first);
    case K::unsafeFileName: return QStringLiteral("unsafeFileName(\"%1\")").arg(e.first);
    case K::badManifest: return QStringLiteral("badManifest(\"%1\")").arg(e.first);
    case K::undecodableFrame: return QStringLiteral("undecodableFrame(\"%1\")").arg(e.first);
    case K::unexpectedFile: return QStringLiteral("unexpectedFile(\"%1\")").arg(e.first);
    case K::missingLeftWalk: return QStringLiteral("missingLeftWalk");
    case K::invalidStride: return QStringLiteral("invalidStride");
    case K::invalidBodyLength: return QStringLiteral("invalidBodyLength");
    case K::missingManifest: return QStringLiteral("missingManifest");
    case K::overTextureBudget:
        // The error carries only the look's size; the budget printed is the current constant.
        return QStringLiteral("overTextureBudget(bytes: %1, budget: %2)").arg(e.bytes).arg(TextureBudget::defaultBudgetBytes);
    }
    return {};
}

namespace CatPackValidator {

namespace {

// An absent value passes, as both lengths are optional; zero, negative, infinite and NaN values do
// not.
bool isPositiveLength(const std::optional<double>& value) { return !value || (std::isfinite(*value) && *value > 0); }

const QString kManifestName = QStringLiteral("cat.json");
const QString kFrameExtension = QStringLiteral(".png");

}  // namespace

std::expected<CatManifest, CatPackError> validate(const CatManifest& manifest, const QString& folderName,
                                                  const FrameInfoFunction& frameInfo) {
    // Has to run first: it bounds the canvas and the frames per clip before the texture size is
    // worked out, and checks the frame names before they are turned into file names and asked for.
    if (auto valid = CatManifestValidator::validate(manifest); !valid)
        return std::unexpected(CatPackError::manifest(valid.error()));
    if (manifest.id != folderName) return std::unexpected(CatPackError::idMismatch(manifest.id, folderName));
    for (const char* required : requiredClips)
        if (!manifest.clips.contains(QLatin1String(required)))
            return std::unexpected(CatPackError::missingRequiredClip(QLatin1String(required)));
    // The left-facing walk is needed only when the frames may not be flipped.
    if (!manifest.supportsMirroring && !manifest.clips.contains(QStringLiteral("walk_left")))
        return std::unexpected(CatPackError::missingLeftWalk());
    if (!isPositiveLength(manifest.walkStridePixels)) return std::unexpected(CatPackError::invalidStride());
    if (!isPositiveLength(manifest.walkBodyPixels)) return std::unexpected(CatPackError::invalidBodyLength());
    if (manifest.previewImage && !PackFileName::isSafe(*manifest.previewImage))
        return std::unexpected(CatPackError::unsafeFileName(*manifest.previewImage));
    // Whatever the screen, the pinned clips and the one playing stay decoded together.
    if (const std::int64_t bytes = TextureBudget::lookBytes(manifest); bytes > TextureBudget::defaultBudgetBytes)
        return std::unexpected(CatPackError::overTextureBudget(bytes));
    // std::map keeps the clips in ascending name order.
    for (const auto& [clipName, clip] : manifest.clips) {
        for (const auto& frame : clip.frames) {
            // Frames are listed without the extension, so "walk_000.png" would be looked up as
            // "walk_000.png.png" and reported as missing. Lowering the case catches "walk_000.PNG"
            // as well.
            if (frame.toLower().endsWith(kFrameExtension))
                return std::unexpected(CatPackError::frameNameHasExtension(clipName, frame));
            const QString file = frame + kFrameExtension;
            const auto info = frameInfo(file);
            if (!info) return std::unexpected(CatPackError::missingFrame(clipName, file));
            // Sizes must match the canvas exactly; a frame one pixel wider is refused, not scaled.
            if (info->width != manifest.canvasPixels.width || info->height != manifest.canvasPixels.height)
                return std::unexpected(CatPackError::wrongFrameSize(clipName, file, info->width, info->height));
        }
    }
    // The preview's name is used as written, with its own extension, and its size may differ from
    // the canvas because only its presence is tested.
    if (manifest.previewImage && !frameInfo(*manifest.previewImage))
        return std::unexpected(CatPackError::missingPreview(*manifest.previewImage));
    return manifest;
}

std::expected<CatManifest, CatPackError> validate(const CatPackSource& source, const std::optional<QString>& expectedID,
                                                  FrameCheck frameCheck, const CatFrameReader& reader) {
    const std::vector<QString> names = source.fileNames();
    // Every listed name is checked before a single file is read, whether or not the manifest
    // mentions it.
    for (const auto& name : names)
        if (!PackFileName::isSafe(name)) return std::unexpected(CatPackError::unsafeFileName(name));

    const auto manifestBytes = source.data(kManifestName);
    if (!manifestBytes) return std::unexpected(CatPackError::missingManifest());
    auto manifest = CatManifestLoader::decode(*manifestBytes);
    if (!manifest) return std::unexpected(CatPackError::badManifest(manifest.error()));

    // The measuring function can only answer with a size or none, and none would be reported as a
    // missing frame. A picture with a good header but bad pixels is therefore noted here and
    // refused after the other checks.
    std::optional<QString> undecodable;
    // Keeps failures as well as sizes: an entry holding none means the file was tried. A frame
    // listed ten times, or shared by several clips, is read and decoded once.
    std::map<QString, std::optional<CatFrameInfo>> measured;
    const auto frameInfo = [&](const QString& file) -> std::optional<CatFrameInfo> {
        if (const auto known = measured.find(file); known != measured.end()) return known->second;
        std::optional<CatFrameInfo> info;
        if (const auto bytes = source.data(file)) {
            info = reader.info(*bytes);
            // Decoding is the costly step, so it runs only for a full check and stops once one bad
            // picture is known; later ones are still measured.
            if (info && frameCheck == FrameCheck::fullDecode && !undecodable && !reader.decodes(*bytes)) undecodable = file;
        }
        measured.emplace(file, info);
        return info;
    };
    // Without an expected id the manifest is compared with its own, so the folder test passes
    // whatever the id is.
    auto checked = validate(*manifest, expectedID.value_or(manifest->id), frameInfo);
    // These faults win over a bad picture: if the first frame does not decode and a later one is
    // absent, the missing frame is reported.
    if (!checked) return std::unexpected(checked.error());
    if (undecodable) return std::unexpected(CatPackError::undecodableFrame(*undecodable));

    // Collects every file the look may contain, with repeated frames merged by the set; "cat.json"
    // is entered by hand because the manifest does not name itself.
    std::set<QString> referenced{kManifestName};
    for (const auto& [clipName, clip] : manifest->clips)
        for (const auto& frame : clip.frames) referenced.insert(frame + kFrameExtension);
    if (manifest->previewImage) referenced.insert(*manifest->previewImage);
    // Names are compared exactly, case included, so a leftover picture or a stray text file makes
    // the whole look fail.
    for (const auto& name : names)
        if (!referenced.contains(name)) return std::unexpected(CatPackError::unexpectedFile(name));
    return *manifest;
}

}  // namespace CatPackValidator
}  // namespace whiskerly
