/*
 * Checks how the brand font file is found, registered and turned into the wordmark font.
 * fontFile() picks a path by folder order alone, registerFile() then decides whether those bytes
 * are a usable font, and wordmarkFont() depends on whether registration worked. The search test
 * builds its own folder tree, while the last test uses the bundle the build really has.
 */
#include "Theme/BrandFont.h"

#include "Platform/ResourceBundle.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Creates missing parent folders first, since opening a QFile for writing does not. A failed
// ASSERT_TRUE leaves just this helper, and the calling test goes on.
void writeFontFile(const QString& folder, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(BrandFont::fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(BrandFont, TheFileComesFromTheFirstFontsFolderThatHoldsOneAndABrokenOneStopsTheSearch) {
    QTemporaryDir root;
    const ResourceBundle bundle({root.path()});
    EXPECT_TRUE(BrandFont::fontFile(bundle).isEmpty()) << "no folder holds the file";
    // An empty path is valid input and reports false, so callers can pass the search result
    // straight on.
    EXPECT_FALSE(BrandFont::registerFile(BrandFont::fontFile(bundle)));

    writeFontFile(QDir(root.path()).filePath(QStringLiteral("Fonts")), QByteArray("0123456789"));
    EXPECT_EQ(BrandFont::fontFile(bundle), QDir(root.path()).filePath(QStringLiteral("Fonts/Nunito.ttf")))
        << "only in Fonts: taken from there";

    writeFontFile(QDir(root.path()).filePath(QStringLiteral("Resources/Fonts")), QByteArray("not a font"));
    const QString chosen = BrandFont::fontFile(bundle);
    EXPECT_EQ(chosen, QDir(root.path()).filePath(QStringLiteral("Resources/Fonts/Nunito.ttf")))
        << "Resources/Fonts comes first, broken or not";
    EXPECT_FALSE(BrandFont::registerFile(chosen)) << "a broken file brings no Nunito";
}

TEST(BrandFont, TheWordmarkIsSetTightInNunitoBlackOrQuicksandBold) {
    struct Case {
        double size;
        double spacing;
    };
    // The spacing is -0.02 times the size: 11 gives -0.22 and 40 gives -0.8.
    for (const Case c : {Case{11, -0.22}, Case{40, -0.8}}) {
        SCOPED_TRACE(c.size);
        const QFont font = BrandFont::wordmarkFont(c.size);
        EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
        EXPECT_NEAR(font.letterSpacing(), c.spacing, 1.0 / 64) << "Qt keeps the spacing in 64ths of a point";
        EXPECT_DOUBLE_EQ(font.pointSizeF(), c.size);
        // Either branch may run, because a build without the file falls back to Quicksand.
        if (BrandFont::registered()) {
            EXPECT_EQ(font.family(), QStringLiteral("Nunito"));
            EXPECT_EQ(font.weight(), QFont::Black);
        } else {
            EXPECT_EQ(font.family(), QStringLiteral("Quicksand"));
            EXPECT_EQ(font.weight(), QFont::Bold);
        }
    }
    EXPECT_EQ(BrandFont::tideColor(ThemeAppearanceMode::dark), QColor(0xFF, 0xA4, 0x5E));
    EXPECT_EQ(BrandFont::tideColor(ThemeAppearanceMode::light), QColor(0xE2, 0x70, 0x2F));
}

TEST(BrandFont, TheShippedFileRegistersNunito) {
    const auto bundle = ResourceBundle::locate();
    ASSERT_TRUE(bundle.has_value());
    const QString path = BrandFont::fontFile(*bundle);
    if (path.isEmpty()) GTEST_SKIP() << "the build has no Nunito.ttf (scripts/bootstrap.sh fetches it)";
    EXPECT_TRUE(BrandFont::registered());
    EXPECT_TRUE(BrandFont::registerFile(path)) << "a second registration of the same file still counts";
    // QFont::family() repeats the requested name, whereas QFontInfo gives the family actually
    // matched, so this proves the font loaded.
    EXPECT_EQ(QFontInfo(BrandFont::wordmarkFont(20)).family(), QStringLiteral("Nunito"));
}

}  // namespace
