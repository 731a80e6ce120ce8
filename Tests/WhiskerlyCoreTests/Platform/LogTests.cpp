#include "Platform/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

TEST(Log, RedactsPrivateValuesInTheRingAndTheFile) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("mewtide.log"));
    Log::install(file, 3);
    qCInfo(Log::reminders).noquote() << "cat named" << Log::priv(QStringLiteral("Mochi")) << "has"
                                     << Log::pub(QStringLiteral("3")) << "reminders";
    qCInfo(Log::history) << "second";
    qCInfo(Log::history) << "third";
    qCInfo(Log::history) << "fourth";
    const QStringList ring = Log::recentLines();
    const QStringList fromFile = Log::readLogFile(file);
    Log::uninstall();

    ASSERT_EQ(ring.size(), 3);  // bounded
    EXPECT_TRUE(ring.last().contains(QStringLiteral("Whiskerly.history")));
    ASSERT_EQ(fromFile.size(), 4);
    EXPECT_TRUE(fromFile.first().contains(QStringLiteral("cat named <private> has 3 reminders")));
    EXPECT_FALSE(fromFile.join(QString()).contains(QStringLiteral("Mochi")));
}

TEST(Log, NamesEveryArea) {
    EXPECT_EQ(Log::areaNames().size(), 25);
    EXPECT_STREQ(Log::focusHistory().categoryName(), "Whiskerly.focus-history");
    EXPECT_STREQ(Log::outOfTheWay().categoryName(), "Whiskerly.outOfTheWay");
}

TEST(Log, ALogFileThatCannotBeOpenedIsReportedOnceAndTheRingGoesOn) {
    QTemporaryDir dir;
    // A folder in the file's place cannot be opened for appending, even by root.
    const QString file = QDir(dir.path()).filePath(QStringLiteral("mewtide.log"));
    ASSERT_TRUE(QDir().mkpath(file));
    const QString notice = QStringLiteral("Mewtide cannot open its log file");

    Log::install(file, 10);
    ::testing::internal::CaptureStderr();
    for (int n = 1; n <= 3; ++n) qCInfo(Log::history) << "line" << n;
    ASSERT_TRUE(QDir(file).removeRecursively());
    qCInfo(Log::history) << "written";
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    qCInfo(Log::history) << "lost again";
    const QString console = QString::fromStdString(::testing::internal::GetCapturedStderr());
    const QStringList ring = Log::recentLines();
    Log::uninstall();

    EXPECT_EQ(ring.size(), 5);
    EXPECT_EQ(console.count(notice), 2) << "once, and again only after the file was written in between:\n"
                                        << console.toStdString();
    EXPECT_TRUE(console.contains(QStringLiteral("line 3")));
}
