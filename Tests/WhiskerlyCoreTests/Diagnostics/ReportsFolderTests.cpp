/*
 * Exercises the reports folder against a real temporary directory, so modes, links and file times
 * come from the file system itself. The first test follows one folder through its life: prepare
 * it, write the same name three times, back-date one file, then prepare again to trigger the
 * clean-up. The second gives prepare paths it must turn down and expects the same error for each.
 */
#include "Diagnostics/ReportsFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace whiskerly;

namespace {

// Uses lstat, so a link reports its own mode and not its target's. A failed lookup gives 0, which
// matches neither 0700 nor 0600 and so fails the comparison.
mode_t modeOf(const QString& path) {
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(ReportsFolder, PrivateFolderNewFilesAndCleanUp) {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("Whiskerly/Reports"));
    const Date now = Date::fromQDateTime(QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(ReportsFolder::prepare(folder, now).has_value());
    EXPECT_EQ(modeOf(folder), 0700u);

    const auto first = ReportsFolder::writeNew(folder, QStringLiteral("Mewtide Report 2026-12-15 0309.txt"), "one");
    // The same name again must not overwrite: the number goes before the extension, starting at 2.
    const auto second = ReportsFolder::writeNew(folder, QStringLiteral("Mewtide Report 2026-12-15 0309.txt"), "two");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(QFileInfo(*first).fileName(), QStringLiteral("Mewtide Report 2026-12-15 0309.txt"));
    EXPECT_EQ(QFileInfo(*second).fileName(), QStringLiteral("Mewtide Report 2026-12-15 0309 2.txt"));
    EXPECT_EQ(modeOf(*first), 0600u);
    QFile one(*first);
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    EXPECT_EQ(one.readAll(), QByteArray("one"));

    // A link placed under the next name is never written through.
    const QString victim = tmp.filePath(QStringLiteral("victim"));
    // The victim file is never created, so the link dangles. A writer that followed it would
    // create the victim, which the exists check below would catch. The taken name is skipped and
    // the file gets number 4.
    ASSERT_TRUE(QFile::link(victim, QDir(folder).filePath(QStringLiteral("Mewtide Report 2026-12-15 0309 3.txt"))));
    const auto third = ReportsFolder::writeNew(folder, QStringLiteral("Mewtide Report 2026-12-15 0309.txt"), "three");
    ASSERT_TRUE(third);
    EXPECT_EQ(QFileInfo(*third).fileName(), QStringLiteral("Mewtide Report 2026-12-15 0309 4.txt"));
    EXPECT_FALSE(QFileInfo::exists(victim));

    // Files past seven days go at the next report; newer ones stay.
    QFile old(*second);
    // setFileTime needs an open file, and ReadWrite opens it without truncating.
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // Eight days is one past the limit. The first file keeps its fresh time and serves as the
    // control.
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTimeUtc().addDays(-8), QFileDevice::FileModificationTime));
    old.close();
    ASSERT_TRUE(ReportsFolder::prepare(folder, now).has_value());
    EXPECT_FALSE(QFileInfo::exists(*second));
    EXPECT_TRUE(QFileInfo::exists(*first));
}

TEST(ReportsFolder, RefusesWhatIsNotOurs) {
    QTemporaryDir tmp;
    const Date now = Date::fromQDateTime(QDateTime::currentDateTimeUtc());
    struct Case {
        const char* rule;
        // Returns the path to try, or an empty string when the case cannot be set up.
        std::function<QString()> make;
    };
    const std::vector<Case> cases{
        {"a link to another folder", [&] {
             // The target is a folder this user has just made, so the link is what gets the path
             // refused.
             const QString target = tmp.filePath(QStringLiteral("elsewhere"));
             QDir().mkpath(target);
             const QString link = tmp.filePath(QStringLiteral("linked"));
             QFile::link(target, link);
             return link;
         }},
        {"a plain file", [&] {
             const QString file = tmp.filePath(QStringLiteral("file"));
             QFile f(file);
             (void)f.open(QIODevice::WriteOnly);
             return file;
         }},
        {"a folder of another user", [&] {
             const QString other = tmp.filePath(QStringLiteral("other"));
             QDir().mkpath(other);
             if (::chown(QFile::encodeName(other).constData(), 65534, 65534) != 0) return QString();
             return other;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const QString path = c.make();
        if (path.isEmpty()) continue;  // not root: cannot hand a folder to someone else
        const auto result = ReportsFolder::prepare(path, now);
        // Must stop here on failure, because error() is only meaningful without a value.
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), ReportsFolder::ReportsFolderError::notPrivate);
    }
}

}  // namespace
