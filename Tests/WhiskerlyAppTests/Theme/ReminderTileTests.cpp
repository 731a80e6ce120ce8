/*
 * Checks a reminder tile without showing it: how a value string splits into a plain lead and a
 * bold rest, and what a click, the accessible texts and the symbol name come to.
 */
#include "Theme/ReminderTile.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(ReminderTile, ValueRunsBoldAfterIn) {
    EXPECT_EQ(ReminderTile::valueRuns(QStringLiteral("in 25 min")),
              (ReminderTile::ValueRuns{QStringLiteral("in "), QStringLiteral("25 min")}));
    EXPECT_EQ(ReminderTile::valueRuns(QStringLiteral("Due now")), (ReminderTile::ValueRuns{QStringLiteral("Due now"), {}}));
    // The split needs the space after "in", so a word that merely starts with those letters stays
    // whole in the first run and leaves the second one empty.
    EXPECT_EQ(ReminderTile::valueRuns(QStringLiteral("inside")), (ReminderTile::ValueRuns{QStringLiteral("inside"), {}}));
}

TEST(ReminderTile, ClickRunsTheActionAndTheLabelNamesTitleAndValue) {
    ReminderTile tile(ReminderKind::water, QStringLiteral("Water"), QStringLiteral("in 10 min"), true);
    int runs = 0;
    tile.action = [&] { ++runs; };
    tile.resize(tile.sizeHint());
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(tile.accessibleName(), QStringLiteral("Water, in 10 min"));
    EXPECT_EQ(tile.accessibleDescription(), QStringLiteral("Opens Reminders"));
    EXPECT_EQ(ReminderTile::symbolName(ReminderKind::stretch), QStringLiteral("figure.flexibility"));
}

}  // namespace
