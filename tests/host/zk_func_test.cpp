/*
 * Checks that zero tolerance means exact equality, the tolerance bound is inclusive and NaN equals
 * nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Zk_Func.h"

TEST(ZkFunc, EqualWithTolerance) {
  EXPECT_TRUE(Zk_Func::equal(1.0, 1.0, 0));
  EXPECT_FALSE(Zk_Func::equal(1.0, std::nextafter(1.0, 2.0), 0));
  EXPECT_TRUE(Zk_Func::equal(1.0, 1.25, 0.25));
  EXPECT_FALSE(Zk_Func::equal(NAN, NAN, 0));
}
