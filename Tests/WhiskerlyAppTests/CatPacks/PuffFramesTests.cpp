/*
 * Checks that puff frames load from the first listed folder with all eight images, using small
 * PNGs in a temporary directory.
 */
#include "CatPacks/PuffFrames.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

void writePuffFrames(const QString& folder, int count) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(Qt::white);
        // The index is padded to three digits: 3 becomes puff_003.png.
        image.save(folder + QStringLiteral("/puff_%1.png").arg(i, 3, 10, QLatin1Char('0')));
    }
}

TEST(PuffFrames, TheFirstFolderWithAllEightWins) {
    QTemporaryDir root;
    const QString first = root.filePath(QStringLiteral("a/Effects"));
    const QString second = root.filePath(QStringLiteral("b/Effects"));
    // One frame short, so this folder must be passed over although it is listed first.
    writePuffFrames(first, 7);
    writePuffFrames(second, 8);
    const auto puff = PuffFrames::load({first, second});
    EXPECT_EQ(puff.folder(), second);
    EXPECT_EQ(puff.frames().size(), 8u);
    EXPECT_EQ(puff.textures().size(), 8u);
    EXPECT_EQ(puff.textures()[3]->size(), QSize(20, 10));

    EXPECT_TRUE(PuffFrames::load({first}).isEmpty());
    EXPECT_TRUE(PuffFrames::load({}).isEmpty());
}

}  // namespace
