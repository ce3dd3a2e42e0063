// Wire-harness blocks: field order, the Harness count that ends the block,
// the curve record, counts the bytes cannot hold, and deep copies.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>

#include "HarnessPrimitiveWriter.h"
#include "SceneGraphElements.h"
#include "ZUNOJTWireHarness.h"

namespace {
using harnessw::Counts;

const JTVersion kVersions[] = {{8, 1, "JT8"}, {9, 5, "JT9"}, {10, 0, "JT10"}};
const JTVersion kJT10{10, 0, "JT10"};
const std::array<int32_t, 5> kTrailer = {61, 62, 63, 64, 65};

// Two of every record; the spine curves hold a plain and a homogeneous curve.
ByteWriter FullBlock() {
  ByteWriter w;
  harnessw::header(w, {77, 2, 1, 1, 1, 1, 2, 2});
  harnessw::harness(w, 1);
  harnessw::harness(w, 11);
  w.i32(21).i32(22).i32(23);                          // bundle
  w.i32(31).i32(32).i32(33);                          // wire values
  w.f32(0.25f).f32(0.5f).f32(0.75f).f32(1.0f);        // wire colour
  w.f32(2.5f);                                        // wire last value
  w.i32(41).i32(42);                                  // wire segment
  w.i32(51).i32(52);                                  // branch node
  harnessw::spine(w, 1, 10.0, 20.0, 30.0, 2);
  harnessw::curve(w, 3, 4, 3, 9, {0, 0, 0, 0, 1, 1, 1, 1},
                  {{{1, 2, 3, 0}}, {{4, 5, 6, 0}}, {{7, 8, 9, 0}}, {{10, 11, 12, 0}}});
  harnessw::spine(w, -1, 1.5, 2.5, 3.5, 0);
  harnessw::curve(w, 1, 2, 4, -7, {0, 0, 1, 1}, {{{1, 2, 3, 0.5}}, {{4, 5, 6, 2}}});
  w.f32(1).f32(2).f32(3);  // point 1
  w.f32(4).f32(5).f32(6);  // point 2
  harnessw::trailer(w, kTrailer);
  return w;
}

std::vector<int> Sizes(const ZUNOJTWireHarness& h) {
  return {h.harnesses.GetSize(), h.bundles.GetSize(), h.wires.GetSize(), h.wireSegments.GetSize(),
          h.branchNodes.GetSize(), h.bundleSpineCurves.GetSize(), h.points.GetSize()};
}

void ExpectFullBlock(const ZUNOJTWireHarness& h) {
  const int32_t header[8] = {77, 2, 1, 1, 1, 1, 2, 2};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(h.header[i], header[i]) << "header " << i;
  ASSERT_EQ(Sizes(h), (std::vector<int>{2, 1, 1, 1, 1, 2, 2}));
  // The fourth and fifth values read land in the fifth and fourth fields.
  const Harness& a = *h.harnesses[0];
  EXPECT_EQ((std::vector<int>{a.value1, a.value2, a.value3, a.value4, a.value5, a.value6}),
            (std::vector<int>{1, 2, 3, 5, 4, 6}));
  EXPECT_EQ(h.harnesses[1]->value4, 15);
  EXPECT_EQ(h.harnesses[1]->value5, 14);
  EXPECT_EQ((std::vector<int>{h.bundles[0]->value1, h.bundles[0]->value2, h.bundles[0]->value3}),
            (std::vector<int>{21, 22, 23}));
  const Wire& wire = *h.wires[0];
  EXPECT_EQ((std::vector<int>{wire.value1, wire.value2, wire.value3}), (std::vector<int>{31, 32, 33}));
  EXPECT_EQ((std::vector<float>{wire.color.red, wire.color.green, wire.color.blue, wire.color.alpha}),
            (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(wire.value4, 2.5f);
  EXPECT_EQ(h.wireSegments[0]->value1, 41);
  EXPECT_EQ(h.wireSegments[0]->value2, 42);
  EXPECT_EQ(h.branchNodes[0]->value1, 51);
  EXPECT_EQ(h.branchNodes[0]->value2, 52);

  // Doubles 10, 20, 30 are stored as 20, 30, 10.
  const BundleSpineCurve& s = *h.bundleSpineCurves[0];
  EXPECT_EQ(s.flag1, 1);
  EXPECT_EQ((std::vector<double>{s.value1, s.value2, s.value3}), (std::vector<double>{20, 30, 10}));
  EXPECT_EQ(s.flag2, 2);
  ASSERT_NE(s.curve, nullptr);
  EXPECT_EQ(s.curve->degree, 3);
  EXPECT_EQ(s.curve->controlPointCount, 4);
  EXPECT_EQ(s.curve->dimension, 3);
  EXPECT_EQ(s.curve->value4, 9);
  EXPECT_EQ(s.curve->knots.std(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
  ASSERT_EQ(s.curve->controlPoints.GetSize(), 4);
  EXPECT_TRUE(s.curve->homogeneousControlPoints.IsEmpty());
  EXPECT_EQ(s.curve->controlPoints[3]->x, 10);
  EXPECT_EQ(s.curve->controlPoints[3]->z, 12);

  const BundleSpineCurve& t = *h.bundleSpineCurves[1];
  EXPECT_EQ(t.flag1, -1);
  EXPECT_EQ((std::vector<double>{t.value1, t.value2, t.value3}), (std::vector<double>{2.5, 3.5, 1.5}));
  ASSERT_NE(t.curve, nullptr);
  EXPECT_EQ(t.curve->value4, -7);
  EXPECT_EQ(t.curve->knots.std(), (std::vector<double>{0, 0, 1, 1}));
  EXPECT_TRUE(t.curve->controlPoints.IsEmpty());
  ASSERT_EQ(t.curve->homogeneousControlPoints.GetSize(), 2);
  EXPECT_EQ(t.curve->homogeneousControlPoints[0]->w, 0.5);
  EXPECT_EQ(t.curve->homogeneousControlPoints[1]->x, 4);
  EXPECT_EQ(t.curve->homogeneousControlPoints[1]->w, 2);

  EXPECT_EQ(h.points[0]->x, 1);
  EXPECT_EQ(h.points[1]->z, 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(h.trailer[i], kTrailer[static_cast<size_t>(i)]) << "trailer " << i;
}

}  // namespace

TEST(WireHarness, ReadsEveryListInFileOrder) {
  const ByteWriter w = FullBlock();
  for (const JTVersion& v : kVersions) {  // the layout does not depend on the version
    SCOPED_TRACE(v.name);
    auto r = MemReader(w, v);
    ZUNOJTWireHarness h;
    h.Read(r.get());
    ExpectFullBlock(h);
    EXPECT_EQ(r->Tell(), w.size());
    EXPECT_FALSE(r->HasOverrun());
  }
}

TEST(WireHarness, HarnessCountOfZeroOrLessEndsTheBlockAfterTheHeader) {
  for (int32_t count : {0, -1, INT_MIN}) {
    SCOPED_TRACE(count);
    ByteWriter w;
    harnessw::header(w, {5, count, 1, 1, 1, 1, 0, 1});
    w.zeros(200);
    auto r = MemReader(w, kJT10);
    ZUNOJTWireHarness h;
    h.trailer[0] = 99;
    h.Read(r.get());
    EXPECT_EQ(r->Tell(), 32u);
    EXPECT_EQ(h.header[1], count);
    EXPECT_EQ(h.header[3], 1);
    EXPECT_EQ(Sizes(h), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(h.trailer[0], 99);
  }
}

TEST(WireHarness, CurveRecordOnItsOwn) {
  ZUNOJTWireHarness h;
  EXPECT_EQ(h.ReadXYZCurve(nullptr), nullptr);
  h.Read(nullptr);
  EXPECT_EQ(h.header[1], 0);

  // Degree 3 with 4 control points: 8 knots. Dimension 4 fills the
  // homogeneous list, any other dimension the plain one.
  struct Case { int32_t dimension; bool homogeneous; } cases[] = {{4, true}, {3, false}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dimension);
    ByteWriter w;
    harnessw::curve(w, 3, 4, c.dimension, 0, {0, 0, 0, 0, 1, 1, 1, 1},
                    {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}, {{9, 10, 11, 12}}, {{13, 14, 15, 16}}});
    w.i32(0x5A5A5A5A);  // not part of the curve
    auto r = MemReader(w, kJT10);
    std::unique_ptr<NurbsXYZCurve> curve(h.ReadXYZCurve(r.get()));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->knots.GetSize(), 8);
    EXPECT_EQ(r->GetRemaining(), 4u);
    if (c.homogeneous) {
      ASSERT_EQ(curve->homogeneousControlPoints.GetSize(), 4);
      EXPECT_TRUE(curve->controlPoints.IsEmpty());
      EXPECT_EQ(curve->homogeneousControlPoints[3]->w, 16);
    } else {
      ASSERT_EQ(curve->controlPoints.GetSize(), 4);
      EXPECT_TRUE(curve->homogeneousControlPoints.IsEmpty());
      EXPECT_EQ(curve->controlPoints[3]->x, 13);
      EXPECT_EQ(curve->controlPoints[3]->z, 15);
    }
  }
}

// Counts checked against the bytes that remain: a list the bytes cannot hold
// reads nothing more and keeps what came before; a negative count is none.
TEST(WireHarness, CountsTheBytesCannotHold) {
  struct Case {
    const char* name;
    std::function<void(ByteWriter&)> build;
    std::vector<int> sizes;  // harness, bundle, wire, segment, branch, spine, point
    bool overrun;
    std::function<void(const ZUNOJTWireHarness&)> check;
  };
  const Case cases[] = {
      {"bundle count beyond the bytes keeps the harness",
       [](ByteWriter& w) {
         harnessw::header(w, {0, 1, 2, 0, 0, 0, 0, 0});
         harnessw::harness(w);
         w.i32(21).i32(22).i32(23);                    // one bundle of two
       },
       {1, 0, 0, 0, 0, 0, 0}, true, nullptr},
      {"negative counts read no records and go on",
       [](ByteWriter& w) {
         harnessw::header(w, {0, 1, -1, -3, 1, INT_MIN, -2, -1});
         harnessw::harness(w);
         w.i32(41).i32(42);                            // wire segment
         harnessw::trailer(w, kTrailer);
       },
       {1, 0, 0, 1, 0, 0, 0}, false,
       [](const ZUNOJTWireHarness& h) { EXPECT_EQ(h.trailer[4], 65); }},
      {"a wire needs 32 bytes",
       [](ByteWriter& w) {
         harnessw::header(w, {0, 1, 0, 1, 0, 0, 0, 0});
         harnessw::harness(w);
         w.zeros(31);                                  // one byte short of a wire
       },
       {1, 0, 0, 0, 0, 0, 0}, true, nullptr},
      {"the next spine curve must still fit",
       [](ByteWriter& w) {
         harnessw::header(w, {0, 1, 0, 0, 0, 0, 2, 0});
         harnessw::harness(w);
         harnessw::spine(w, 0, 1, 2, 3, 0);
         harnessw::curve(w, 0, 0, 3, 0, {0.5}, {});    // one knot: 50 bytes in all
         w.zeros(40);                                  // 2 short of the next record
       },
       {1, 0, 0, 0, 0, 1, 0}, true,
       [](const ZUNOJTWireHarness& h) { EXPECT_EQ(h.bundleSpineCurves[0]->curve->knots.std(), std::vector<double>{0.5}); }},
      {"knots beyond the bytes keep the spine curve",
       [](ByteWriter& w) {
         harnessw::header(w, {0, 1, 0, 0, 0, 0, 1, 1});
         harnessw::harness(w);
         harnessw::spine(w, 3, 10, 20, 30, 4);
         harnessw::curve(w, 1000, 0, 3, 0, {1, 2, 3}, {});  // 1001 knots, 3 there
       },
       {1, 0, 0, 0, 0, 1, 0}, true,
       [](const ZUNOJTWireHarness& h) {
         const BundleSpineCurve& s = *h.bundleSpineCurves[0];
         EXPECT_EQ(s.value1, 20);
         EXPECT_EQ(s.curve->degree, 1000);
         EXPECT_TRUE(s.curve->knots.IsEmpty());
       }},
      {"homogeneous control points need 32 bytes each",
       [](ByteWriter& w) {
         harnessw::header(w, {0, 1, 0, 0, 0, 0, 1, 0});
         harnessw::harness(w);
         harnessw::spine(w, 0, 1, 2, 3, 0);
         harnessw::curve(w, 0, 2, 4, 0, {0, 0, 1}, {});
         w.zeros(48);  // two plain points' worth
       },
       {1, 0, 0, 0, 0, 1, 0}, true,
       [](const ZUNOJTWireHarness& h) {
         const NurbsXYZCurve& c = *h.bundleSpineCurves[0]->curve;
         EXPECT_EQ(c.knots.GetSize(), 3);
         EXPECT_TRUE(c.homogeneousControlPoints.IsEmpty());
         EXPECT_TRUE(c.controlPoints.IsEmpty());
       }},
      // In 32 bits INT_MAX + 1 + 1 wraps to a negative knot count, and the
      // one control point would be read as if no knots came first.
      {"degree + 1 + control points in 64 bits",
       [](ByteWriter& w) {
         harnessw::header(w, {0, 1, 0, 0, 0, 0, 1, 0});
         harnessw::harness(w);
         harnessw::spine(w, 0, 1, 2, 3, 0);
         harnessw::curve(w, INT_MAX, 1, 3, 0, {}, {{{1, 2, 3, 0}}});
       },
       {1, 0, 0, 0, 0, 1, 0}, true,
       [](const ZUNOJTWireHarness& h) {
         const NurbsXYZCurve& c = *h.bundleSpineCurves[0]->curve;
         EXPECT_TRUE(c.knots.IsEmpty());
         EXPECT_TRUE(c.controlPoints.IsEmpty());
       }},
      {"point count beyond the bytes",
       [](ByteWriter& w) {
         harnessw::header(w, {0, 1, 0, 0, 0, 1, 0, 3});
         harnessw::harness(w);
         w.i32(51).i32(52);                            // branch node
         w.f32(1).f32(2).f32(3).f32(4).f32(5).f32(6);  // two points of three
       },
       {1, 0, 0, 0, 1, 0, 0}, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    c.build(w);
    auto r = MemReader(w, kJT10);
    ZUNOJTWireHarness h;
    h.trailer[0] = 99;
    h.Read(r.get());
    EXPECT_EQ(Sizes(h), c.sizes);
    EXPECT_EQ(r->HasOverrun(), c.overrun);
    EXPECT_EQ(r->GetRemaining(), 0u);
    if (c.overrun) {
      EXPECT_EQ(h.trailer[0], 99);  // nothing after the refused list
    }
    if (c.check) c.check(h);
  }
}

// The object owns its records: a copy or an assignment copies them, so every
// destructor frees only its own (ASan reports a shared record twice freed and
// LeakSanitizer a record nobody frees).
TEST(WireHarness, CopiesAreDeep) {
  const ByteWriter w = FullBlock();
  auto r = MemReader(w, kJT10);
  auto original = std::make_unique<ZUNOJTWireHarness>();
  original->Read(r.get());

  ZUNOJTWireHarness copy(*original);
  ExpectFullBlock(copy);
  EXPECT_NE(copy.harnesses[0], original->harnesses[0]);
  EXPECT_NE(copy.bundleSpineCurves[0], original->bundleSpineCurves[0]);
  EXPECT_NE(copy.bundleSpineCurves[0]->curve, original->bundleSpineCurves[0]->curve);
  EXPECT_NE(copy.bundleSpineCurves[1]->curve->homogeneousControlPoints[0],
            original->bundleSpineCurves[1]->curve->homogeneousControlPoints[0]);
  EXPECT_NE(copy.points[0], original->points[0]);
  copy.bundleSpineCurves[0]->curve->controlPoints[0]->x = -1;
  copy.wires[0]->value1 = -1;
  EXPECT_EQ(original->bundleSpineCurves[0]->curve->controlPoints[0]->x, 1);
  EXPECT_EQ(original->wires[0]->value1, 31);

  // Assignment over an object holding records of its own, and onto itself.
  ZUNOJTWireHarness assigned;
  {
    ByteWriter small;
    harnessw::header(small, {0, 1, 0, 0, 0, 0, 0, 1});
    harnessw::harness(small);
    small.f32(1).f32(2).f32(3);  // point
    harnessw::trailer(small, kTrailer);
    auto rs = MemReader(small, kJT10);
    assigned.Read(rs.get());
    ASSERT_EQ(assigned.points.GetSize(), 1);
  }
  assigned = *original;
  const ZUNOJTWireHarness& self = assigned;
  assigned = self;
  original.reset();  // the copies outlive the original
  ExpectFullBlock(assigned);
  EXPECT_EQ(copy.wires[0]->value1, -1);

  // A spine curve and a curve copy on their own as well.
  BundleSpineCurve spine(*assigned.bundleSpineCurves[1]);
  EXPECT_NE(spine.curve, assigned.bundleSpineCurves[1]->curve);
  spine = *assigned.bundleSpineCurves[0];
  EXPECT_EQ(spine.curve->knots.GetSize(), 8);
  NurbsXYZCurve curve(*spine.curve);
  curve = *assigned.bundleSpineCurves[1]->curve;
  EXPECT_EQ(curve.homogeneousControlPoints.GetSize(), 2);
  EXPECT_TRUE(curve.controlPoints.IsEmpty());
}
