/*
 * Tests the path of a look's manifest from JSON text to a struct and back. One small valid
 * document is the base, and two helpers derive variants by replacing or removing a top-level key.
 * Decoding judges keys, types and total size, while rules about the values belong to the
 * validator, which is why schema version 2 still decodes here. Failures come back as text, and
 * encoding is checked by decoding its output again.
 */
#include "CatPacks/CatManifest.h"
#include "CatPacks/CatManifestLoader.h"
#include "CatPacks/CatManifestValidator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Holds several special cases at once: a frame used twice, a fractional fps, a breathing flag on
// only one of the clips, and an unknown key that decoding has to tolerate. The optional preview
// and walk sizes are left out on purpose, since tests rely on their absence.
const char* kMinimal = R"({
  "schemaVersion": 1, "id": "orange-tabby", "displayName": "Orange", "assetVersion": 3,
  "canvasPixels": {"width": 512, "height": 384},
  "footAnchorNormalized": {"x": 0.5, "y": 0.125},
  "anchorOrigin": "bottomLeft", "supportsMirroring": true,
  "clips": {
    "idle": {"frames": ["idle_000", "idle_001", "idle_000"], "fps": 12, "loop": true},
    "walk": {"frames": ["walk_000"], "fps": 23.5, "loop": true, "drawnBreathing": true}
  },
  "fallbackClip": "idle",
  "someFutureKey": [1, 2, 3]
})";

// The new value is wrapped in an object before parsing, so that plain numbers and text work as
// well as objects: "1.5" is parsed as {"v":1.5} and then taken out. The text must be valid JSON,
// because a failed parse gives an undefined value, and inserting that removes the key.
QByteArray withKey(const char* key, const char* json) {
    auto object = QJsonDocument::fromJson(kMinimal).object();
    object.insert(QLatin1String(key), QJsonDocument::fromJson(QByteArray("{\"v\":") + json + "}").object().value("v"));
    return QJsonDocument(object).toJson();
}

// The name must match a key of the base document exactly, or the document comes back unchanged and
// still decodes.
QByteArray withoutKey(const char* key) {
    auto object = QJsonDocument::fromJson(kMinimal).object();
    object.remove(QLatin1String(key));
    return QJsonDocument(object).toJson();
}

TEST(CatManifest, DecodesEveryFieldAndDefaultsTheOptionalOnes) {
    const auto manifest = CatManifestLoader::decode(kMinimal);
    ASSERT_TRUE(manifest.has_value()) << manifest.error().toStdString();
    EXPECT_EQ(manifest->id, QStringLiteral("orange-tabby"));
    EXPECT_EQ(manifest->assetVersion, 3);
    EXPECT_EQ(manifest->canvasPixels, (CanvasPixels{512, 384}));
    EXPECT_EQ(manifest->footAnchorNormalized, (NormalizedPoint{0.5, 0.125}));
    EXPECT_TRUE(manifest->supportsMirroring);
    ASSERT_EQ(manifest->clips.size(), 2u);
    const auto& idle = manifest->clips.at(QStringLiteral("idle"));
    // The repeated frame stays in its place, because the list is a playing order and not a set.
    EXPECT_EQ(idle.frames, (std::vector<QString>{"idle_000", "idle_001", "idle_000"}));
    EXPECT_FALSE(idle.drawnBreathing);
    EXPECT_TRUE(manifest->clips.at(QStringLiteral("walk")).drawnBreathing);
    EXPECT_DOUBLE_EQ(manifest->clips.at(QStringLiteral("walk")).fps, 23.5);
    // Absent optionals stay empty instead of turning into zero or empty text, so encoding can
    // leave them out again.
    EXPECT_FALSE(manifest->previewImage.has_value());
    EXPECT_FALSE(manifest->walkStridePixels.has_value());
    EXPECT_FALSE(manifest->walkBodyPixels.has_value());
}

TEST(CatManifest, EncodingOmitsAbsentOptionalsButAlwaysWritesDrawnBreathing) {
    const auto manifest = CatManifestLoader::decode(kMinimal).value();
    const QJsonObject json = manifest.toJson();
    EXPECT_FALSE(json.contains("previewImage"));
    EXPECT_FALSE(json.contains("walkStridePixels"));
    EXPECT_FALSE(json.contains("walkBodyPixels"));
    // Unknown keys are not carried through, so decoding and encoding a document from a newer
    // format loses them.
    EXPECT_FALSE(json.contains("someFutureKey"));
    // The idle clip in the source has no such key, so this false was filled in by decoding and is
    // then written out.
    EXPECT_EQ(json["clips"]["idle"]["drawnBreathing"], QJsonValue(false));
    EXPECT_EQ(CatManifestLoader::decode(manifest.encoded()).value(), manifest);

    auto full = manifest;
    full.previewImage = QStringLiteral("preview.png");
    full.walkStridePixels = 96.5;
    full.walkBodyPixels = 210;
    const auto again = CatManifestLoader::decode(full.encoded());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, full);
    // Guards the comparison itself: if equality ignored the optional fields, the check above would
    // pass even when they were lost.
    EXPECT_NE(*again, manifest);
}

