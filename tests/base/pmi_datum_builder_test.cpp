// Datum and datum target entities become annotations: labels and the datum
// label map, the arrows of the "arrowType" list and the datum on a leader,
// target types, labels, notes, owners and the one target arrow. Fixtures
// come from the test-side element writer; expected values from the rules
// worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnnotationAccess.h"
#include "MetaDataAccess.h"
#include "PMIFixtures.h"
#include "ZUNOJTAnnotationDatum.h"
#include "ZUNOJTAnnotationDatumTarget.h"
#include "ZUNOJTOwner.h"
#include "ZUNOJTVisualArrow.h"

namespace {
using Access = ZUNOJTMetaDataTestAccess;
using ArrowAccess = ZUNOJTVisualArrowTestAccess;
using DatumAccess = ZUNOJTAnnotationTestAccess;
using pmiw::Property;

// The display plane z = 0 (x direction (1,0,0), y direction (0,1,0)) and a
// polyline whose first vertex, the leader head, is (10,0,0).
pmiw::Entity DatumEntity(uint16_t type, std::vector<Property> properties) {
  std::vector<Property> all = {{u".origin", u"0 0 0"}, {u".xaxis", u"1 0 0"}, {u".zaxis", u"0 0 1"}};
  all.insert(all.end(), properties.begin(), properties.end());
  pmiw::Entity e = pmiw::Kind(type, all);
  e.polyline = {{0, 2}, 6, {10, 0, 0, 20, 0, 0}};
  return e;
}

template <typename Kind>
Kind* Annotation(const ZUNOJTMetaData& m, int id) {
  ZUNOJTAnnotation* a = nullptr;
  m.GetAnnotationWithID(id, a);
  return dynamic_cast<Kind*>(a);
}

std::vector<ZUNOJTVisualArrowHandle> Arrows(const ZUNOJTAnnotation& a) {
  ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows;
  a.GetArrowHeadData(arrows);
  return arrows.std();
}

void ExpectPoint(const ZUNOPoint3D& p, const ZUNOPoint3D& q, const std::string& what) {
  EXPECT_NEAR(p.GetX(), q.GetX(), 1e-12) << what;
  EXPECT_NEAR(p.GetY(), q.GetY(), 1e-12) << what;
  EXPECT_NEAR(p.GetZ(), q.GetZ(), 1e-12) << what;
}

struct Arrow {
  int type, placement;
  float halfAngle;
  double length;
  ZUNOPoint3D end, direction;
};

// Factors that normalise (5,-3,0), (5,-1,0) and (13,-1,0).
const double kR = 1.0 / std::sqrt(34.0), kQ = 1.0 / std::sqrt(26.0), kS = 1.0 / std::sqrt(170.0);
}  // namespace

