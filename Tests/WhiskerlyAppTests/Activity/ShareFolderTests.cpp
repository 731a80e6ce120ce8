/*
 * Checks where the folder for share pictures is made and that it is private and short-lived. The
 * runtime folder is used when it is a real directory with mode 0700, and the cache folder in the
 * other cases tried here. The folder is made on the first call to path(), later calls return the
 * same one, and it is removed with its ShareFolder object.
 */
#include "Activity/ShareFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace whiskerly::testing {
namespace {

// Returns the permission bits, or -1 when the path can't be read, which no real mode equals, so a
// missing folder fails the comparison with 0700.
int modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

TEST(ShareFolderTests, APrivateRuntimeFolderIsUsedElseTheCacheFolder) {
    QTemporaryDir root;
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    const QString loose = root.filePath(QStringLiteral("loose"));
    // Only named here and not created, so ShareFolder has to make it when it falls back to it.
    const QString cache = root.filePath(QStringLiteral("cache"));
    QDir().mkpath(runtime);
    QDir().mkpath(loose);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    ::chmod(QFile::encodeName(loose).constData(), 0755);
    const QString linked = root.filePath(QStringLiteral("linked"));
    // The link leads to the 0700 folder, so in its case the link itself is the one reason to
    // refuse.
    QFile::link(runtime, linked);

    struct Case {
        const char* rule;
        QString runtimeBase;
        QString expectedBase;
    } cases[] = {
        {"ours and 0700: under it", runtime, runtime},
        {"unset: the cache folder", QString(), cache},
        {"not 0700: the cache folder", loose, cache},
        {"a symlink: the cache folder", linked, cache},
        {"gone: the cache folder", root.filePath(QStringLiteral("gone")), cache},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        QString made;
        {
            // The inner block ends the object's life before the check that its folder is gone.
            ShareFolder folder(c.runtimeBase, cache);
            const std::optional<QString> path = folder.path();
            ASSERT_TRUE(path);
            made = *path;
            EXPECT_EQ(QFileInfo(made).absolutePath(), QFileInfo(c.expectedBase).absoluteFilePath());
            EXPECT_EQ(modeOf(made), 0700);
            EXPECT_EQ(folder.path(), path);  // made once
        }
        EXPECT_FALSE(QFileInfo::exists(made));  // removed when it goes
    }
}

TEST(ShareFolderTests, ASharedNamePlantedInTheTemporaryFolderIsNeverTouched) {
    QTemporaryDir root;
    const QString target = root.filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    const QString planted = QDir::temp().filePath(QStringLiteral("Mewtide share"));
    // exists() follows links and reports a dangling one as missing, so isSymLink() is asked as
    // well. The test plants its link only where nothing stands, and later removes only what it
    // planted.
    const bool plantedHere = !QFileInfo(planted).exists() && !QFileInfo(planted).isSymLink();
    if (plantedHere) {
        ASSERT_TRUE(QFile::link(target, planted));
    }
    {
        ShareFolder folder(QString(), root.filePath(QStringLiteral("cache")));
        const std::optional<QString> path = folder.path();
        ASSERT_TRUE(path);
        EXPECT_FALSE(path->startsWith(planted));
        QFile file(QDir(*path).filePath(QStringLiteral("card.png")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(QDir(target).isEmpty());
    if (plantedHere) {
        // The link must still be there with its old target, neither replaced nor redirected.
        EXPECT_EQ(QFileInfo(planted).symLinkTarget(), target);
        QFile::remove(planted);
    }
}

}  // namespace
}  // namespace whiskerly::testing