TEST(CatManifest, RequiredKeysAndTypesDecideWhetherTheDocumentDecodes) {
    struct Case {
        const char* rule;
        QByteArray document;
        bool decodes;
    };
    // Types are strict: text is not taken for a number, nor a number for a flag. Whole numbers are
    // fine where fractions are allowed, as with an anchor x of 1, but not the other way round, so
    // a width of 10.5 fails. An optional key may be missing or, for the preview, null, yet a wrong
    // type in it still refuses the whole document. 1e12 is a whole number but far above
    // 2147483647, the largest 32-bit integer.
    const Case cases[] = {
        {"a fractional schema version is not an integer", withKey("schemaVersion", "1.5"), false},
        {"schema version 2 decodes (the validator refuses it)", withKey("schemaVersion", "2"), true},
        {"a missing id", withoutKey("id"), false},
        {"a missing fallback clip", withoutKey("fallbackClip"), false},
        {"a missing clips object", withoutKey("clips"), false},
        {"clips as an array", withKey("clips", "[]"), false},
        {"a canvas with a fractional width", withKey("canvasPixels", R"({"width": 10.5, "height": 4})"), false},
        {"a canvas without height", withKey("canvasPixels", R"({"width": 10})"), false},
        {"an anchor given as text", withKey("footAnchorNormalized", R"({"x": "0.5", "y": 0})"), false},
        {"integral anchor numbers are fine", withKey("footAnchorNormalized", R"({"x": 1, "y": 0})"), true},
        {"mirroring as a number", withKey("supportsMirroring", "1"), false},
        {"a preview that is not text", withKey("previewImage", "7"), false},
        {"a null preview counts as absent", withKey("previewImage", "null"), true},
        {"a stride given as text", withKey("walkStridePixels", R"("96")"), false},
        {"an integral stride", withKey("walkStridePixels", "96"), true},
        {"a frame that is not text", withKey("clips", R"({"idle": {"frames": [1], "fps": 8, "loop": true}})"), false},
        {"a clip without loop", withKey("clips", R"({"idle": {"frames": ["a"], "fps": 8}})"), false},
        {"a clip whose breathing flag is text",
         withKey("clips", R"({"idle": {"frames": ["a"], "fps": 8, "loop": true, "drawnBreathing": "no"}})"), false},
        {"an asset version beyond the integer range", withKey("assetVersion", "1e12"), false},
        {"not JSON at all", QByteArray("{\"schemaVersion\": 1,"), false},
        {"a JSON array", QByteArray("[1,2]"), false},
        {"empty bytes", QByteArray(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto decoded = CatManifestLoader::decode(c.document);
        EXPECT_EQ(decoded.has_value(), c.decodes);
        // A refusal must come with some text; the exact wording is left open here.
        if (!decoded) {
            EXPECT_FALSE(decoded.error().isEmpty());
        }
    }
}

TEST(CatManifest, TheDecoderNamesTheFaultyKey) {
    const auto decoded = CatManifestLoader::decode(withKey("clips", R"({"idle": {"frames": ["a"], "fps": "x", "loop": true}})"));
    ASSERT_FALSE(decoded.has_value());
    // The error gives the dotted path down to the key, so the author of a look with many clips can
    // find the faulty one.
    EXPECT_TRUE(decoded.error().contains(QStringLiteral("clips.idle.fps"))) << decoded.error().toStdString();
}

TEST(CatManifest, ThePlaceholderIsAValidIdleOnlyLook) {
    const CatManifest& placeholder = CatManifest::fallbackDevPlaceholder();
    EXPECT_EQ(placeholder.id, QStringLiteral("cat.fallback"));
    EXPECT_EQ(placeholder.canvasPixels, (CanvasPixels{512, 512}));
    EXPECT_FALSE(placeholder.supportsMirroring);
    // Stops the test before the pointer is dereferenced below, as clip() gives null for a name it
    // does not have.
    ASSERT_NE(placeholder.clip(QStringLiteral("idle")), nullptr);
    EXPECT_EQ(*placeholder.clip(QStringLiteral("idle")), (CatManifest::Clip{{"idle_000"}, 8, true, false}));
    EXPECT_EQ(placeholder.clips.size(), 1u);
    // The built-in look has to pass the same rules as a loaded one.
    EXPECT_TRUE(CatManifestValidator::validate(placeholder).has_value());
}

TEST(CatManifest, AManifestOverOneMebibyteIsRefusedUnparsed) {
    const QByteArray minimal(kMinimal);
    // Trailing spaces are legal in JSON, so padding changes the size and nothing else. The size
    // asked for must not be below the base document's.
    const auto padded = [&minimal](qint64 size) { return minimal + QByteArray(size - minimal.size(), ' '); };
    // The limit is inclusive: 1048576 bytes decode and 1048577 are refused.
    EXPECT_TRUE(CatManifestLoader::decode(padded(CatManifestLoader::maxManifestBytes)).has_value());
    const auto over = CatManifestLoader::decode(padded(CatManifestLoader::maxManifestBytes + 1));
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error(), "larger than 1048576 bytes");

    // The 12 MB look that lists its one frame a million times.
    auto object = QJsonDocument::fromJson(kMinimal).object();
    QJsonArray frames;
    // Each entry takes 11 bytes in compact form, eight letters plus two quotes and a comma, which
    // gives the 11,000,000 checked below.
    for (int i = 0; i < 1'000'000; ++i) frames.append(QStringLiteral("idle_000"));
    QJsonObject clips = object.value("clips").toObject();
    clips.insert("idle", QJsonObject{{"frames", frames}, {"fps", 12}, {"loop", true}});
    object.insert("clips", clips);
    const QByteArray huge = QJsonDocument(object).toJson(QJsonDocument::Compact);
    ASSERT_GT(huge.size(), 11'000'000);
    // Apart from its size this document is well formed, so the size message shows which check
    // turned it away.
    EXPECT_EQ(CatManifestLoader::decode(huge).error(), "larger than 1048576 bytes");
}


}  // namespace
