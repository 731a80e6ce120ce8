#include "Platform/Log.h"

#include <QDir>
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
