// Reading JT B-Rep and Wireframe Rep elements: envelopes by version, the
// JT 10 element with every section and its CAD-tag trailer (round trip
// through the test-side writer), wireframes, and hostile elements.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BrepTestAccess.h"
#include "BrepWriter.h"
#include "JTMemory.h"
#include "TestReaders.h"
#include "ZUNOException.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTReaderMemory.h"

namespace {

using brepw::kLag1;
using brepw::kNone;
using brepw::kNull;
using brepw::kXor1;
using Ints = std::vector<int32_t>;

// Bytes after an element, which no reader may consume.
void Sentinel(ByteWriter& w) { w.u32(0xDEADBEEF); }

// Takes over an array returned by a getter: copies n elements, then frees it, so p is invalid
// afterwards. A null p gives an empty vector, which then fails the comparison instead of crashing.
// n must not exceed the length allocated.
template <typename T>
std::vector<T> Take(T* p, int n) {
  std::vector<T> v;
  if (p) v.assign(p, p + n);
  JTMemoryFree(p);
  return v;
}

std::vector<int> Values(const ZUNODynamicArray<int>& a) { return std::vector<int>(a.begin(), a.end()); }

// ---- Envelope ------------------------------------------------------------

TEST(BrepRead, EnvelopeByVersionWithoutRegions) {
  // With no positive region count the element ends after its envelope, although the other ten
  // counts are non-zero. The envelopes come to 84 bytes for JT 8, 82 for JT 9 and 45 for JT 10.
  struct Case {
    int major;
    int regions;
    size_t envelope;  // bytes up to the end of the counts block
  } cases[] = {
      // JT 8: I32 version, U32, 11 counts, CoordF64, F64.
      {8, 0, 4 + 4 + 44 + 24 + 8},
      // JT 9: U16 version, U32, 11 counts, CoordF64, F64.
      {9, 0, 2 + 4 + 44 + 24 + 8},
      // JT 10: Char version and the counts only.
      {10, 0, 1 + 44},
      {10, -3, 1 + 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + " regions " + std::to_string(c.regions));
    ByteWriter w;
    // The version shrinks from four bytes to two to one, and its extension differs: -5 comes back
    // as -5 from JT 8 and 10, but as 0xFFFB, 65531, from JT 9.
    if (c.major < 9)
      w.i32(-5);  // version
    else if (c.major == 9)
      w.u16(0xFFFB);  // version, zero-extended
    else
      w.i8(-5);  // version, sign-extended
    if (c.major <= 9) w.u32(0x12345678);  // not kept
    w.i32(c.regions).i32(2).i32(3).i32(4).i32(5).i32(6).i32(7);  // topological counts
    w.i32(8).i32(9).i32(10).i32(11);  // surfaces, PCS, MCS, points
    if (c.major <= 9) w.f64(1).f64(2).f64(3).f64(4);  // CoordF64 and F64, not kept
    // Checks the test's own bytes first, so a later mismatch of Tell points at the reader.
    ASSERT_EQ(w.size(), c.envelope);
    // The extra four bytes let a reader that goes too far show up as a wrong position, not just an
    // overrun.
    Sentinel(w);
    auto r = MemReader(w, c.major);
    ZUNOJTBrepData b;
    b.Read(r.get());
    EXPECT_EQ(r->Tell(), c.envelope);
    EXPECT_FALSE(r->HasOverrun());
    auto f = BrepTestAccess::Fields(b);
    EXPECT_EQ(f.kind, 0);
    EXPECT_EQ(f.version, c.major == 9 ? 0xFFFB : -5);
    EXPECT_EQ(f.regions, c.regions);
    EXPECT_EQ(f.vertices, 7);
    EXPECT_EQ(f.surfaces, 8);
    EXPECT_EQ(f.pcsCurves, 9);
    EXPECT_EQ(f.mcsCurves, 10);
    EXPECT_EQ(f.points, 11);
    // The surface count of 8 is kept, yet no holder is created: the sections depend on a positive
    // region count.
    EXPECT_EQ(b.GetTopology(), nullptr);
    EXPECT_EQ(b.GetSurface(), nullptr);
    EXPECT_EQ(b.Get2DCurve(), nullptr);
    EXPECT_EQ(b.Get3DCurve(), nullptr);
    EXPECT_EQ(b.GetPointsData(), nullptr);
  }
}

TEST(BrepRead, FreshHolderAndNullReader) {
  ZUNOJTBrepData b;
  // A null reader must leave the holder as constructed; the values below are therefore the initial
  // ones.
  b.Read(nullptr);
  b.ReadFreeCurve(nullptr);
  auto f = BrepTestAccess::Fields(b);
  EXPECT_EQ(f.kind, 0);
  EXPECT_EQ(f.version, 0);
  EXPECT_EQ(b.GetLayer(), -1);
  EXPECT_EQ(b.GetColor().red, 3.4028235e38f);
  EXPECT_EQ(b.GetColor().alpha, 3.4028235e38f);
  EXPECT_TRUE(b.GetName().isEmpty());
  // Filled beforehand to show that the call empties its arguments when there are no tags.
  ZUNODynamicArray<int> a1{1}, a2{2}, a3{3};
  b.GetCADTagArrays(a1, a2, a3);
  EXPECT_TRUE(a1.IsEmpty() && a2.IsEmpty() && a3.IsEmpty());
}

// ---- Trailer ---------------------------------------------------------------

// A JT 10 element with one region and nothing else, then the trailer.
ByteWriter RegionOnlyElement(uint32_t flag, int tagCount, const Ints& tags1, const Ints& tags2) {
  // One region and zero for the other ten counts, so the three region packets are followed
  // straight by the trailer.
  brepw::Element e(10);
  e.raw().i8(1);                                              // version
  e.raw().i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);  // topological counts
  e.raw().i32(0).i32(0).i32(0).i32(0);                       // geometric counts
  e.ints({0}, kLag1).ints({0}, kLag1).ints({42}, kLag1);     // region first/last shell, tag
  for (int i = 0; i < 7; ++i) e.raw().i32(100 + i);          // not kept
  e.raw().u32(flag);
  // The tag block exists for flag 1 alone, and its packets for a positive count. The writer
  // repeats both conditions the reader has to apply; otherwise the end position would differ.
  if (flag == 1) {
    e.raw().i8(3).i32(-1).i32(tagCount);  // CAD-tag version, not kept, tag count
    if (tagCount > 0) {
      e.ints(tags1, kNull).ints(tags2, kNone);
      // Two values whatever the tag count, even for six tags; the reader has to step over the
      // packet by its own length.
      e.doubles({0.5, 0.25});  // 64-bit tag values, not kept
    }
  }
  return e.raw();
}

