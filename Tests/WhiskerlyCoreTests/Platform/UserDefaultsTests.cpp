/*
 * Exercises the key-value store in memory and in its file form, which keeps a domain as one JSON
 * file in a folder. The file tests write through one instance and read through a second on the
 * same folder, so that what they see has come from disk. The rest put the file in trouble, with
 * corrupt content, a folder in its place or a write that cannot fit, and check that existing bytes
 * survive while the instance goes on serving values from memory.
 */
#include "Platform/UserDefaults.h"

#include "Platform/FailingWrites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The file closes as the helper returns, so the bytes are on disk for the next load. A failed
// assertion leaves just this helper; the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The same two characters are stored once as bytes and once as a string, and a read by the other
// type gives nothing instead of converting. A missing number reads as 0 and a missing flag as
// false, so contains is what tells absence from a stored zero.
TEST(UserDefaults, TypedReadsDistinguishTypes) {
    InMemoryUserDefaults defaults;
    defaults.set(QStringLiteral("data"), QByteArray("{}"));
    defaults.set(QStringLiteral("text"), QStringLiteral("{}"));
    defaults.set(QStringLiteral("count"), qint64(3));
    EXPECT_EQ(defaults.data(QStringLiteral("data")), QByteArray("{}"));
    EXPECT_FALSE(defaults.data(QStringLiteral("text")).has_value());
    EXPECT_FALSE(defaults.string(QStringLiteral("data")).has_value());
    EXPECT_EQ(defaults.integer(QStringLiteral("count")), 3);
    EXPECT_EQ(defaults.integer(QStringLiteral("absent")), 0);
    EXPECT_FALSE(defaults.boolean(QStringLiteral("absent")));
    // Setting an invalid QVariant removes the key.
    defaults.set(QStringLiteral("count"), QVariant());
    EXPECT_FALSE(defaults.contains(QStringLiteral("count")));
}

TEST(FileUserDefaults, KeepsEveryTypeAcrossInstances) {
    QTemporaryDir dir;
    {
        FileUserDefaults defaults(dir.path(), QStringLiteral("Domain"));
        defaults.set(QStringLiteral("json"), QByteArray(R"({"a":1})"));
        // The explicit length matters: the first byte is zero, so without it the array would be
        // empty. The 0xff byte is not valid UTF-8, so the value cannot go into JSON as plain text.
        defaults.set(QStringLiteral("binary"), QByteArray("\x00\xff\x10", 3));
        defaults.set(QStringLiteral("flag"), true);
        // 2^40 needs more than 32 bits, so a narrower integer on the way would lose it.
        defaults.set(QStringLiteral("count"), qint64(1) << 40);
        defaults.set(QStringLiteral("real"), 0.25);
        defaults.set(QStringLiteral("name"), QStringLiteral("Mochi 🐱"));
        defaults.set(QStringLiteral("gone"), QStringLiteral("x"));
        defaults.remove(QStringLiteral("gone"));
    }
    FileUserDefaults reread(dir.path(), QStringLiteral("Domain"));
    EXPECT_EQ(reread.data(QStringLiteral("json")), QByteArray(R"({"a":1})"));
    EXPECT_EQ(reread.data(QStringLiteral("binary")), QByteArray("\x00\xff\x10", 3));
    EXPECT_TRUE(reread.boolean(QStringLiteral("flag")));
    EXPECT_EQ(reread.integer(QStringLiteral("count")), qint64(1) << 40);
    EXPECT_DOUBLE_EQ(reread.real(QStringLiteral("real")), 0.25);
    EXPECT_EQ(reread.string(QStringLiteral("name")), QStringLiteral("Mochi 🐱"));
    EXPECT_FALSE(reread.contains(QStringLiteral("gone")));
}

TEST(FileUserDefaults, MovesACorruptFileAsideInsteadOfOverwritingIt) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Domain.json"));
    writeFile(path, "{ not json");
    FileUserDefaults defaults(dir.path(), QStringLiteral("Domain"));
    EXPECT_TRUE(defaults.keys().isEmpty());
    ASSERT_TRUE(defaults.movedAsidePath().has_value());
    QFile aside(*defaults.movedAsidePath());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{ not json"));
    // With the bad file out of the way, the normal path is free again and saving works as usual.
    defaults.set(QStringLiteral("k"), QStringLiteral("v"));
    FileUserDefaults reread(dir.path(), QStringLiteral("Domain"));
    EXPECT_EQ(reread.string(QStringLiteral("k")), QStringLiteral("v"));
}

