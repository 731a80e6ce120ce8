/*
 * Checks that a look can be claimed for repair once: the first claim returns true and records it,
 * later ones return false, and each look counts separately.
 */
#include "App/LookRepairs.h"

#include <gtest/gtest.h>

using namespace whiskerly;

TEST(LookRepairs, EachLookIsRepairedOncePerLaunch) {
    LookRepairs repairs;
    EXPECT_FALSE(repairs.wasRepaired(QStringLiteral("calico")));
    EXPECT_TRUE(repairs.claim(QStringLiteral("calico")));
    EXPECT_FALSE(repairs.claim(QStringLiteral("calico"))) << "the same look failing again is not fetched again";
    EXPECT_TRUE(repairs.wasRepaired(QStringLiteral("calico")));
    EXPECT_TRUE(repairs.claim(QStringLiteral("tuxedo"))) << "another look has its own repair";
}
