/*
 * Checks that a tail position reports a real change once and stays silent when the same value is
 * set again, including its starting 0.
 */
#include "Bubbles/BubbleTail.h"

#include <QVariant>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(BubbleTail, SignalsOnlyOnChange) {
    BubbleTail tail;
    std::vector<double> seen;
    QObject::connect(&tail, &BubbleTail::xChanged, [&](double x) { seen.push_back(x); });
    EXPECT_EQ(tail.x(), 0);
    tail.setX(0);
    tail.setX(28);
    tail.setX(28);
    tail.setX(30.5);
    EXPECT_EQ(seen, (std::vector<double>{28, 30.5}));
    EXPECT_EQ(tail.property("x").toDouble(), 30.5);
}

}  // namespace
