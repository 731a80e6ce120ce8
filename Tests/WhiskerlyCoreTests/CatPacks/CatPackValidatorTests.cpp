/*
 * Checks which fault CatPackValidator reports for a cat look, and how much work it does before
 * reporting it. The folder-rule tests pass a manifest, a folder name and a frame-size lookup
 * straight to validate, while the WholeLook tests give it an in-memory source holding cat.json and
 * fake pictures. Both groups start from the same valid manifest and change something in or around
 * it, so the expected error stems from that change. Recorded lookups and counted reads and decodes
 * show where validation stops.
 */
#include "CatPacks/MemoryPackSource.h"
#include "CatPacks/CatPackValidator.h"
#include "CatPacks/FakeFrameReader.h"

#include <QJsonDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>

using namespace whiskerly;
using whiskerly::testing::FakeFrameReader;

namespace {

// The valid starting point for the tests below. The idle clip names idle_000 twice on purpose: the
// look has five frame occurrences but four distinct files, which the lookup-order and
// texture-budget tests rely on.
CatManifest lookManifest() {
    CatManifest m;
    m.id = QStringLiteral("black-heart");
    m.displayName = QStringLiteral("Black heart");
    m.canvasPixels = {512, 512};
    m.footAnchorNormalized = {0.5, 0.1};
    m.anchorOrigin = QStringLiteral("bottomLeft");
    m.supportsMirroring = true;
    m.clips["idle"] = {{"idle_000", "idle_001", "idle_000"}, 12, true, false};
    m.clips["walk"] = {{"walk_000", "walk_001"}, 24, true, false};
    m.fallbackClip = QStringLiteral("idle");
    return m;
}

// A frame-information function over a fixed table that records what it was asked.
struct FrameTable {
    std::map<QString, CatFrameInfo> sizes;
    // Keeps repeats and order, so a test can check the exact sequence of lookups and not just the
    // set of names.
    std::vector<QString> asked;
    // The returned function captures this, so the table must outlive it and stay where it is while
    // validation runs.
    CatPackValidator::FrameInfoFunction function() {
        return [this](const QString& file) -> std::optional<CatFrameInfo> {
            asked.push_back(file);
            const auto it = sizes.find(file);
            // An empty result is how the table says that a file is absent; the validator turns it
            // into missingFrame or missingPreview.
            if (it == sizes.end()) return std::nullopt;
            return it->second;
        };
    }
};

// Gives each frame the manifest names an entry of 512 by 512 under its file name with .png added.
// A repeated frame lands on the same key. The preview is not entered, and a test with another
// canvas size has to correct the sizes itself.
FrameTable completeTable(const CatManifest& m) {
    FrameTable table;
    for (const auto& [name, clip] : m.clips)
        for (const auto& frame : clip.frames) table.sizes[frame + ".png"] = {512, 512};
    return table;
}

// Several cases break two rules at once, and the expected error shows which rule is checked first.
// Clearing the size table, for example, would give missingFrame, so getting missingLeftWalk or
// unsafeFileName instead proves that those checks run before frames are measured.
TEST(CatPackValidator, FolderRulesInOrder) {
    // NaN compares false with every number, so a stride check written only as "not above zero
    // means invalid" or "zero or less means invalid" would treat it differently. The case below
    // requires it to be refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* rule;
        QString folder;
        std::function<void(CatManifest&, FrameTable&)> change;
        std::optional<CatPackError> expected;
    };
    // An expected value of std::nullopt means that the look must pass; otherwise it is the one
    // error that must come back.
    const Case cases[] = {
        {"a complete look passes", "black-heart", [](CatManifest&, FrameTable&) {}, std::nullopt},
        {"manifest faults come first, wrapped", "elsewhere", [](CatManifest& m, FrameTable&) { m.schemaVersion = 3; },
         CatPackError::manifest(ManifestError::unsupportedSchemaVersion(3))},
        {"the id must equal the folder exactly", "Black-Heart", [](CatManifest&, FrameTable&) {},
         CatPackError::idMismatch("black-heart", "Black-Heart")},
        {"neither idle nor walk: idle is reported", "black-heart",
         [](CatManifest& m, FrameTable&) { m.clips.erase("walk"); m.clips["sit"] = m.clips["idle"]; m.clips.erase("idle"); m.fallbackClip = "sit"; },
         CatPackError::missingRequiredClip("idle")},
        {"no walk", "black-heart", [](CatManifest& m, FrameTable&) { m.clips.erase("walk"); },
         CatPackError::missingRequiredClip("walk")},
        {"no mirroring needs walk_left, before frames are measured", "black-heart",
         [](CatManifest& m, FrameTable& t) { m.supportsMirroring = false; t.sizes.clear(); }, CatPackError::missingLeftWalk()},
        {"no mirroring with walk_left is fine", "black-heart",
         [](CatManifest& m, FrameTable& t) { m.supportsMirroring = false; m.clips["walk_left"] = {{"wl"}, 24, true, false}; t.sizes["wl.png"] = {512, 512}; },
         std::nullopt},
        {"a zero stride", "black-heart", [](CatManifest& m, FrameTable&) { m.walkStridePixels = 0; }, CatPackError::invalidStride()},
        {"a negative stride", "black-heart", [](CatManifest& m, FrameTable&) { m.walkStridePixels = -4; }, CatPackError::invalidStride()},
        {"a stride that is not a number", "black-heart", [nan](CatManifest& m, FrameTable&) { m.walkStridePixels = nan; },
         CatPackError::invalidStride()},
        {"an infinite body length", "black-heart",
         [](CatManifest& m, FrameTable&) { m.walkStridePixels = 90; m.walkBodyPixels = std::numeric_limits<double>::infinity(); },
         CatPackError::invalidBodyLength()},
        {"an unsafe preview, before any frame", "black-heart",
         [](CatManifest& m, FrameTable& t) { m.previewImage = "../preview.png"; t.sizes.clear(); },
         CatPackError::unsafeFileName("../preview.png")},
        {"a frame name with an upper-case extension", "black-heart",
         [](CatManifest& m, FrameTable&) { m.clips["idle"].frames = {"idle_000.PNG"}; },
         CatPackError::frameNameHasExtension("idle", "idle_000.PNG")},
        {"missing files in idle and walk: idle comes first by name", "black-heart",
         [](CatManifest&, FrameTable& t) { t.sizes.clear(); }, CatPackError::missingFrame("idle", "idle_000.png")},
        {"a frame one pixel too narrow", "black-heart",
         [](CatManifest&, FrameTable& t) { t.sizes["walk_001.png"] = {511, 512}; },
         CatPackError::wrongFrameSize("walk", "walk_001.png", 511, 512)},
        {"a named preview that is absent, after all frames", "black-heart",
         [](CatManifest& m, FrameTable&) { m.previewImage = "preview.png"; }, CatPackError::missingPreview("preview.png")},
        {"a preview of any size is fine", "black-heart",
         [](CatManifest& m, FrameTable& t) { m.previewImage = "preview.png"; t.sizes["preview.png"] = {64, 48}; }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case gets a fresh manifest and table, so no change leaks into the next one.
        CatManifest m = lookManifest();
        FrameTable table = completeTable(m);
        // The change runs after the table is filled, so a case that adds a clip must also add its
        // sizes, as the walk_left case does for wl.png.
        c.change(m, table);
        const auto result = CatPackValidator::validate(m, c.folder, table.function());
        // Has to be an ASSERT: the lines below read either the error or the value, and reading the
        // one that is not there would be undefined or throw.
        ASSERT_EQ(result.has_value(), !c.expected.has_value()) << (result ? "" : toString(result.error()).toStdString());
        if (c.expected) {
            // The text is compared first because it makes a failure readable; the comparison after
            // it covers the error value itself.
            EXPECT_EQ(toString(result.error()), toString(*c.expected));
            EXPECT_EQ(result.error(), *c.expected);
        } else {
            // A look that passes comes back as the manifest that went in, with nothing filled in
            // or normalised.
            EXPECT_EQ(*result, m);
        }
    }
}

// This overload does not merge repeated frames: idle_000.png is asked for twice because the idle
// clip names it twice. Clips are visited in name order, idle before walk, and the preview comes
// last.
TEST(CatPackValidator, AsksOncePerFrameOccurrenceAndNeverForANameWithAnExtension) {
    CatManifest m = lookManifest();
    m.previewImage = QStringLiteral("preview.png");
    FrameTable table = completeTable(m);
    table.sizes["preview.png"] = {10, 10};
    ASSERT_TRUE(CatPackValidator::validate(m, "black-heart", table.function()).has_value());
    EXPECT_EQ(table.asked, (std::vector<QString>{"idle_000.png", "idle_001.png", "idle_000.png", "walk_000.png",
                                                 "walk_001.png", "preview.png"}));

    // A frame is named without its extension, since .png is added for the lookup. Writing it out
    // is a fault of the name, found before any size is asked for.
    m.clips["idle"].frames = {"idle_000.png"};
    // The first call left six names here; without clearing them the check for an empty list below
    // would fail.
    table.asked.clear();
    EXPECT_FALSE(CatPackValidator::validate(m, "black-heart", table.function()).has_value());
    EXPECT_TRUE(table.asked.empty());
}

// A 1024 by 1024 frame at 4 bytes a pixel takes 4194304 bytes. Ten make 41943040, which is exactly
// the budget and still passes; the eleventh brings the total to 46137344 and is refused.
TEST(CatPackValidator, ALookOverTheTextureBudgetIsRefusedBeforeAnyFrameIsMeasured) {
    // idle and walk hold four distinct frames: ten of 1024 by 1024 are exactly the budget.
    CatManifest m = lookManifest();
    m.canvasPixels = {1024, 1024};
    // Six new frames on top of the four distinct ones make ten. Counting idle_000 twice would give
    // eleven and wrongly refuse the look.
    m.clips["sit"] = {{"s0", "s1", "s2", "s3", "s4", "s5"}, 12, false, false};
    FrameTable table = completeTable(m);
    // completeTable enters 512 by 512, which would fail the frame-size rule on this larger canvas.
    for (auto& [file, size] : table.sizes) size = {1024, 1024};
    EXPECT_TRUE(CatPackValidator::validate(m, "black-heart", table.function()).has_value());

    m.clips["sit"].frames.push_back("s6");
    // A new table also starts with an empty asked list, so the last check sees only the second
    // call. Its sizes stay at 512, which does not matter because the budget is checked before
    // anything is measured.
    table = completeTable(m);
    const auto refused = CatPackValidator::validate(m, "black-heart", table.function());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), CatPackError::overTextureBudget(11 * 1024 * 1024 * 4));
    EXPECT_EQ(toString(refused.error()), "overTextureBudget(bytes: 46137344, budget: 41943040)");
    EXPECT_TRUE(table.asked.empty());
}

