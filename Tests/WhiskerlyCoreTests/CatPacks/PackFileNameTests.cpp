/*
 * Checks the three guards that keep file access inside a look's folder. isSafe judges a bare name,
 * isContained compares two paths as text, and isResolved follows links on the real file system.
 * The last one needs the fixture, which builds a look folder with a file beside it.
 */
#include "CatPacks/PackFileName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(PackFileName, SafeNames) {
    struct Case {
        const char* rule;
        QString name;
        bool safe;
    };
    // Two dots are refused anywhere in a name, even in x..y, while a single leading dot is
    // allowed. The NUL is added as a QChar because a plain C string would end there and test only
    // "a".
    const Case cases[] = {
        {"empty", "", false},
        {"a single dot", ".", false},
        {"two dots", "..", false},
        {"two dots inside", "x..y", false},
        {"a slash", "a/b", false},
        {"a backslash", "a\\b", false},
        {"NUL", QStringLiteral("a") + QChar(0), false},
        {"a parent path", "../preview.png", false},
        {"a leading dot", ".hidden", true},
        {"a space", "a b", true},
        {"a frame file", "idle_000.png", true},
        {"non-ASCII letters", QStringLiteral("k\u00e4tzchen"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(PackFileName::isSafe(c.name), c.safe);
    }
}

// Containment is strict, so the folder does not contain itself, with or without a trailing slash.
// The match must end at a separator, or /a/catsx would pass as part of /a/cats.
TEST(PackFileName, TextContainment) {
    EXPECT_TRUE(PackFileName::isContained("/a/cats/x.png", "/a/cats"));
    EXPECT_TRUE(PackFileName::isContained("/a/cats/x.png", "/a/cats/"));
    EXPECT_FALSE(PackFileName::isContained("/a/cats/", "/a/cats"));
    EXPECT_FALSE(PackFileName::isContained("/a/cats", "/a/cats"));
    EXPECT_FALSE(PackFileName::isContained("/a/catsx/y", "/a/cats"));
    EXPECT_FALSE(PackFileName::isContained("/a/cats2", "/a/cats"));
}

class PackFileNameResolved : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        look = root.filePath("look");
        ASSERT_TRUE(QDir().mkpath(look));
        QFile outside(root.filePath("secret.txt"));
        ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
        outside.write("secret");
        outside.close();
        QFile inside(QDir(look).filePath("idle_000.png"));
        // The file can stay empty, since only its path is resolved and its contents are never
        // read.
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        inside.close();
    }
    QTemporaryDir root;
    QString look;
};

TEST_F(PackFileNameResolved, LinksLeadingOutOfTheFolderAreNotInside) {
    ASSERT_TRUE(QFile::link(root.filePath("secret.txt"), QDir(look).filePath("escape.png")));
    ASSERT_TRUE(QFile::link(QDir(look).filePath("idle_000.png"), QDir(look).filePath("alias.png")));
    // The target is never created, so this link points outside to something that does not exist.
    ASSERT_TRUE(QFile::link(root.filePath("missing-target"), QDir(look).filePath("dangling.png")));

    EXPECT_TRUE(PackFileName::isResolved(QDir(look).filePath("idle_000.png"), look));
    EXPECT_TRUE(PackFileName::isResolved(QDir(look).filePath("alias.png"), look));
    // A file that does not exist yet still counts as inside, unlike the dangling link below. A
    // missing target is therefore no reason to accept a path: where the link points decides.
    EXPECT_TRUE(PackFileName::isResolved(QDir(look).filePath("not-yet.png"), look));
    EXPECT_FALSE(PackFileName::isResolved(QDir(look).filePath("escape.png"), look));
    EXPECT_FALSE(PackFileName::isResolved(QDir(look).filePath("dangling.png"), look));
    EXPECT_FALSE(PackFileName::isResolved(look + "/../secret.txt", look));
    EXPECT_FALSE(PackFileName::isResolved(look, look));
    // The same entries written otherwise, and a link one folder down.
    EXPECT_FALSE(PackFileName::isResolved(look + "/./escape.png", look + "/"));
    EXPECT_TRUE(PackFileName::isResolved(look + "/./idle_000.png", look + "/"));
    ASSERT_TRUE(QDir().mkpath(QDir(look).filePath("sub")));
    // The parent folder is a real one inside the look, so only resolving the last part of the path
    // shows the escape.
    ASSERT_TRUE(QFile::link(root.filePath("secret.txt"), QDir(look).filePath("sub/escape.png")));
    EXPECT_FALSE(PackFileName::isResolved(QDir(look).filePath("sub/escape.png"), look));
    EXPECT_TRUE(PackFileName::isResolved(QDir(look).filePath("sub"), look));
}

// Both the file path and the folder have to be resolved before they are compared. Resolving just
// one would leave alias-of-look on one side and look on the other, and one of these two checks
// would fail.
TEST_F(PackFileNameResolved, AFolderReachedThroughALinkStillContainsItsFiles) {
    const QString alias = root.filePath("alias-of-look");
    ASSERT_TRUE(QFile::link(look, alias));
    EXPECT_TRUE(PackFileName::isResolved(QDir(alias).filePath("idle_000.png"), look));
    EXPECT_TRUE(PackFileName::isResolved(QDir(look).filePath("idle_000.png"), alias));
}

}  // namespace
