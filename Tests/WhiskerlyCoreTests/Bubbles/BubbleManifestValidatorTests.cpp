/*
 * Tests the validator that judges a decoded manifest and stops at the first fault. It checks the
 * schema and the required themes first, then takes dark before light: names, clips, buttons,
 * rectangles and overlap, and only then the size of each picture. Pictures are reached through a
 * function passed in, so most tests use the recorder from the fixtures and can also see which
 * files were asked for and when. The last test runs the same validator over the generated art with
 * a small PNG header reader. Because the order decides which error comes out, several cases
 * contain two faults on purpose.
 */
#include "Bubbles/BubbleManifestValidator.h"

#include "Bubbles/BubbleFixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;
using whiskerly::testing::bubbleManifest;
using whiskerly::testing::RecordingFrameSizes;
using Error = BubbleManifestError;

namespace {

// Gives the first fault, or nothing when the manifest passes; in that case it also checks that the
// validator returned the manifest unchanged. The recorder comes in by reference so that the caller
// can read its list of paths afterwards.
std::optional<Error> faultOf(const BubbleManifest& m, RecordingFrameSizes& sizes) {
    const auto result = BubbleManifestValidator::validate(m, sizes.function());
    if (result) {
        EXPECT_EQ(*result, m);
        return std::nullopt;
    }
    return result.error();
}

TEST(BubbleManifestValidator, RulesInOrder) {
    // Comparisons such as nan < 1 and nan > 60 are both false, so a range check that only looks
    // for values outside the limits would let NaN pass.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* rule;
        std::function<void(BubbleManifest&)> change;
        std::optional<Error> expected;
    };
    // Edits go into dark because it is the first of the two required themes to be checked, so its
    // fault is found before light is looked at.
    const auto dark = [](BubbleManifest& m) -> BubbleTheme& { return m.themes.at("dark"); };
    // Rectangles may reach 128 beyond the canvas on each side. On 520 by 340 the right limit is
    // 648 and the bottom limit 468: the tail at x = 521 ends at 649 and fails, and at y = 341 it
    // ends at 469 and fails. With canvas width 0 the right limit drops to 128, so the text
    // rectangle ending at 110 + 300 = 410 is out. The text ends at y = 220; a button starting
    // there only touches it, while one at 219.5 overlaps.
    const Case cases[] = {
        {"the valid manifest passes unchanged", [](BubbleManifest&) {}, std::nullopt},
        {"schema 2", [](BubbleManifest& m) { m.schemaVersion = 2; }, Error::unsupportedSchema(2)},
        {"schema before themes", [](BubbleManifest& m) { m.schemaVersion = 0; m.themes.clear(); }, Error::unsupportedSchema(0)},
        {"no light theme", [](BubbleManifest& m) { m.themes.erase("light"); }, Error::missingTheme("light")},
        {"no dark theme, although light is faulty too",
         [](BubbleManifest& m) { m.themes.erase("dark"); m.themes.at("light").show.frames.clear(); }, Error::missingTheme("dark")},
        {"dark is checked before light",
         [](BubbleManifest& m) { m.themes.at("light").show.frames.clear(); m.themes.at("dark").idle.fps = 0; },
         Error::badFPS("dark.idle")},
        {"an extra theme is validated", [](BubbleManifest& m) { m.themes["sepia"] = m.themes.at("dark"); m.themes["sepia"].show.frames.clear(); },
         Error::emptyClip("sepia.show")},
        {"an unsafe theme name", [](BubbleManifest& m) { m.themes["../x"] = m.themes.at("dark"); }, Error::unsafeFrame("../x")},
        {"an empty clip", [&](BubbleManifest& m) { dark(m).show.frames.clear(); }, Error::emptyClip("dark.show")},
        {"an empty clip before its fps", [&](BubbleManifest& m) { dark(m).tailIn.frames.clear(); dark(m).tailIn.fps = 0; },
         Error::emptyClip("dark.tailIn")},
        {"fps 1 passes", [&](BubbleManifest& m) { dark(m).dismiss.fps = 1; }, std::nullopt},
        {"fps 60 passes", [&](BubbleManifest& m) { dark(m).dismiss.fps = 60; }, std::nullopt},
        {"fps 0.5", [&](BubbleManifest& m) { dark(m).dismiss.fps = 0.5; }, Error::badFPS("dark.dismiss")},
        {"fps 60.5", [&](BubbleManifest& m) { dark(m).dismiss.fps = 60.5; }, Error::badFPS("dark.dismiss")},
        {"fps NaN", [&](BubbleManifest& m) { dark(m).tailOut.fps = nan; }, Error::badFPS("dark.tailOut")},
        {"an empty frame name", [&](BubbleManifest& m) { dark(m).idle.frames = {""}; }, Error::unsafeFrame("dark.idle")},
        {"a frame named .", [&](BubbleManifest& m) { dark(m).idle.frames = {"."}; }, Error::unsafeFrame("dark.idle")},
        {"a frame with a slash", [&](BubbleManifest& m) { dark(m).idle.frames = {"a/b"}; }, Error::unsafeFrame("dark.idle")},
        {"a frame with a backslash", [&](BubbleManifest& m) { dark(m).idle.frames = {"a\\b"}; }, Error::unsafeFrame("dark.idle")},
        {"a frame with two dots", [&](BubbleManifest& m) { dark(m).idle.frames = {"a..b"}; }, Error::unsafeFrame("dark.idle")},
        {"a frame with NUL", [&](BubbleManifest& m) { dark(m).idle.frames = {QString("a") + QChar(0)}; },
         Error::unsafeFrame("dark.idle")},
        {"an unsafe normal button", [&](BubbleManifest& m) { dark(m).buttonNormal = ".."; }, Error::unsafeFrame("dark.buttonNormal")},
        {"an unsafe pressed button", [&](BubbleManifest& m) { dark(m).buttonPressed = "/etc"; },
         Error::unsafeFrame("dark.buttonPressed")},
        {"a rect at the very margin passes", [&](BubbleManifest& m) { dark(m).tailRect = {-128, -128, 520 + 256, 340 + 256}; },
         std::nullopt},
        {"x = -128.5", [&](BubbleManifest& m) { dark(m).textRect.x = -128.5; }, Error::rectOutOfBounds("dark.textRect")},
        {"y below the margin", [&](BubbleManifest& m) { dark(m).buttonRect.y = -129; }, Error::rectOutOfBounds("dark.buttonRect")},
        {"past the right margin", [&](BubbleManifest& m) { dark(m).tailRect.x = 521; }, Error::rectOutOfBounds("dark.tailRect")},
        {"past the bottom margin", [&](BubbleManifest& m) { dark(m).tailRect.y = 341; }, Error::rectOutOfBounds("dark.tailRect")},
        {"width 0", [&](BubbleManifest& m) { dark(m).textRect.width = 0; }, Error::rectOutOfBounds("dark.textRect")},
        {"height -1", [&](BubbleManifest& m) { dark(m).textRect.height = -1; }, Error::rectOutOfBounds("dark.textRect")},
        {"a NaN width", [&](BubbleManifest& m) { dark(m).buttonRect.width = nan; }, Error::rectOutOfBounds("dark.buttonRect")},
        {"rects are checked after names", [&](BubbleManifest& m) { dark(m).textRect.width = 0; dark(m).buttonPressed = ""; },
         Error::unsafeFrame("dark.buttonPressed")},
        {"text and button sharing an edge pass", [&](BubbleManifest& m) { dark(m).buttonRect.y = 220; }, std::nullopt},
        {"text and button overlapping", [&](BubbleManifest& m) { dark(m).buttonRect.y = 219.5; }, Error::textOverlapsButton("dark")},
        {"a canvas of 0 narrows the area rects may take", [](BubbleManifest& m) { m.canvasWidth = 0; },
         Error::rectOutOfBounds("dark.textRect")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each row edits its own copy, so no change carries over into the next row.
        BubbleManifest m = bubbleManifest();
        c.change(m);
        RecordingFrameSizes sizes;
        EXPECT_EQ(faultOf(m, sizes), c.expected);
    }
}

TEST(BubbleManifestValidator, TheCanvasAndEachClipAreBoundedBeforeAnyFrameIsAsked) {
    struct Case {
        const char* rule;
        qint64 width, height;
        int idleFrames;
        std::optional<Error> expected;
    };
    // Both limits are inclusive: 2048 pixels per side and 1000 frames per clip pass, one more
    // fails. The 8000 by 8000 row also has an empty idle clip, yet the canvas width is reported,
    // so the canvas comes before the clips and width before height.
    const Case cases[] = {
        {"a canvas at the cats' cap", 2048, 2048, 1, std::nullopt},
        {"one pixel wider", 2049, 340, 1, Error::canvasTooLarge("canvasWidth")},
        {"one pixel taller", 520, 2049, 1, Error::canvasTooLarge("canvasHeight")},
        {"8000 by 8000, before any theme", 8000, 8000, 0, Error::canvasTooLarge("canvasWidth")},
        {"a clip of 1000 frames", 520, 340, 1000, std::nullopt},
        {"a clip of 1001 frames", 520, 340, 1001, Error::tooManyFrames("dark.idle")},
        {"a clip of a million frames", 520, 340, 1'000'000, Error::tooManyFrames("dark.idle")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        BubbleManifest m = bubbleManifest();
        m.canvasWidth = c.width;
        m.canvasHeight = c.height;
        // One name is repeated, which is allowed, so only the length of the list is being tested.
        m.themes.at("dark").idle.frames.assign(size_t(c.idleFrames), QStringLiteral("idle_000"));
        RecordingFrameSizes sizes;
        // The recorder must answer with the row's canvas size, or the 2048 by 2048 row would fail
        // with a wrong frame size.
        sizes.canvasWidth = c.width;
        sizes.canvasHeight = c.height;
        EXPECT_EQ(faultOf(m, sizes), c.expected);
        // An oversized manifest is refused before a single picture is looked up, so its size
        // cannot cause a long run of file reads.
        if (c.expected) {
            EXPECT_TRUE(sizes.asked.empty());
        }
    }
    EXPECT_EQ(Error::canvasTooLarge("canvasWidth").describe(), "canvasTooLarge(\"canvasWidth\")");
    EXPECT_EQ(Error::tooManyFrames("dark.idle").describe(), "tooManyFrames(\"dark.idle\")");
}

TEST(BubbleManifestValidator, FrameFaultsNameTheFilePath) {
    struct Case {
        const char* rule;
        QString path;
        std::optional<BubbleFrameSize> size;
        Error expected;
    };
    // Body frames must match the canvas, tail frames must be 128 by 128, and a button may not be
    // body-sized. The light row is reached after all 21 dark pictures and is the last of the 19
    // light clip frames, so 40 paths are asked before it stops.
    const Case cases[] = {
        {"a frame missing, unreadable or not a picture", "dark/idle_000.png", std::nullopt, Error::missingFrame("dark/idle_000.png")},
        {"a 127 by 128 tail", "dark/tailIdle_000.png", BubbleFrameSize{127, 128}, Error::wrongFrameSize("dark/tailIdle_000.png")},
        {"a 128 by 128 body frame", "dark/show_001.png", BubbleFrameSize{128, 128}, Error::wrongFrameSize("dark/show_001.png")},
        {"a body-sized button", "dark/button_pressed.png", BubbleFrameSize{520, 340}, Error::wrongFrameSize("dark/button_pressed.png")},
        {"a missing light frame once dark passed", "light/tailOut_003.png", std::nullopt, Error::missingFrame("light/tailOut_003.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        RecordingFrameSizes sizes;
        // Storing nothing still creates an entry, which the recorder reports as a missing file.
        sizes.sizes[c.path] = c.size;
        EXPECT_EQ(faultOf(bubbleManifest(), sizes), c.expected);
        EXPECT_EQ(sizes.asked.back(), c.path) << "stops at the first fault";
    }
}

TEST(BubbleManifestValidator, ACanvasOfZeroOrBelowGivesWrongFrameSize) {
    for (const qint64 side : {qint64(0), qint64(-1)}) {
        BubbleManifest m = bubbleManifest();
        m.canvasHeight = side;
        // With a canvas height of 0 or -1 the lowest allowed edge is 128 or 127, and the fixture's
        // rectangles reach below that. Moved to y from -120 to -110, side by side without overlap,
        // they pass, so the check gets as far as the pictures.
        for (auto& [name, theme] : m.themes) {
            theme.textRect = {0, -120, 10, 10};
            theme.buttonRect = {20, -120, 10, 10};
            theme.tailRect = {40, -120, 10, 10};
        }
        RecordingFrameSizes sizes;
        // The recorder still answers 520 by 340, which cannot match a height of 0 or -1, so the
        // first body frame is the one named.
        EXPECT_EQ(faultOf(m, sizes), Error::wrongFrameSize("dark/show_000.png")) << side;
    }
}

TEST(BubbleManifestValidator, AsksForEveryFrameOnceInCheckOrder) {
    BubbleManifest m = bubbleManifest();
    // A name listed twice, and once more in another clip, is asked each time.
    m.themes.at("dark").idle.frames = {"idle_000", "idle_000"};
    // A tail clip may reuse another tail clip's picture, since both need 128 by 128.
    m.themes.at("dark").tailIdle.frames = {"tailIn_003"};
    RecordingFrameSizes sizes;
    ASSERT_EQ(faultOf(m, sizes), std::nullopt);

    // The expected list follows labelledClips and then the normal and pressed buttons, theme by
    // theme. Dark has one extra idle entry, so it gives 22 paths and light 21.
    std::vector<QString> expected;
    for (const char* theme : {"dark", "light"}) {
        const BubbleTheme& t = m.themes.at(theme);
        for (const auto& [label, clip] : t.labelledClips())
            for (const QString& frame : clip->frames) expected.push_back(QString(theme) + "/" + frame + ".png");
        expected.push_back(QString(theme) + "/button_normal.png");
        expected.push_back(QString(theme) + "/button_pressed.png");
    }
    EXPECT_EQ(sizes.asked, expected);
    // Both doubles are counted per mention, within one clip and across two clips, so the validator
    // neither merges names nor remembers earlier answers.
    EXPECT_EQ(std::count(sizes.asked.begin(), sizes.asked.end(), QStringLiteral("dark/idle_000.png")), 2);
    EXPECT_EQ(std::count(sizes.asked.begin(), sizes.asked.end(), QStringLiteral("dark/tailIn_003.png")), 2);
}

TEST(BubbleManifestValidator, AsksForNoFrameBeforeTheThemeNamesAndRectsPass) {
    struct Case {
        const char* rule;
        std::function<void(BubbleManifest&)> change;
        std::vector<QString> asked;
    };
    // The pressed button is the last name checked and the tail is checked among the rectangles, so
    // these rows show that the whole theme is judged before its first picture is asked for.
    const Case cases[] = {
        {"schema 2 asks for nothing", [](BubbleManifest& m) { m.schemaVersion = 2; }, {}},
        {"a missing theme asks for nothing", [](BubbleManifest& m) { m.themes.erase("dark"); }, {}},
        {"an unsafe last button name asks for nothing", [](BubbleManifest& m) { m.themes.at("dark").buttonPressed = "a/b"; }, {}},
        {"a bad tail rect asks for nothing", [](BubbleManifest& m) { m.themes.at("dark").tailRect.width = -1; }, {}},
        {"overlap asks for nothing", [](BubbleManifest& m) { m.themes.at("dark").buttonRect = m.themes.at("dark").textRect; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        BubbleManifest m = bubbleManifest();
        c.change(m);
        RecordingFrameSizes sizes;
        EXPECT_TRUE(faultOf(m, sizes).has_value());
        EXPECT_EQ(sizes.asked, c.asked);
    }

    // A faulty light theme is reached only after every dark frame was asked for.
    BubbleManifest m = bubbleManifest();
    m.themes.at("light").idle.frames = {".."};
    RecordingFrameSizes sizes;
    EXPECT_EQ(faultOf(m, sizes), Error::unsafeFrame("light.idle"));
    // The 19 clip frames and 2 buttons of dark make 21. Nothing from light is asked, because its
    // name fault is found first.
    ASSERT_EQ(sizes.asked.size(), 21u);
    EXPECT_TRUE(std::all_of(sizes.asked.begin(), sizes.asked.end(), [](const QString& p) { return p.startsWith("dark/"); }));
}

TEST(BubbleManifestValidator, ThemesGoInUnicodeScalarOrder) {
    // U+FF21 is above U+1F600 in UTF-16 order (0xFF21 > 0xD83D) but below it by scalar value.
    BubbleManifest m = bubbleManifest();
    const QString wide = QString(QChar(0xFF21));
    // One code point becomes two UTF-16 units here, which is what makes the two orders differ.
    const QString smiley = QString::fromUcs4(U"\U0001F600", 1);
    m.themes[wide] = m.themes.at("dark");
    m.themes[smiley] = m.themes.at("dark");
    // Both extra themes get the same fault, so the name in the error shows which was checked
    // first. Dark and light sort before both and pass.
    m.themes.at(wide).idle.frames.clear();
    m.themes.at(smiley).idle.frames.clear();
    RecordingFrameSizes sizes;
    EXPECT_EQ(faultOf(m, sizes), Error::emptyClip(wide + ".idle"));
}

TEST(BubbleManifestValidator, DescribesErrorsForTheLog) {
    // The description is the kind of error with its argument in brackets: text is quoted, a schema
    // number is not.
    EXPECT_EQ(Error::missingFrame("dark/idle_000.png").describe(), QStringLiteral("missingFrame(\"dark/idle_000.png\")"));
    EXPECT_EQ(Error::unsupportedSchema(2).describe(), QStringLiteral("unsupportedSchema(2)"));
    EXPECT_EQ(Error::textOverlapsButton("dark").describe(), QStringLiteral("textOverlapsButton(\"dark\")"));
    EXPECT_EQ(Error::badFPS("light.show").describe(), QStringLiteral("badFPS(\"light.show\")"));
    // Same argument, different kind: equality has to compare both, or the tables above could not
    // tell one fault from another.
    EXPECT_NE(Error::badFPS("light.show"), Error::emptyClip("light.show"));
}

// The PNG header's size, as the art library reads it without decoding pixels.
std::optional<BubbleFrameSize> pngHeaderSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // These 24 bytes are the 8-byte signature, the 4-byte length and 4-byte type of the first
    // chunk, then width and height with 4 bytes each.
    const QByteArray head = file.read(24);
    // The length is tested first, so the reads up to index 23 below stay inside the array. A short
    // file or another format counts as missing.
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR") return std::nullopt;
    const auto word = [&](int at) {
        // PNG stores numbers with the highest byte first: 00 00 02 08 is 2 × 256 + 8 = 520. The
        // cast to uchar comes before widening because char may be signed, and a byte such as 0x88
        // would otherwise turn negative.
        return (qint64(uchar(head[at])) << 24) | (qint64(uchar(head[at + 1])) << 16) | (qint64(uchar(head[at + 2])) << 8) |
               qint64(uchar(head[at + 3]));
    };
    return BubbleFrameSize{word(16), word(20)};
}

TEST(BubbleManifestValidator, TheGeneratedArtIsValid) {
    const auto decoded = BubbleManifest::decode(whiskerly::testing::generatedBubbleManifestBytes());
    ASSERT_TRUE(decoded) << qPrintable(decoded.error());
    const QDir folder(whiskerly::testing::generatedBubbleFolder());
    // The validator asks with paths relative to the bubble folder, such as dark/idle_000.png, and
    // the lambda joins them to it.
    const auto checked =
        BubbleManifestValidator::validate(*decoded, [&](const QString& path) { return pngHeaderSize(folder.filePath(path)); });
    ASSERT_TRUE(checked) << qPrintable(checked.error().describe());
    EXPECT_EQ(decoded->canvasWidth, 520);
    EXPECT_EQ(decoded->canvasHeight, 340);
    for (const char* name : {"light", "dark"}) {
        SCOPED_TRACE(name);
        const BubbleTheme& t = decoded->themes.at(name);
        // These counts match the fixture theme, so the hand-written manifest keeps the same shape
        // as the real art. Six dismiss frames in 0.25 seconds also fix its rate at 24 fps.
        EXPECT_EQ(t.show.frames.size(), 3u);
        EXPECT_EQ(t.dismiss.frames.size(), 6u);
        EXPECT_DOUBLE_EQ(t.dismiss.duration(), 0.25);
        EXPECT_EQ(t.idle.frames.size(), 1u);
        EXPECT_EQ(t.tailIn.frames.size(), 4u);
        EXPECT_EQ(t.tailOut.frames.size(), 4u);
        EXPECT_EQ(t.tailIdle.frames.size(), 1u);
        EXPECT_EQ(t.dismiss.frames[0], QStringLiteral("dismiss_000"));
    }
}

}  // namespace
