/*
 * Checks how bubble art is found, validated, decoded and cached, using real files in temporary
 * folders. A typical test writes a good folder, spoils part of it, loads the library and then
 * reads the captured log, the manifest and the themes. Loading and prewarming report through
 * callbacks, so tests wait on a flag, while asking for a theme answers at once. Later tests decode
 * a theme without the library, to check trimming, and run oversized art in a child process, where
 * memory and time can be measured.
 */
#include "Bubbles/BubbleArtLibrary.h"

#include "../AppTestSupport.h"
#include "../CatPacks/ChildPeak.h"
#include "../CatPacks/LogCapture.h"
#include "../CatPacks/LookFixtures.h"
#include "../Platform/FakeAppearanceLayers.h"
#include "Bubbles/BubbleArtFixture.h"

#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

class BubbleArtLibraryTest : public ::testing::Test {
protected:
    // Turns a relative path into one under the temporary root, the same root the tests hand to the
    // library. Nothing is created here.
    QString bundle(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

    // Loads and waits for `ready`; answers whether it came.
    bool loadAndWait(BubbleArtLibrary& library) {
        bool ready = false;
        library.load([&] { ready = true; });
        return waitUntil([&] { return ready; });
    }

    QTemporaryDir dir;
    // Stands for the desktop's light or dark setting. It starts light, which several tests rely on
    // when they expect the light theme to be cached after a load.
    FakeSystemAppearance appearance;
    LogCapture log;
};

TEST_F(BubbleArtLibraryTest, NoArtFolderAtAll) {
    BubbleArtLibrary library({dir.path()}, &appearance);
    ASSERT_TRUE(loadAndWait(library));
    EXPECT_TRUE(log.contains("Bubble art: none bundled"));
    EXPECT_FALSE(library.manifest());
    EXPECT_FALSE(library.theme(ThemeAppearanceMode::light));
    EXPECT_FALSE(library.theme(ThemeAppearanceMode::dark));
}

TEST_F(BubbleArtLibraryTest, TheFirstExistingFolderWinsEvenWhenUnusable) {
    // An empty folder with no bubble.json is enough to win the search, and it then fails
    // validation instead of letting the search go on to the next candidate.
    QDir().mkpath(bundle("Resources/Bubbles"));
    BubbleArtFolder::write(bundle("Bubbles"));
    BubbleArtLibrary library({dir.path()}, &appearance);
    ASSERT_TRUE(loadAndWait(library));
    EXPECT_TRUE(log.contains("Bubble art: invalid (")) << log.lines().join('\n').toStdString();
    EXPECT_FALSE(library.manifest()) << "the valid Bubbles folder beside it is not used";
}

TEST_F(BubbleArtLibraryTest, RootsAreSearchedInOrder) {
    QTemporaryDir second;
    BubbleArtFolder::write(QDir(second.path()).filePath("Bubbles"));
    // The first root exists but holds no art folder, so the search has to move on to the second.
    // Only a folder that exists ends it.
    BubbleArtLibrary library({dir.path(), second.path()}, &appearance);
    ASSERT_TRUE(loadAndWait(library));
    EXPECT_TRUE(log.contains("Bubble art: valid"));
    ASSERT_TRUE(library.manifest());
    EXPECT_EQ(*library.manifest(), BubbleArtFolder::manifest());
    EXPECT_EQ(library.root(), QDir(second.path()).filePath("Bubbles"));
}

TEST_F(BubbleArtLibraryTest, InvalidArtIsLoggedWithItsFault) {
    struct Case {
        const char* rule;
        // Runs on a complete, valid folder, so the one change it makes is the only reason for the
        // load to fail.
        std::function<void(const QString& folder)> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"not JSON", [](const QString& f) {
             QFile file(f + "/bubble.json");
             file.open(QIODevice::WriteOnly);
             // Opening for writing empties the file first, so a lone brace is all that is left.
             // The expected text stops at the bracket, which keeps the parser's own wording out of
             // the test.
             file.write("{");
         }, "Bubble art: invalid ("},
        {"a frame linked from outside the art folder", [](const QString& f) {
             // The picture itself stays valid and of the right size; only its place changes.
             // Reaching it through a link that leaves the art folder must count as a missing
             // frame.
             QFile::rename(f + "/light/idle_0.png", f + "/../outside.png");
             QFile::link(f + "/../outside.png", f + "/light/idle_0.png");
         }, "Bubble art: invalid (missingFrame(\"light/idle_0.png\"))"},
        {"a frame of the wrong size", [](const QString& f) {
             // Overwrites a 128 by 128 tail frame with a readable picture of 10 by 10, so the size
             // is the only fault.
             QImage(10, 10, QImage::Format_ARGB32).save(f + "/dark/tailIn_1.png");
         }, "Bubble art: invalid (wrongFrameSize(\"dark/tailIn_1.png\"))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A fresh root for each case keeps one case's damage from reaching the next.
        QTemporaryDir root;
        const QString folder = QDir(root.path()).filePath("Resources/Bubbles");
        BubbleArtFolder::write(folder);
        c.spoil(folder);
        // Created after the folder is spoiled and before the library, so it covers the whole load
        // of this case and nothing from the case before.
        LogCapture caseLog;
        BubbleArtLibrary library({root.path()}, &appearance);
        ASSERT_TRUE(loadAndWait(library));
        EXPECT_TRUE(caseLog.contains(c.logged)) << caseLog.lines().join('\n').toStdString();
        EXPECT_FALSE(library.manifest());
        EXPECT_FALSE(library.theme(ThemeAppearanceMode::light));
    }
}

TEST_F(BubbleArtLibraryTest, ReadyComesWithTheCurrentThemeDecoded) {
    BubbleArtFolder::write(bundle("Resources/Bubbles"));
    // Set before the library exists, so the load itself must pick the dark theme; no change of
    // appearance is announced.
    appearance.dark = true;
    BubbleArtLibrary library({dir.path()}, &appearance);
    ASSERT_TRUE(loadAndWait(library));
    EXPECT_EQ(library.cachedThemeName(), "dark");
    const auto theme = library.theme(ThemeAppearanceMode::dark);
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->canvas, QSize(200, 150));
    // The fixture writes twelve pictures for a theme: ten frames and two buttons. Without the two
    // show frames, which the next check finds are not handed out, ten remain.
    EXPECT_EQ(theme->imagesByName.size(), 10u) << "each drawn name once";
    EXPECT_TRUE(theme->images(theme->spec.show).empty()) << "the cloud grows from its idle picture";
    const auto dismiss = theme->images(theme->spec.dismiss);
    ASSERT_EQ(dismiss.size(), 2u);
    EXPECT_EQ(dismiss[0].size(), QSize(200, 150));
    EXPECT_EQ(QColor(dismiss[0].pixel(5, 5)), BubbleArtFolder::colour("dark"));
    EXPECT_EQ(theme->buttonNormal.size(), QSize(160, 160));
}

