// The graphical PMI pass: one visual PMI per entity with an annotation, text
// heights, arrow heads completed from the polygon data (one entry per
// annotation, shared arrows), the kinds' layouts and the disabling switch.
// Fixtures come from the test-side element writer; expected values from the
// rules worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AnnotationAccess.h"
#include "MetaDataAccess.h"
#include "PMIFixtures.h"
#include "ZUNOEvents.h"
#include "ZUNOJTAnnotation.h"
#include "ZUNOJTAnnotationNote.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTVisualArrow.h"
#include "PMIReadBack.h"
#include "ZUNOJTVisualPMI.h"

namespace {
using Access = ZUNOJTMetaDataTestAccess;
using ArrowAccess = ZUNOJTVisualArrowTestAccess;
using pmiw::Entity;
using pmiw::Kind;
using pmiw::Polygon;

// Sets an environment variable for the scope (the pass reads it each time).
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() { ::unsetenv(name_); }

private:
  const char* name_;
};

// Head triangles: T0 = (0,0,0), T1 = (2,1,0), T2 = (2,-1,0) (m = (2,0,0)) at
// vertex 0, and (5,5,5), (5,7,5), (3,5,5) at vertex 3 (m = (4,6,5)).
const std::vector<float> kVertices = {0, 0, 0, 2, 1, 0, 2, -1, 0, 5, 5, 5, 5, 7, 5, 3, 5, 5};

Polygon Heads(std::vector<int32_t> positions, std::vector<float> points = kVertices) {
  Polygon p;
  p.ints1 = {1};
  p.positions = std::move(positions);
  p.ints3 = {2};
  p.points = std::move(points);
  return p;
}

void Read(ZUNOJTMetaData& m, std::vector<Entity> entities, std::vector<Polygon> polygons, bool ids = true) {
  pmiw::Fixture f;
  f.entities = std::move(entities);
  f.polygons = std::move(polygons);
  f.ids = ids;
  f.strings = {u"Dim Ordinate Origin 1"};
  pmiw::ReadInto(m, pmiw::ElementOf(f));
}

std::vector<ZUNOJTVisualPMIHandle> Visuals(const ZUNOJTMetaData& m) {
  ZUNODynamicArray<ZUNOJTVisualPMIHandle> v;
  m.GetJTVisualPMIEntities(v);
  return v.std();
}

struct Head {
  float point[3] = {9, 9, 9}, direction[3] = {9, 9, 9}, y[3] = {9, 9, 9}, length = 9, half = 9;
  int type = 99;
};

Head HeadOf(const ZUNOJTVisualPMI& v, int index) {
  Head h;
  v.GetArrowHeadInfo(index, h.point, h.direction, h.y, h.length, &h.half, h.type);
  return h;
}

void ExpectVec(const float v[3], double x, double y, double z, const std::string& what) {
  EXPECT_NEAR(v[0], x, 1e-6) << what;
  EXPECT_NEAR(v[1], y, 1e-6) << what;
  EXPECT_NEAR(v[2], z, 1e-6) << what;
}

// An arrow completed from the triangle at vertex 0: head at T0, direction
// (handed out negated) T0 - m = (-1,0,0) for types 2, 15, 20.
void ExpectFromVertex0(const ZUNOJTVisualPMI& v, int index, const std::string& what) {
  const Head h = HeadOf(v, index);
  ExpectVec(h.point, 0, 0, 0, what + " point");
  ExpectVec(h.direction, -1, 0, 0, what + " direction");
}
// From the triangle at vertex 3: T0 = (5,5,5), T0 - m = (1,-1,0) / sqrt 2.
void ExpectFromVertex3(const ZUNOJTVisualPMI& v, int index, const std::string& what) {
  const Head h = HeadOf(v, index);
  ExpectVec(h.point, 5, 5, 5, what + " point");
  ExpectVec(h.direction, 1 / std::sqrt(2.0), -1 / std::sqrt(2.0), 0, what + " direction");
}
void ExpectAsBuilt(const ZUNOJTVisualPMI& v, int index, const std::string& what) {
  const Head h = HeadOf(v, index);
  ExpectVec(h.point, 0, 0, 0, what + " point");
  ExpectVec(h.direction, 0, 0, 0, what + " direction");
}