// Whole looks read from a source.
class WholeLook : public ::testing::Test {
protected:
    // Puts back a valid look: cat.json plus one picture for each distinct frame, at the canvas
    // size. FaultsOfTheFileSet also calls this by hand between its cases. The reader is not reset,
    // so its decode count keeps growing within a test.
    void SetUp() override {
        manifest = lookManifest();
        files.clear();
        files["cat.json"] = manifest.encoded();
        for (const char* frame : {"idle_000.png", "idle_001.png", "walk_000.png", "walk_001.png"})
            files[frame] = FakeFrameReader::picture(512, 512);
    }
    // Builds a new source from the current files on each call, so a test can edit files and check
    // again. By default no id is expected and only the picture headers are looked at; pixel faults
    // need fullDecode.
    std::expected<CatManifest, CatPackError> check(std::optional<QString> expected = std::nullopt,
                                                   CatPackValidator::FrameCheck depth = CatPackValidator::FrameCheck::headersOnly) {
        return CatPackValidator::validate(MemoryPackSource("pack", files), expected, depth, reader);
    }
    // The validator reads cat.json and not this object. A test that changes the manifest must
    // encode it into files again for the change to count.
    CatManifest manifest;
    std::map<QString, QByteArray> files;
    FakeFrameReader reader;
};