TEST(BrepRead, Jt10TrailerAndCadTags) {
  const Ints tags1 = {11, 12, 13, 17, 19, 23}, tags2 = {21, 22, 20, 24, 9, 25};
  struct Case {
    const char* name;
    uint32_t flag;
    int tagCount;
    Ints expect1, expect2;
  } cases[] = {
      {"flag0", 0, 2, {}, {}},
      {"flag2", 2, 2, {}, {}},
      {"flag1_no_tags", 1, 0, {}, {}},
      {"flag1_negative_tags", 1, -4, {}, {}},
      {"flag1_tags", 1, 6, tags1, tags2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w = RegionOnlyElement(c.flag, c.tagCount, tags1, tags2);
    const size_t end = w.size();
    Sentinel(w);
    auto r = MemReader(w, 10);
    ZUNOJTBrepData b;
    b.Read(r.get());
    // For flags 0 and 2 this proves that reading stops straight after the flag.
    EXPECT_EQ(r->Tell(), end);
    ASSERT_NE(b.GetTopology(), nullptr);
    EXPECT_EQ(b.GetTopology()->GetRegionTag(0), 42);
    EXPECT_EQ(b.GetTopology()->GetShellFirstFaceIndex(0), -1);  // no shell block
    // The third array starts with a 7 to show that it is emptied as well, though no tag packet
    // fills it.
    ZUNODynamicArray<int> a1, a2, a3{7};
    b.GetCADTagArrays(a1, a2, a3);
    EXPECT_EQ(Values(a1), c.expect1);
    EXPECT_EQ(Values(a2), c.expect2);
    EXPECT_TRUE(a3.IsEmpty());
  }
}

// Each entity array holds at most one value per entity of its kind, and an
// entity count no packet could deliver from the bytes left is corrupt.
TEST(BrepRead, EntityCountsBoundTheirArrays) {
  // Builds an element with a chosen region count and, independently, the number of values in the
  // region packets. The two differing is what the second case tests.
  auto element = [](int32_t regions, const Ints& tags, int32_t faces) {
    brepw::Element e(10);
    e.raw().i8(1);
    e.raw().i32(regions).i32(0).i32(faces).i32(0).i32(0).i32(0).i32(0);  // topological counts
    e.raw().i32(0).i32(0).i32(0).i32(0);                                // geometric counts
    e.ints(Ints(tags.size(), 0), kLag1).ints(Ints(tags.size(), 0), kLag1).ints(tags, kLag1);
    // For 1 << 24 faces no packet is written: the count alone has to be refused against the few
    // bytes left.
    if (faces > 0 && faces < 100)
      for (int a = 0; a < 5; ++a) e.ints(Ints(static_cast<size_t>(faces), 1), kLag1);
    for (int i = 0; i < 8; ++i) e.raw().i32(0);  // trailer, flag 0
    return e.raw();
  };
  // Two tags fit two regions, but for one region the same packets hold one value too many.
  struct Case { const char* name; int32_t regions; Ints tags; int32_t faces; bool throws; } cases[] = {
      {"arrays at their counts", 2, {41, 42}, 3, false},
      {"a region array longer than its count", 1, {41, 42}, 3, true},
      {"a face count no bytes can hold", 2, {41, 42}, 1 << 24, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w = element(c.regions, c.tags, c.faces);
    auto r = MemReader(w, 10);
    ZUNOJTBrepData b;
    if (c.throws) {
      EXPECT_THROW(b.Read(r.get()), Zk_Exception);
      continue;
    }
    b.Read(r.get());
    EXPECT_EQ(r->Tell(), w.size());
    EXPECT_EQ(b.GetTopology()->GetRegionTag(1), 42);
    EXPECT_EQ(b.GetTopology()->GetFaceTag(2), 1);
  }
}

// ---- Whole JT 10 element -----------------------------------------------------

// Topology arrays 1..26 of the fixture: six values each, so that a wrong
// predictor would change entries 4 and 5.
Ints TopologyArray(int a) { return {a * 10 + 1, a * 10 + 3, a * 10 + 2, a * 10 + 7, a * 10 + 5, a * 10 + 9}; }
// Arrays 12, 16 and 20, read back through GetFaceReverseNormalFlag, GetLoopAntiHFlag and
// GetCoedgeMCSCurveReversedFlag, use the xor predictor; the shell flag, array 7, does not.
int TopologyPredictor(int a) { return a == 12 || a == 16 || a == 20 ? kXor1 : kLag1; }

// Every topology array of the fixture, entry by entry, through its getter.
void ExpectTopologyArrays(const ZUNOJTTopologyData* t) {
  ASSERT_NE(t, nullptr);
  // The order is that of the packets in the element: getters[a - 1] must read back
  // TopologyArray(a). Array 3, for instance, is 31, 33, 32, 37, 35, 39 and belongs to
  // GetRegionTag. Moving an entry breaks the pairing.
  const std::vector<std::function<int(int)>> getters = {
      [&](int i) { return t->GetRegionFirstShellIndex(i); },   [&](int i) { return t->GetRegionLastShellIndex(i); },
      [&](int i) { return t->GetRegionTag(i); },               [&](int i) { return t->GetShellFirstFaceIndex(i); },
      [&](int i) { return t->GetShellLastFaceIndex(i); },      [&](int i) { return t->GetShellTag(i); },
      [&](int i) { return t->GetShellFlag(i); },               [&](int i) { return t->GetFaceFirstLoopIndex(i); },
      [&](int i) { return t->GetFaceLastLoopIndex(i); },       [&](int i) { return t->GetFaceSurfaceIndex(i); },
      [&](int i) { return t->GetFaceTag(i); },                 [&](int i) { return t->GetFaceReverseNormalFlag(i); },
      [&](int i) { return t->GetLoopFirstCoedgeIndex(i); },    [&](int i) { return t->GetLoopLastCoedgeIndex(i); },
      [&](int i) { return t->GetLoopTag(i); },                 [&](int i) { return t->GetLoopAntiHFlag(i); },
      [&](int i) { return t->GetCoedgeEdgeIndex(i); },         [&](int i) { return t->GetCoedgePCSIndex(i); },
      [&](int i) { return t->GetCoedgeTag(i); },               [&](int i) { return t->GetCoedgeMCSCurveReversedFlag(i); },
      [&](int i) { return t->GetEdgeStartVertex(i); },         [&](int i) { return t->GetEdgeEndVertex(i); },
      [&](int i) { return t->GetMCSCurveIndex(i); },           [&](int i) { return t->GetEdgeTag(i); },
  };
  for (int a = 1; a <= 24; ++a) {
    SCOPED_TRACE("topology array " + std::to_string(a));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(getters[a - 1](i), TopologyArray(a)[i]);
    // Six values are stored, so 6 is the first index out of range.
    EXPECT_EQ(getters[a - 1](6), -1);
  }
  // Arrays 25 and 26 have no getter in the list; the last one is read directly, and it would be
  // wrong if an earlier packet had been skipped or read twice.
  EXPECT_EQ(Values(BrepTestAccess::VertexArray(*t, 1)), TopologyArray(26));
  EXPECT_EQ(t->GetLoopAntiHFlagArraySize(), 6);
}

struct Jt10Fixture {
  ByteWriter bytes;
  size_t end = 0;

  // Pass 0 to leave out the shell block: the shell count becomes 0 and arrays 4 to 7 are not
  // written. The other counts stay the same.
  explicit Jt10Fixture(int shells = 1) {
    brepw::Element e(10);
    // The predictors are asked of the writer made for this JT version rather than fixed here.
    const int ep = e.entityPredictor(), ip = e.indexPredictor();
    e.raw().i8(2);                                                  // version
    // Six entities of each topological kind and surface, as the arrays hold.
    e.raw().i32(6).i32(shells ? 6 : 0).i32(6).i32(6).i32(6).i32(6).i32(6);  // regions .. vertices
    e.raw().i32(6).i32(3).i32(2).i32(3);                                    // surfaces, PCS, MCS, points
    for (int a = 1; a <= 26; ++a) {
      if (a >= 4 && a <= 7 && shells < 1) continue;
      e.ints(TopologyArray(a), TopologyPredictor(a));
    }
    // Surfaces.
    e.knotRecord({1, 0, 0, 1}, {{0}, {}, {}, {1}}, ip);            // U categories
    // The fourth flag is left out and has to be taken as 0. Surface 1 falls in category 2 and
    // surface 0 in none.
    e.knotRecord({0, 0, 1}, {{}, {}, {1}}, ip);                    // V categories, three flags
    e.ints({7, 8, 1, 2, 3, 4}, ep);                                // base types
    // Two surfaces are described fully: 3 x 2 points of degrees 2 and 1, and 4 x 3 points of
    // degrees 3 and 2. The degree arrays run on beyond them; the point-count arrays don't.
    e.ints({2, 3, 1, 1, 3}, ep).ints({1, 2, 2, 2, 2}, ep);         // U, V degrees
    e.ints({3, 4}, ep).ints({2, 3}, ep);                           // U, V control-point counts
    e.ints({3, 4, 4, 3, 3}, ep);                                   // dimensions
    e.ints({5, 6, 7, 8, 9, 10}, kLag1);                            // reserved
    // Weights are listed by control-point number; a number that isn't listed weighs 1.0.
    e.weightRecord(77, {4, 9}, {0.5, 2.0}, ip);
    std::vector<double> cps;
    // 54 is three doubles for each of 3 * 2 + 4 * 3 = 18 points. Surface 1 has dimension 4, but
    // its fourth component isn't here: weights travel in the weight record.
    for (int k = 0; k < 54; ++k) cps.push_back(k * 0.5);
    e.doubles(cps);
    e.doubles({0.25, 0.5, 0.75});  // U knots
    e.doubles({0.125, 0.375});     // V knots
    // PCS curves: domain loop and UV curves, no box loop.
    e.raw().i32(1).i32(0).i32(1);
    // The flags above announce this packet and the two UV packets; for the box loop, whose flag is
    // 0, nothing is written between them.
    e.ints({0, 5, 6, 7}, kLag1);  // domain-loop indices
    e.ints({1}, kLag1).ints({2}, kLag1);  // UV-curve indices, codes
    e.knotRecord({0, 1}, {{}, {2}}, ip);
    // Base types, degrees, point counts, dimensions and reserved values of three curves. Just the
    // last is rational, with dimension 3 in 2D.
    e.ints({1, 1, 2}, ep).ints({1, 1, 2}, ep).ints({2, 2, 3}, ep).ints({2, 2, 3}, ep).ints({0, 0, 0}, ep);
    // Weight numbers run over rational curves alone, so number 0 is the first point of curve 2,
    // not of curve 0.
    e.weightRecord(0, {0}, {0.5}, ip);
    e.doubles({0.0, 0.1, 0.2, 0.3, 0.4, 0.5});
    e.doubles({0.6});
    // MCS curves.
    e.knotRecord({0, 0, 0, 0}, {}, ip);
    e.ints({3, 3}, ep).ints({1, 3}, ep).ints({2, 4}, ep).ints({3, 4}, ep).ints({0, 0}, ep);
    e.weightRecord(1, {1, 2}, {0.5}, ip);  // weights shorter than numbers
    std::vector<double> mcs;
    // Descending values make an offset visible: curve 0 uses 2 * 3 = 6 of them, so curve 1 starts
    // at -6.
    for (int k = 0; k < 18; ++k) mcs.push_back(-k);
    e.doubles(mcs);
    e.doubles({});
    // Points.
    for (float v : {1.0f, 2.0f, 3.0f, -1.5f, 0.25f, 8.0f, 0.0f, 0.0f, 1e6f}) e.raw().f32(v);
    // Trailer with CAD tags.
    for (int i = 0; i < 7; ++i) e.raw().i32(0);
    e.raw().u32(1).i8(1).i32(0).i32(2);
    e.ints({901, 902}, kNull).ints({903, 904}, kNone).doubles({1.0, 2.0});
    bytes = e.raw();
    // Taken before the sentinel is appended, so it marks the end of the element proper.
    end = bytes.size();
    Sentinel(bytes);
  }
};

TEST(BrepRead, Jt10ElementRoundTrip) {
  Jt10Fixture f;
  auto r = MemReader(f.bytes, 10);
  ZUNOJTBrepData b;
  b.Read(r.get());
  EXPECT_EQ(r->Tell(), f.end);
  EXPECT_FALSE(r->HasOverrun());
  EXPECT_EQ(BrepTestAccess::Fields(b).version, 2);

  ExpectTopologyArrays(b.GetTopology());
  EXPECT_EQ(b.GetTopology()->GetCoedgeCount(), 6);

  const ZUNOJTSurfaceData* s = b.GetSurface();
  ASSERT_NE(s, nullptr);
  int category = -1;
  EXPECT_TRUE(s->IsNonTrivialUKnots(0, category));
  EXPECT_EQ(category, 0);
  EXPECT_TRUE(s->IsNonTrivialUKnots(1, category));
  EXPECT_EQ(category, 3);
  EXPECT_FALSE(s->IsNonTrivialVKnots(0, category));
  EXPECT_TRUE(s->IsNonTrivialVKnots(1, category));
  EXPECT_EQ(category, 2);
  EXPECT_EQ(s->GetSurfaceBaseType(1), 8);
  EXPECT_EQ(s->GetSurfaceBaseType(5), 4);
  EXPECT_EQ(s->GetSurfaceBaseType(6), -1);  // beyond the count
  EXPECT_EQ(s->GetUdegrees(1), 3);
  EXPECT_EQ(s->GetVCtpCounts(1), 3);
  EXPECT_EQ(s->GetSurfDimensions(1), 4);
  EXPECT_EQ(s->GetSurfReserved(1), 6);
  const ctpntWeight* sw = BrepTestAccess::Weights(*s);
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->leadingValue, 77);
  EXPECT_EQ(sw->WeightOf(4), 0.5);
  EXPECT_EQ(sw->WeightOf(9), 2.0);
  EXPECT_EQ(sw->WeightOf(5), 1.0);
  EXPECT_EQ(BrepTestAccess::ControlPoints(*s).GetSize(), 54);
  EXPECT_EQ(BrepTestAccess::Knots(*s, true).std(), (std::vector<double>{0.25, 0.5, 0.75}));
  EXPECT_EQ(BrepTestAccess::Knots(*s, false).std(), (std::vector<double>{0.125, 0.375}));
  // Surface 0: 3 x 2 points, degrees (2, 1): V fastest.
  EXPECT_EQ(Take(s->GetSurfControlPoints(0, 0, 1.0, nullptr), 3), (std::vector<double>{0.0, 0.5, 1.0}));

  const ZUNOJT2DCurveData* pcs = b.Get2DCurve();
  ASSERT_NE(pcs, nullptr);
  EXPECT_EQ(pcs->GetDomainLoopFlag(), 1);
  EXPECT_EQ(pcs->GetBoxLoopFlag(), 0);
  EXPECT_EQ(pcs->GetUVCurveFlag(), 1);
  EXPECT_EQ(Values(pcs->GetDomainLoopIndex()), (std::vector<int>{0, 5, 6, 7}));
  EXPECT_TRUE(pcs->GetBoxLoopIndex().IsEmpty());
  EXPECT_EQ(Values(pcs->GetUVCurveCodes()), (std::vector<int>{2}));
  EXPECT_TRUE(pcs->IsCu2DNonTrivKnots(2, category));
  EXPECT_EQ(category, 1);
  EXPECT_EQ(pcs->GetCu2DDimensions(2), 3);
  EXPECT_EQ(Take(pcs->GetCu2DWeights(2), 3), (std::vector<double>{0.5, 1.0, 1.0}));

  const ZUNOJT3DCurveData* mcs = b.Get3DCurve();
  ASSERT_NE(mcs, nullptr);
  EXPECT_EQ(mcs->GetCu3DBaseType(0), 3);
  EXPECT_EQ(mcs->GetCu3DBaseType(1), 3);
  EXPECT_EQ(mcs->GetCu3DCtpCounts(1), 4);
  EXPECT_FALSE(mcs->IsCu3DNonTriKnots(0, category));
  // Curve 1 holds rational points 0..3; only number 1 has a weight, number 2
  // has none in the shorter weights packet.
  EXPECT_EQ(Take(mcs->GetCu3DWeights(1), 4), (std::vector<double>{1.0, 0.5, 1.0, 1.0}));
  EXPECT_EQ(Take(mcs->GetCu3DCtpnts(1, 1.0), 3), (std::vector<double>{-6.0, -7.0, -8.0}));

  const ZUNOJTPointData* p = b.GetPointsData();
  ASSERT_NE(p, nullptr);
  // The stored floats have exact double values, so plain equality holds after widening.
  EXPECT_EQ(Take(p->getPointCooord(1), 3), (std::vector<double>{-1.5, 0.25, 8.0}));
  EXPECT_EQ(Take(p->getPointCooord(2), 3), (std::vector<double>{0.0, 0.0, 1e6}));
  EXPECT_EQ(p->getPointCooord(3), nullptr);

  ZUNODynamicArray<int> a1, a2, a3;
  b.GetCADTagArrays(a1, a2, a3);
  EXPECT_EQ(Values(a1), (std::vector<int>{901, 902}));
  EXPECT_EQ(Values(a2), (std::vector<int>{903, 904}));
  EXPECT_TRUE(a3.IsEmpty());
}

// A JT 8 or 9 element with one entity of each kind, all packets of version 1.
struct Jt9Fixture {
  ByteWriter bytes;
  size_t end = 0;

  // Differs from the JT 10 layout in the header, with a wider version, an unused U32 and four
  // unused doubles, and at the end, where the points close the element with no trailer.
  explicit Jt9Fixture(int major) {
    brepw::Element e(major);
    const int ep = e.entityPredictor(), ip = e.indexPredictor();
    if (major < 9)
      e.raw().i32(7);  // version
    else
      e.raw().u16(7);  // version
    e.raw().u32(0);                                             // not kept
    // Six entities of each topological kind and surface, as the arrays hold.
    e.raw().i32(6).i32(6).i32(6).i32(6).i32(6).i32(6).i32(6);  // regions .. vertices
    e.raw().i32(6).i32(1).i32(1).i32(3);                       // surfaces, PCS, MCS, points
    e.raw().f64(1).f64(2).f64(3).f64(4);                       // CoordF64 and F64, not kept
    for (int a = 1; a <= 26; ++a) e.ints(TopologyArray(a), TopologyPredictor(a));
    // Surface; sets and arrays of six entries, so that the predictors show.
    e.knotRecord({1, 0, 0, 1}, {{0, 3, 7, 12, 20, 31}, {}, {}, {1, 2, 4, 8, 16, 32}}, ip);
    e.knotRecord({0, 0, 0, 0}, {}, ip);
    e.ints({9, 8, 6, 3, 1, 0}, ep);                               // base types
    e.ints({3, 1, 4, 1, 5, 9}, ep).ints({1, 7, 1, 8, 2, 8}, ep);  // U, V degrees
    // The point counts hold one entry, so surface 0 is the one that can be evaluated: 4 x 2 points
    // of degrees 3 and 1.
    e.ints({4}, ep).ints({2}, ep);                                // U, V control-point counts
    e.ints({4}, ep);                                              // dimensions
    e.ints({5, 6, 8, 11, 15, 20}, kLag1);                         // reserved
    // The numbers are squares and the weights run from 2 to 7, so number 25, the fifth, has to
    // give 6.
    e.weightRecord(3, {1, 4, 9, 16, 25, 36}, {2, 3, 4, 5, 6, 7}, ip);
    std::vector<double> cps;
    // Eight points of three coordinates each.
    for (int k = 0; k < 24; ++k) cps.push_back(k);
    e.doubles(cps).doubles({}).doubles({});
    // PCS curve: no trivial curves, straight to the knot categories.
    e.raw().i32(0).i32(0).i32(0);
    e.knotRecord({0, 0, 1, 0}, {{}, {}, {0}}, ip);
    e.ints({1}, ep).ints({2}, ep).ints({4}, ep).ints({2}, ep).ints({0}, ep);
    e.weightRecord(0, {}, {}, ip);
    // Four points of two coordinates, then the single stored knot that category 2 needs for p = 2,
    // n = 4: n - p - 1 = 1.
    e.doubles({0, 1, 2, 3, 4, 5, 6, 7}).doubles({7});
    // MCS curve.
    e.knotRecord({0, 0, 0, 0}, {}, ip);
    e.ints({5}, ep).ints({1}, ep).ints({2}, ep).ints({3}, ep).ints({0}, ep);
    e.weightRecord(0, {}, {}, ip);
    e.doubles({10, 11, 12, 13, 14, 15}).doubles({});
    for (int k = 0; k < 9; ++k) e.raw().f32(k * 0.5f);  // points
    bytes = e.raw();
    end = bytes.size();
    Sentinel(bytes);
  }
};

TEST(BrepRead, Jt8And9ElementsThroughVersion1Packets) {
  for (int major : {8, 9}) {
    SCOPED_TRACE(major);
    Jt9Fixture f(major);
    auto r = MemReader(f.bytes, major);
    ZUNOJTBrepData b;
    b.Read(r.get());
    EXPECT_EQ(r->Tell(), f.end);
    EXPECT_FALSE(r->HasOverrun());
    EXPECT_EQ(BrepTestAccess::Fields(b).version, 7);
    ExpectTopologyArrays(b.GetTopology());

    ZUNOJTSurfaceData* s = b.GetSurface();
    ASSERT_NE(s, nullptr);
    const nonTrivialKnotVector* u = BrepTestAccess::Categories(*s, true);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(std::vector<int>(u->sets[0].begin(), u->sets[0].end()), (std::vector<int>{0, 3, 7, 12, 20, 31}));
    EXPECT_EQ(std::vector<int>(u->sets[3].begin(), u->sets[3].end()), (std::vector<int>{1, 2, 4, 8, 16, 32}));
    auto a = BrepTestAccess::Of(*s, true);
    EXPECT_EQ(Values(*a.baseTypes), (std::vector<int>{9, 8, 6, 3, 1, 0}));
    EXPECT_EQ(Values(*a.degrees), (std::vector<int>{3, 1, 4, 1, 5, 9}));
    EXPECT_EQ(Values(*BrepTestAccess::Of(*s, false).degrees), (std::vector<int>{1, 7, 1, 8, 2, 8}));
    EXPECT_EQ(Values(*a.reserved), (std::vector<int>{5, 6, 8, 11, 15, 20}));
    const ctpntWeight* w = BrepTestAccess::Weights(*s);
    EXPECT_EQ(w->leadingValue, 3);
    EXPECT_EQ(w->WeightOf(25), 6.0);
    EXPECT_EQ(w->WeightOf(36), 7.0);
    // Rational 4 x 2 surface of degrees (3, 1): V fastest; JT 8 and 9 ignore the weights argument.
    double weights[8] = {2, 2, 2, 2, 2, 2, 2, 2};
    // Storage runs U fastest, so point (u, v) is number u + 4 * v. The second point handed out is
    // (0, 1), number 4, whose values start at 12.
    EXPECT_EQ(Take(s->GetSurfControlPoints(0, 0, 1.0, weights), 6), (std::vector<double>{0, 1, 2, 12, 13, 14}));
    // Numbers 1 and 4 carry weights 2 and 3; handed out V fastest.
    EXPECT_EQ(Take(s->GetSurfWeights(0), 8), (std::vector<double>{1, 3, 2, 1, 1, 1, 1, 1}));

    const ZUNOJT2DCurveData* pcs = b.Get2DCurve();
    ASSERT_NE(pcs, nullptr);
    EXPECT_EQ(pcs->GetDomainLoopFlag(), 0);
    int cursor = 0, count = 0;
    double* knots = nullptr;
    int* mults = nullptr;
    pcs->GetCu2DKnot(0, cursor, count, knots, mults);
    EXPECT_EQ(Take(knots, count), (std::vector<double>{0, 7, 1}));  // category 2, p = 2, n = 4
    EXPECT_EQ(Take(mults, count), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(cursor, 1);

    ASSERT_NE(b.Get3DCurve(), nullptr);
    EXPECT_EQ(Take(b.Get3DCurve()->GetCu3DCtpnts(0, 1.0), 6), (std::vector<double>{10, 11, 12, 13, 14, 15}));
    ASSERT_NE(b.GetPointsData(), nullptr);
    EXPECT_EQ(Take(b.GetPointsData()->getPointCooord(2), 3), (std::vector<double>{3.0, 3.5, 4.0}));
    // JT 8 and 9 elements have no tags, so the prefilled arrays must come back empty.
    ZUNODynamicArray<int> a1{1}, a2{2}, a3{3};
    b.GetCADTagArrays(a1, a2, a3);
    EXPECT_TRUE(a1.IsEmpty() && a2.IsEmpty() && a3.IsEmpty());
  }
}

TEST(BrepRead, ShellBlockFollowsItsCount) {
  Jt10Fixture f(0);
  auto r = MemReader(f.bytes, 10);
  ZUNOJTBrepData b;
  b.Read(r.get());
  EXPECT_EQ(r->Tell(), f.end);
  ASSERT_NE(b.GetTopology(), nullptr);
  EXPECT_EQ(b.GetTopology()->GetShellFirstFaceIndex(0), -1);
  // Were the shell packets still expected, the face arrays would be shifted by four packets and
  // this value, 89, would land elsewhere.
  EXPECT_EQ(b.GetTopology()->GetFaceFirstLoopIndex(5), TopologyArray(8)[5]);
}

TEST(BrepRead, EveryPrefixFailsCleanly) {
  Jt10Fixture f;
  // The full length f.end is excluded, being the one that succeeds; n = 0 is an empty input.
  for (size_t n = 0; n < f.end; ++n) {
    SCOPED_TRACE(n);
    ByteWriter prefix;
    prefix.raw(f.bytes.bytes().data(), n);
    auto r = MemReader(prefix, 10);
    ZUNOJTBrepData b;
    bool threw = false;
    // Another exception type isn't caught and would fail the test. A short read may instead return
    // normally with the overrun flag set, which also counts as a reported failure.
    try {
      b.Read(r.get());
    } catch (const Zk_Exception&) {
      threw = true;
    }
    EXPECT_TRUE(threw || r->HasOverrun());
  }
}

TEST(BrepRead, HostileCounts) {
  // Element with one MCS curve only: region 1, then the knot record.
  auto element = [](std::function<void(brepw::Element&)> mcsBlock, int points) {
    brepw::Element e(10);
    e.raw().i8(1);
    e.raw().i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
    // Surfaces and PCS curves are absent, so the MCS block follows the region packets at once and
    // the points come after it.
    e.raw().i32(0).i32(0).i32(1).i32(points);
    e.ints({0}, kLag1).ints({0}, kLag1).ints({0}, kLag1);
    mcsBlock(e);
    return e.raw();
  };
  // A correct remainder for one curve of degree 1 with two points: six coordinates, no weights and
  // no knots.
  auto restOfMcs = [](brepw::Element& e) {
    e.ints({3}, kNull).ints({1}, kNull).ints({2}, kNull).ints({3}, kNull).ints({0}, kNull);
    e.weightRecord(0, {}, {}, kLag1);
    e.doubles({1, 2, 3, 4, 5, 6}).doubles({});
  };
  // The first count asks for 0x10000000 flags with two ints left, and the second for three with
  // two left. A negative count reads as no flags, and the curve after it must still be right. For
  // 0x7fffffff points, the byte count no longer fits 32 bits and the data isn't there.
  struct Case {
    const char* name;
    std::function<void(brepw::Element&)> mcs;
    int points;
    bool throws;
  } cases[] = {
      {"huge_flag_count", [](brepw::Element& e) { e.raw().i32(0x10000000).i32(1).i32(1); }, 0, true},
      {"flag_count_past_end", [](brepw::Element& e) { e.raw().i32(3).i32(0).i32(0); }, 0, true},
      {"negative_flag_count", [&](brepw::Element& e) { e.raw().i32(-2); restOfMcs(e); }, 0, false},
      {"huge_point_count", [&](brepw::Element& e) { e.knotRecord({0, 0, 0, 0}, {}, kLag1); restOfMcs(e); },
       0x7fffffff, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w = element(c.mcs, c.points);
    auto r = MemReader(w, 10);
    ZUNOJTBrepData b;
    if (c.throws) {
      EXPECT_THROW(b.Read(r.get()), Zk_Exception);
      continue;
    }
    for (int i = 0; i < 8; ++i) w.i32(0);  // trailer, flag 0
    // A second reader is needed because r was made before the trailer was appended.
    auto r2 = MemReader(w, 10);
    b.Read(r2.get());
    EXPECT_EQ(r2->Tell(), w.size());
    ASSERT_NE(b.Get3DCurve(), nullptr);
    EXPECT_EQ(BrepTestAccess::Categories(*b.Get3DCurve())->flags.GetSize(), 0);
    EXPECT_EQ(b.Get3DCurve()->GetCu3DDegrees(0), 1);
  }
}

// ---- Wireframe --------------------------------------------------------------

TEST(BrepRead, WireframeElements) {
  // The cases cover each version without curves, with free curves alone and with an MCS curve.
  // Flag 1 brings tags in JT 10 only; in JT 8 and 9 the element ends at the flag.
  struct Case {
    const char* name;
    int major;
    int freeCurves, mcsCurves;
    uint32_t flag;
  } cases[] = {
      {"jt8_empty", 8, 0, 0, 0},
      {"jt9_empty", 9, 0, 0, 1},
      {"jt10_empty", 10, 0, 0, 0},
      {"jt8_free_curves", 8, 2, 0, 0},
      {"jt9_free_curves", 9, 2, 0, 1},
      {"jt10_free_curves", 10, 2, 0, 0},
      {"jt8_curves", 8, 3, 1, 1},
      {"jt9_curves", 9, 3, 1, 0},
      {"jt10_curves_and_tags", 10, 3, 1, 1},
      {"jt9_negative_mcs_count", 9, 0, -1, 0},
      {"jt10_negative_mcs_count", 10, 0, -1, 0},
  };
  const Ints free1 = {4, 8, 15, 16, 23, 42}, free2 = {1, 1, 2, 3, 5, 8};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    brepw::Element e(c.major);
    // JT 8 has no version field in this element and starts with the free-curve count.
    if (c.major == 9) e.raw().u16(1);   // version
    if (c.major > 9) e.raw().i8(1);     // version
    e.raw().i32(c.freeCurves).i32(c.mcsCurves);
    if (c.freeCurves > 0) {
      // JT 8: a packet of the file's version with Lag1; JT 9: a version-2
      // packet with Lag1; JT 10: version 2 without predictor.
      if (c.major == 8) e.ints(free1, kLag1).ints(free2, kLag1);
      if (c.major == 9) e.ints2(free1, kLag1).ints2(free2, kLag1);
      if (c.major > 9) e.ints2(free1, kNull).ints2(free2, kNull);
    }
    // Any non-zero count writes the block, the negative one included: the reader consumes it as it
    // would for a positive count.
    if (c.mcsCurves != 0) {
      const int ep = e.entityPredictor();
      e.knotRecord({0, 0, 0, 1}, {{}, {}, {}, {0}}, e.indexPredictor());
      e.ints({5}, ep).ints({3}, ep).ints({6}, ep).ints({3}, ep).ints({0}, ep);
      e.weightRecord(0, {}, {}, e.indexPredictor());
      // Six points of three coordinates, and the four knots category 3 stores for p = 3, n = 6.
      e.doubles(std::vector<double>(18, 2.0)).doubles({0, 1, 2, 3});
    }
    e.raw().i32(9).u32(c.flag);
    if (c.flag == 1 && c.major > 9) {
      e.raw().i8(1).i32(0).i32(1);  // CAD-tag version, not kept, tag count
      e.ints({77}, kNull).ints({78}, kNone).doubles({3.0});
    }
    ByteWriter w = e.raw();
    const size_t end = w.size();
    Sentinel(w);
    auto r = MemReader(w, c.major);
    ZUNOJTBrepData b;
    b.ReadFreeCurve(r.get());
    EXPECT_EQ(r->Tell(), end);
    auto f = BrepTestAccess::Fields(b);
    EXPECT_EQ(f.kind, 2);
    // The free-curve count is found in the field that holds the edge count for a B-rep.
    EXPECT_EQ(f.edges, c.freeCurves);
    EXPECT_EQ(f.mcsCurves, c.mcsCurves);
    EXPECT_EQ(Values(BrepTestAccess::FreeCurves1(b)), c.freeCurves > 0 ? free1 : Ints{});
    EXPECT_EQ(Values(BrepTestAccess::FreeCurves2(b)), c.freeCurves > 0 ? free2 : Ints{});
    EXPECT_EQ(b.GetTopology(), nullptr);
    EXPECT_EQ(b.GetSurface(), nullptr);
    ZUNODynamicArray<int> a1, a2, a3;
    b.GetCADTagArrays(a1, a2, a3);
    EXPECT_EQ(Values(a1), c.flag == 1 && c.major > 9 ? Ints{77} : Ints{});
    if (c.mcsCurves == 0) {
      EXPECT_EQ(b.Get3DCurve(), nullptr);
      continue;
    }
    const ZUNOJT3DCurveData* mcs = b.Get3DCurve();
    ASSERT_NE(mcs, nullptr);
    // With a count of -1 the block was read, yet index 0 is out of range and gives -1.
    EXPECT_EQ(mcs->GetCu3DBaseType(0), c.mcsCurves > 0 ? 5 : -1);  // the count stored in the curves
    if (c.mcsCurves < 1) continue;
    int cursor = 0, count = 0;
    double* knots = nullptr;
    int* mults = nullptr;
    mcs->GetCu3DKnot(0, cursor, count, knots, mults);
    EXPECT_EQ(Take(knots, count), (std::vector<double>{0, 1, 2, 3}));  // category 3: all stored
    EXPECT_EQ(Take(mults, count), (std::vector<int>{3, 1, 1, 3}));
    EXPECT_EQ(cursor, 4);
  }
}

// ---- Holder operations ---------------------------------------------------------

TEST(BrepHolder, CadTagArraysIntoOwnArraysAndDump) {
  ByteWriter w = RegionOnlyElement(1, 2, {5, 6}, {7, 8});
  auto r = MemReader(w, 10);
  ZUNOJTBrepData b;
  b.Read(r.get());
  // The three copies go into one array in turn; the third source is empty, so the 5, 6 and 7, 8
  // copied earlier are gone.
  ZUNODynamicArray<int> a{1, 2, 3};
  b.GetCADTagArrays(a, a, a);  // the last copy wins
  EXPECT_TRUE(a.IsEmpty());
  ZUNODynamicArray<int> x, y, z;
  b.GetCADTagArrays(x, y, z);
  EXPECT_EQ(Values(x), (std::vector<int>{5, 6}));
  EXPECT_EQ(Values(y), (std::vector<int>{7, 8}));

  const std::string path = "brep_dump_test.txt";
  BrepTestAccess::Dump(b, path.c_str());
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The comparison is exact to the byte, including the spaces before line breaks and the blank
  // lines at the end. With one region and no geometry, every count printed is 0.
  EXPECT_EQ(text.str(),
            "Geometry Data ********** \nSurface count = 0 \nMCS count = 0 \nPCS count = 0 \nPoint count = 0 \n"
            "Deg Edges = 0 \nDeg Coedges = 0 \nVertex count from Initialization = 0 \n"
            "Surface Area = 0.000000 \n\n\n\n\n");
  std::remove(path.c_str());
}

}  // namespace