const pmiw::Property kArrowLength{u"Leader[0].arrowLength", u"3"};
}  // namespace

// A note (one type-2 arrow), a datum (types 15 and 2) and a datum target (one
// type-2 arrow) over three polygon entries, then a note without an entry.
TEST(GraphicalPMI, ArrowHeadsTakeOnePolygonEntryPerAnnotation) {
  const std::vector<Entity> entities = {
      Kind(256, {{u"Leader[0].arrowType", u"2"}, kArrowLength}),
      Kind(132, {{u"Leader[0].arrowType", u"15"}, {u"Leader[1].arrowType", u"2"}}),
      Kind(136, {{u"Leader[0].arrowType", u"2"}}),
      Kind(256, {{u"Leader[0].arrowType", u"2"}}),
  };
  ZUNOJTMetaData m;
  Read(m, entities, {Heads({3}), Heads({0, 1, 3}), Heads({0})});
  const auto visuals = Visuals(m);
  ASSERT_EQ(visuals.size(), 4u);
  ASSERT_EQ(visuals[0]->GetArrowCount(), 1);
  ExpectFromVertex3(*visuals[0], 0, "note");
  EXPECT_EQ(HeadOf(*visuals[0], 0).length, 3.0f);
  ASSERT_EQ(visuals[1]->GetArrowCount(), 2);
  ExpectFromVertex0(*visuals[1], 0, "datum type 15");  // positions 0 and 1
  ExpectFromVertex3(*visuals[1], 1, "datum type 2");   // position 2
  ExpectFromVertex0(*visuals[2], 0, "datum target");
  // The cursor stands at 3, past the polygon list: the last note's arrow stays.
  ExpectAsBuilt(*visuals[3], 0, "note without an entry");

  // The annotation holds the same arrows.
  ZUNOJTAnnotation* datum = nullptr;
  m.GetAnnotationWithID(20, datum);
  ASSERT_NE(datum, nullptr);
  ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows;
  datum->GetArrowHeadData(arrows);
  ASSERT_EQ(arrows.GetSize(), 2);
  EXPECT_EQ(ArrowAccess::LeaderEnd(*arrows[1]), ZUNOPoint3D(5, 5, 5));
  Head h;
  arrows[1]->GetArrowHeadData(h.point, h.direction, h.y, h.length, &h.half, h.type);
  const Head seen = HeadOf(*visuals[1], 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(h.direction[i], seen.direction[i]);
  // y = (u x p) x p with u = T1 - T0 = (0,2,0) and p = (-1,1,0) / sqrt 2.
  ExpectVec(seen.y, -1.0, -1.0, 0.0, "datum type 2 y");
}

// Polygon data is file data: short position or vertex lists, negative
// positions and a cursor past the list leave the arrows as built.
TEST(GraphicalPMI, ShortPolygonDataLeavesArrowsAsBuilt) {
  struct Case {
    const char* name;
    Polygon polygon;
    std::vector<int> types;
    int cursor;
    std::vector<int> completed;  // 0: as built, 1: from vertex 0, 3: from vertex 3
    int cursorAfter;
  } cases[] = {
      {"both heads", Heads({0, 1, 3}), {15, 2}, 0, {1, 3}, 1},
      {"position list one short", Heads({0, 1}), {15, 2}, 0, {1, 0}, 1},
      {"empty position list", Heads({}), {2}, 0, {0}, 1},
      {"position past the vertices", Heads({4}), {2, 7}, 0, {0, 0}, 1},
      {"negative position", Heads({-1, 0}), {2}, 0, {0}, 1},
      {"huge position", Heads({0x7fffffff}), {2}, 0, {0}, 1},
      {"vertex list one float short", Heads({0}, std::vector<float>(kVertices.begin(), kVertices.begin() + 8)),
       {2}, 0, {0}, 1},
      {"cursor past the list", Heads({0}), {2}, 1, {0}, 1},
      {"first arrow not solid", Heads({3}), {1, 2}, 0, {0, 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTMetaData m;
    Read(m, {}, {c.polygon}, false);
    ASSERT_EQ(Access::Polygons(m).GetSize(), 1);
    ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows;
    for (int type : c.types) arrows.Add(ZUNOJTVisualArrowHandle(new ZUNOJTVisualArrow(type, 0, {}, 1.0, 1)));
    int cursor = c.cursor;
    Access::ProcessArrowHead(m, cursor, arrows);
    EXPECT_EQ(cursor, c.cursorAfter);
    ZUNOJTVisualPMI v;
    v.SetArrowHead(arrows);
    for (size_t i = 0; i < c.types.size(); ++i) {
      const std::string what = "arrow " + std::to_string(i);
      if (c.completed[i] == 1) ExpectFromVertex0(v, static_cast<int>(i), what);
      if (c.completed[i] == 3) ExpectFromVertex3(v, static_cast<int>(i), what);
      if (c.completed[i] == 0) ExpectAsBuilt(v, static_cast<int>(i), what);
    }
  }
}

// Types 7 and 18 take their direction from T2 - T0; type 20 keeps it
// (handed out as it is) and moves its head by the length.
TEST(GraphicalPMI, HeadDirectionByType) {
  struct Case {
    int type;
    double dx, dy;       // direction handed out
    double px;           // head point x
  } cases[] = {{7, 1, -0.5, 0}, {18, 1, -0.5, 0}, {20, -1, 0, -2}, {15, -1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ZUNOJTMetaData m;
    Read(m, {}, {Heads({0, 0})}, false);
    ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows{
        ZUNOJTVisualArrowHandle(new ZUNOJTVisualArrow(c.type, 0, {}, 2.0, 1))};
    int cursor = 0;
    Access::ProcessArrowHead(m, cursor, arrows);
    ZUNOJTVisualPMI v;
    v.SetArrowHead(arrows);
    const Head h = HeadOf(v, 0);
    const double n = std::sqrt(c.dx * c.dx + c.dy * c.dy);
    ExpectVec(h.direction, c.dx / n, c.dy / n, 0, "direction");
    ExpectVec(h.point, c.px, 0, 0, "point");
  }
}

// Every entity's height is divided by 1.36 and stored back; each entity
// with an annotation gets one visual PMI in entity order, with its
// polylines, ID and type; the note, datum target, feature control frame
// and surface finish lay their texts out (a surface finish without
// properties shows its empty value text).
TEST(GraphicalPMI, OneVisualPerAnnotatedEntity) {
  std::vector<Entity> entities = {
      Kind(256, {{u"Text[0].Item[0].string", u"N"}}),                    // 10 note
      Kind(130, {}),                                                     // 20 dimension
      Kind(784, {}),                                                     // 30 no kind
      Kind(132, {{u"label", u"A"}}),                                     // 40 datum
      Kind(136, {{u"label", u"B"}, {u"index", u"1"}}),                   // 50 datum target
      Kind(129, {}),                                                     // 60 feature control frame
      Kind(65, {}),                                                      // 70 surface finish
      Kind(256, {{u"Text[0].Item[0].string", u"M"}}, false),             // 80 note, no 2D text
      Kind(256, {}),                                                     // 90 note without texts
  };
  for (Entity& e : entities) e.textHeight = 13.6f;
  entities[1].nameId = 0;
  entities[0].polyline = {{0, 2, 3}, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
  ZUNOJTMetaData m;
  ZUNOEventRecorder::Clear();
  Read(m, entities, {});
  ASSERT_EQ(ZUNOEventRecorder::Count(ZUNOEventKind::Error), 0u);
  for (int i = 0; i < m.GetGenericEntsCount(); ++i)
    EXPECT_EQ(m.GetGenericEnts(i)->GetTextHeight(), 13.6f / 1.36f) << i;

  const auto visuals = Visuals(m);
  const int ids[] = {10, 20, 40, 50, 60, 70, 80, 90};
  const int types[] = {1, 0, 2, 3, 4, 8, 1, 1};
  const int texts[] = {1, 0, 1, 2, 1, 1, 0, 0};
  ASSERT_EQ(visuals.size(), 8u);
  for (size_t i = 0; i < visuals.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(visuals[i]->GetMechanicalID(), ids[i]);
    EXPECT_EQ(visuals[i]->GetPMIType(), types[i]);
    const ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> t = NoteDataOf(visuals[i]).texts;
    EXPECT_EQ(t.GetSize(), texts[i]);
    if (!t.IsEmpty()) {
      EXPECT_FLOAT_EQ(t[0].second, 10.0f);
    }
  }
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
  EXPECT_EQ(visuals[0]->GetPolylines(lines), 0u);
  EXPECT_EQ(lines.GetSize(), 2);
  EXPECT_EQ(visuals[1]->GetDisplayName().toUTF8(), "Dim Ordinate Origin 1");
  EXPECT_NE(visuals[1]->GetPolylines(lines), 0u);  // no segments
}

// The lookup is by ID: without CAD tags every entity has ID -1 and takes the
// branch of the first annotation of that ID, the note, whatever its own kind.
TEST(GraphicalPMI, WithoutIDsEveryEntityTakesTheFirstAnnotation) {
  const std::vector<Entity> entities = {
      Kind(256, {{u"Text[0].Item[0].string", u"N"}, {u"textHeight", u"13.6"}, {u"Leader[0].arrowType", u"2"}}),
      Kind(132, {{u"label", u"A"}}),
      Kind(784, {}),
  };
  ZUNOJTMetaData m;
  Read(m, entities, {Heads({0}), Heads({0}), Heads({3})}, false);
  const auto visuals = Visuals(m);
  ASSERT_EQ(visuals.size(), 3u);
  // The note is laid out three times: its stored height divided each time.
  const float heights[] = {13.6f / 1.36f, 13.6f / 1.36f / 1.36f, 13.6f / 1.36f / 1.36f / 1.36f};
  for (size_t i = 0; i < visuals.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(visuals[i]->GetPMIType(), 1);
    EXPECT_EQ(visuals[i]->GetMechanicalID(), -1);
    const ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> t = NoteDataOf(visuals[i]).texts;
    ASSERT_EQ(t.GetSize(), 1);
    EXPECT_EQ(t[0].first.toUTF8(), "N");
    EXPECT_EQ(t[0].second, heights[i]);
  }
  // The one shared arrow was completed three times. The first time stored
  // its angle from u = T1 - T0 = (2,1,0) in the triangle at vertex 0; the
  // third, in the triangle at vertex 3 (u = (0,2,0), v = (-2,0,0)), takes the
  // direction sin(a) v + cos(a) u from that angle.
  const double a = static_cast<float>(std::atan2(1.0, 2.0));
  const Head h = HeadOf(*visuals[0], 0);
  ExpectVec(h.point, 5, 5, 5, "shared arrow point");
  ExpectVec(h.direction, std::sin(a), -std::cos(a), 0, "shared arrow direction");
}

// A dimension named with "Ordinate Origin" keeps its arrows as built but
// gets its polylines and display name.
TEST(GraphicalPMI, OrdinateOriginDimensionSkipsArrowCompletion) {
  Entity e = Kind(784, {});
  e.polyline = {{0, 2}, 6, {1, 2, 3, 4, 5, 6}};
  ZUNOJTMetaData m;
  Read(m, {e, e}, {Heads({0}), Heads({3})});
  ASSERT_TRUE(Visuals(m).empty());
  for (int id : {10, 20}) {
    const char* name = id == 10 ? "Ordinate Origin 3" : "Plain";
    ZUNOJTAnnotationHandle dimension(new ZUNOJTAnnotation(id, ZUNOJTAnnotation::kDimension, ZUNOString(name)));
    ZUNOJTVisualArrowHandle arrow(new ZUNOJTVisualArrow(2, 0, {}, 1.0, 1));
    dimension->AddArrowHeadData(arrow);
    Access::Register(m, dimension);
  }
  Access::ProcessPMIVisualization(m);
  const auto visuals = Visuals(m);
  ASSERT_EQ(visuals.size(), 2u);
  EXPECT_EQ(visuals[0]->GetDisplayName().toUTF8(), "Ordinate Origin 3");
  ExpectAsBuilt(*visuals[0], 0, "ordinate origin");
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
  EXPECT_EQ(visuals[0]->GetPolylines(lines), 0u);
  EXPECT_EQ(visuals[1]->GetDisplayName().toUTF8(), "Plain");
  ExpectFromVertex0(*visuals[1], 0, "plain dimension takes the first entry");
}

// A datum with a leader value of 1 or more builds each arrow in its display
// plane and moves the cursor once per solid arrow.
TEST(GraphicalPMI, DatumOnLeaderArrowsUseTheDisplayPlane) {
  const std::vector<Entity> entities = {
      Kind(132, {{u"datumOnLeader", u"1"}, {u"Leader[0].arrowType", u"2"}, {u"Leader[1].arrowType", u"1"},
                 {u"Leader[0].terminator", u"4 5 6"}, {u"Leader[1].terminator", u"7 8 9"},
                 {u"Leader[0].arrowLength", u"1"}, {u"Leader[1].arrowLength", u"1"},
                 {u".origin", u"0 0 0"}, {u".xaxis", u"1 0 0"}, {u".zaxis", u"0 0 1"}}),
      Kind(256, {{u"Leader[0].arrowType", u"7"}}),
  };
  ZUNOJTMetaData m;
  Read(m, entities, {Heads({0}), Heads({3})});
  const auto visuals = Visuals(m);
  ASSERT_EQ(visuals.size(), 2u);
  ASSERT_EQ(visuals[0]->GetArrowCount(), 2);
  ExpectVec(HeadOf(*visuals[0], 0).point, 4, 5, 6, "datum arrow 0");
  ExpectVec(HeadOf(*visuals[0], 1).point, 7, 8, 9, "datum arrow 1");
  // One solid datum arrow: the note takes entry 1, T0 = (5,5,5); type 7
  // direction T2 - T0 = (-2,0,0).
  const Head h = HeadOf(*visuals[1], 0);
  ExpectVec(h.point, 5, 5, 5, "note point");
  ExpectVec(h.direction, -1, 0, 0, "note direction");
}

TEST(GraphicalPMI, SwitchTurnsThePassOff) {
  const std::vector<Entity> entities = {Kind(256, {{u"Text[0].Item[0].string", u"N"}})};
  struct Case {
    const char* value;
    size_t visuals;
    float height;
  } cases[] = {{"1", 0, 2.5f}, {"true", 0, 2.5f}, {"0", 1, 2.5f / 1.36f}, {nullptr, 1, 2.5f / 1.36f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    ScopedEnv env("ZUNOJTGraphicalPMIDisable", c.value);
    ZUNOJTMetaData m;
    Read(m, entities, {});
    EXPECT_EQ(Visuals(m).size(), c.visuals);
    EXPECT_EQ(m.GetGenericEnts(0)->GetTextHeight(), c.height);
  }
}

// A second element read into the same object lays out only its own
// entities, its cursor starting at its own first polygon entry.
TEST(GraphicalPMI, ASecondElementLaysOutOnlyItsOwnEntities) {
  ZUNOJTMetaData m;
  for (int read = 0; read < 2; ++read) {
    Entity note = Kind(256, {{u"Text[0].Item[0].string", u"N"}, {u"Leader[0].arrowType", u"2"}});
    note.textHeight = 13.6f;
    pmiw::Fixture f;
    f.entities = {note};
    f.polygons = {Heads({read == 0 ? 0 : 3})};
    f.idOffset = 100 * read;
    pmiw::ReadInto(m, pmiw::ElementOf(f));
  }
  const auto visuals = Visuals(m);
  ASSERT_EQ(visuals.size(), 2u);
  EXPECT_EQ(visuals[0]->GetMechanicalID(), 10);
  EXPECT_EQ(visuals[1]->GetMechanicalID(), 110);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(m.GetGenericEnts(i)->GetTextHeight(), 13.6f / 1.36f) << i;
  ExpectFromVertex0(*visuals[0], 0, "first element's note");
  ExpectFromVertex3(*visuals[1], 0, "second element's note");
}