// The manifest compared here has been encoded to cat.json and decoded again, so the test also
// covers that round trip.
TEST_F(WholeLook, AValidLookGivesItsManifest) {
    const auto result = check(QStringLiteral("black-heart"), CatPackValidator::FrameCheck::fullDecode);
    ASSERT_TRUE(result.has_value()) << toString(result.error()).toStdString();
    EXPECT_EQ(*result, manifest);
}

TEST_F(WholeLook, FaultsOfTheFileSet) {
    struct Case {
        const char* rule;
        std::function<void(std::map<QString, QByteArray>&, CatManifest&)> change;
        std::optional<QString> expectedID;
        CatPackError expected;
    };
    // The first case removes cat.json as well as adding the unsafe name. Were the manifest looked
    // for first, the result would be missingManifest instead of unsafeFileName.
    const Case cases[] = {
        {"an unsafe listed name, before the manifest is read",
         [](auto& f, auto&) { f["../evil"] = "x"; f.erase("cat.json"); }, std::nullopt, CatPackError::unsafeFileName("../evil")},
        {"no manifest", [](auto& f, auto&) { f.erase("cat.json"); }, std::nullopt, CatPackError::missingManifest()},
        {"a manifest that is not JSON", [](auto& f, auto&) { f["cat.json"] = "{nope"; }, std::nullopt,
         CatPackError::badManifest("(the decoder's text)")},
        {"an id other than the expected one", [](auto&, auto&) {}, QStringLiteral("white"),
         CatPackError::idMismatch("black-heart", "white")},
        {"a picture that does not measure is missing", [](auto& f, auto&) { f["walk_000.png"] = "garbage"; },
         std::nullopt, CatPackError::missingFrame("walk", "walk_000.png")},
        {"an extra text file", [](auto& f, auto&) { f["notes.txt"] = "hi"; }, std::nullopt,
         CatPackError::unexpectedFile("notes.txt")},
        {"a stray cat.json-like name", [](auto& f, auto&) { f["cat.json.bak"] = "{}"; }, std::nullopt,
         CatPackError::unexpectedFile("cat.json.bak")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // gtest runs SetUp once per test and not per loop pass, so it is called here to undo the
        // previous case's edits.
        SetUp();
        c.change(files, manifest);
        const auto result = check(c.expectedID);
        ASSERT_FALSE(result.has_value());
        // The message comes from the JSON decoder and the table holds only a placeholder for it,
        // so this case checks the kind and that some text is present.
        if (c.expected.kind == CatPackError::Kind::badManifest) {
            EXPECT_EQ(result.error().kind, CatPackError::Kind::badManifest);
            EXPECT_FALSE(result.error().first.isEmpty());
        } else {
            EXPECT_EQ(toString(result.error()), toString(c.expected));
        }
    }
}

TEST_F(WholeLook, EachDistinctFileIsReadAndDecodedOnce) {
    // A source that counts its reads.
    class Counting final : public CatPackSource {
    public:
        explicit Counting(std::map<QString, QByteArray> files) : inner_("pack", std::move(files)) {}
        QString name() const override { return inner_.name(); }
        std::vector<QString> fileNames() const override { return inner_.fileNames(); }
        // Counts the request before passing it on, so a read that finds nothing is counted too.
        std::optional<QByteArray> data(const QString& name) const override {
            ++reads[name];
            return inner_.data(name);
        }
        // Mutable because data() is const in the interface but still has to count.
        mutable std::map<QString, int> reads;

    private:
        MemoryPackSource inner_;
    };
    // Together the two clips mention idle_000 two thousand times. One read and one decode for it
    // means that results are kept per file name and not fetched per occurrence.
    manifest.clips["idle"].frames.assign(1000, "idle_000");
    manifest.clips["groom"] = {std::vector<QString>(1000, "idle_000"), 12, true, false};
    files["cat.json"] = manifest.encoded();
    // With idle reduced to idle_000, no clip names this picture any more, and leaving it in would
    // make it an unexpected file.
    files.erase("idle_001.png");
    const Counting source(files);
    const auto result = CatPackValidator::validate(source, std::nullopt, CatPackValidator::FrameCheck::fullDecode, reader);
    ASSERT_TRUE(result.has_value()) << toString(result.error()).toStdString();
    // at() throws if the file was never read, which gtest reports as a failure, so zero reads
    // cannot slip through.
    EXPECT_EQ(source.reads.at("idle_000.png"), 1);
    EXPECT_EQ(reader.decodeCalls, 3);  // idle_000, walk_000, walk_001
}

// The id is compared only when the caller passes one; a single extra letter is then enough to
// fail.
TEST_F(WholeLook, WithoutAnExpectedIDTheManifestsOwnIDHolds) {
    EXPECT_TRUE(check().has_value());
    EXPECT_FALSE(check(QStringLiteral("black-hearts")).has_value());
}

TEST_F(WholeLook, ThePreviewAndSharedFramesAreNotExtraFiles) {
    manifest.previewImage = QStringLiteral("preview.png");
    // sit has no pictures of its own but borrows one from idle and one from walk, so a file counts
    // as expected when any clip names it.
    manifest.clips["sit"] = {{"idle_000", "walk_001"}, 12, false, false};
    files["cat.json"] = manifest.encoded();
    // At 128 by 128 the preview differs from the 512 canvas, yet it passes because the frame-size
    // rule does not cover previews.
    files["preview.png"] = FakeFrameReader::picture(128, 128);
    EXPECT_TRUE(check(std::nullopt, CatPackValidator::FrameCheck::fullDecode).has_value());
}

// A truncated picture still measures as 512 by 512, so the header check accepts it and makes no
// decode calls. With two broken files, idle_001.png is named because idle comes before walk,
// whichever was stored first.
TEST_F(WholeLook, TruncatedPixelsAreCaughtOnlyByTheFullDecodeAndTheFirstIsNamed) {
    files["walk_001.png"] = FakeFrameReader::picture(512, 512, false);
    files["idle_001.png"] = FakeFrameReader::picture(512, 512, false);
    EXPECT_TRUE(check().has_value());
    EXPECT_EQ(reader.decodeCalls, 0);
    const auto result = check(std::nullopt, CatPackValidator::FrameCheck::fullDecode);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), CatPackError::undecodableFrame("idle_001.png"));
}

// idle_000.png comes first in clip order, yet the size fault in walk_001.png is reported. All the
// folder rules must therefore finish before the first picture is decoded.
TEST_F(WholeLook, FolderRuleFaultsWinOverAnEarlierUndecodableFrame) {
    files["idle_000.png"] = FakeFrameReader::picture(512, 512, false);
    files["walk_001.png"] = FakeFrameReader::picture(100, 512);
    const auto result = check(std::nullopt, CatPackValidator::FrameCheck::fullDecode);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), CatPackError::wrongFrameSize("walk", "walk_001.png", 100, 512));
}

}  // namespace
