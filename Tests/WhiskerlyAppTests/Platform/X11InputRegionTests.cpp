/*
 * Sets, empties and clears a window's input shape through the layer and reads the shapes back from
 * a private X server. The layer and the checks share one connection, which the test opens and
 * closes itself. The bounding shape is read as well, because limiting the clicks must not clip
 * what is drawn.
 */
#include "Platform/X11InputRegion.h"

#include "Platform/PrivateXvfb.h"
#include "Platform/X11WindowShape.h"

#include <gtest/gtest.h>
#include <xcb/shape.h>

using namespace whiskerly;
using whiskerly::testing::PrivateXvfb;
using whiskerly::testing::windowShape;

namespace {

QRegion inputShapeOf(xcb_connection_t* connection, xcb_window_t window) {
    return windowShape(connection, window, XCB_SHAPE_SK_INPUT);
}

TEST(X11InputRegion, SetsAndClearsTheInputShapeLeavingTheDrawingWhole) {
    PrivateXvfb server(QStringLiteral("640x480"));
    if (!server.isRunning()) GTEST_SKIP() << server.skipReason;
    xcb_connection_t* connection = xcb_connect(server.displayName().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(connection));
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_flush(connection);

    X11InputRegion layer(connection);
    ASSERT_TRUE(layer.isAvailable());
    EXPECT_EQ(inputShapeOf(connection, window), QRegion(0, 0, 300, 200)) << "unshaped: the whole window";

    // Two rectangles of different width, a 300 × 120 body and a 30 × 20 piece below it, so a layer
    // that sent only the bounding rectangle would be found out.
    const QRegion cloud = QRegion(0, 0, 300, 120) + QRegion(40, 120, 30, 20);
    EXPECT_TRUE(layer.setInputRegion(window, cloud));
    EXPECT_EQ(inputShapeOf(connection, window), cloud);
    auto* bounding = xcb_shape_get_rectangles_reply(
        connection, xcb_shape_get_rectangles(connection, window, XCB_SHAPE_SK_BOUNDING), nullptr);
    ASSERT_TRUE(bounding);
    EXPECT_EQ(xcb_shape_get_rectangles_rectangles_length(bounding), 1) << "the drawing is not clipped";
    free(bounding);

    // An empty region differs from a cleared one: empty means no point takes input, while clearing
    // below gives the whole 300 × 200 window back.
    EXPECT_TRUE(layer.setInputRegion(window, QRegion()));
    EXPECT_TRUE(inputShapeOf(connection, window).isEmpty()) << "an empty region takes no clicks";

    layer.clearInputRegion(window);
    EXPECT_EQ(inputShapeOf(connection, window), QRegion(0, 0, 300, 200));
    EXPECT_FALSE(layer.setInputRegion(0, cloud)) << "no window";
    xcb_disconnect(connection);
}

TEST(X11InputRegion, OffX11ThereIsNoLayer) {
    // The tests run on the offscreen platform.
    EXPECT_EQ(X11InputRegion::fromQt(), nullptr);
}

}  // namespace
