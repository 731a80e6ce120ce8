/*
 * Checks that files are replaced as a whole or not at all, and that cleaning up after interrupted
 * writes removes nothing else. The small and the large write path must both keep the old content
 * when they fail and leave no temporary file behind. Cleaning works by name: one call removes
 * partial entries, the other also removes the temporary names a QSaveFile leaves next to known
 * JSON files. Each test works in its own temporary folder, which is deleted when the test ends.
 */
#include "Platform/AtomicFile.h"

#include "Platform/FailingWrites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(AtomicFile, ReplacesTheWholeFile) {
    QTemporaryDir dir;
    // The nested folder does not exist yet, so the first write has to create it.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("nested/file.json"));
    ASSERT_TRUE(AtomicFile::write(path, "first version, longer").has_value());
    ASSERT_TRUE(AtomicFile::write(path, "second").has_value());
    EXPECT_EQ(readAll(path), QByteArray("second"));
    ASSERT_TRUE(AtomicFile::writeLarge(path, "third").has_value());
    EXPECT_EQ(readAll(path), QByteArray("third"));
    // Hidden files are counted too, so a temporary file left by any of the three writes would make
    // this more than one.
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/nested")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(path));  // a folder cannot be replaced by a file
    EXPECT_FALSE(AtomicFile::write(path, "x").has_value());
    EXPECT_FALSE(AtomicFile::writeLarge(path, "x").has_value());
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral(".partial-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST(AtomicFile, RemovesLeftoverPartials) {
    QTemporaryDir dir;
    const QString partial = AtomicFile::partialPath(dir.path());
    EXPECT_TRUE(QFileInfo(partial).fileName().startsWith(QStringLiteral(".partial-")));
    QFile(partial).open(QIODevice::WriteOnly);
    // A partial can also be a folder, so one file and one folder make the two removals expected
    // below.
    QDir().mkpath(AtomicFile::partialPath(dir.path()));
    QFile(QDir(dir.path()).filePath(QStringLiteral("keep.json"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(AtomicFile::removeLeftoverPartials(dir.path()), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("keep.json")});
}

TEST(AtomicFile, AWriteThatFailsOnAFullDiskKeepsTheOldFileByteForByte) {
    // Below the 16 KB a buffered QSaveFile holds back until commit, and above it.
    const struct Case {
        const char* rule;
        qsizetype newSize;
        bool large;
    } cases[] = {
        {"a small file", 10 * 1024, false},
        {"a file larger than the write buffer", 40 * 1024, false},
        {"a small file through the partial-file path", 10 * 1024, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Mewtide.json"));
        const QByteArray old(300, 'o');
        // The 300 old bytes are written before the limit applies, so only the replacement can
        // fail.
        ASSERT_TRUE(AtomicFile::write(path, old).has_value());

        const std::string answer = whiskerly::testing::inChildWithFileSizeLimit(4096, [&] {
            const QByteArray bytes(c.newSize, 'n');
            const auto written = c.large ? AtomicFile::writeLarge(path, bytes) : AtomicFile::write(path, bytes);
            return written ? std::string("written") : AtomicFile::toString(written.error()).toStdString();
        });
        EXPECT_EQ(answer, "cannot write file");
        EXPECT_EQ(whiskerly::testing::fileBytes(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Mewtide.json")});
    }
}

TEST(AtomicFile, RemovesItsOwnLeftoversAndNothingElse) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // A QSaveFile leftover is a known JSON file name, a dot and exactly six letters or digits. A
    // partial is recognised by its prefix.
    const QStringList leftovers = {
        QStringLiteral("Mewtide.json.wScCGo"),       // QSaveFile's name, just before its rename
        QStringLiteral("history.json.AbC123"),
        QStringLiteral("focus-history.json.x1y2z3"),
        QStringLiteral(".partial-6F1C2A9E-0000-4000-8000-000000000001"),
    };
    const QStringList others = {
        QStringLiteral("Mewtide.json"),
        QStringLiteral("history.json"),
        QStringLiteral("mewtide.lock"),
        QStringLiteral("mewtide.log"),
        QStringLiteral("Mewtide.json.corrupt-20260105T093000Z"),
        QStringLiteral("history.corrupt-20260105T093000Z.json"),
        QStringLiteral("notes.txt.abcdef"),     // not one of our JSON files
        QStringLiteral("history.json.abcde"),   // five letters
        QStringLiteral("history.json.abcdefg"), // seven
        QStringLiteral("history.json.ab-cde"),
        QStringLiteral("looks"),
    };
    for (const auto& name : leftovers + others) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(AtomicFile::isLeftoverName(name), leftovers.contains(name));
        // The name looks is made as a folder further down; a file of that name would make mkpath
        // fail.
        if (name != QStringLiteral("looks")) {
            ASSERT_TRUE(QFile(folder.filePath(name)).open(QIODevice::WriteOnly));
        }
    }
    ASSERT_TRUE(folder.mkpath(QStringLiteral("looks")));
    ASSERT_TRUE(QFile(folder.filePath(QStringLiteral("looks/cat.json.abcdef"))).open(QIODevice::WriteOnly));
    ASSERT_TRUE(folder.mkpath(AtomicFile::partialPath(dir.path())));  // an unpacked download

    // Four leftover files and the one partial folder make five.
    EXPECT_EQ(AtomicFile::removeLeftovers(dir.path()), 5);
    QStringList expected = others;
    // Both lists are sorted the same way, because the folder's listing order need not match the
    // order written above.
    expected.sort();
    QStringList left = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("looks/cat.json.abcdef")))) << "subfolders are not ours to clean";
}

TEST(AtomicFile, UniqueSiblingPathNeverReusesAName) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("aside"));
    // A free name comes back unchanged, and asking does not create it. Only once the file exists
    // does the suffix appear, starting at 2.
    EXPECT_EQ(AtomicFile::uniqueSiblingPath(path), path);
    QFile(path).open(QIODevice::WriteOnly);
    EXPECT_EQ(AtomicFile::uniqueSiblingPath(path), path + QStringLiteral("-2"));
}

}  // namespace
