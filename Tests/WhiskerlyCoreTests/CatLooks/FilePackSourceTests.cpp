/*
 * Tests a pack source that reads a look's files from one archive on disk. Before each test the
 * fixture packs two small files into a fresh temporary directory. The tests then check when the
 * archive is opened, what is still served once the file has been deleted, how a damaged file is
 * handled, and that readers are not disturbed by another thread releasing the source.
 */
#include "CatLooks/CatPackArchive.h"
#include "CatLooks/FilePackSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace whiskerly;

namespace {

class FilePackSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = root.filePath("calico.pcat");
        const auto packed = CatPackArchive::pack(MemoryPackSource("calico", {{"cat.json", "{}"}, {"idle_000.png", "px"}}));
        ASSERT_TRUE(packed.has_value());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*packed);
    }
    QTemporaryDir root;
    QString path;
};

TEST_F(FilePackSourceTest, OpensLazilyAndKeepsServingAfterTheFileIsGoneUntilReleased) {
    FilePackSource source("calico-id", path);
    EXPECT_EQ(source.name(), QStringLiteral("calico-id"));
    EXPECT_FALSE(source.isOpen());
    // Asking for the names opens the archive, as the isOpen checks before and after show.
    EXPECT_EQ(source.fileNames(), (std::vector<QString>{"cat.json", "idle_000.png"}));
    EXPECT_TRUE(source.isOpen());

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(source.data("idle_000.png"), QByteArray("px"));
    EXPECT_EQ(source.data("../idle_000.png"), std::nullopt);
    source.release();
    EXPECT_FALSE(source.isOpen());
    // After release the source has to go back to the path, and nothing is there any more.
    EXPECT_TRUE(source.fileNames().empty());
    EXPECT_EQ(source.data("idle_000.png"), std::nullopt);
}

TEST_F(FilePackSourceTest, ABrokenFileIsAnEmptyLookAndIsTriedAgainNextTime) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a container at all");
    f.close();
    FilePackSource source("calico", path);
    EXPECT_TRUE(source.fileNames().empty());
    EXPECT_FALSE(source.isOpen());

    // WriteOnly truncates the file, so none of the broken text is left behind the good archive.
    SetUp();  // a good file appears: the failure was not remembered
    EXPECT_EQ(source.data("cat.json"), QByteArray("{}"));
}

TEST_F(FilePackSourceTest, ConcurrentReadersAndReleasesAgree) {
    FilePackSource source("calico", path);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // A release between two reads must not look like a missing file: the next read has to
            // reopen the archive.
            for (int i = 0; i < 200; ++i)
                if (source.data("idle_000.png") != QByteArray("px")) ++wrong;
        });
    threads.emplace_back([&] {
        for (int i = 0; i < 200; ++i) source.release();
    });
    // The threads hold references to source and wrong, so they must finish before either is read
    // or destroyed.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
