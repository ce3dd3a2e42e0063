// Leader geometry of PMI polylines: leader directions, dimension arrow
// directions, the origin test at segment ends and the trimming of segments
// (on an entity's own polyline and on a list given to an annotation), with
// empty and one-vertex segments. Polylines are read from bytes of the
// test-side element writer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnnotationAccess.h"
#include "JTPMILeaderGeometry.h"
#include "PMIEntityReading.h"
#include "ZUNOJTAnnotation.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTPMIPolyline.h"
#include "ZUNOJTVisualArrow.h"

namespace {
using P = ZUNOPoint3D;
using Segment = std::vector<P>;
using Segments = ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>;

// Every segment gets its own points array, empty ones too, so positions in the list stay the same
// as in the input. Coordinates are narrowed to float here, which is why results computed from them
// are compared with 1e-6.
Segments MakeSegments(const std::vector<Segment>& list) {
  Segments segments;
  for (const Segment& s : list) {
    ZUNODefaultVisualizationPointsArrayHandle points(new ZUNODefaultVisualizationPointsArray());
    for (const P& p : s)
      points->AddPoint(static_cast<float>(p.GetX()), static_cast<float>(p.GetY()), static_cast<float>(p.GetZ()));
    segments.Add(points);
  }
  return segments;
}

// The reverse of MakeSegments. n counts vertices, so vertex k starts at float 3 * k. Callers
// compare the result exactly, which works because the coordinates of those lists are small whole
// numbers that float holds without loss.
std::vector<Segment> Read(const Segments& segments) {
  std::vector<Segment> list;
  for (const auto& s : segments) {
    const float* xyz = nullptr;
    int n = 0;
    s->GetPoints(xyz, n);
    Segment points;
    for (int k = 0; k < n; ++k) points.emplace_back(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
    list.push_back(points);
  }
  return list;
}

// An entity read with the given segments as its polyline (one 2D text when
// withText), its vertices written consecutively after the index list.
std::unique_ptr<ZUNOJTGenericEntity> EntityWith(const std::vector<Segment>& list, bool withText = false) {
  pmiw::Entity e;
  e.type = 130;
  if (withText) e.texts = {{1, 2}};
  int32_t at = 0;
  // The index list starts with 0 and gets the running vertex count after each segment, so it has
  // one entry more than there are segments. Segments of 2, 0, 1 and 2 vertices give 0, 2, 2, 3, 5;
  // the repeated 2 is the empty segment.
  e.polyline.indices.push_back(at);
  for (const Segment& s : list) {
    at += static_cast<int32_t>(s.size());
    e.polyline.indices.push_back(at);
    for (const P& p : s)
      for (double c : {p.GetX(), p.GetY(), p.GetZ()}) e.polyline.floats.push_back(static_cast<float>(c));
  }
  // Counts floats, not vertices: five vertices give 15.
  e.polyline.floatCount = static_cast<int32_t>(e.polyline.floats.size());
  return ReadEntity(e);
}

std::vector<Segment> EntitySegments(const ZUNOJTGenericEntity& e) {
  Segments segments;
  e.GetPMIVisualPolylines(segments);
  return Read(segments);
}

// The default tolerance suits values passed through unchanged; comparisons of values that went
// through float pass 1e-6.
void ExpectPoint(const P& got, const P& want, double tolerance = 1e-12) {
  EXPECT_NEAR(got.GetX(), want.GetX(), tolerance);
  EXPECT_NEAR(got.GetY(), want.GetY(), tolerance);
  EXPECT_NEAR(got.GetZ(), want.GetZ(), tolerance);
}

// Three unit pieces along x, each starting where the previous one ends. A point such as (1,0,0)
// therefore touches two segments, the end of kS0 and the start of kS1, and the trimming cases
// depend on this.
const Segment kS0 = {{0, 0, 0}, {1, 0, 0}};
const Segment kS1 = {{1, 0, 0}, {2, 0, 0}};
const Segment kS2 = {{2, 0, 0}, {3, 0, 0}};
const Segment kEmpty = {};
// Out of tolerance of every vertex used below, so passing it as a, b or origin means that this
// point matches nothing.
const P kFar(50, 50, 50);
}  // namespace

// The other tests hand their segments to an entity through the same bytes, so a failure here makes
// their entity results meaningless.
TEST(PMILeaderGeometry, EntityPolylineRoundTrip) {
  const std::vector<Segment> list = {kS0, kEmpty, {{5, 5, 5}}, kS2};
  EXPECT_EQ(EntitySegments(*EntityWith(list)), list);
}

// The direction runs from the given end point to the segment's other vertex and has unit length.
// For the vertex (1.0005,0,0) the expected value is (-1,2,0) / sqrt 5, measured from the point
// asked for, (1,0,0), and not from the stored vertex. A later one-vertex segment at the end hides
// the direction that kS0 would have given.
TEST(PMILeaderGeometry, LeaderDirection) {
  struct Case {
    const char* name;
    std::vector<Segment> segments;
    // A zero direction stands for no leader found as well as for a one-vertex segment; the
    // function has no separate result for the two.
    P end, direction;
  } cases[] = {
      {"no segment ends there", {kS0, kS1}, {5, 5, 5}, {0, 0, 0}},
      {"the later of two wins", {{{0, 4, 0}, {1, 0, 0}}, {{4, 0, 0}, {1, 0, 0}}}, {1, 0, 0}, {1, 0, 0}},
      {"within 0.001", {{{0, 2, 0}, {1.0005, 0, 0}}}, {1, 0, 0}, {-0.4472135954999579, 0.8944271909999159, 0}},
      {"outside 0.001", {{{0, 2, 0}, {1.002, 0, 0}}}, {1, 0, 0}, {0, 0, 0}},
      {"a first vertex is no end", {{{1, 0, 0}, {0, 2, 0}}}, {1, 0, 0}, {0, 0, 0}},
      {"one vertex at the end: the null vector", {kS0, {{1, 0, 0}}}, {1, 0, 0}, {0, 0, 0}},
      {"empty segments are passed over", {kS0, kEmpty}, {1, 0, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPoint(jt::pmi::LeaderDir(MakeSegments(c.segments), c.end), c.direction, 1e-6);
    ExpectPoint(EntityWith(c.segments)->GetLeaderDir(c.end), c.direction, 1e-6);
  }
}

// A point at a segment's first or last vertex gives the unit direction towards the neighbouring
// vertex, so (0,0,0) on the path to (0,10,0) gives (0,1,0). A point away from the vertices can
// still match the line through a piece. For (20,0.5,0) the result is (10,0.5,0) / sqrt 100.25,
// which runs from the last vertex (10,0,0) to the point.
TEST(PMILeaderGeometry, DimensionArrowDirection) {
  struct Case {
    const char* name;
    std::vector<Segment> segments;
    P point;
    // Not a plain distance for points matched by line: with 0.01, (20,0.5,0) is accepted although
    // it lies 0.5 off the line, while (5,1,0) is refused.
    float tolerance;
    bool found;
    P direction;
  } cases[] = {
      {"at the last vertex", {{{0, 0, 0}, {10, 0, 0}}}, {10, 0, 0}, 0.01f, true, {-1, 0, 0}},
      {"within the tolerance", {{{0, 0, 0}, {10, 0, 0}}}, {10.05, 0, 0}, 0.1f, true, {-1, 0, 0}},
      {"at the first vertex", {{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}}}, {0, 0, 0}, 0.01f, true, {0, 1, 0}},
      {"the last segment first", {{{5, 0, 0}, {10, 0, 0}}, {{10, 5, 0}, {10, 0, 0}}}, {10, 0, 0}, 0.01f, true,
       {0, 1, 0}},
      {"fewer than two vertices are ignored", {{{10, 0, 0}}, kEmpty}, {10, 0, 0}, 0.01f, false, {9, 9, 9}},
      {"on the line beyond the first vertex", {{{0, 0, 0}, {10, 0, 0}}}, {-5, 0, 0}, 0.01f, true, {1, 0, 0}},
      {"on the line beyond the last vertex", {{{0, 0, 0}, {10, 0, 0}}}, {15, 0, 0}, 0.01f, true, {-1, 0, 0}},
      {"nearly on the last piece", {{{0, 5, 0}, {0, 0, 0}, {10, 0, 0}}}, {20, 0.5, 0}, 0.01f, true,
       {0.9987523388778445, 0.04993761694389223, 0}},
      {"off every line", {{{0, 0, 0}, {10, 0, 0}}}, {5, 1, 0}, 0.01f, false, {9, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Preset to 9 so that the cases without a match show that the output is left untouched.
    float dir[3] = {9, 9, 9};
    EXPECT_EQ(jt::pmi::DimensionArrowDir(MakeSegments(c.segments), c.point, c.tolerance, dir), c.found);
    ExpectPoint(P(dir[0], dir[1], dir[2]), c.direction, 1e-6);
    // The entity's member sets the arrow's prime direction, or leaves it.
    ZUNOJTVisualArrowHandle arrow(new ZUNOJTVisualArrow(0, 0.0f, P(9, 9, 9), 1.0, 1));
    P point = c.point;
    EntityWith(c.segments)->ProcessDimesnionArrowDir(point, c.tolerance, arrow);
    ExpectPoint(ZUNOJTVisualArrowTestAccess::PrimeDir(*arrow), c.direction, 1e-6);
  }
  ZUNOJTVisualArrowHandle none;
  P point(10, 0, 0);
  EntityWith({{{0, 0, 0}, {10, 0, 0}}})->ProcessDimesnionArrowDir(point, 0.01f, none);  // an empty handle: nothing
}

// The order of the checks decides the result: first vertex against the origin, first vertex
// against b, then the last vertex likewise. A match with the origin moves it onto the vertex; a
// match with b only returns true. With b at the first vertex and the origin 0.05 from the last, b
// matches first and the origin keeps its 0.05.
TEST(PMILeaderGeometry, OriginAtSegmentEnds) {
  struct Case {
    const char* name;
    Segment vertices;
    P b, origin;
    bool found;
    P after;
  } cases[] = {
      {"first vertex at the origin", {{0, 0, 0}, {1, 0, 0}}, kFar, {0.05, 0, 0}, true, {0, 0, 0}},
      {"origin before b at the first vertex", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}, {0.05, 0, 0}, true, {0, 0, 0}},
      {"first vertex at b", {{0, 0, 0}, {1, 0, 0}}, {0, 0.05, 0}, kFar, true, kFar},
      {"first vertex before the last", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}, {1, 0, 0.05}, true, {1, 0, 0.05}},
      {"last vertex at the origin", {{0, 0, 0}, {1, 0, 0}}, kFar, {1, 0.05, 0}, true, {1, 0, 0}},
      {"last vertex at b", {{0, 0, 0}, {1, 0, 0}}, {1, 0, 0}, kFar, true, kFar},
      {"neither", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 0.2}, kFar, false, kFar},
      {"one vertex", {{4, 4, 4}}, kFar, {4, 4, 4.05}, true, {4, 4, 4}},
      {"no vertex", {}, kFar, kFar, false, kFar},
  };
  ZUNOJTAnnotationHandle annotation(new ZUNOJTAnnotation(1, ZUNOJTAnnotation::kDatum, ZUNOString()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> xyz;
    for (const P& p : c.vertices)
      for (double v : {p.GetX(), p.GetY(), p.GetZ()}) xyz.push_back(static_cast<float>(v));
    const int n = static_cast<int>(c.vertices.size());
    // The origin is both input and output, so it is set again before each of the three calls;
    // otherwise a later call would start from a point already moved.
    P origin = c.origin;
    EXPECT_EQ(jt::pmi::OriginPt(c.b, xyz.data(), n, 0.1f, origin), c.found);
    ExpectPoint(origin, c.after, 1e-6);
    origin = c.origin;
    EXPECT_EQ(annotation->GetOriginPt(c.b, xyz.data(), n, 0.1f, origin), c.found);
    ExpectPoint(origin, c.after, 1e-6);
    ZUNOJTPMIPolyline polyline;
    origin = c.origin;
    EXPECT_EQ(polyline.GetOriginPt(c.b, xyz.data(), n, 0.1f, origin), c.found);
    ExpectPoint(origin, c.after, 1e-6);
  }
  // A null pointer must give false even when the count claims three vertices.
  P origin = kFar;
  EXPECT_FALSE(jt::pmi::OriginPt(kFar, nullptr, 3, 0.1f, origin));
}

// The annotation's trimming of a given list and the entity's of its own
// polyline give the same result; vertices that the steps would take the
// origin from but that do not exist leave it unchanged.
TEST(PMILeaderGeometry, FilterPolyline) {
  // No segment end lies near this point, so an expected origin of kStart means that the call left
  // the origin alone.
  const P kStart(9, 9, 9);
  // Let i be the last segment touching a with either end. With a = (1,0,0) that is kS1, which
  // starts there, not kS0, so kS0 and kS1 are kept. If no segment touches a, nothing is kept and
  // the origin stays.
  struct Case {
    const char* name;
    std::vector<Segment> segments;
    P a;
    // aFlag -1 drops everything without looking for a. With 0, the segments up to i are kept and
    // tested for the origin or b. With 1, b is sought from i onwards and the list is kept up to
    // the match: b = (2,0,0) stops at kS1, which ends there, although kS2 starts there too.
    int aFlag, bFlag;
    P b, start;
    std::vector<Segment> kept;
    // The origin falls back to a vertex when no end matches. For aFlag 0 it is vertex 0 of segment
    // 0, or vertex 1 if vertex 0 lies at a; for aFlag 1 it is vertex 0 of segment i + 1, here
    // (2,0,0) of kS2.
    P origin;
    // In these cases 4 goes with bFlag 0 and 6 with bFlag 1 or 2. Only aFlag 1 with a segment
    // found at b gives 8 for bFlag 1 and 9 for bFlag 2.
    int kind;
  } cases[] = {
      {"a -1 drops all, origin from segment 0", {kS0, kS1, kS2}, kFar, -1, 0, kFar, kStart, {}, {0, 0, 0}, 4},
      {"a -1 with b 1", {kS0, kS1}, kFar, -1, 1, kFar, kStart, {}, {0, 0, 0}, 6},
      {"a -1 without segments", {}, kFar, -1, 0, kFar, kStart, {}, kStart, 4},
      {"a -1, segment 0 empty", {kEmpty, kS1}, kFar, -1, 0, kFar, kStart, {}, kStart, 4},
      {"no segment ends at a", {kS0, kS1}, kFar, 0, 2, {0, 0, 0}, kStart, {}, kStart, 6},
      {"a 0: a segment up to i ends at b", {kS0, kS1, kS2}, {1, 0, 0}, 0, 0, {0, 0, 0}, kStart, {kS0, kS1}, kStart,
       4},
      {"a 0: the origin moves onto a segment end", {kS0, kS1, kS2}, {2, 0, 0}, 0, 0, kFar, {1.05, 0, 0},
       {kS0, kS1, kS2}, {1, 0, 0}, 4},
      {"a 0: fallback vertex 0 of segment 0", {kS0, kS1, kS2}, {2, 0, 0}, 0, 0, kFar, kStart, {kS0, kS1, kS2},
       {0, 0, 0}, 4},
      {"a 0: segment 0 starts at a, fallback vertex 1", {kS0, {{5, 5, 5}, {6, 6, 6}}}, {0, 0, 0}, 0, 0, kFar, kStart,
       {kS0}, {1, 0, 0}, 4},
      {"a 0: fallback from an empty segment 0", {kEmpty, kS1, kS2}, {2, 0, 0}, 0, 0, kFar, kStart,
       {kEmpty, kS1, kS2}, kStart, 4},
      {"a 0: a one-vertex segment at a", {kS0, {{5, 5, 5}}, kEmpty}, {5, 5, 5}, 0, 0, kFar, kStart,
       {kS0, {{5, 5, 5}}}, {0, 0, 0}, 4},
      {"a 1: a later segment ends at b, kind 8", {kS0, kS1, kS2}, {1, 0, 0}, 1, 1, {3, 0, 0}, kStart,
       {kS0, kS1, kS2}, kStart, 8},
      {"a 1: kind 9 for b 2", {kS0, kS1, kS2}, {1, 0, 0}, 1, 2, {2, 0, 0}, kStart, {kS0, kS1}, kStart, 9},
      {"a 1: none, origin from segment i + 1", {kS0, kS1, kS2}, {1, 0, 0}, 1, 0, kFar, kStart, {kS0, kS1},
       {2, 0, 0}, 4},
      {"a 1: none and i the last segment", {kS0, kS1, kS2}, {3, 0, 0}, 1, 0, kFar, kStart, {kS0, kS1, kS2}, kStart,
       4},
      {"a 1: none and segment i + 1 empty", {kS0, kS1, kEmpty}, {1, 0, 0}, 1, 0, kFar, kStart, {kS0, kS1}, kStart,
       4},
  };
  ZUNOJTAnnotationHandle annotation(new ZUNOJTAnnotation(1, ZUNOJTAnnotation::kDatum, ZUNOString()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Segments given = MakeSegments(c.segments);
    P a = c.a, b = c.b, origin = c.start;
    // No case expects -5, so a call that fails to set the kind is noticed.
    int kind = -5;
    annotation->FilterPolyline(a, c.aFlag, c.bFlag, 0.1f, b, origin, given, kind);
    EXPECT_EQ(Read(given), c.kept);
    ExpectPoint(origin, c.origin, 1e-6);
    EXPECT_EQ(kind, c.kind);

    // Trimming changes the entity's own polyline, so each case reads a new one. The origin and
    // kind are set back as well, while a and b go in as the annotation's call left them.
    auto entity = EntityWith(c.segments);
    origin = c.start;
    kind = -5;
    entity->FilterPolyline(a, c.aFlag, c.bFlag, 0.1f, b, origin, kind);
    EXPECT_EQ(EntitySegments(*entity), c.kept);
    ExpectPoint(origin, c.origin, 1e-6);
    EXPECT_EQ(kind, c.kind);
  }
}

// Without a polyline the record's forwarders change nothing.
TEST(PMILeaderGeometry, RecordWithoutPolyline) {
  ZUNOJTPMI2D record;
  Segments segments = MakeSegments({kS0});
  // The list already holds one segment, which shows that the call neither clears it nor adds to
  // it.
  record.GetPMIVisualPolylines(segments);
  EXPECT_EQ(segments.GetSize(), 1);
  ExpectPoint(record.GetLeaderDir(P(1, 0, 0)), P());
  ZUNOJTVisualArrowHandle arrow(new ZUNOJTVisualArrow(0, 0.0f, P(9, 9, 9), 1.0, 1));
  P end(1, 0, 0);
  record.ProcessDimesnionArrowDir(end, 0.1f, arrow);
  ExpectPoint(ZUNOJTVisualArrowTestAccess::PrimeDir(*arrow), P(9, 9, 9));
  P a(1, 0, 0), b, origin(4, 4, 4);
  int kind = -5;
  // With a polyline, aFlag -1 would set the kind to 4 or 6 even for an empty list; here -5 has to
  // survive.
  record.FilterPolyline(a, -1, 0, 0.1f, b, origin, kind);
  EXPECT_EQ(kind, -5);
  ExpectPoint(origin, P(4, 4, 4));
  // The answer does not follow from the polyline alone: it is true for a record with none and for
  // an entity with kS0, and one 2D text beside the same kS0 turns it false.
  EXPECT_TRUE(record.DoTextVisualPolylinesExist());
  EXPECT_TRUE(EntityWith({kS0})->DoTextVisualPolylinesExist());
  EXPECT_FALSE(EntityWith({kS0}, true)->DoTextVisualPolylinesExist());
}
