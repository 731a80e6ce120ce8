/*
 * Checks QtScreenGeometry against the QScreen objects of the running application: first the values
 * it reads from them, then how it gathers a burst of their signals into one. Both tests need a
 * primary screen and stop at once without one.
 */
#include "Platform/QtScreenGeometry.h"

#include "AppTestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

TEST(QtScreenGeometry, ReadsQtsScreensPrimaryFirst) {
    QtScreenGeometry geometry;
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    const auto screens = geometry.screens();
    // Qt lists at least the primary here, so equal sizes also guarantee the screens[0] read below.
    ASSERT_EQ(screens.size(), std::size_t(QGuiApplication::screens().size()));
    EXPECT_EQ(screens[0].id, ScreenGeometry::screenID(primary->name()));
    EXPECT_EQ(screens[0].qtGeometry, primary->geometry());
    EXPECT_EQ(screens[0].frame.minY(), 0) << "the primary's bottom edge is y = 0";
    EXPECT_EQ(screens[0].frame.width(), primary->geometry().width());
    EXPECT_EQ(screens[0].scale, primary->devicePixelRatio());
}

TEST(QtScreenGeometry, ThreeScreenSignalsGiveOneChange) {
    QtScreenGeometry geometry;
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    QSignalSpy changed(&geometry, &ScreenGeometry::changed);
    // What a monitor's mode change sends; emitted by hand, as no monitor changes here.
    Q_EMIT primary->geometryChanged(primary->geometry());
    Q_EMIT primary->availableGeometryChanged(primary->availableGeometry());
    Q_EMIT primary->logicalDotsPerInchChanged(primary->logicalDotsPerInch());
    // The signal must not come from inside the emit calls; it arrives once spin() lets the event
    // loop run.
    EXPECT_EQ(changed.count(), 0);
    spin(50);
    EXPECT_EQ(changed.count(), 1);
}

}  // namespace
