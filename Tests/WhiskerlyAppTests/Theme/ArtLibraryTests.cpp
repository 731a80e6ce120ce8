/*
 * Checks how art is found, decoded, trimmed, drawn and let go again. Small pictures of known
 * colour or size are written into two temporary folders, so that a result tells which file it came
 * from. The library remembers what it decoded and also which names it failed to find, so a test
 * has to write its files before the first lookup, or set the search folders again. Decoded art
 * lives as long as some window uses it; hiding the last slot and running the event loop empties
 * the library. The drawing tests render a slot and probe single pixels.
 */
#include "Theme/ArtLibrary.h"

#include "AppTestSupport.h"
#include "Theme/ArtFixtures.h"
#include "Theme/ArtNames.h"
#include "Theme/ArtSlot.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeWidgetSupport.h"

#include <QBuffer>
#include <QImageWriter>
#include <cmath>
#include <optional>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

using ArtLibraryTest = ArtFolders;

TEST_F(ArtLibraryTest, TheSlotsPictureFollowsTheSceneThenTheAppearanceVariantOnly) {
    struct Case {
        const char* rule;
        std::vector<const char*> files;  // written to the first folder
        std::optional<HomeScene> scene;
        bool dark;
        QColor expected;  // invalid: no art, the fallback shows
    };
    const QColor scene(0, 0, 200), darkArt(20, 20, 20), lightArt(240, 240, 240);
    const Case cases[] = {
        {"a scene picture wins over named art", {"home-scene-noon@2x.jpg", "cat_light@2x.png"}, HomeScene::noon, false, scene},
        {"without its scene picture the named art shows", {"cat_light@2x.png"}, HomeScene::noon, false, lightArt},
        {"dark takes the dark file", {"cat_dark@2x.png", "cat_light@2x.png"}, std::nullopt, true, darkArt},
        {"dark never takes the light file", {"cat_light@2x.png"}, std::nullopt, true, QColor()},
        {"light never takes the dark file", {"cat_dark@2x.png"}, std::nullopt, false, QColor()},
        {"no file without a variant counts", {"cat@2x.png"}, std::nullopt, false, QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Rows reuse the same file names, and the library remembers both finds and misses, so each
        // row sets the folders again before it asks for anything.
        ArtLibrary::setSearchFolders({first, second});
        QDir(first).removeRecursively();
        QDir().mkpath(first);
        for (const char* file : c.files) {
            const QString name = QString::fromLatin1(file);
            // The colour follows from the file name, so the pixel read later tells which file won.
            // Red alone separates the three: 0, 20 and 240, far more than the tolerance of 6.
            const QColor color = name.startsWith(QLatin1String("home-scene")) ? scene : name.contains(QLatin1String("dark")) ? darkArt : lightArt;
            writeArt(first, name, QSize(40, 30), color);
        }
        ArtSlot slot(QStringLiteral("cat"), QImage(), QSizeF(20, 15), c.scene);
        ThemeEnvironment::set(&slot, ThemeEnvironment::appearance, c.dark ? ThemeEnvironment::dark : ThemeEnvironment::light);
        slot.show();
        if (!c.expected.isValid()) {
            // A null picture means that no file qualified, even where one for the other appearance
            // lies in the folder.
            EXPECT_TRUE(slot.art().isNull());
            continue;
        }
        ASSERT_FALSE(slot.art().isNull());
        // The centre of the 40 x 30 picture, in pixels and not in points.
        const QColor got = slot.art().pixelColor(20, 15);
        // JPEG moves colours a little.
        EXPECT_NEAR(got.red(), c.expected.red(), 6);
        EXPECT_NEAR(got.blue(), c.expected.blue(), 6);
        EXPECT_EQ(slot.art().deviceIndependentSize(), QSizeF(20, 15)) << "@2x pictures are half their pixels in points";
    }
}

TEST_F(ArtLibraryTest, AMissingNameIsProbedOnceAndAFileAddedLaterIsNotSeen) {
    // This first lookup has to come before the file is written: it is the miss the library
    // remembers.
    EXPECT_TRUE(ArtLibrary::image(QStringLiteral("late_light@2x.png")).isNull());
    writeArt(first, QStringLiteral("late_light@2x.png"), QSize(8, 8));
    EXPECT_TRUE(ArtLibrary::image(QStringLiteral("late_light@2x.png")).isNull()) << "the disk is not asked again";
    EXPECT_TRUE(ArtLibrary::frames(QStringLiteral("late")).empty());
    // Frames have a memory of their own misses, so the lookup just above plays the same part for
    // the sequence.
    writeArt(first + QStringLiteral("/Animations"), QStringLiteral("late_00@2x.png"), QSize(8, 8));
    EXPECT_TRUE(ArtLibrary::frames(QStringLiteral("late")).empty()) << "a name without frames is probed once";
}

TEST_F(ArtLibraryTest, TheSharePictureFallsBackToTheHomeSceneThenToNothing) {
    writeArt(first, QStringLiteral("home-scene-noon@2x.jpg"), QSize(16, 9), QColor(0, 0, 200));
    writeArt(first, QStringLiteral("share-scene-midnight@2x.jpg"), QSize(10, 10), QColor(200, 0, 0));
    writeArt(first, QStringLiteral("home-scene-midnight@2x.jpg"), QSize(16, 9), QColor(0, 200, 0));
    EXPECT_EQ(ArtLibrary::shareImage(HomeScene::midnight).size(), QSize(10, 10)) << "its own share picture";
    EXPECT_EQ(ArtLibrary::shareImage(HomeScene::noon).size(), QSize(16, 9)) << "the home picture stands in";
    EXPECT_TRUE(ArtLibrary::shareImage(HomeScene::earlyMorning).isNull());
    // The folders given replace the library's own. The second folder is empty, so the search moves
    // on to the first; with the second alone nothing is found, although the library's own list
    // still holds the picture.
    EXPECT_EQ(ArtLibrary::shareImage(HomeScene::noon, {second, first}).size(), QSize(16, 9)) << "the folders given";
    EXPECT_TRUE(ArtLibrary::shareImage(HomeScene::noon, {second}).isNull());
}

TEST_F(ArtLibraryTest, TheSharePictureIsNeverKeptEvenWhileAWindowShowsArt) {
    writeArt(first, QStringLiteral("share-scene-midnight@2x.jpg"), QSize(10, 10), QColor(200, 0, 0));
    // While a use is alive the library may keep what it decodes, so finding nothing held
    // afterwards is down to the share picture itself and not to a missing window.
    const ArtLibrary::Use use;
    ASSERT_FALSE(ArtLibrary::shareImage(HomeScene::midnight).isNull());
    EXPECT_FALSE(ArtLibrary::holdsDecodedArt());
}

TEST_F(ArtLibraryTest, DamagedTruncatedOrOversizedFilesCountAsMissing) {
    const QString good = writeArt(first, QStringLiteral("good_light@2x.png"), QSize(64, 48));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    // Half a file still starts with a proper header, so this one fails only when its pixels are
    // decoded.
    writeBytes(QDir(first).filePath(QStringLiteral("truncated_light@2x.png")), png.left(png.size() / 2));
    writeBytes(QDir(first).filePath(QStringLiteral("damaged_light@2x.png")), QByteArray("not a picture at all"));
    // A valid header that claims 20000 x 20000 pixels (1.6 GB decoded) and nothing after it.
    QByteArray huge = png.left(33);
    // Overwrites four bytes with the highest first, as PNG stores its numbers: 20000 is 0x4E20 and
    // becomes 00 00 4E 20.
    const auto putBigEndian = [&huge](int at, quint32 value) {
        for (int i = 0; i < 4; ++i) huge[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
    };
    // In a PNG the width starts at byte 16, after 8 bytes of signature, 4 of chunk length and 4 of
    // chunk type; the height follows at byte 20.
    putBigEndian(16, 20000);
    putBigEndian(20, 20000);
    writeBytes(QDir(first).filePath(QStringLiteral("oversized_light@2x.png")), huge);
    // The same names in the later folder, readable: a broken file is passed over, not an end.
    for (const char* name : {"truncated", "damaged", "oversized"})
        writeArt(second, QString::fromLatin1(name) + QStringLiteral("_light@2x.png"), QSize(6, 6));

    // Shows that the bytes the broken files were made from are themselves a readable picture.
    EXPECT_EQ(ArtLibrary::image(QStringLiteral("good_light@2x.png")).size(), QSize(64, 48));
    for (const char* name : {"truncated", "damaged", "oversized"}) {
        SCOPED_TRACE(name);
        // 6 x 6 exists only in the second folder, so this size proves that the search went on past
        // the broken file.
        EXPECT_EQ(ArtLibrary::image(QString::fromLatin1(name) + QStringLiteral("_light@2x.png")).size(), QSize(6, 6));
    }
}

TEST_F(ArtLibraryTest, TrimmingCropsToAlphaNineAndAboveAndLeavesWhatItCannotTrim) {
    QImage transparent(10, 10, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    QImage eightBit(10, 10, QImage::Format_Grayscale8);
    eightBit.fill(128);
    struct Same {
        const char* rule;
        QImage image;
    };
    const Same same[] = {{"fully transparent", transparent}, {"8 bits per pixel", eightBit}, {"null", QImage()}};
    for (const Same& c : same) {
        SCOPED_TRACE(c.rule);
        const QImage out = ArtLibrary::trimmed(c.image);
        // Equal cache keys mean shared pixels: the input comes back itself, neither copied nor
        // converted.
        EXPECT_EQ(out.cacheKey(), c.image.cacheKey()) << "the very same image";
    }

    // Alpha 8 counts as transparent, 9 as visible.
    struct Threshold {
        int alpha;
        QSize trimmedSize;
    };
    // The solid block covers x 5 to 6 and y 4 to 6, which is 2 x 3. The single pixel at (1, 8)
    // widens that to x 1 to 6 and y 4 to 8, or 6 x 5, but only once its alpha reaches 9.
    for (const Threshold t : {Threshold{8, QSize(2, 3)}, Threshold{9, QSize(6, 5)}}) {
        SCOPED_TRACE(t.alpha);
        QImage image(12, 12, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 4; y < 7; ++y)
            for (int x = 5; x < 7; ++x) image.setPixelColor(x, y, QColor(255, 0, 0, 255));
        image.setPixelColor(1, 8, QColor(255, 0, 0, t.alpha));
        const QImage out = ArtLibrary::trimmed(image);
        EXPECT_EQ(out.size(), t.trimmedSize);
        // Trimming anew would create an image with another key, so equal keys show that the stored
        // result was returned.
        EXPECT_EQ(ArtLibrary::trimmed(image).cacheKey(), out.cacheKey()) << "the second call is served from the cache";
    }
}

TEST_F(ArtLibraryTest, AnImageMadeLaterAtAReusedAddressGetsItsOwnTrim) {
    // An optional builds its value in place, so the second image is sure to get the address of the
    // first. A trim remembered by address would then answer with the old 1 x 1.
    std::optional<QImage> slot;
    slot.emplace(20, 20, QImage::Format_ARGB32);
    slot->fill(Qt::transparent);
    slot->setPixelColor(2, 2, Qt::red);
    const QImage* firstAddress = &*slot;
    EXPECT_EQ(ArtLibrary::trimmed(*slot).size(), QSize(1, 1));
    slot.reset();
    slot.emplace(20, 20, QImage::Format_ARGB32);
    // The test proves nothing unless the address really is the same, so this is asserted before
    // the second trim.
    ASSERT_EQ(&*slot, firstAddress);
    slot->fill(Qt::transparent);
    // Ten pixels in one row, a shape that the first image's trim cannot be mistaken for.
    for (int x = 3; x < 13; ++x) slot->setPixelColor(x, 9, Qt::blue);
    EXPECT_EQ(ArtLibrary::trimmed(*slot).size(), QSize(10, 1));
}

TEST_F(ArtLibraryTest, FramesRunFromZeroToTheFirstGapFromTheFirstFolderThatHasThem) {
    const QString a = first + QStringLiteral("/Animations");
    const QString b = second + QStringLiteral("/Animations");
    for (const char* file : {"gap_00@2x.png", "gap_01@2x.png", "gap_03@2x.png"}) writeArt(a, QString::fromLatin1(file), QSize(4, 4));
    // The sizes tell the folders apart: 4 x 4 in the first, 8 x 8 in the second. Three and five
    // frames would also show up as a mixed count if the second folder continued the sequence of
    // the first.
    for (int i = 0; i < 3; ++i) writeArt(a, QStringLiteral("both_%1@2x.png").arg(i, 2, 10, QLatin1Char('0')), QSize(4, 4));
    for (int i = 0; i < 5; ++i) writeArt(b, QStringLiteral("both_%1@2x.png").arg(i, 2, 10, QLatin1Char('0')), QSize(8, 8));
    // The first folder holds 01 but no 00, so it has no sequence for this name and the second
    // folder supplies both frames.
    writeArt(a, QStringLiteral("late_01@2x.png"), QSize(4, 4));
    for (int i = 0; i < 2; ++i) writeArt(b, QStringLiteral("late_%1@2x.png").arg(i, 2, 10, QLatin1Char('0')), QSize(8, 8));

    EXPECT_EQ(ArtLibrary::frames(QStringLiteral("gap")).size(), 2u) << "03 is past the gap";
    const auto both = ArtLibrary::frames(QStringLiteral("both"));
    ASSERT_EQ(both.size(), 3u) << "the first folder's frames only";
    EXPECT_EQ(both.front().size(), QSize(4, 4));
    EXPECT_EQ(ArtLibrary::frames(QStringLiteral("late")).size(), 2u) << "a folder without frame 00 has none";
    EXPECT_TRUE(ArtLibrary::frames(QStringLiteral("none")).empty());
}

TEST_F(ArtLibraryTest, DecodedArtGoesWhenTheLastWindowShowingItCloses) {
    writeArt(first, QStringLiteral("cat_light@2x.png"), QSize(40, 30));
    writeArt(first + QStringLiteral("/Animations"), QStringLiteral("cat_00@2x.png"), QSize(40, 30));
    QWidget one, two;
    auto* a = new ArtSlot(QStringLiteral("cat"), QImage(), QSizeF(20, 15), std::nullopt, ArtSlot::Layout::fixed,
                          ArtSlot::FallbackPlacement::asIs, &one);
    new ArtSlot(QStringLiteral("cat"), QImage(), QSizeF(20, 15), std::nullopt, ArtSlot::Layout::fixed,
                ArtSlot::FallbackPlacement::asIs, &two);
    // Counted relative to this value, so that uses held from elsewhere do not upset the test.
    const int before = ArtLibrary::useCount();
    one.show();
    two.show();
    EXPECT_EQ(ArtLibrary::useCount(), before + 2) << "one use per window";
    // Loads the frames too, so that both stills and sequences are decoded when the windows close.
    ArtLibrary::frames(QStringLiteral("cat"));
    EXPECT_TRUE(ArtLibrary::holdsDecodedArt());

    one.hide();
    EXPECT_FALSE(a->holdsPixels()) << "a hidden slot lets go of its picture";
    // The event loop runs before each look at the decoded art, so that a release put off until
    // then has had its chance. Here it must not happen, because the second window is still open.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ArtLibrary::holdsDecodedArt()) << "another window still shows art";

    two.hide();
    // The use count falls as soon as the window hides, while the art itself is looked at only
    // after events have run.
    EXPECT_EQ(ArtLibrary::useCount(), before);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ArtLibrary::holdsDecodedArt());

    one.show();
    EXPECT_FALSE(a->art().isNull()) << "shown again, it loads its picture again";
    // Hidden and flushed once more, so the test does not end with a window showing art.
    one.hide();
    QCoreApplication::processEvents();
}

TEST_F(ArtLibraryTest, FixedSlotsWithoutArtShowTheFallbackInsetOnACardOrTheCardAlone) {
    QImage fallback(50, 50, QImage::Format_ARGB32_Premultiplied);
    fallback.fill(Qt::transparent);
    // A blue 10 x 10 square in the middle of a clear 50 x 50 picture. Drawn untrimmed it would
    // stay small inside its margins, which the pixels near the inset edge would give away.
    for (int y = 20; y < 30; ++y)
        for (int x = 20; x < 30; ++x) fallback.setPixelColor(x, y, Qt::blue);
    ArtSlot trimmedSlot(QStringLiteral("none"), fallback, QSizeF(100, 50), std::nullopt, ArtSlot::Layout::fixed,
                        ArtSlot::FallbackPlacement::trimmedAndCentred);
    trimmedSlot.show();
    const QImage picture = render(trimmedSlot);
    EXPECT_EQ(trimmedSlot.size(), QSize(100, 50));
    // Trimmed to the blue square, it fills the inset box: 6 points off each edge (12 % of 50).
    EXPECT_EQ(picture.pixelColor(50, 25), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(50, 7).blue(), 255);
    EXPECT_NE(picture.pixelColor(50, 4), QColor(Qt::blue)) << "the inset keeps the card free";
    EXPECT_GT(alphaAt(picture, 10, 25), 0) << "the card behind it";
    EXPECT_EQ(alphaAt(picture, 0, 0), 0) << "rounded corners";
    // The same placement in numbers: 6 points off each edge leave 88 x 38, the square grows to 38
    // x 38, and x = (100 - 38) / 2 = 31 centres it.
    EXPECT_EQ(ArtSlot::fixedFallbackRect(QRectF(0, 0, 100, 50), 50, QSizeF(10, 10)), QRectF(31, 6, 38, 38));

    // With neither art nor a fallback the card is drawn alone: something at the centre, nothing in
    // the rounded corner.
    ArtSlot placeholder(QStringLiteral("none"), QImage(), QSizeF(60, 40));
    placeholder.show();
    const QImage card = render(placeholder);
    EXPECT_GT(alphaAt(card, 30, 20), 0);
    EXPECT_EQ(alphaAt(card, 0, 0), 0);
}

TEST_F(ArtLibraryTest, AFilledSlotCoversTheCardOrCornersItsFallback) {
    writeArt(first, QStringLiteral("banner_light@2x.png"), QSize(40, 40), Qt::green);
    QImage fallback(20, 20, QImage::Format_ARGB32_Premultiplied);
    fallback.fill(Qt::blue);
    QWidget host;
    host.resize(300, 100);
    auto* art = new ArtSlot(QStringLiteral("banner"), fallback, QSizeF(100, 100), std::nullopt, ArtSlot::Layout::filled,
                            ArtSlot::FallbackPlacement::asIs, &host);
    auto* none = new ArtSlot(QStringLiteral("missing"), fallback, QSizeF(100, 100), std::nullopt, ArtSlot::Layout::filled,
                             ArtSlot::FallbackPlacement::asIs, &host);
    // A filled slot takes the size it is given, here 300 wide although it was made with 100 x 100.
    art->setGeometry(0, 0, 300, 100);
    none->setGeometry(0, 0, 300, 100);
    host.show();
    const QImage covered = render(*art);
    EXPECT_EQ(covered.pixelColor(150, 50), QColor(Qt::green)) << "scaled to fill the card";
    // The square art has to grow to 300 x 300 and lose its top and bottom to cover the card.
    // Merely fitted, it would be 100 wide and leave this pixel, 2 points from the left edge, free.
    EXPECT_EQ(covered.pixelColor(2, 50), QColor(Qt::green)) << "across the whole width";
    EXPECT_EQ(alphaAt(covered, 0, 0), 0) << "clipped to the rounded card";

    const QImage cornered = render(*none);
    // 60 points tall, 10 points in from the bottom-right corner.
    EXPECT_EQ(cornered.pixelColor(260, 60), QColor(Qt::blue));
    // The square fallback spans x 230 to 290 and y 30 to 90; these three points lie just to its
    // right, to its left and above it.
    EXPECT_NE(cornered.pixelColor(295, 60), QColor(Qt::blue));
    EXPECT_NE(cornered.pixelColor(220, 60), QColor(Qt::blue));
    EXPECT_NE(cornered.pixelColor(260, 25), QColor(Qt::blue));
}

TEST(ArtNames, TheSelfCheckedStillsAreTheTenNamesInOrder) {
    // List equality includes the order, so adding, removing or moving a name has to be repeated
    // here.
    EXPECT_EQ(ArtNames::selfChecked(),
              (QStringList{"home-hero", "popover-cat", "suggestion-cat", "encourage-cat", "reminder-stand", "reminder-stretch",
                           "reminder-water", "focus-sleep", "focus-awake", "empty-state"}));
}

}  // namespace

namespace {

TEST(ArtLibraryIcon, TheWindowIconTakesTheDrawnSizesFromTheBuildOrTheInstalledIconTheme) {
    QTemporaryDir tree;
    const QDir root(tree.path());
    // An installed layout: share/mewtide/Resources beside share/icons.
    root.mkpath(QStringLiteral("share/mewtide/Resources"));
    for (const int side : {16, 256}) {
        const QString folder = QStringLiteral("share/icons/hicolor/%1x%1/apps").arg(side);
        root.mkpath(folder);
        QImage icon(side, side, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        // This can leave the test early, so it comes before the environment is changed.
        ASSERT_TRUE(icon.save(root.filePath(folder + QStringLiteral("/mewtide.png"))));
    }
    // A variable that was not set gives a null array, one set to nothing an empty array. Testing
    // for null below therefore restores either state as it was.
    const QByteArray saved = qgetenv("WHISKERLY_RESOURCES");
    qputenv("WHISKERLY_RESOURCES", root.filePath(QStringLiteral("share/mewtide/Resources")).toUtf8());
    const QList<QSize> installed = ArtLibrary::windowIcon().availableSizes();
    if (saved.isNull()) qunsetenv("WHISKERLY_RESOURCES");
    else qputenv("WHISKERLY_RESOURCES", saved);
    // Exactly the two sizes on disk: a size without a file must not appear in the icon. Checked
    // only after the variable is restored.
    EXPECT_EQ(installed, (QList<QSize>{QSize(16, 16), QSize(256, 256)}));

    // With the variable back, the icon comes from the build's own files: 16, 22, 24, 32, 48, 64,
    // 128 and 256 make eight.
    const QList<QSize> built = ArtLibrary::windowIcon().availableSizes();
    EXPECT_EQ(built.size(), 8) << "16 to 256 from the build's Resources";
}

}  // namespace
