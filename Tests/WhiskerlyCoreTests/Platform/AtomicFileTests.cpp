#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(AtomicFile, ReplacesTheWholeFile) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("nested/file.json"));
    ASSERT_TRUE(AtomicFile::write(path, "first version, longer").has_value());
    ASSERT_TRUE(AtomicFile::write(path, "second").has_value());
    EXPECT_EQ(readAll(path), QByteArray("second"));
    ASSERT_TRUE(AtomicFile::writeLarge(path, "third").has_value());
    EXPECT_EQ(readAll(path), QByteArray("third"));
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
    QDir().mkpath(AtomicFile::partialPath(dir.path()));
    QFile(QDir(dir.path()).filePath(QStringLiteral("keep.json"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(AtomicFile::removeLeftoverPartials(dir.path()), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("keep.json")});
}

TEST(AtomicFile, UniqueSiblingPathNeverReusesAName) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("aside"));
    EXPECT_EQ(AtomicFile::uniqueSiblingPath(path), path);
    QFile(path).open(QIODevice::WriteOnly);
    EXPECT_EQ(AtomicFile::uniqueSiblingPath(path), path + QStringLiteral("-2"));
}

}  // namespace
