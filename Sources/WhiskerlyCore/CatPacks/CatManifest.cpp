/*
 * Converts a look's manifest between its C++ form and JSON, and holds a built-in manifest for when
 * none can be loaded. Reading goes through fromJson, which takes the keys in a fixed order, hands
 * each clip to decodeClip and stops at the first fault with a text that names the key's path.
 * Writing goes through toJson, which encoded() turns into bytes. Types are checked here, but
 * ranges and file names are not, so a decoded manifest still has to pass a validator.
 */
#include "CatPacks/CatManifest.h"

#include "Platform/Json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace whiskerly {

namespace {

// The path is the dotted place in the document, as in: missing key "canvasPixels.width".
QString describe(JsonError error, const QString& path) {
    return error == JsonError::missingKey ? QStringLiteral("missing key \"%1\"").arg(path)
                                          : QStringLiteral("wrong type for \"%1\"").arg(path);
}

// Decodes a required key or returns from the enclosing function with a described error.
#define WHISKERLY_REQUIRE(type, var, object, key, path)                                  \
    auto var##Decoded = Json::required<type>(object, QStringLiteral(key));               \
    if (!var##Decoded) return std::unexpected(describe(var##Decoded.error(), path));     \
    auto var = std::move(*var##Decoded)

// Optional keys: absent or null is none; any other non-matching value is a fault.
template <typename T>
std::expected<std::optional<T>, QString> optionalKey(const QJsonObject& object, const QString& key) {
    // Null counts as absent, so a document may spell out "previewImage": null and decode like one
    // without the key.
    const auto it = object.constFind(key);
    if (it == object.constEnd() || it->isNull()) return std::optional<T>();
    auto decoded = Json::decode<T>(*it);
    // The key alone serves as the path, which is enough only for keys at the top level of the
    // document.
    if (!decoded) return std::unexpected(describe(JsonError::wrongType, key));
    return std::optional<T>(std::move(*decoded));
}

// Decodes one entry of "clips"; the name is used only to build error paths such as
// "clips.walk.fps".
std::expected<CatManifest::Clip, QString> decodeClip(const QJsonValue& value, const QString& name) {
    const QString prefix = QStringLiteral("clips.%1").arg(name);
    // toObject() turns any other value into an empty object, so the wrong type has to be caught
    // first to be reported against the clip itself.
    if (!value.isObject()) return std::unexpected(describe(JsonError::wrongType, prefix));
    const QJsonObject object = value.toObject();
    WHISKERLY_REQUIRE(QJsonArray, frameArray, object, "frames", prefix + QStringLiteral(".frames"));
    CatManifest::Clip clip;
    clip.frames.reserve(frameArray.size());
    for (const QJsonValue& frame : frameArray) {
        // toString() gives an empty string for a non-string, so without this test a number in the
        // list would become a frame with no name. The error names the whole list, not the position
        // in it.
        if (!frame.isString()) return std::unexpected(describe(JsonError::wrongType, prefix + QStringLiteral(".frames")));
        clip.frames.push_back(frame.toString());
    }
    WHISKERLY_REQUIRE(double, fps, object, "fps", prefix + QStringLiteral(".fps"));
    WHISKERLY_REQUIRE(bool, loop, object, "loop", prefix + QStringLiteral(".loop"));
    // Not read with optionalKey, which would report the bare key and lose the clip it belongs to.
    auto breathing = Json::strict<bool>(object, QStringLiteral("drawnBreathing"), false);
    if (!breathing) return std::unexpected(describe(breathing.error(), prefix + QStringLiteral(".drawnBreathing")));
    clip.fps = fps;
    clip.loop = loop;
    clip.drawnBreathing = *breathing;
    return clip;
}

// One still picture, looped at 8 frames a second, is enough here: "idle" is both the only clip and
// the fallback, so a lookup of the fallback clip succeeds.
CatManifest makePlaceholder() {
    CatManifest manifest;
    manifest.schemaVersion = 1;
    manifest.id = QStringLiteral("cat.fallback");
    manifest.displayName = QStringLiteral("Fallback");
    manifest.assetVersion = 1;
    manifest.canvasPixels = {512, 512};
    manifest.footAnchorNormalized = {0.5, 0.1};
    manifest.anchorOrigin = QStringLiteral("bottomLeft");
    manifest.supportsMirroring = false;
    manifest.clips[QStringLiteral("idle")] = CatManifest::Clip{{QStringLiteral("idle_000")}, 8, true, false};
    manifest.fallbackClip = QStringLiteral("idle");
    return manifest;
}

}  // namespace

const CatManifest& CatManifest::fallbackDevPlaceholder() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ makes this first call thread-safe.
    static const CatManifest placeholder = makePlaceholder();
    return placeholder;
}

// The pointer leads into this manifest's own map: it is null for an unknown name and must not
// outlive the manifest or the removal of that clip.
const CatManifest::Clip* CatManifest::clip(const QString& name) const {
    const auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

// QJsonObject sorts its keys, so the order of the inserts here does not show in the text that
// encoded() makes.
QJsonObject CatManifest::toJson() const {
    QJsonObject clipsObject;
    for (const auto& [name, clip] : clips) {
        QJsonArray frames;
        for (const auto& frame : clip.frames) frames.append(frame);
        clipsObject.insert(name, QJsonObject{{QStringLiteral("frames"), frames},
                                             {QStringLiteral("fps"), clip.fps},
                                             {QStringLiteral("loop"), clip.loop},
                                             {QStringLiteral("drawnBreathing"), clip.drawnBreathing}});
    }
    QJsonObject object{
        {QStringLiteral("schemaVersion"), schemaVersion},
        {QStringLiteral("id"), id},
        {QStringLiteral("displayName"), displayName},
        {QStringLiteral("assetVersion"), assetVersion},
        {QStringLiteral("canvasPixels"),
         QJsonObject{{QStringLiteral("width"), canvasPixels.width}, {QStringLiteral("height"), canvasPixels.height}}},
        {QStringLiteral("footAnchorNormalized"),
         QJsonObject{{QStringLiteral("x"), footAnchorNormalized.x}, {QStringLiteral("y"), footAnchorNormalized.y}}},
        {QStringLiteral("anchorOrigin"), anchorOrigin},
        {QStringLiteral("supportsMirroring"), supportsMirroring},
        {QStringLiteral("clips"), clipsObject},
        {QStringLiteral("fallbackClip"), fallbackClip},
    };
    // Presence decides, not content: an optional that holds an empty string is still written, and
    // fromJson reads it back as present.
    if (previewImage) object.insert(QStringLiteral("previewImage"), *previewImage);
    if (walkStridePixels) object.insert(QStringLiteral("walkStridePixels"), *walkStridePixels);
    if (walkBodyPixels) object.insert(QStringLiteral("walkBodyPixels"), *walkBodyPixels);
    return object;
}

QByteArray CatManifest::encoded() const { return QJsonDocument(toJson()).toJson(QJsonDocument::Compact); }

// The fault reported is the first in the order of these lines, not of the document: with both "id"
// and "clips" missing, the text speaks of "id". Keys not asked for here are ignored, so extra ones
// do no harm but are lost when the manifest is written again.
std::expected<CatManifest, QString> CatManifest::fromJson(const QJsonObject& object) {
    WHISKERLY_REQUIRE(int, schemaVersion, object, "schemaVersion", QStringLiteral("schemaVersion"));
    WHISKERLY_REQUIRE(QString, id, object, "id", QStringLiteral("id"));
    WHISKERLY_REQUIRE(QString, displayName, object, "displayName", QStringLiteral("displayName"));
    WHISKERLY_REQUIRE(int, assetVersion, object, "assetVersion", QStringLiteral("assetVersion"));
    WHISKERLY_REQUIRE(QJsonObject, canvas, object, "canvasPixels", QStringLiteral("canvasPixels"));
    WHISKERLY_REQUIRE(int, width, canvas, "width", QStringLiteral("canvasPixels.width"));
    WHISKERLY_REQUIRE(int, height, canvas, "height", QStringLiteral("canvasPixels.height"));
    WHISKERLY_REQUIRE(QJsonObject, anchor, object, "footAnchorNormalized", QStringLiteral("footAnchorNormalized"));
    WHISKERLY_REQUIRE(double, anchorX, anchor, "x", QStringLiteral("footAnchorNormalized.x"));
    WHISKERLY_REQUIRE(double, anchorY, anchor, "y", QStringLiteral("footAnchorNormalized.y"));
    WHISKERLY_REQUIRE(QString, anchorOrigin, object, "anchorOrigin", QStringLiteral("anchorOrigin"));
    WHISKERLY_REQUIRE(bool, supportsMirroring, object, "supportsMirroring", QStringLiteral("supportsMirroring"));
    // Two layers: the outer expected tells whether the key could be decoded, the inner optional
    // whether it was there. The single dereferences further down remove only the outer one, so an
    // absent key stays none in the manifest.
    auto preview = optionalKey<QString>(object, QStringLiteral("previewImage"));
    if (!preview) return std::unexpected(preview.error());
    WHISKERLY_REQUIRE(QJsonObject, clipsObject, object, "clips", QStringLiteral("clips"));
    WHISKERLY_REQUIRE(QString, fallbackClip, object, "fallbackClip", QStringLiteral("fallbackClip"));
    auto stride = optionalKey<double>(object, QStringLiteral("walkStridePixels"));
    if (!stride) return std::unexpected(stride.error());
    auto body = optionalKey<double>(object, QStringLiteral("walkBodyPixels"));
    if (!body) return std::unexpected(body.error());

    CatManifest manifest;
    manifest.schemaVersion = schemaVersion;
    manifest.id = id;
    manifest.displayName = displayName;
    manifest.assetVersion = assetVersion;
    manifest.canvasPixels = {width, height};
    manifest.footAnchorNormalized = {anchorX, anchorY};
    manifest.anchorOrigin = anchorOrigin;
    manifest.supportsMirroring = supportsMirroring;
    manifest.previewImage = *preview;
    // Clips come last, so a fault in any top-level key is reported before one inside a clip.
    // QJsonObject walks its keys in ascending order, which makes the first faulty clip the lowest
    // by name.
    for (auto it = clipsObject.constBegin(); it != clipsObject.constEnd(); ++it) {
        auto clip = decodeClip(it.value(), it.key());
        if (!clip) return std::unexpected(clip.error());
        // Keys of a QJsonObject are unique, so emplace cannot meet a clip already stored and skip
        // the new one.
        manifest.clips.emplace(it.key(), std::move(*clip));
    }
    manifest.fallbackClip = fallbackClip;
    manifest.walkStridePixels = *stride;
    manifest.walkBodyPixels = *body;
    return manifest;
}

#undef WHISKERLY_REQUIRE

}  // namespace whiskerly
