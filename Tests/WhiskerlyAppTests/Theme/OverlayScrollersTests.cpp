/*
 * Checks that apply() lays a scroll area's bars over its content instead of beside it, and that
 * this survives a style change. The proof is the viewport's width: it equals the area's full 200
 * when the bars take no room.
 */
#include "Theme/OverlayScrollers.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

using namespace whiskerly;

namespace {

// A scroll area whose content is taller than it, so its vertical bar shows.
struct TallArea {
    TallArea() {
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* content = new QWidget;
        content->setFixedSize(200, 2000);
        area.setWidget(content);
        area.resize(200, 300);
        // A frame would also narrow the viewport, and a width below 200 could then not be blamed
        // on the bar.
        area.setFrameShape(QFrame::NoFrame);
    }
    QScrollArea area;
};

TEST(OverlayScrollers, BarsLieOverTheViewportAndAreTransient) {
    TallArea tall;
    tall.area.show();
    // A precondition: if the default bar took no room, the later check for 200 would prove
    // nothing.
    ASSERT_LT(tall.area.viewport()->width(), 200) << "a style's own bars take room beside the content";

    OverlayScrollers::apply(&tall.area);
    tall.area.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(OverlayScrollers::isApplied(&tall.area));
    EXPECT_EQ(tall.area.viewport()->width(), 200) << "the bar is drawn over the content";
    EXPECT_TRUE(tall.area.verticalScrollBar()->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr,
                                                                    tall.area.verticalScrollBar()));
}

TEST(OverlayScrollers, AStyleChangeOnTheAreaGetsTheOverlayBarsBackAndApplyingTwiceWatchesOnce) {
    TallArea tall;
    OverlayScrollers::apply(&tall.area);
    OverlayScrollers::apply(&tall.area);
    tall.area.show();
    // QWidget::setStyle() does not take ownership, so the test has to hold the style itself.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    // As a change of the system's style does: the area and its bars are restyled.
    tall.area.setStyle(fusion.get());
    tall.area.verticalScrollBar()->setStyle(fusion.get());
    QEvent change(QEvent::StyleChange);
    QCoreApplication::sendEvent(&tall.area, &change);
    QCoreApplication::processEvents();
    EXPECT_TRUE(OverlayScrollers::isApplied(&tall.area));
    EXPECT_EQ(tall.area.viewport()->width(), 200);
    // The watcher is a direct child found by its object name. Two calls to apply() and a restyle
    // must still leave a single one.
    EXPECT_EQ(tall.area.findChildren<QObject*>(QStringLiteral("overlayScrollers"), Qt::FindDirectChildrenOnly).size(), 1);
}

}  // namespace
