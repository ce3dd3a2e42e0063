// Control points, weights, trivial PCS segments, simple getters, points and
// topology queries of the B-rep data objects over hand-built fixtures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BrepTestAccess.h"
#include "JTMemory.h"

namespace {

void Fill(ZUNODynamicArray<int>& a, std::initializer_list<int> v) { a = ZUNODynamicArray<int>(v); }

// Owns a JTMemoryAlloc array handed out by a getter.
template <typename T>
std::vector<T> Take(T* p, int n) {
  // The getters return no length, so n is the caller's knowledge of how many values were
  // allocated. Null gives an empty vector, which is why an expected {} stands for a null result.
  // The array is freed here, so the pointer must not be used again.
  std::vector<T> v;
  if (p) v.assign(p, p + n);
  JTMemoryFree(p);
  return v;
}

// Control point k of a fixture is (10k, 10k + 1, 10k + 2).
void NumberedPoints(ZUNODynamicArray<double>& a, int points, int perPoint) {
  // Clearing first lets a test refill an array with fewer points. Point 3 becomes (30, 31, 32), so
  // a value in a result tells which point and coordinate it came from.
  a.Clear();
  for (int k = 0; k < points; ++k)
    for (int c = 0; c < perPoint; ++c) a.Add(10.0 * k + c);
}

// The order of the IDs is the order expected in the getter's output.
std::vector<double> PointsOf(std::initializer_list<int> ids, double scale = 1.0) {
  std::vector<double> v;
  for (int k : ids)
    for (int c = 0; c < 3; ++c) v.push_back((10.0 * k + c) * scale);
  return v;
}

// Surfaces: s0 rational 1x2 points, s1 plain 1x1, s2 rational 2x3 (points 3..8).
struct Surfaces {
  // Points of all surfaces lie in one array, so the offset of a surface is the sum of nu * nv
  // before it: 0 for s0, 2 for s1, 3 for s2. The degrees du and dv apply to s2 alone.
  ZUNOJTSurfaceData s;
  explicit Surfaces(int major, int du = 2, int dv = 2) : s(major) {
    auto u = BrepTestAccess::Of(s, true), v = BrepTestAccess::Of(s, false);
    *u.count = 3;
    Fill(*u.degrees, {1, 1, du});
    Fill(*v.degrees, {1, 1, dv});
    Fill(*u.ctpCounts, {1, 1, 2});
    Fill(*v.ctpCounts, {2, 1, 3});
    // Dimension 4 marks a rational surface, yet each stored point still has three values; the
    // weights are kept in a separate object.
    Fill(*u.dimensions, {4, 3, 4});
    NumberedPoints(*u.controlPoints, 9, 3);
  }
};

// With nu = 2 and nv = 3, output point 1 is u = 0, v = 1, stored at 1 * 2 + 0 = 2 within s2, which
// is point 5. File order is kept just when both degrees are 1 and the layout is 0.
TEST(BrepSurfaceGetters, ControlPointOrder) {
  struct Case {
    const char* name;
    int major, du, dv, layout;
    double scale;
    bool weights;
    std::vector<double> expected;
  } cases[] = {
      // Output point u*nv + v is stored point v*nu + u of the surface.
      {"v_fastest", 10, 2, 2, 0, 1.0, false, PointsOf({3, 5, 7, 4, 6, 8})},
      {"bilinear_file_order", 10, 1, 1, 0, 1.0, false, PointsOf({3, 4, 5, 6, 7, 8})},
      {"bilinear_layout1_reordered", 10, 1, 1, 1, 1.0, false, PointsOf({3, 5, 7, 4, 6, 8})},
      {"mixed_degrees_reordered", 10, 1, 3, 0, 1.0, false, PointsOf({3, 5, 7, 4, 6, 8})},
      {"scaled", 10, 2, 2, 0, 0.5, false, PointsOf({3, 5, 7, 4, 6, 8}, 0.5)},
      {"jt9_ignores_weights", 9, 2, 2, 0, 1.0, true, PointsOf({3, 5, 7, 4, 6, 8})},
  };
  // These are all powers of two, so dividing by them is exact and the results can be compared for
  // equality.
  const double weights[6] = {2.0, 4.0, 0.5, 1.0, 8.0, 0.25};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surfaces f(c.major, c.du, c.dv);
    EXPECT_EQ(Take(f.s.GetSurfControlPoints(2, c.layout, c.scale, c.weights ? const_cast<double*>(weights) : nullptr),
                   18),
              c.expected);
  }
  // JT 10 divides each output point by its weight after scaling.
  Surfaces f(10);
  std::vector<double> expected = PointsOf({3, 5, 7, 4, 6, 8}, 2.0);
  // The weights are indexed by output point, not by stored point: k / 3 gives the three
  // coordinates of one output point the same weight.
  for (int k = 0; k < 18; ++k) expected[k] /= weights[k / 3];
  EXPECT_EQ(Take(f.s.GetSurfControlPoints(2, 0, 2.0, const_cast<double*>(weights)), 18), expected);
  // The offset of s1 is s0's two points.
  EXPECT_EQ(Take(f.s.GetSurfControlPoints(1, 0, 1.0, nullptr), 3), PointsOf({2}));
}