TEST(FileUserDefaults, TwoCorruptLoadsKeepBothCopies) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Domain.json"));
    writeFile(path, "first");
    FileUserDefaults first(dir.path(), QStringLiteral("Domain"));
    // The first load moved its file away, so this creates the path anew. A repeated name for the
    // second copy would cost the first one.
    writeFile(path, "second");
    FileUserDefaults second(dir.path(), QStringLiteral("Domain"));
    ASSERT_TRUE(first.movedAsidePath() && second.movedAsidePath());
    EXPECT_NE(*first.movedAsidePath(), *second.movedAsidePath());
    EXPECT_TRUE(QFile::exists(*first.movedAsidePath()));
    EXPECT_TRUE(QFile::exists(*second.movedAsidePath()));
}

TEST(FileUserDefaults, AnUnreadableFileIsNeverOverwritten) {
    // A folder in the file's place cannot be read, even by root.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Domain.json"));
    ASSERT_TRUE(QDir().mkpath(path));
    // The file inside shows afterwards that the folder was neither cleared nor replaced.
    writeFile(QDir(path).filePath(QStringLiteral("inside")), "keep");
    FileUserDefaults defaults(dir.path(), QStringLiteral("Domain"));
    EXPECT_TRUE(defaults.isReadOnly());
    defaults.set(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(defaults.string(QStringLiteral("k")), QStringLiteral("v"));  // still served from memory
    EXPECT_TRUE(defaults.hasUnsavedChanges());
    EXPECT_TRUE(QFile::exists(QDir(path).filePath(QStringLiteral("inside"))));
}

TEST(FileUserDefaults, AFullDiskKeepsTheLastGoodFileAndLogsOnceUntilAWriteSucceeds) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Mewtide.json"));
    {
        FileUserDefaults defaults(dir.path(), QStringLiteral("Mewtide"));
        defaults.set(QStringLiteral("name"), QStringLiteral("Mochi"));
        EXPECT_FALSE(defaults.hasUnsavedChanges());
    }
    // Taken before any failing write, as the bytes the file must still hold after them.
    const QByteArray good = whiskerly::testing::fileBytes(path);
    const QString big(12000, QLatin1Char('x'));  // the whole file no longer fits under the limit

    // The size limit holds for a whole process, so it is set in a child, and the findings come
    // back as one text for the parent to compare.
    const std::string answer = whiskerly::testing::inChildWithFileSizeLimit(4096, [&] {
        whiskerly::testing::MessageCount warnings(QStringLiteral("defaults file could not be written"));
        FileUserDefaults defaults(dir.path(), QStringLiteral("Mewtide"));
        defaults.set(QStringLiteral("notes"), big);
        // One more character makes this a real change, so a second write fails, yet the warning
        // count must stay at 1.
        defaults.set(QStringLiteral("notes"), big + QStringLiteral("y"));
        const bool intact = whiskerly::testing::fileBytes(path) == good;
        const bool unsaved = defaults.hasUnsavedChanges();
        const int whileFull = warnings.count();

        whiskerly::testing::setFileSizeLimit(RLIM_INFINITY);
        defaults.set(QStringLiteral("count"), qint64(2));  // carries the held change too
        const bool savedLater = !defaults.hasUnsavedChanges();
        whiskerly::testing::setFileSizeLimit(4096);
        // The file still carries the 12000-character note, so even this small change fails under
        // 4096 bytes. The success in between has rearmed the warning, which takes the count to 2.
        defaults.set(QStringLiteral("count"), qint64(3));
        return QStringLiteral("intact=%1 unsaved=%2 logged=%3 savedLater=%4 loggedAgain=%5")
            .arg(intact)
            .arg(unsaved)
            .arg(whileFull)
            .arg(savedLater)
            .arg(warnings.count())
            .toStdString();
    });
    EXPECT_EQ(answer, "intact=1 unsaved=1 logged=1 savedLater=1 loggedAgain=2");

    // What the child saved once it could is what the next launch reads.
    FileUserDefaults reread(dir.path(), QStringLiteral("Mewtide"));
    EXPECT_EQ(reread.string(QStringLiteral("name")), QStringLiteral("Mochi"));
    EXPECT_EQ(reread.string(QStringLiteral("notes")), big + QStringLiteral("y"));
    // The 3 was set under the limit and never reached the file.
    EXPECT_EQ(reread.integer(QStringLiteral("count")), 2);
}

}  // namespace
