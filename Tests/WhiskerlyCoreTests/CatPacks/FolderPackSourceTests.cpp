/*
 * Checks FolderPackSource against real files in a temporary directory. A small look folder is
 * built before each test, with a file placed just outside it that must stay out of reach. The
 * tests cover listing, reading, links, odd names and size-limited reads, and one passes the source
 * through CatPackValidator to show that the two work together.
 */
#include "CatPacks/FolderPackSource.h"

#include "CatPacks/CatPackValidator.h"
#include "CatPacks/FakeFrameReader.h"
#include "CatPacks/PackFileName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// A failed ASSERT here returns from this helper only; the calling test is marked as failed but
// carries on. The file is flushed and closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

class FolderPackSourceTest : public ::testing::Test {
protected:
    // .DS_Store is there to show that hidden entries are left out of the listing, and secret.txt
    // lies one level up as the target for escape attempts.
    void SetUp() override {
        folder = QDir(root.path()).filePath("white");
        ASSERT_TRUE(QDir().mkpath(folder));
        writeFile(QDir(folder).filePath("cat.json"), "{}");
        writeFile(QDir(folder).filePath("idle_000.png"), "png");
        writeFile(QDir(folder).filePath(".DS_Store"), "junk");
        writeFile(root.filePath("secret.txt"), "secret");
    }
    // Removes the directory and its contents when the test ends.
    QTemporaryDir root;
    QString folder;
};

TEST_F(FolderPackSourceTest, ListsVisibleEntriesInOrderAndReadsThem) {
    const FolderPackSource source(folder);
    EXPECT_EQ(source.name(), QStringLiteral("white"));
    EXPECT_EQ(source.fileNames(), (std::vector<QString>{"cat.json", "idle_000.png"}));
    EXPECT_EQ(source.data("idle_000.png"), QByteArray("png"));
    EXPECT_EQ(source.data("missing.png"), std::nullopt);
}

TEST_F(FolderPackSourceTest, NeverReadsOutsideTheFolder) {
    // The link's own name is harmless, so a check of the name alone would let it through; the
    // target has to be resolved to see that it leaves the folder.
    ASSERT_TRUE(QFile::link(root.filePath("secret.txt"), QDir(folder).filePath("link.png")));
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath("sub")));
    const FolderPackSource source(folder);
    EXPECT_EQ(source.data("../secret.txt"), std::nullopt);
    EXPECT_EQ(source.data("..\\secret.txt"), std::nullopt);
    EXPECT_EQ(source.data("link.png"), std::nullopt);
    ASSERT_TRUE(QFile::link(QDir(folder).filePath("idle_000.png"), QDir(folder).filePath("inside.png")));
    EXPECT_EQ(source.data("inside.png"), QByteArray("png")) << "a link that stays inside is read";
    // A folder, an empty name and the folder itself are no readable files, and each gives an empty
    // result instead of empty bytes.
    EXPECT_EQ(source.data("sub"), std::nullopt);
    EXPECT_EQ(source.data(""), std::nullopt);
    EXPECT_EQ(source.data("."), std::nullopt);
    // Listed all the same, so the whole-look check can refuse the look for them.
    EXPECT_EQ(source.fileNames(), (std::vector<QString>{"cat.json", "idle_000.png", "inside.png", "link.png", "sub"}));
}

// A missing folder is no error at this level; it looks like a source with no files.
TEST_F(FolderPackSourceTest, AFolderThatCannotBeListedIsEmpty) {
    const FolderPackSource source(QDir(root.path()).filePath("nothing-here"));
    EXPECT_TRUE(source.fileNames().empty());
    EXPECT_EQ(source.data("cat.json"), std::nullopt);
}

TEST_F(FolderPackSourceTest, NamesBeginningWithAColonAreFilesOfTheFolder) {
    // Qt reads a path beginning with ":" as a resource; such a name must still be found here.
    EXPECT_EQ(PackFileName::joined(folder, ":idle_000.png"), folder + "/:idle_000.png");
    // A folder path that already ends in a slash must not gain a second one.
    EXPECT_EQ(PackFileName::joined(folder + "/", ":idle_000.png"), folder + "/:idle_000.png");

    CatManifest manifest;
    manifest.id = QStringLiteral("white");
    manifest.displayName = QStringLiteral("White");
    manifest.canvasPixels = {64, 64};
    manifest.footAnchorNormalized = {0.5, 0.1};
    manifest.anchorOrigin = QStringLiteral("bottomLeft");
    manifest.supportsMirroring = true;
    manifest.clips["idle"] = {{":idle_000", ":idle_001"}, 12, true, false};
    manifest.clips["walk"] = {{":walk_000"}, 24, true, false};
    manifest.fallbackClip = QStringLiteral("idle");
    // Starts from an empty folder, because idle_000.png from SetUp is not named by this manifest
    // and would be refused as an unexpected file.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(folder + "/cat.json", manifest.encoded());
    for (const char* frame : {":idle_000.png", ":idle_001.png", ":walk_000.png"})
        writeFile(folder + "/" + frame, whiskerly::testing::FakeFrameReader::picture(64, 64));

    const FolderPackSource source(folder);
    EXPECT_EQ(source.data(":idle_000.png"), whiskerly::testing::FakeFrameReader::picture(64, 64));
    const auto valid = CatPackValidator::validate(source, QStringLiteral("white"),
                                                  CatPackValidator::FrameCheck::fullDecode, whiskerly::testing::FakeFrameReader());
    ASSERT_TRUE(valid.has_value()) << toString(valid.error()).toStdString();
    EXPECT_EQ(*valid, manifest);
}

// The extra byte lets a caller tell a file that is too big from one that just fits: with a limit
// of 1000, a size of 1001 means there was more. A file of exactly 100000 bytes comes back whole at
// that limit.
TEST_F(FolderPackSourceTest, ABoundedReadStopsOneBytePastItsLimit) {
    writeFile(QDir(folder).filePath("big.json"), QByteArray(100'000, 'x'));
    const FolderPackSource source(folder);
    EXPECT_EQ(source.data("big.json", 1000)->size(), 1001);
    EXPECT_EQ(source.data("big.json", 100'000)->size(), 100'000);
    EXPECT_EQ(source.data("../secret.txt", 1000), std::nullopt);
    EXPECT_EQ(source.data("missing.json", 1000), std::nullopt);
}

}  // namespace