// Weights are stored sparsely by point number, and a rational point without an entry gets 1.0. A
// surface that is not rational gives null instead.
TEST(BrepSurfaceGetters, Weights) {
  Surfaces f(10);
  auto* w = new ctpntWeight();
  // Numbers count rational points only: s0 has 0 and 1, s2 has 2..7.
  w->weights.Insert(1, 3.0);
  w->weights.Insert(2, 0.5);
  w->weights.Insert(5, 2.0);
  // The surface owns w from here on. It stays usable below because f lives to the end of the test.
  BrepTestAccess::Of(f.s, true).weights->reset(w);
  EXPECT_EQ(Take(f.s.GetSurfWeights(0), 2), (std::vector<double>{1.0, 3.0}));
  EXPECT_EQ(f.s.GetSurfWeights(1), nullptr);
  // File order (0.5, 1, 1, 2, 1, 1) handed out V fastest.
  EXPECT_EQ(Take(f.s.GetSurfWeights(2), 6), (std::vector<double>{0.5, 1.0, 1.0, 1.0, 2.0, 1.0}));

  Surfaces linear(10, 1, 1);
  // A copy is needed because f's surface already owns w; two owners of one object would delete it
  // twice.
  BrepTestAccess::Of(linear.s, true).weights->reset(new ctpntWeight(*w));
  EXPECT_EQ(Take(linear.s.GetSurfWeights(2), 6), (std::vector<double>{0.5, 1.0, 1.0, 2.0, 1.0, 1.0}));

  // An object without entries still yields six ones for a rational surface, not null.
  Surfaces empty(10);
  BrepTestAccess::Of(empty.s, true).weights->reset(new ctpntWeight());
  EXPECT_EQ(Take(empty.s.GetSurfWeights(2), 6), std::vector<double>(6, 1.0));
}

