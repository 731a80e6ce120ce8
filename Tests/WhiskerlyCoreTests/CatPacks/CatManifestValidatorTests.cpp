/*
 * Tests the rules that a decoded manifest must meet before it is used, and the order in which they
 * are checked. Each case takes a fresh valid manifest, changes it, and compares the fault reported
 * with the one expected. Only one fault is reported per manifest, so the cases with two faults at
 * once fix which check comes first. The order matters to anyone adding a rule, because a check put
 * in too early would hide the faults expected here.
 */
#include "CatPacks/CatManifestValidator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;

namespace {

// The base for the cases must pass all the rules itself, otherwise its own fault could be reported
// in place of the one a case sets up. It has two clips, so that "walk" can be broken while the
// fallback "idle" stays sound.
CatManifest validManifest() {
    CatManifest m;
    m.id = QStringLiteral("calico");
    m.displayName = QStringLiteral("Calico");
    m.canvasPixels = {512, 512};
    m.footAnchorNormalized = {0.5, 0.1};
    m.anchorOrigin = QStringLiteral("bottomLeft");
    m.supportsMirroring = true;
    m.clips[QStringLiteral("idle")] = {{"idle_000", "idle_001"}, 12, true, false};
    m.clips[QStringLiteral("walk")] = {{"walk_000"}, 24, true, false};
    m.fallbackClip = QStringLiteral("idle");
    return m;
}

// Turns the result round, so that nullopt means valid. On success it also checks that the
// validator returned the manifest unchanged: it may refuse a value, but not trim or correct it.
std::optional<ManifestError> faultOf(const CatManifest& m) {
    const auto result = CatManifestValidator::validate(m);
    if (result) {
        EXPECT_EQ(*result, m);
        return std::nullopt;
    }
    return result.error();
}

TEST(CatManifestValidator, RulesInOrder) {
    // Comparisons with NaN are false, so a check that only asked whether a value is below the
    // minimum or above the maximum would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Faults of the manifest as a whole use "*" where a clip fault has the clip's name.
    const auto anchorFault = ManifestError::invalidClip("*", "foot anchor out of range");
    const auto canvasFault = ManifestError::invalidClip("*", "invalid canvas size");
    struct Case {
        const char* rule;
        // Holds plain lambdas as well as those that capture nan.
        std::function<void(CatManifest&)> change;
        std::optional<ManifestError> expected;
    };
    // Ranges include their ends: anchors of 0 and 1, fps of 1 and 60, a 2048 pixel canvas and 1000
    // frames all pass. Several cases have two faults to pin the order. With schema 0 and an empty
    // id, the schema is reported; with no clips and a bad fallback, the missing clips; with a bad
    // anchor and canvas, the anchor. The frame count comes before the names, so a million bad
    // names are refused by their number. Clips are visited by name, so "groom" is reported before
    // "walk".
    const Case cases[] = {
        {"a valid manifest passes unchanged", [](CatManifest&) {}, std::nullopt},
        {"schema 2 is refused with its value", [](CatManifest& m) { m.schemaVersion = 2; },
         ManifestError::unsupportedSchemaVersion(2)},
        {"the schema is checked before the id", [](CatManifest& m) { m.schemaVersion = 0; m.id = ""; },
         ManifestError::unsupportedSchemaVersion(0)},
        {"spaces and tabs are a blank id", [](CatManifest& m) { m.id = " \t\u00a0 "; }, ManifestError::emptyID()},
        {"a line break is not trimmed, so the id is not blank", [](CatManifest& m) { m.id = "\n"; }, std::nullopt},
        {"surrounding spaces are kept and pass", [](CatManifest& m) { m.id = " calico "; }, std::nullopt},
        {"an id with a slash is not a file name", [](CatManifest& m) { m.id = "cats/calico"; },
         ManifestError::unsafeID("cats/calico")},
        {"an id of two dots", [](CatManifest& m) { m.id = ".."; }, ManifestError::unsafeID("..")},
        {"an id of one dot", [](CatManifest& m) { m.id = "."; }, ManifestError::unsafeID(".")},
        {"no clips", [](CatManifest& m) { m.clips.clear(); m.fallbackClip = "nothing"; }, ManifestError::noClips()},
        {"a fallback naming no clip, all clips valid", [](CatManifest& m) { m.fallbackClip = "sit"; },
         ManifestError::missingFallbackClip("sit")},
        {"anchor at the lower corner", [](CatManifest& m) { m.footAnchorNormalized = {0, 0}; }, std::nullopt},
        {"anchor at the upper corner", [](CatManifest& m) { m.footAnchorNormalized = {1, 1}; }, std::nullopt},
        {"anchor x above 1", [](CatManifest& m) { m.footAnchorNormalized = {1.01, 0.5}; }, anchorFault},
        {"anchor y below 0", [](CatManifest& m) { m.footAnchorNormalized = {0.5, -0.01}; }, anchorFault},
        {"anchor not a number", [nan](CatManifest& m) { m.footAnchorNormalized = {nan, 0.5}; }, anchorFault},
        {"a zero-wide canvas", [](CatManifest& m) { m.canvasPixels = {0, 512}; }, canvasFault},
        {"the anchor is reported before the canvas",
         [](CatManifest& m) { m.canvasPixels = {0, 512}; m.footAnchorNormalized = {2, 0}; }, anchorFault},
        {"a canvas at the cap", [](CatManifest& m) { m.canvasPixels = {2048, 2048}; }, std::nullopt},
        {"a canvas one pixel over the cap", [](CatManifest& m) { m.canvasPixels = {512, 2049}; },
         ManifestError::invalidClip("*", "canvas larger than 2048 pixels")},
        {"a huge canvas", [](CatManifest& m) { m.canvasPixels = {100000, 100000}; },
         ManifestError::invalidClip("*", "canvas larger than 2048 pixels")},
        {"a clip without frames", [](CatManifest& m) { m.clips["walk"].frames.clear(); },
         ManifestError::invalidClip("walk", "no frames")},
        {"a clip of 1000 frames", [](CatManifest& m) { m.clips["walk"].frames.assign(1000, "walk_000"); }, std::nullopt},
        {"a clip of 1001 frames", [](CatManifest& m) { m.clips["walk"].frames.assign(1001, "walk_000"); },
         ManifestError::invalidClip("walk", "more than 1000 frames")},
        {"a clip of a million frames, before its names are checked",
         [](CatManifest& m) { m.clips["walk"].frames.assign(1'000'000, "a/b"); },
         ManifestError::invalidClip("walk", "more than 1000 frames")},
        {"fps 1 is allowed", [](CatManifest& m) { m.clips["walk"].fps = 1; }, std::nullopt},
        {"fps 60 is allowed", [](CatManifest& m) { m.clips["walk"].fps = 60; }, std::nullopt},
        {"fps 0.5", [](CatManifest& m) { m.clips["walk"].fps = 0.5; }, ManifestError::invalidClip("walk", "fps out of range")},
        {"fps 60.5", [](CatManifest& m) { m.clips["walk"].fps = 60.5; }, ManifestError::invalidClip("walk", "fps out of range")},
        {"fps 0", [](CatManifest& m) { m.clips["walk"].fps = 0; }, ManifestError::invalidClip("walk", "fps out of range")},
        {"fps not a number", [nan](CatManifest& m) { m.clips["walk"].fps = nan; },
         ManifestError::invalidClip("walk", "fps out of range")},
        {"a hidden-style frame name is safe", [](CatManifest& m) { m.clips["walk"].frames = {".hidden", "a.b"}; },
         std::nullopt},
        {"a frame of one dot", [](CatManifest& m) { m.clips["walk"].frames = {"walk_000", "."}; },
         ManifestError::invalidClip("walk", "unsafe frame path: .")},
        {"an empty frame name", [](CatManifest& m) { m.clips["walk"].frames = {""}; },
         ManifestError::invalidClip("walk", "unsafe frame path: ")},
        {"a frame with a slash", [](CatManifest& m) { m.clips["walk"].frames = {"a/b"}; },
         ManifestError::invalidClip("walk", "unsafe frame path: a/b")},
        {"a frame with a backslash", [](CatManifest& m) { m.clips["walk"].frames = {"a\\b"}; },
         ManifestError::invalidClip("walk", "unsafe frame path: a\\b")},
        {"a frame with two dots", [](CatManifest& m) { m.clips["walk"].frames = {"a..b"}; },
         ManifestError::invalidClip("walk", "unsafe frame path: a..b")},
        {"faulty clips are reported in name order",
         [](CatManifest& m) { m.clips["walk"].frames.clear(); m.clips["groom"] = {{}, 5, true, false}; },
         ManifestError::invalidClip("groom", "no frames")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Built anew for each case, so that no change leaks into the next one.
        CatManifest m = validManifest();
        c.change(m);
        const auto fault = faultOf(m);
        // Compares only whether there is a fault. Both sides must hold one before they are
        // dereferenced below, where comparing them as text makes a failed case readable.
        EXPECT_EQ(fault.has_value(), c.expected.has_value());
        if (fault && c.expected) {
            EXPECT_EQ(toString(*fault), toString(*c.expected));
        }
    }
}

TEST(CatManifestValidator, NulInAFrameNameIsUnsafe) {
    CatManifest m = validManifest();
    // The NUL sits inside the name, followed by an "x". Interfaces that take C strings stop at it
    // and would see just "idle", a different file from the one named. QString compares by its full
    // length, so the expected error also proves that the name was reported whole.
    const QString withNul = QStringLiteral("idle") + QChar(0) + QStringLiteral("x");
    m.clips["idle"].frames = {withNul};
    EXPECT_EQ(faultOf(m), ManifestError::invalidClip("idle", QStringLiteral("unsafe frame path: ") + withNul));
}

}  // namespace
