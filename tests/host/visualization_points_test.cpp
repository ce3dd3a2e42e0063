// Host visualization arrays: points, normals, tessellation definitions and arrays.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ZUNODefaultVisualizationNormalsArray.h"
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODefaultVisualizationTessellationArray.h"

TEST(HostVisualizationPoints, KeepOrderAndDropPartialTriples) {
  ZUNODefaultVisualizationPointsArrayHandle h(new ZUNODefaultVisualizationPointsArray(2));
  h->AddPoint(1, 2, 3);
  h->AddPoint(4, 5, 6);
  const float* p = nullptr;
  int n = -1;
  EXPECT_EQ(h->GetPoints(p, n).GetCode(), 0u);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(p[3], 4.0f);
  // Replaces the earlier points. Four floats make one full triple, and the left-over 10 is
  // dropped.
  h->SetPoints(ZUNODynamicArray<float>{7, 8, 9, 10});
  h->GetPoints(p, n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(p[2], 9.0f);
  // Copying a handle shares the array; both handles point at the same object.
  ZUNODefaultVisualizationPointsArrayHandle copy = h;
  EXPECT_TRUE(copy.IsValid());
  EXPECT_EQ(copy.get(), h.get());
  EXPECT_FALSE(ZUNODefaultVisualizationPointsArrayHandle().IsValid());
}

TEST(HostVisualizationNormals, OnePerAddOrTheWholeArray) {
  ZUNODefaultVisualizationNormalsArrayHandle h(new ZUNODefaultVisualizationNormalsArray(2));
  const float n[3] = {0, 0, 1};
  h->AddNormal(n);
  h->AddNormal(1, 0, 0);
  const float* p = nullptr;
  int count = -1;
  h->GetNormals(p, count);
  ASSERT_EQ(count, 2);
  // The normals lie in one flat array: p[2] is the z of the first normal and p[3] the x of the
  // second.
  EXPECT_EQ(p[2], 1.0f);
  EXPECT_EQ(p[3], 1.0f);
  // The caller announces two normals but passes only four floats, so the data decides and one
  // normal is kept.
  h->SetNormals(ZUNODynamicArray<float>{0, 1, 0, 5}, 2);
  EXPECT_EQ(h->GetNormalCount(), 1);
  EXPECT_FALSE(ZUNODefaultVisualizationNormalsArrayHandle().IsValid());
}

TEST(HostVisualizationArrays, CapacityIsABoundedHint) {
  // The reservation is three floats for each triple, so a capacity of 3 gives 9. Negative values
  // count as 0, and large ones are held to the maximum before multiplying, as 3 * INT32_MAX would
  // not fit in an int.
  struct Case {
    int capacity;
    int reserved;  // floats at least / exactly
  } cases[] = {{0, 0}, {-5, 0}, {3, 9}, {INT32_MAX, 3 * kZUNOVisualizationMaxReservedTriples}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    EXPECT_EQ(ZUNOVisualizationReservedFloats(c.capacity), c.reserved);
    // Huge capacities are replaced by 0 here, so the test checks their arithmetic without asking
    // for that much memory.
    ZUNODefaultVisualizationPointsArray points(c.capacity < 100 ? c.capacity : 0);
    EXPECT_EQ(points.GetPointCount(), 0);  // a capacity never sizes the contents
  }
  ZUNODefaultVisualizationPointsArray points(3);
  EXPECT_GE(points.GetReservedFloats(), 9);
  for (int i = 0; i < 5; ++i) points.AddPoint(1, 2, 3);  // and does not limit them
  EXPECT_EQ(points.GetPointCount(), 5);
}

TEST(HostVisualizationTessellation, DefinitionsOwnTheirListsAndKeepTheirFormat) {
  ZUNODefaultVisualizationTessellationArrayHandle array(new ZUNODefaultVisualizationTessellationArray(1));
  EXPECT_EQ(array->GetKind(), 1);
  auto* strip = new ZUNODefaultVisualizationTessellationDefinition();
  auto* list = new ZUNODynamicArray<int>{0, 3, 6, 9};
  // The definition takes over the heap-allocated list and sets the caller's pointer to null, so
  // the test must not delete it.
  strip->AddTessellationData(list);
  EXPECT_EQ(list, nullptr);  // handed over
  ZUNODynamicArray<int>* none = nullptr;
  // A null list is ignored, which is why the data count checked below is 1.
  strip->AddTessellationData(none);
  // The first argument is the format stored with this definition and handed back by GetDefinition;
  // the array holds on to the object passed as a raw pointer.
  array->AddTessellationData(2, strip);
  ZUNODefaultVisualizationTessellationDefinitionHandle triangles(new ZUNODefaultVisualizationTessellationDefinition());
  auto* corners = new ZUNODynamicArray<int>{0, 3, 6};
  triangles->AddTessellationData(corners);
  array->AddTessellationData(1, triangles.get());
  // A null definition adds no entry, so two definitions remain.
  array->AddTessellationData(1, nullptr);
  ASSERT_EQ(array->GetDefinitionCount(), 2);
  int format = 0;
  ASSERT_EQ(array->GetDefinition(0, format), strip);
  EXPECT_EQ(format, 2);
  ASSERT_EQ(strip->GetDataCount(), 1);
  EXPECT_EQ(strip->GetData(0)->std(), (std::vector<int>{0, 3, 6, 9}));
  EXPECT_EQ(strip->GetData(1), nullptr);
  EXPECT_EQ(array->GetDefinition(1, format), triangles.get());
  EXPECT_EQ(format, 1);
  // An index past the end gives null and also resets the format to 0, so the 1 from the previous
  // call does not linger.
  EXPECT_EQ(array->GetDefinition(2, format), nullptr);
  EXPECT_EQ(format, 0);
  // The array keeps its definitions alive.
  triangles = ZUNODefaultVisualizationTessellationDefinitionHandle();
  // The local handle was released just above, so reading three corners here works only because the
  // array holds its own reference.
  EXPECT_EQ(array->GetDefinition(1, format)->GetData(0)->GetSize(), 3);
}