// Counts must be checked one by one, before they are multiplied or summed. -2 times -3 is 6, just
// what s2 should have; -1 times 1 would move the offset back by one point; and 0x7fffffff squared
// does not fit in 32 bits. With 8 points stored, s2, which needs points 3 to 8, is one short.
TEST(BrepSurfaceGetters, HostileCountsGiveNull) {
  struct Case {
    const char* name;
    std::initializer_list<int> nu, nv;
    int points, index;
  } cases[] = {
      {"points_short", {1, 1, 2}, {2, 1, 3}, 8, 2},
      {"earlier_surface_too_big", {1, 100, 2}, {2, 100, 3}, 9, 2},
      {"negative_count", {1, 1, -2}, {2, 1, -3}, 9, 2},
      {"earlier_negative_count", {1, -1, 2}, {2, 1, 3}, 9, 2},
      {"huge_product", {1, 1, 0x7fffffff}, {2, 1, 0x7fffffff}, 9, 2},
      {"index_equal_to_count", {1, 1, 2}, {2, 1, 3}, 9, 3},
      {"negative_index", {1, 1, 2}, {2, 1, 3}, 9, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surfaces f(10);
    auto u = BrepTestAccess::Of(f.s, true), v = BrepTestAccess::Of(f.s, false);
    Fill(*u.ctpCounts, c.nu);
    Fill(*v.ctpCounts, c.nv);
    NumberedPoints(*u.controlPoints, c.points, 3);
    EXPECT_EQ(f.s.GetSurfControlPoints(c.index, 0, 1.0, nullptr), nullptr);
    EXPECT_EQ(f.s.GetSurfWeights(c.index), nullptr);
  }
}

// PCS curves 0..3 are NURBS with 2, 1, 3 and 2 control points.
struct PcsCurves {
  ZUNOJT2DCurveData c;
  BrepTestAccess::Trivial2D t;
  PcsCurves() : t(BrepTestAccess::TrivialOf(c)) {
    auto n = BrepTestAccess::Of(c);
    *n.count = 30;
    n.ctpCounts->Resize(30);
    (*n.ctpCounts)[0] = 2;
    (*n.ctpCounts)[1] = 1;
    (*n.ctpCounts)[2] = 3;
    (*n.ctpCounts)[3] = 2;
    // The 16 values are eight UV points, as many as the counts 2 + 1 + 3 + 2 call for.
    for (int k = 0; k < 16; ++k) n.controlPoints->Add(k);
    *t.domainLoopFlag = 1;
    // The side is the position in the list modulo 4: curve 7 at position 0 is side 0, and curve 5
    // at position 5 is side 1. Curve 3 also has NURBS points, but being listed here makes it a
    // segment.
    Fill(*t.domainLoopIndices, {7, 8, 3, 9, 1, 5});
    *t.boxLoopFlag = 1;
    // Four positions make one box, so curves 10 to 13 belong to box 0, curves 14 to 17 to box 1,
    // and curve 9 would start box 2. It is also in the domain loop, which is looked up first.
    Fill(*t.boxLoopIndices, {10, 11, 12, 13, 14, 15, 16, 17, 9});
    // Each box has four values, the low corner and then the high one: box 1 runs from (1, 2) to
    // (3, 4).
    for (double v : {0.1, 0.2, 0.3, 0.4, 1.0, 2.0, 3.0, 4.0}) t.boxCorners->Add(v);
    *t.uvCurveFlag = 1;
    // Each curve is paired with the code at the same position. Curve 14 is listed with code 0 too,
    // but the box loop takes precedence.
    Fill(*t.uvCurveIndices, {20, 21, 22, 23, 24, 25, 14});
    Fill(*t.uvCurveCodes, {0, 1, 2, 3, 4, -1, 0});
  }
};

// Sides run from the low corner: 0 along low v, 1 along high u, 2 back along high v, 3 back along
// low u. An orientation other than 1 does not just swap the ends of a side; the whole box is
// walked the other way from its high-u, low-v corner, so side 1 reversed is (1, 2) to (1, 4),
// which lies on low u.
TEST(BrepPcsGetters, TrivialSegments) {
  struct Case {
    const char* name;
    int curve, orientation;
    std::vector<double> expected;
  } cases[] = {
      {"domain_side0", 7, 1, {0, 0, 2, 0}},
      {"domain_side1", 8, 1, {2, 0, 2, 1}},
      {"domain_side2", 3, 1, {2, 1, 0, 1}},
      {"domain_side3", 9, 1, {0, 1, 0, 0}},
      {"domain_position5_is_side1", 5, 1, {2, 0, 2, 1}},
      {"box0_side0", 10, 1, {0.1, 0.2, 0.3, 0.2}},
      {"box1_side0", 14, 1, {1, 2, 3, 2}},
      {"box1_side1", 15, 1, {3, 2, 3, 4}},
      {"box1_side2", 16, 1, {3, 4, 1, 4}},
      {"box1_side3", 17, 1, {1, 4, 1, 2}},
      {"box1_side0_reversed", 14, 0, {3, 2, 1, 2}},
      {"box1_side1_reversed", 15, 0, {1, 2, 1, 4}},
      {"box1_side2_reversed", 16, 2, {1, 4, 3, 4}},
      {"box1_side3_reversed", 17, -1, {3, 4, 3, 2}},
      {"uv_code0", 20, 1, {0, 0, 2, 0}},
      {"uv_code1", 21, 1, {2, 0, 2, 1}},
      {"uv_code2", 22, 1, {2, 1, 0, 1}},
      {"uv_code3", 23, 1, {0, 1, 0, 0}},
      {"uv_code4_none", 24, 1, {}},
      {"uv_code_negative_none", 25, 1, {}},
  };
  // Domain and UV-code sides take their corners from these ranges, while box sides use the stored
  // corners.
  double uRange[2] = {0, 2}, vRange[2] = {0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PcsCurves f;
    // A trivial segment has no stored control points, so the cursor must come back unchanged or
    // the next NURBS curve would start at the wrong place.
    int cursor = 5;
    EXPECT_EQ(Take(f.c.GetCu2DCtpnts(c.curve, c.orientation, cursor, uRange, vRange), 4), c.expected);
    EXPECT_EQ(cursor, 5);
  }
}

TEST(BrepPcsGetters, NurbsPointsFollowTheCursor) {
  PcsCurves f;
  double uRange[2] = {0, 2}, vRange[2] = {0, 1};
  // The cursor counts values, not points, so two points move it by 4. It is what locates a curve's
  // points, so a caller has to visit the NURBS curves in stored order and pass the same variable
  // on.
  int cursor = 0;
  // Curve 1 sits in the domain loop (a segment), so walk 0, 2 with the cursor.
  EXPECT_EQ(Take(f.c.GetCu2DCtpnts(0, 1, cursor, uRange, vRange), 4), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(cursor, 4);
  EXPECT_EQ(Take(f.c.GetCu2DCtpnts(2, 1, cursor, uRange, vRange), 6), (std::vector<double>{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(cursor, 10);
  // A flag other than 1 disables its list: curve 3 becomes a NURBS curve.
  *f.t.domainLoopFlag = 0;
  EXPECT_EQ(Take(f.c.GetCu2DCtpnts(3, 1, cursor, uRange, vRange), 4), (std::vector<double>{10, 11, 12, 13}));
  EXPECT_EQ(cursor, 14);
  // Two points from 14 would leave the 16 stored values.
  EXPECT_EQ(f.c.GetCu2DCtpnts(2, 1, cursor, uRange, vRange), nullptr);
  EXPECT_EQ(cursor, 14);
  cursor = -1;
  EXPECT_EQ(f.c.GetCu2DCtpnts(0, 1, cursor, uRange, vRange), nullptr);
  // Index 30 equals the curve count and is refused like -1, with the cursor untouched.
  cursor = 0;
  EXPECT_EQ(f.c.GetCu2DCtpnts(30, 1, cursor, uRange, vRange), nullptr);
  EXPECT_EQ(f.c.GetCu2DCtpnts(-1, 1, cursor, uRange, vRange), nullptr);
  EXPECT_EQ(cursor, 0);
}

TEST(BrepPcsGetters, HostileTrivialLists) {
  double uRange[2] = {0, 2}, vRange[2] = {0, 1};
  int cursor = 0;
  PcsCurves f;
  // Curve 9 is listed in the box loop at position 8, whose corners 8..11 are
  // absent (the domain loop, which lists it first, is switched off).
  *f.t.domainLoopFlag = 0;
  EXPECT_EQ(f.c.GetCu2DCtpnts(9, 1, cursor, uRange, vRange), nullptr);
  // A UV-code side cannot be placed without the ranges.
  EXPECT_EQ(f.c.GetCu2DCtpnts(20, 1, cursor, nullptr, vRange), nullptr);
  // The index list still has seven entries but one code is left, so curve 21 at position 1 has
  // none.
  f.t.uvCurveCodes->Resize(1);
  EXPECT_EQ(f.c.GetCu2DCtpnts(21, 1, cursor, uRange, vRange), nullptr);
  EXPECT_EQ(cursor, 0);
}

// Numbering skips curves that are not rational. Curve 1 has dimension 2 and its five points take
// no numbers, so curve 2 covers numbers 2 to 4 and gets 0.25, 1.0 and 4.0.
TEST(BrepCurveGetters, WeightsCountRationalPointsOnly) {
  ZUNOJT2DCurveData pcs;
  auto p = BrepTestAccess::Of(pcs);
  *p.count = 3;
  Fill(*p.ctpCounts, {2, 5, 3});
  Fill(*p.dimensions, {3, 2, 3});
  p.controlPoints->Resize(20);
  p.weights->reset(new ctpntWeight());
  (*p.weights)->weights.Insert(2, 0.25);
  (*p.weights)->weights.Insert(4, 4.0);
  EXPECT_EQ(Take(pcs.GetCu2DWeights(2), 3), (std::vector<double>{0.25, 1.0, 4.0}));
  EXPECT_EQ(Take(pcs.GetCu2DWeights(0), 2), (std::vector<double>{1.0, 1.0}));
  EXPECT_EQ(pcs.GetCu2DWeights(1), nullptr);
  EXPECT_EQ(pcs.GetCu2DWeights(3), nullptr);

  ZUNOJT3DCurveData mcs;
  auto m = BrepTestAccess::Of(mcs);
  *m.count = 3;
  Fill(*m.ctpCounts, {2, 1, 3});
  // In 3D, dimension 4 is the rational one, where the 2D curves use 3.
  Fill(*m.dimensions, {4, 3, 4});
  NumberedPoints(*m.controlPoints, 6, 3);
  m.weights->reset(new ctpntWeight());
  (*m.weights)->weights.Insert(3, 9.0);
  EXPECT_EQ(Take(mcs.GetCu3DWeights(2), 3), (std::vector<double>{1.0, 9.0, 1.0}));
  EXPECT_EQ(mcs.GetCu3DWeights(1), nullptr);
  // The point offset counts the points of all earlier curves, the weight offset those of rational
  // ones: curve 2 starts at point 3 but at weight number 2.
  EXPECT_EQ(Take(mcs.GetCu3DCtpnts(2, 2.0), 9), PointsOf({3, 4, 5}, 2.0));
  EXPECT_EQ(Take(mcs.GetCu3DCtpnts(1, 1.0), 3), PointsOf({2}));
  // Three points from offset 3 need 18 values.
  m.controlPoints->Resize(17);
  EXPECT_EQ(mcs.GetCu3DCtpnts(2, 1.0), nullptr);
  // The weights are refused together with the points they belong to.
  EXPECT_EQ(mcs.GetCu3DWeights(2), nullptr);
  Fill(*m.ctpCounts, {2, -1, 3});
  NumberedPoints(*m.controlPoints, 6, 3);
  EXPECT_EQ(mcs.GetCu3DCtpnts(2, 1.0), nullptr);
  EXPECT_EQ(mcs.GetCu3DCtpnts(3, 1.0), nullptr);
}

// Count 2, arrays of three entries (one past the count) or one entry.
TEST(BrepSimpleGetters, IndexMustLieInsideCountAndArray) {
  ZUNOJTSurfaceData s(10);
  ZUNOJT2DCurveData c2;
  ZUNOJT3DCurveData c3;
  // The lambdas hold references to the three objects, so the table also sees the arrays and counts
  // changed further down.
  std::vector<std::pair<std::string, std::function<int(int)>>> getters = {
      {"GetSurfaceBaseType", [&](int i) { return s.GetSurfaceBaseType(i); }},
      {"GetUdegrees", [&](int i) { return s.GetUdegrees(i); }},
      {"GetVdegrees", [&](int i) { return s.GetVdegrees(i); }},
      {"GetUCtpCounts", [&](int i) { return s.GetUCtpCounts(i); }},
      {"GetVCtpCounts", [&](int i) { return s.GetVCtpCounts(i); }},
      {"GetSurfDimensions", [&](int i) { return s.GetSurfDimensions(i); }},
      {"GetSurfReserved", [&](int i) { return s.GetSurfReserved(i); }},
      {"GetCu2DBaseType", [&](int i) { return c2.GetCu2DBaseType(i); }},
      {"GetCu2DDegree", [&](int i) { return c2.GetCu2DDegree(i); }},
      {"GetCu2DCtpCount", [&](int i) { return c2.GetCu2DCtpCount(i); }},
      {"GetCu2DDimensions", [&](int i) { return c2.GetCu2DDimensions(i); }},
      {"GetCu2DReserved", [&](int i) { return c2.GetCu2DReserved(i); }},
      {"GetCu3DBaseType", [&](int i) { return c3.GetCu3DBaseType(i); }},
      {"GetCu3DDegrees", [&](int i) { return c3.GetCu3DDegrees(i); }},
      {"GetCu3DCtpCounts", [&](int i) { return c3.GetCu3DCtpCounts(i); }},
      {"GetCu3DCtpDimensions", [&](int i) { return c3.GetCu3DCtpDimensions(i); }},
      {"GetCu3DReserved", [&](int i) { return c3.GetCu3DReserved(i); }},
  };
  // The parameter is a copy, but its members are pointers, so the writes reach the data object
  // behind it.
  auto fill = [](BrepTestAccess::Nurbs a) {
    *a.count = 2;
    for (auto* arr : {a.baseTypes, a.degrees, a.ctpCounts, a.dimensions, a.reserved}) Fill(*arr, {40, 41, 42});
  };
  fill(BrepTestAccess::Of(s, true));
  fill(BrepTestAccess::Of(s, false));
  fill(BrepTestAccess::Of(c2));
  fill(BrepTestAccess::Of(c3));
  for (const auto& g : getters) {
    SCOPED_TRACE(g.first);
    EXPECT_EQ(g.second(0), 40);
    EXPECT_EQ(g.second(1), 41);
    // The arrays do hold a third entry, 42, so it is the count that refuses this index.
    EXPECT_EQ(g.second(2), -1);  // equal to the count
    EXPECT_EQ(g.second(-1), -1);
  }
  // Counts larger than the arrays: the array bounds the index too.
  for (auto a : {BrepTestAccess::Of(s, true), BrepTestAccess::Of(s, false), BrepTestAccess::Of(c2),
                 BrepTestAccess::Of(c3)}) {
    *a.count = 5;
    for (auto* arr : {a.baseTypes, a.degrees, a.ctpCounts, a.dimensions, a.reserved}) Fill(*arr, {40});
  }
  for (const auto& g : getters) {
    SCOPED_TRACE(g.first);
    EXPECT_EQ(g.second(0), 40);
    EXPECT_EQ(g.second(1), -1);
  }
}

TEST(BrepPointData, PointWidenedOrNull) {
  ZUNOJTPointData p;
  BrepTestAccess::Points(p).Add(CoordF32{1.5f, -2.25f, 0.1f});
  BrepTestAccess::Points(p).Add(CoordF32{3, 4, 5});
  BrepTestAccess::PointCount(p) = 2;
  // Widening keeps the float's rounding: 0.1f as a double is not 0.1, so the expected value is
  // widened the same way.
  EXPECT_EQ(Take(p.getPointCooord(0), 3),
            (std::vector<double>{1.5, -2.25, static_cast<double>(0.1f)}));
  EXPECT_EQ(Take(p.getPointCooord(1), 3), (std::vector<double>{3, 4, 5}));
  EXPECT_EQ(p.getPointCooord(2), nullptr);
  EXPECT_EQ(p.getPointCooord(-1), nullptr);
  BrepTestAccess::PointCount(p) = 3;  // a count above the stored points
  EXPECT_EQ(p.getPointCooord(2), nullptr);
}

// The map lists for each edge the coedges that use it. It has to be built before partners can be
// found, and -1 stands for no partner.
TEST(BrepTopology, PartnerCoedges) {
  ZUNOJTTopologyData t;
  // Edge 5 is used by coedges 2 and 9, edge 7 by 4 and 7, edge 8 by 5, 6 and 8, edge 3 by 0 alone.
  Fill(BrepTestAccess::CoedgeEdges(t), {3, 1, 5, 1, 7, 8, 8, 7, 8, 5});
  EXPECT_EQ(t.GetPartnerCoedgeIndex(2, 5), -1);  // map not built
  t.ProcessEdgeCoedgeMapForRegion();
  t.ProcessEdgeCoedgeMapForRegion();  // built once: no duplicate entries
  EXPECT_EQ(t.GetPartnerCoedgeIndex(2, 5), 9);
  EXPECT_EQ(t.GetPartnerCoedgeIndex(9, 5), 2);
  EXPECT_EQ(t.GetPartnerCoedgeIndex(0, 3), -1);
  EXPECT_EQ(t.GetPartnerCoedgeIndex(2, 6), -1);
  // Three users: the lowest other than the one asked for.
  EXPECT_EQ(t.GetPartnerCoedgeIndex(5, 8), 6);
  EXPECT_EQ(t.GetPartnerCoedgeIndex(6, 8), 5);
  // Coedges 4 and 7 use edge 7, and the lower position is returned.
  EXPECT_EQ(t.GetFirstEdgePositionFromIndex(7), 4);
  EXPECT_EQ(t.GetFirstEdgePositionFromIndex(2), -1);

  ZUNOJTTopologyData pair;
  Fill(BrepTestAccess::CoedgeEdges(pair), {5, 5});
  pair.ProcessEdgeCoedgeMapForRegion();
  EXPECT_EQ(pair.GetPartnerCoedgeIndex(0, 5), 1);
  // Coedge 0 is a valid partner, so callers have to test for -1 and not for zero.
  EXPECT_EQ(pair.GetPartnerCoedgeIndex(1, 5), 0);
  ZUNOJTTopologyData empty;
  empty.ProcessEdgeCoedgeMapForRegion();
  EXPECT_EQ(empty.GetFirstEdgePositionFromIndex(0), -1);
  EXPECT_EQ(empty.GetPartnerCoedgeIndex(0, 0), -1);
}

TEST(BrepTopology, IndexedGettersOutsideTheirArray) {
  ZUNOJTTopologyData t;
  Fill(BrepTestAccess::RegionFirstShells(t), {4, 6});
  Fill(BrepTestAccess::CoedgeEdges(t), {9});
  EXPECT_EQ(t.GetRegionFirstShellIndex(1), 6);
  EXPECT_EQ(t.GetRegionFirstShellIndex(2), -1);
  EXPECT_EQ(t.GetRegionFirstShellIndex(-1), -1);
  EXPECT_EQ(t.GetCoedgeEdgeIndex(0), 9);
  EXPECT_EQ(t.GetCoedgeEdgeIndex(1), -1);
  // Every other getter over its empty array.
  for (int i : {-1, 0, 1}) {
    SCOPED_TRACE(i);
    // With empty arrays even index 0 is out of range, so all three indexes must give -1.
    for (int v : {t.GetRegionLastShellIndex(i), t.GetRegionTag(i), t.GetShellFirstFaceIndex(i),
                  t.GetShellLastFaceIndex(i), t.GetShellTag(i), t.GetShellFlag(i), t.GetFaceFirstLoopIndex(i),
                  t.GetFaceLastLoopIndex(i), t.GetFaceSurfaceIndex(i), t.GetFaceTag(i),
                  t.GetFaceReverseNormalFlag(i), t.GetLoopFirstCoedgeIndex(i), t.GetLoopLastCoedgeIndex(i),
                  t.GetLoopTag(i), t.GetLoopAntiHFlag(i), t.GetCoedgePCSIndex(i), t.GetCoedgeTag(i),
                  t.GetCoedgeMCSCurveReversedFlag(i), t.GetEdgeStartVertex(i), t.GetEdgeEndVertex(i),
                  t.GetMCSCurveIndex(i), t.GetEdgeTag(i)})
      EXPECT_EQ(v, -1);
  }
  EXPECT_EQ(t.GetLoopAntiHFlagArraySize(), 0);
}

}  // namespace