TEST_F(BubbleArtLibraryTest, AnAppearanceChangeSwapsTheCachedTheme) {
    BubbleArtFolder::write(bundle("Resources/Bubbles"));
    BubbleArtLibrary library({dir.path()}, &appearance);
    ASSERT_TRUE(loadAndWait(library));
    EXPECT_EQ(library.cachedThemeName(), "light");
    // The test makes no call on the library after this, so the library has to notice the change
    // and decode the dark theme by itself. That happens in the background, hence the wait.
    appearance.setDark(true);
    EXPECT_TRUE(waitUntil([&] { return library.cachedThemeName() == "dark"; }));
    EXPECT_FALSE(library.isWarming(ThemeAppearanceMode::dark));
}

TEST_F(BubbleArtLibraryTest, ALatePrewarmNeverEvictsTheCurrentTheme) {
    BubbleArtFolder::write(bundle("Resources/Bubbles"));
    BubbleArtLibrary library({dir.path()}, &appearance);
    ASSERT_TRUE(loadAndWait(library));
    bool done = false;
    // The callback must run even though the result is not kept: a background decode for a theme
    // the desktop is not using may finish, but it must leave the cached light theme in place.
    library.prewarm(ThemeAppearanceMode::dark, [&] { done = true; });
    EXPECT_TRUE(library.isWarming(ThemeAppearanceMode::dark));
    library.prewarm(ThemeAppearanceMode::dark, [] {});  // one decode per name at a time
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(library.cachedThemeName(), "light") << "the desktop is still light";
    EXPECT_FALSE(library.isWarming(ThemeAppearanceMode::dark));

    // Changes the setting without going through setDark, so it is the prewarm below that brings
    // the dark theme into the cache. The same call as before now keeps its result, because the
    // desktop matches.
    appearance.dark = true;
    done = false;
    library.prewarm(ThemeAppearanceMode::dark, [&] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(library.cachedThemeName(), "dark");
}

TEST_F(BubbleArtLibraryTest, AskingForTheOtherThemeDecodesItNowAndReplacesTheCache) {
    BubbleArtFolder::write(bundle("Resources/Bubbles"));
    BubbleArtLibrary library({dir.path()}, &appearance);
    ASSERT_TRUE(loadAndWait(library));
    // No waiting here: the answer must be ready on return. Unlike a prewarm, a direct request
    // replaces the cached theme even though the desktop is still light.
    const auto dark = library.theme(ThemeAppearanceMode::dark);
    ASSERT_TRUE(dark);
    EXPECT_EQ(QColor(dark->buttonPressed.pixel(1, 1)), BubbleArtFolder::colour("dark"));
    EXPECT_EQ(library.cachedThemeName(), "dark");
    // The cache has just been taken over by dark, so this asks for light again and checks by
    // colour that the dark pictures are not handed back.
    const auto light = library.theme(ThemeAppearanceMode::light);
    ASSERT_TRUE(light);
    EXPECT_EQ(QColor(light->buttonPressed.pixel(1, 1)), BubbleArtFolder::colour("light"));
}

TEST_F(BubbleArtLibraryTest, APictureThatDoesNotDecodeFailsItsThemeOnRequestOnly) {
    const QString folder = bundle("Resources/Bubbles");
    BubbleArtFolder::write(folder);
    // The header is intact, so the load's size check passes; the pixels are gone.
    QFile png(folder + "/light/idle_0.png");
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    QByteArray bytes = png.readAll();
    png.close();
    // In a PNG the chunk's data follows its four-letter type, so adding 4 skips past the name. If
    // the type is not found, indexOf gives -1 and the sum is 3, which the next line rejects.
    const qsizetype data = bytes.indexOf("IDAT") + 4;
    ASSERT_GT(data, 4);
    // Overwrites everything from the pixel data to the end of the file, keeping the length. The
    // header before it, with the picture's size, is untouched.
    bytes.replace(data, bytes.size() - data, QByteArray(bytes.size() - data, 'x'));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(bytes);
    png.close();
    BubbleArtLibrary library({dir.path()}, &appearance);
    ASSERT_TRUE(loadAndWait(library));
    ASSERT_TRUE(library.manifest());
    // The load still reports ready and keeps its manifest; only the cache stays empty, since the
    // background decode gave nothing to keep.
    EXPECT_EQ(library.cachedThemeName(), "");
    EXPECT_FALSE(log.contains("could not decode")) << "a failed background decode is not logged";
    EXPECT_FALSE(library.theme(ThemeAppearanceMode::light));
    EXPECT_TRUE(log.contains("Bubble art: could not decode the light theme"));
    // One bad picture costs its own theme only; the dark theme has its own folder and still
    // decodes.
    EXPECT_TRUE(library.theme(ThemeAppearanceMode::dark));
}

TEST_F(BubbleArtLibraryTest, APictureSwappedAfterTheLoadIsRefused) {
    const QString folder = bundle("Resources/Bubbles");
    BubbleArtFolder::write(folder);
    BubbleArtLibrary library({dir.path()}, &appearance);
    ASSERT_TRUE(loadAndWait(library));
    // The load has already accepted a 200 by 150 picture under this name, so the decode must check
    // again and not rely on what the load saw.
    QImage(4000, 4000, QImage::Format_ARGB32).save(folder + "/dark/idle_0.png");
    QFile::remove(folder + "/dark/tailOut_1.png");
    // No outside.png is ever written, so this link points at nothing. With two pictures spoiled in
    // one theme, a refusal does not tell which of them was met first.
    QFile::link(bundle("outside.png"), folder + "/dark/tailOut_1.png");
    EXPECT_FALSE(library.theme(ThemeAppearanceMode::dark));
    // Repeats the decode without the library, which shows that the refusal comes from the decode
    // itself and not from the cache.
    EXPECT_FALSE(DrawnBubbleTheme::decode(library.manifest()->themes.at("dark"), folder, "dark", QSize(200, 150)));
}

TEST_F(BubbleArtLibraryTest, BeforeTheLoadPublishes) {
    BubbleArtFolder::write(bundle("Resources/Bubbles"));
    BubbleArtLibrary library({dir.path()}, &appearance);
    bool continued = false;
    library.prewarm(ThemeAppearanceMode::light, [&] { continued = true; });
    // Checked without waiting: with no manifest to work from, prewarm must call its continuation
    // before it returns, or a caller that waits for it would hang.
    EXPECT_TRUE(continued);
    EXPECT_FALSE(library.theme(ThemeAppearanceMode::light));
}

}  // namespace

