#include <gtest/gtest.h>

#include "ZUNODefaultVisualizationPointsArray.h"

TEST(HostVisualizationPoints, KeepOrderAndDropPartialTriples) {
  ZUNODefaultVisualizationPointsArrayHandle h(new ZUNODefaultVisualizationPointsArray(2));
  h->AddPoint(1, 2, 3);
  h->AddPoint(4, 5, 6);
  const float* p = nullptr;
  int n = -1;
  EXPECT_EQ(h->GetPoints(p, n).GetCode(), 0u);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(p[3], 4.0f);
  h->SetPoints(ZUNODynamicArray<float>{7, 8, 9, 10});
  h->GetPoints(p, n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(p[2], 9.0f);
  ZUNODefaultVisualizationPointsArrayHandle copy = h;
  EXPECT_TRUE(copy.IsValid());
  EXPECT_EQ(copy.get(), h.get());
  EXPECT_FALSE(ZUNODefaultVisualizationPointsArrayHandle().IsValid());
}