// Arrows follow the "arrowType" list; the placements start with 1; the
// direction leads from the terminator to the stub end at stub length 5 left
// of the leader head, (5,0,0); a datum on a leader (2) adds a type-20 arrow
// at the stub end half the stub length from the head, and the last arrow of
// two or more takes the display's y direction.
TEST(DatumProperties, ArrowsFollowTheTypes) {
  const Property stub{u"Leader[0].stubLength", u"5"}, left{u"Leader[0].stubDirection", u"0"};
  const Property t0{u"Leader[0].terminator", u"0 0 0"}, t1{u"Leader[1].terminator", u"0 3 0"};
  const Property t2{u"Leader[0].terminator", u"1 1 0"};
  struct Case {
    const char* name;
    std::vector<Property> properties;
    std::vector<Arrow> arrows;
    ZUNOPoint3D tail;
  } cases[] = {
      {"no arrow type", {stub, left, t0}, {}, {0, 0, 0}},
      {"one", {stub, left, t0, {u"Leader[0].arrowType", u"2"}, {u"Leader[0].arrowAngle", u"30"},
               {u"Leader[0].arrowLength", u"4"}},
       {{2, 1, 15.0f, 4.0, {0, 0, 0}, {1, 0, 0}}}, {0, 0, 0}},
      {"two, the placements shifted by one", {stub, left, t0, t1, {u"Leader[0].arrowType", u"2"},
                                              {u"Leader[1].arrowType", u"7"}, {u"Leader[0].arrowPlacement", u"4"},
                                              {u"datumOnLeader", u"1"}},
       {{2, 1, 0.0f, 0.0, {0, 0, 0}, {1, 0, 0}}, {7, 4, 0.0f, 0.0, {0, 3, 0}, {5 * kR, -3 * kR, 0}}}, {0, 3, 0}},
      // The added arrow pairs with the list entries at its index: here the
      // parsed terminator (1,1,0); the leader tail is the stub end.
      {"datum on a leader only", {{u"Leader[0].stubLength", u"4"}, left, {u"datumOnLeader", u"2"}, t2},
       {{20, 1, 0.0f, 0.0, {1, 1, 0}, {5 * kQ, -kQ, 0}}}, {8, 0, 0}},
      {"datum on a leader, stub to the right", {{u"Leader[0].stubLength", u"4"}, {u"Leader[0].stubDirection", u"1"},
                                                {u"datumOnLeader", u"2"}, t2},
       {{20, 1, 0.0f, 0.0, {1, 1, 0}, {13 * kS, -kS, 0}}}, {12, 0, 0}},
      // Types 2, 7, 20; the last parsed angle and length are appended once
      // more, so arrow 1 takes the length 3 and arrow 2 none.
      {"two and the stub end arrow", {stub, left, t0, t1, {u"Leader[0].arrowType", u"2"},
                                      {u"Leader[1].arrowType", u"7"}, {u"Leader[0].arrowAngle", u"10"},
                                      {u"Leader[1].arrowAngle", u"20"}, {u"Leader[0].arrowLength", u"3"},
                                      {u"datumOnLeader", u"2"}},
       {{2, 1, 5.0f, 3.0, {0, 0, 0}, {1, 0, 0}},
        {7, 1, 10.0f, 3.0, {0, 3, 0}, {5 * kR, -3 * kR, 0}},
        {20, 1, 10.0f, 0.0, {7.5, 0, 0}, {0, 1, 0}}},
       {7.5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTMetaData m;
    pmiw::Fixture f;
    f.entities = {DatumEntity(132, c.properties)};
    pmiw::ReadInto(m, pmiw::ElementOf(f));
    auto* datum = Annotation<ZUNOJTAnnotationDatum>(m, 10);
    ASSERT_NE(datum, nullptr);
    ExpectPoint(DatumAccess::LeaderTail(*datum), c.tail, "leader tail");
    const auto arrows = Arrows(*datum);
    ASSERT_EQ(arrows.size(), c.arrows.size());
    for (size_t i = 0; i < arrows.size(); ++i) {
      SCOPED_TRACE(i);
      const Arrow& want = c.arrows[i];
      EXPECT_EQ(arrows[i]->GetArrowType(), want.type);
      EXPECT_EQ(ArrowAccess::Placement(*arrows[i]), want.placement);
      EXPECT_EQ(ArrowAccess::HalfAngle(*arrows[i]), want.halfAngle);
      EXPECT_EQ(ArrowAccess::Length(*arrows[i]), want.length);
      ExpectPoint(ArrowAccess::LeaderEnd(*arrows[i]), want.end, "end");
      ExpectPoint(ArrowAccess::PrimeDir(*arrows[i]), want.direction, "direction");
    }
  }
}

TEST(DatumProperties, FieldsFromTheKeys) {
  ZUNOJTMetaData m;
  pmiw::Fixture f;
  f.entities = {DatumEntity(132, {{u"label", u"A"}, {u"Description", u"Datum \"A\""}, {u"individuallyApplied", u"1"},
                                  {u"datumOnLeader", u"x"}, {u"lineFactor", u"1.5"}, {u"textOrigin", u"1 2 3"},
                                  {u"Leader[0].stubLength", u"2.5"}, {u"Leader[0].stubDirection", u"?"}}),
                DatumEntity(132, {{u"individuallyApplied", u"2"}})};
  pmiw::ReadInto(m, pmiw::ElementOf(f));
  auto* a = Annotation<ZUNOJTAnnotationDatum>(m, 10);
  auto* b = Annotation<ZUNOJTAnnotationDatum>(m, 20);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetLabel().toUTF8(), "A");
  ZUNOString name;
  a->GetAnnotationName(name);
  EXPECT_EQ(name.toUTF8(), "Datum A");
  EXPECT_TRUE(DatumAccess::IndividuallyApplied(*a));
  EXPECT_FALSE(DatumAccess::IndividuallyApplied(*b));
  EXPECT_EQ(a->GetDatumLeaderVal(), 0);
  EXPECT_EQ(DatumAccess::LineFactor(*a), 1.5);
  EXPECT_EQ(DatumAccess::TextOrigin(*a), ZUNOPoint3D(1, 2, 3));
  EXPECT_EQ(DatumAccess::StubLength(*a), 2.5);
  EXPECT_EQ(DatumAccess::StubDirection(*a), -1);  // the start value stays
  EXPECT_EQ(m.GetAnnotationViewCount(), 2);
}

TEST(DatumProperties, IndividualStatusIsSetOnlyByOne) {
  ZUNOJTAnnotationDatum d(1, ZUNOJTAnnotation::kDatum, ZUNOString());
  d.SetIndividualAppStatus(2);
  EXPECT_FALSE(DatumAccess::IndividuallyApplied(d));
  d.SetIndividualAppStatus(1);
  EXPECT_TRUE(DatumAccess::IndividuallyApplied(d));
  d.SetIndividualAppStatus(0);
  EXPECT_TRUE(DatumAccess::IndividuallyApplied(d));
}

// The first datum of a label stays registered; a label no datum has gets one
// new datum of ID -1, registered once.
TEST(DatumProperties, DatumHandlesByLabel) {
  ZUNOJTMetaData m;
  pmiw::Fixture f;
  f.entities = {DatumEntity(132, {{u"label", u"A"}}), DatumEntity(132, {{u"label", u"A"}})};
  pmiw::ReadInto(m, pmiw::ElementOf(f));
  ZUNOJTAnnotationDatumHandle out;
  ZUNOString a("A");
  Access::CreateDatumHandle(m, a, out);
  EXPECT_EQ(out.get(), Annotation<ZUNOJTAnnotationDatum>(m, 10));

  ZUNOString z("Z");
  ZUNOJTAnnotationDatumHandle first, second(out);
  Access::CreateDatumHandle(m, z, first);
  ASSERT_TRUE(first.IsValid());
  EXPECT_EQ(first->GetAnnotationId(), -1);
  EXPECT_EQ(first->GetLabel().toUTF8(), "Z");
  ZUNOString name("x");
  first->GetAnnotationName(name);
  EXPECT_TRUE(name.isEmpty());
  EXPECT_TRUE(Arrows(*first).empty());
  ZUNOJTAnnotationDisplayHandle display;
  first->GetAnnotationDisplay(display);
  EXPECT_FALSE(display.IsValid());
  Access::CreateDatumHandle(m, z, second);
  EXPECT_EQ(second, first);
  EXPECT_EQ(m.GetAnnotationViewCount(), 2);
  ZUNOJTAnnotation* byId = nullptr;
  m.GetAnnotationWithID(-1, byId);
  EXPECT_EQ(byId, nullptr);
}

TEST(DatumTargetProperties, LabelsNotesAndTypes) {
  struct Case {
    const char* name;
    std::vector<Property> properties;
    const char* label;
    std::u16string note;
    int type;
  } cases[] = {
      {"square", {{u"label", u"A"}, {u"index", u"1"}, {u"type", u"0"}, {u"length", u"10"}, {u"width", u"10"}},
       "A1", u"\u25A110", 7},
      {"rectangle, label ends with its index",
       {{u"label", u"A1"}, {u"index", u"1"}, {u"type", u"1"}, {u"length", u"10"}, {u"width", u"5"}},
       "A1", u"10 X 5", 2},
      {"circle type 3", {{u"label", u"B"}, {u"type", u"3"}, {u"diameter", u"6"}}, "B", u"\u23006", 3},
      {"circle type 5", {{u"label", u"C"}, {u"index", u"2"}, {u"type", u"5"}, {u"diameter", u"6"}}, "C2",
       u"\u23006", 6},
      {"sphere", {{u"label", u"D"}, {u"index", u"1"}, {u"type", u"8"}, {u"diameter", u"4"}}, "D1", u"S\u23004", 8},
      {"size for type 2", {{u"label", u"E"}, {u"index", u"1"}, {u"type", u"2"}, {u"size", u"4"}}, "E1", u"4", 9},
      {"size for another type", {{u"label", u"F"}, {u"index", u"1"}, {u"type", u"1"}, {u"size", u"4"}}, "F1", u"", 2},
      {"diameter for another type", {{u"label", u"G"}, {u"index", u"1"}, {u"type", u"4"}, {u"diameter", u"4"}},
       "G1", u"", 1},
      {"type outside the table", {{u"label", u"H"}, {u"index", u"12"}, {u"type", u"9"}}, "H12", u"", 0},
      {"type that is no number", {{u"label", u"I"}, {u"type", u"x"}, {u"length", u"3"}}, "I", u"3 X ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTMetaData m;
    pmiw::Fixture f;
    f.entities = {pmiw::Kind(136, c.properties)};
    pmiw::ReadInto(m, pmiw::ElementOf(f));
    auto* t = Annotation<ZUNOJTAnnotationDatumTarget>(m, 10);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetLabel().toUTF8(), c.label);
    EXPECT_EQ(t->GetNote().units(), c.note);
    EXPECT_EQ(t->GetDatumTargetType(), c.type);
    EXPECT_EQ(m.GetAnnotationViewCount(), 1);
  }
}

// Each "point1" adds an owner point and an owner whose ID is its place in
// the point list; the arrow comes from leader slot 0 and the terminator.
TEST(DatumTargetProperties, OwnersAndTheArrow) {
  ZUNOJTMetaData m;
  pmiw::Fixture f;
  f.entities = {pmiw::Kind(136, {{u"point1", u"1 2 3"}, {u"point1", u"4 5 6"}, {u"Leader[0].arrowType", u"7"},
                                 {u"Leader[1].arrowType", u"9"}, {u"Leader[-1].arrowType", u"5"},
                                 {u"Leader[2].arrowType", u"4"}, {u"Leader[0].arrowAngle", u"40"},
                                 {u"Leader[1].terminator", u"7 8 9"}, {u"Description", u"T\"1\""}}),
                pmiw::Kind(136, {{u"point1", u"bad"}})};
  pmiw::ReadInto(m, pmiw::ElementOf(f));
  ASSERT_EQ(m.GetOwnerPointsCount(), 3);
  const ZUNOPoint3D points[] = {{1, 2, 3}, {4, 5, 6}, {0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    ZUNOPoint3D p(9, 9, 9);
    m.GetOwnerPointAt(i, p);
    EXPECT_EQ(p, points[i]) << i;
  }
  auto* t = Annotation<ZUNOJTAnnotationDatumTarget>(m, 10);
  auto* u = Annotation<ZUNOJTAnnotationDatumTarget>(m, 20);
  ASSERT_NE(t, nullptr);
  ASSERT_NE(u, nullptr);
  ASSERT_EQ(t->GetOwnerCount(), 2);
  for (int i = 0; i < 2; ++i) {
    ZUNOJTOwner* o = nullptr;
    t->GetOwnerAt(i, o);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetJTOwnerID(), i);
    EXPECT_EQ(o->GetJTOwnerType(), 14);
    EXPECT_EQ(o->GetJTOwnerReason(), 11);
    EXPECT_EQ(o->GetJTOwnerStringId(), -1);
  }
  ZUNOJTOwner* o = nullptr;
  u->GetOwnerAt(0, o);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetJTOwnerID(), 2);

  ZUNOString name;
  t->GetAnnotationName(name);
  EXPECT_EQ(name.toUTF8(), "T1");
  const auto arrows = Arrows(*t);
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_EQ(arrows[0]->GetArrowType(), 7);
  EXPECT_EQ(ArrowAccess::HalfAngle(*arrows[0]), 20.0f);
  EXPECT_EQ(ArrowAccess::Placement(*arrows[0]), 1);
  EXPECT_EQ(ArrowAccess::LeaderEnd(*arrows[0]), ZUNOPoint3D(7, 8, 9));
  EXPECT_EQ(ArrowAccess::PrimeDir(*arrows[0]), ZUNOPoint3D());
}