namespace {

TEST(BubbleArtLibraryGenerated, TheBuiltArtLoadsAndBothThemesDecode) {
    LogCapture log;
    // Uses the art the build generated instead of the fixture's. There is no appearance source
    // here, and the library is expected to settle on light.
    BubbleArtLibrary library({QStringLiteral(WHISKERLY_GENERATED_RESOURCES)}, nullptr);
    bool ready = false;
    library.load([&] { ready = true; });
    ASSERT_TRUE(waitUntil([&] { return ready; }));
    ASSERT_TRUE(library.manifest()) << log.lines().join('\n').toStdString();
    EXPECT_EQ(library.cachedThemeName(), "light");
    // Dark comes first on purpose: the load has cached light, so asking for dark replaces it and
    // light must then be decoded on request too.
    for (ThemeAppearanceMode mode : {ThemeAppearanceMode::dark, ThemeAppearanceMode::light}) {
        const auto theme = library.theme(mode);
        ASSERT_TRUE(theme);
        EXPECT_FALSE(theme->images(theme->spec.idle).empty());
        EXPECT_EQ(theme->images(theme->spec.tailOut).size(), theme->spec.tailOut.frames.size());
    }
}

}  // namespace

namespace {

TEST(DrawnBubbleThemeTest, FramesAreKeptTrimmedAndHandedOutWhole) {
    QTemporaryDir root;
    const auto manifest = BubbleArtFolder::manifest();
    // The art is written straight into the root, with no Bubbles folder, because the decode below
    // is given its folder directly and no search takes place.
    BubbleArtFolder::write(root.path(), manifest);
    const QString folder = QDir(root.path()).filePath(QStringLiteral("light"));
    // A cloud shrinking away: some ink off centre, then none at all.
    QImage shrinking(BubbleArtFolder::canvasWidth, BubbleArtFolder::canvasHeight, QImage::Format_ARGB32);
    shrinking.fill(Qt::transparent);
    // Alpha is twice x, so it runs from 60 at x 30 to 218 at x 109 and is not zero anywhere in the
    // block. The inked area is therefore exactly 80 wide and 50 high from (30, 40), the rectangle
    // expected below.
    for (int y = 40; y < 90; ++y)
        for (int x = 30; x < 110; ++x) shrinking.setPixelColor(x, y, QColor(255, 255, 255, 2 * x));
    ASSERT_TRUE(shrinking.save(QDir(folder).filePath(QStringLiteral("dismiss_0.png"))));
    QImage gone(shrinking.size(), QImage::Format_ARGB32);
    gone.fill(Qt::transparent);
    ASSERT_TRUE(gone.save(QDir(folder).filePath(QStringLiteral("dismiss_1.png"))));

    const auto& spec = manifest.themes.at(QStringLiteral("light"));
    const auto theme = DrawnBubbleTheme::decode(spec, root.path(), QStringLiteral("light"),
                                                QSize(BubbleArtFolder::canvasWidth, BubbleArtFolder::canvasHeight));
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->imagesByName.at(QStringLiteral("dismiss_0")).placement(), QRect(30, 40, 80, 50));
    // An empty frame still keeps one pixel, which is 4 bytes at 32 bits, instead of the 120000
    // bytes a full 200 by 150 canvas would take.
    EXPECT_EQ(theme->imagesByName.at(QStringLiteral("dismiss_1")).sizeInBytes(), 4);
    EXPECT_FALSE(theme->imagesByName.at(QStringLiteral("idle_0")).isTrimmed()) << "a full frame stays as it is";
    EXPECT_EQ(theme->buttonNormal.size(), QSize(160, 160));

    const auto dismiss = theme->images(spec.dismiss);
    ASSERT_EQ(dismiss.size(), 2u);
    // The frame handed out must equal the whole canvas again, with the trimmed margins back as
    // transparent pixels. The source is converted first because decoded pictures are
    // premultiplied, and comparing different formats would fail.
    EXPECT_EQ(dismiss[0], shrinking.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(dismiss[1], gone.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace

namespace {

// Art that asks for gigabytes: each is found invalid with one line, or loads and then fails
// its theme's decode, in a forked child whose memory and time are measured; the bubbles then
// fall back to the clouds drawn in code.
TEST(BubbleArtBounds, OversizedArtIsRefusedWithOneLineWithinBounds) {
    // An ASSERT leaves only the function it stands in, and that function must return void. A
    // failure here therefore ends this lambda but not the test.
    const auto rewrite = [](const QString& folder, const BubbleManifest& m) {
        QFile json(QDir(folder).filePath(QStringLiteral("bubble.json")));
        ASSERT_TRUE(json.open(QIODevice::WriteOnly));
        json.write(m.encoded());
    };
    struct Case {
        const char* rule;
        std::function<void(const QString& folder)> spoil;
        const char* logged;
        // Speaks of the light theme alone, the one the child decodes, and stays false when the
        // manifest is refused.
        bool themeDecodes;
    };
    const Case cases[] = {
        {"the art as written", [](const QString&) {}, "Bubble art: valid", true},
        {"a canvas of 8000 by 8000 whose frames say so",
         [&](const QString& folder) {
             // Manifest and pictures agree on the size, so a mismatch cannot be the reason for
             // refusal. At 4 bytes a pixel, one such frame would need 256 million bytes once
             // decoded.
             BubbleManifest m = BubbleArtFolder::manifest();
             m.canvasWidth = m.canvasHeight = 8000;
             for (auto& [name, theme] : m.themes)
                 for (const BubbleClip* clip : {&theme.show, &theme.idle, &theme.dismiss})
                     for (const QString& frame : clip->frames)
                         writeFile(QDir(folder).filePath(name + "/" + frame + ".png"), pngClaimingSize(8000, 8000));
             rewrite(folder, m);
         },
         R"(Bubble art: invalid (canvasTooLarge("canvasWidth")))", false},
        {"a 12 MB manifest whose idle clip lists one frame a million times",
         [&](const QString& folder) {
             BubbleManifest m = BubbleArtFolder::manifest();
             // The repeated name does exist on disk, so no frame is missing. The file's size has
             // to stop it, at a limit of 1048576 bytes, well under the 12 MB written.
             m.themes.at("light").idle.frames.assign(1'000'000, QStringLiteral("idle_0"));
             rewrite(folder, m);
         },
         "Bubble art: invalid (larger than 1048576 bytes)", false},
        {"a clip of 1001 frames",
         [&](const QString& folder) {
             BubbleManifest m = BubbleArtFolder::manifest();
             // At roughly a dozen bytes a name, 1001 entries stay far below the file limit, so
             // this reaches the check on the number of frames.
             m.themes.at("dark").dismiss.frames.assign(1001, QStringLiteral("dismiss_0"));
             rewrite(folder, m);
         },
         R"(Bubble art: invalid (tooManyFrames("dark.dismiss")))", false},
        {"a frame with a tEXt chunk claiming 0x7e000003 bytes",
         [](const QString& folder) {
             const QString path = QDir(folder).filePath("light/idle_0.png");
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             const QByteArray png = file.readAll();
             file.close();
             char length[4];
             qToBigEndian(quint32(0x7e000003), length);
             // The first 33 bytes are the 8-byte signature and the 25-byte header chunk, so the
             // false chunk lands right behind the header. It claims about 2.1 billion bytes and
             // brings only a couple of hundred. The size in the header still reads correctly, so
             // the load passes and the decode has to fail.
             writeFile(path, png.left(33) + QByteArray(length, 4) + "tEXtComment" + QByteArray(200, '\0') + png.mid(33));
         },
         "Bubble art: valid", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        QTemporaryDir root;
        const QString folder = QDir(root.path()).filePath("Bubbles");
        BubbleArtFolder::write(folder);
        c.spoil(folder);
        const QString rootPath = root.path();
        // The capture and the decode both live in the child, so its memory growth is that of this
        // work alone. Only the returned string comes back to the parent.
        const ChildRun run = inChild([&rootPath] {
            LogCapture log;
            // The static loader answers directly, without a library object or a callback, so the
            // child has no event to wait for.
            const auto loaded = BubbleArtLibrary::loadManifest({rootPath});
            bool decodes = false;
            if (loaded)
                decodes = DrawnBubbleTheme::decode(loaded->manifest.themes.at("light"), loaded->root, "light",
                                                   QSize(int(loaded->manifest.canvasWidth), int(loaded->manifest.canvasHeight)))
                              .has_value();
            return (log.linesIn("Whiskerly.assets").join('\n') + (decodes ? "\ndecodes" : "")).toStdString();
        });
        ASSERT_TRUE(run.exited) << run.answer;
        // Compares the whole answer, so a second log line in this category fails the case just as
        // a wrong one does.
        EXPECT_EQ(QString::fromStdString(run.answer), QString(c.logged) + (c.themeDecodes ? "\ndecodes" : ""));
        EXPECT_LT(run.peakGrowthMiB, 100);
        EXPECT_LT(run.elapsedMs, 1000);
    }
}

}  // namespace
