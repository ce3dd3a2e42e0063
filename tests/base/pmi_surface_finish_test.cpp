// Surface finish entities (type 65) become surface finish annotations: the
// key chain of their properties, what acts at once and what after the last
// property. Fixtures come from the test-side element writer; expected values
// from the key table and the annotation's maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnnotationAccess.h"
#include "JTFormatConstants.h"
#include "MetaDataAccess.h"
#include "PMIElementWriter.h"
#include "PMIFixtures.h"
#include "PMIReadBack.h"
#include "SurfaceFinishAccess.h"
#include "TestReaders.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationNote.h"
#include "ZUNOJTAnnotationSurfaceFinish.h"
#include "ZUNOJTAnnotationView.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTVisualArrow.h"
#include "ZUNOJTVisualPMI.h"

namespace {
using SF = ZUNOJTAnnotationSurfaceFinish;
using SFAccess = ZUNOJTAnnotationSurfaceFinishTestAccess;
using Props = std::vector<pmiw::Property>;

pmiw::Entity Finish(Props properties, int32_t nameId = -1) {
  pmiw::Entity e;
  e.type = 65;
  e.nameId = nameId;
  e.properties = std::move(properties);
  return e;
}

// Reads one element holding the entities; the meta data keeps the annotations.
void ReadFinishes(ZUNOJTMetaData& m, const std::vector<pmiw::Entity>& entities) {
  pmiw::Element e(8);
  e.designGroups({}).associations({}).userAttributes(0).strings({u"SF name"}).modelViews({});
  e.entities(entities).noPolygons().noCADTags();
  auto r = MemReader(e.bytes());
  _GUID g = jt::kPMIManagerMetaDataGuid;
  m.ReadConcreteMetaData(r.get(), g);
}

// The surface finish of view index (views follow the entity order).
SF* ViewFinish(const ZUNOJTMetaData& m, int index) {
  ZUNOJTAnnotationView* view = nullptr;
  m.GetAnnotationViewAt(index, view);
  ZUNOJTAnnotationHandle handle;
  if (!view || view->GetAnnotionAt(0, handle) != 0u || !handle.IsValid()) return nullptr;
  if (handle->GetAnnotationType() != ZUNOJTAnnotation::kSurfaceFinish) return nullptr;
  return static_cast<SF*>(handle.get());
}

// The surface finish of one entity with the properties, read into m.
SF* ReadOne(ZUNOJTMetaData& m, const Props& properties) {
  ReadFinishes(m, {Finish(properties)});
  return ViewFinish(m, 0);
}

std::vector<std::string> Slots(const SF& s) {
  std::vector<std::string> out;
  for (int i = 0; i < 8; ++i) {
    ZUNOString slot;
    s.GetSurfaceFinParameter(i, slot);
    out.push_back(slot.toUTF8());
  }
  return out;
}

std::string Name(const SF& s) {
  ZUNOString name;
  s.GetAnnotationName(name);
  return name.toUTF8();
}
}  // namespace

TEST(SurfaceFinishProperties, ObtentionModifierAndSlots) {
  const struct {
    const char* name;
    Props properties;
    int obtention, applicability;
    std::vector<std::string> slots;
  } kCases[] = {
      {"no properties", {}, 1, 1, {"", "", "", "", "", "", "", ""}},
      {"type 1", {{u"type", u"1"}}, 2, 1, {"", "", "", "", "", "", "", ""}},
      {"type x passes -1", {{u"type", u"2"}, {u"type", u"x"}}, 1, 1, {"", "", "", "", "", "", "", ""}},
      {"the slots of each key",
       {{u"standard", u"3"}, {u"maxRoughness", u"a"}, {u"minRoughness", u"b"}, {u"machiningAllowance", u"c"},
        {u"wavinessHeight", u"d"}, {u"roughnessSpacing", u"e"}, {u"roughness", u"f"}, {u"lay", u"4"},
        {u"roughnessCutoff", u"h"}},
       1, 1, {"a", "b", "c", "d", "e", "f", "P", "h"}},
      {"roughness then roughness3", {{u"roughness", u"r1"}, {u"roughness3", u"r3"}}, 1, 1,
       {"", "", "", "", "", "r3", "", ""}},
      {"roughness3 then roughness", {{u"roughness3", u"r3"}, {u"roughness", u"r1"}}, 1, 1,
       {"", "", "", "", "", "r1", "", ""}},
      {"modifier 1 with standard 7",
       {{u"type", u"1"}, {u"modifier", u"1"}, {u"standard", u"7"}, {u"maxRoughness", u"a"},
        {u"roughnessCutoff", u"c"}, {u"lay", u"2"}},
       2, 3, {"a", "", "", "c", "Perpendicular", "", "", ""}},
      {"modifier 0 with standard 7 acts as 8",
       {{u"modifier", u"0"}, {u"standard", u"7"}, {u"maxRoughness", u"a"}, {u"roughnessCutoff", u"c"},
        {u"lay", u"2"}},
       1, 1, {"", "", "", "c", "a", "", "Perpendicular", ""}},
      {"modifier 1 with standard 1",
       {{u"modifier", u"1"}, {u"standard", u"1"}, {u"roughnessSpacing", u"e"}, {u"roughnessCutoff", u"h"}}, 1, 3,
       {"", "", "", "", "h", "", "", ""}},
      {"unparsable standard keeps -1", {{u"standard", u"x"}, {u"maxRoughness", u"a"}, {u"roughnessCutoff", u"h"}},
       1, 1, {"a", "", "", "", "", "", "", "h"}},
      {"keys match exactly", {{u"Standard", u"8"}, {u"maxroughness", u"a"}, {u"lay ", u"1"}}, 1, 1,
       {"", "", "", "", "", "", "", ""}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ZUNOJTMetaData m;
    ReadFinishes(m, {Finish(c.properties)});
    ASSERT_EQ(m.GetAnnotationViewCount(), 1);
    SF* s = ViewFinish(m, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetObtentionType(), c.obtention);
    EXPECT_EQ(s->GetApplicabilityType(), c.applicability);
    EXPECT_EQ(Slots(*s), c.slots);
  }
}

TEST(SurfaceFinishProperties, ToleranceKeys) {
  const struct {
    const char* name;
    Props properties;
    int type;
    const char* first;
    const char* second;
  } kCases[] = {
      {"type 0 with the value",
       {{u"standard", u"3"}, {u"machiningAllowance", u"1.5"}, {u"toleranceDisplay", u"0"}, {u"lowerDelta", u"-0.1"},
        {u"upperDelta", u"0.2"}, {u"units", u"0"}},
       0, "1,4 - 1,7", ""},
      {"type 1: lower and upper in their places",
       {{u"machiningAllowance", u"9"}, {u"toleranceDisplay", u"1"}, {u"lowerDelta", u"-0.1"},
        {u"upperDelta", u"0.2"}},
       1, "--0,1", "+0,2"},
      {"millimetres", {{u"machiningAllowance", u"0"}, {u"toleranceDisplay", u"5"}, {u"upperDelta", u"2"},
                       {u"units", u"1"}}, 5, "0,002", "0"},
      {"no tolerance display, numeric slot 2", {{u"machiningAllowance", u"0.5"}, {u"lowerDelta", u"-1"}}, -1, "", ""},
      {"no tolerance display, text in slot 2", {{u"machiningAllowance", u"abc"}, {u"upperDelta", u"1"}}, -1, "", ""},
      {"tolerance display with text in slot 2",
       {{u"machiningAllowance", u"abc"}, {u"toleranceDisplay", u"0"}, {u"upperDelta", u"1"}}, -1, "", ""},
      {"unparsable units and deltas keep 0",
       {{u"machiningAllowance", u"1"}, {u"toleranceDisplay", u"5"}, {u"upperDelta", u"x"}, {u"units", u"mm"}}, 5,
       "1", "1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ZUNOJTMetaData m;
    SF* s = ReadOne(m, c.properties);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SFAccess::ToleranceType(*s), c.type);
    EXPECT_EQ(SFAccess::ToleranceText1(*s).toUTF8(), c.first);
    EXPECT_EQ(SFAccess::ToleranceText2(*s).toUTF8(), c.second);
  }
}

TEST(SurfaceFinishProperties, NameTextAttributesAndDisplay) {
  ZUNOJTMetaData m;
  ReadFinishes(m, {Finish({{u"Description", u"Ra \"3.2\""}, {u"Description", u"no quotes"},
                           {u"textOrigin", u"1 2 3"}, {u"textOrigin", u""}, {u"SF.textDirection", u"0 1 0"},
                           {u"lineFactor", u"1.5"}, {u"font", u"Arial"}, {u"textColour", u"0x80FF0000"},
                           {u"plane.origin", u"10 20 30"}, {u"plane.xaxis", u"1 0 0"},
                           {u"plane.zaxis", u"0 0 1"}},
                          0),
                   Finish({{u"textColour", u"0x80"}, {u"lineFactor", u"x"}, {u"textOrigin", u"1 2"}})});
  ASSERT_EQ(m.GetAnnotationViewCount(), 2);
  SF* s = ViewFinish(m, 0);
  ASSERT_NE(s, nullptr);
  // Renamed by the first description; the second splits into one piece and keeps it.
  EXPECT_EQ(Name(*s), "Ra 3.2");
  EXPECT_EQ(SFAccess::TextOrigin(*s), ZUNOPoint3D(1, 2, 3));  // the empty value is skipped
  EXPECT_EQ(SFAccess::TextDirection(*s), ZUNOPoint3D(0, 1, 0));
  EXPECT_EQ(SFAccess::LineFactor(*s), 1.5);
  EXPECT_EQ(SFAccess::Font(*s).toUTF8(), "Arial");
  EXPECT_EQ(SFAccess::TextValue(*s), 0.0);
  const RGBA& colour = SFAccess::Colour(*s);
  EXPECT_EQ(colour.alpha, 128.0f);
  EXPECT_EQ(colour.blue, 255.0f);
  EXPECT_EQ(colour.green, 0.0f);
  EXPECT_EQ(colour.red, 0.0f);
  // The display plane: the origin and x axis given, y = z x x.
  float plane[9] = {};
  s->GetDisplayPlaneInfo(plane);
  const float want[9] = {10, 20, 30, 1, 0, 0, 0, 1, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(plane[i], want[i]) << i;

  // A short colour text reads 0 past its end; bad numbers and points keep their start values.
  SF* t = ViewFinish(m, 1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Name(*t), "");
  EXPECT_EQ(SFAccess::Colour(*t).alpha, 128.0f);
  EXPECT_EQ(SFAccess::Colour(*t).red, 0.0f);
  EXPECT_EQ(SFAccess::LineFactor(*t), 0.0);
  EXPECT_EQ(SFAccess::TextOrigin(*t), ZUNOPoint3D());
}

// One arrow from leader slot 0 (type, angle, length, placement) ending at the
// terminator; slot 1 values are read but unused, slots past 1 are ignored.
TEST(SurfaceFinishProperties, OneArrowFromLeaderSlot0) {
  const struct {
    const char* name;
    Props properties;
    int type, placement;
    double length;
    float halfAngle;
    ZUNOPoint3D end;
  } kCases[] = {
      {"no leader keys", {}, 0, 1, 0.0, 0.0f, ZUNOPoint3D()},
      {"slot 0",
       {{u"Leader[0].arrowType", u"2"}, {u"Leader[0].arrowAngle", u"30"}, {u"Leader[0].arrowLength", u"4"},
        {u"Leader[0].arrowPlacement", u"3"}, {u"Leader[0].terminator", u"1 2 3"}},
       2, 3, 4.0, 15.0f, ZUNOPoint3D(1, 2, 3)},
      {"slot 1 unused, slot 2 ignored",
       {{u"Leader[1].arrowType", u"7"}, {u"Leader[2].arrowType", u"7"}, {u"Leader[2].arrowLength", u"9"}}, 0, 1,
       0.0, 0.0f, ZUNOPoint3D()},
      {"no bracket index is slot 0", {{u"Leader[].arrowType", u"18"}, {u"Leader[x].arrowLength", u"2"}}, 18, 1, 2.0,
       0.0f, ZUNOPoint3D()},
      {"unparsable values keep their start", {{u"Leader[0].arrowType", u"two"}, {u"Leader[0].terminator", u"1 x"}},
       0, 1, 0.0, 0.0f, ZUNOPoint3D()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ZUNOJTMetaData m;
    SF* s = ReadOne(m, c.properties);
    ASSERT_NE(s, nullptr);
    ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows;
    s->GetArrowHeadData(arrows);
    ASSERT_EQ(arrows.GetSize(), 1);
    const ZUNOJTVisualArrow& a = *arrows[0];
    EXPECT_EQ(a.GetArrowType(), c.type);
    EXPECT_EQ(ZUNOJTVisualArrowTestAccess::Placement(a), c.placement);
    EXPECT_EQ(ZUNOJTVisualArrowTestAccess::Length(a), c.length);
    EXPECT_EQ(ZUNOJTVisualArrowTestAccess::HalfAngle(a), c.halfAngle);
    EXPECT_EQ(ZUNOJTVisualArrowTestAccess::LeaderEnd(a), c.end);
  }
}

// The graphical pass lays a read surface finish out in its display plane.
// Plane: origin 0, x (1,0,0), z (0,0,1), so y (0,1,0) and normal (0,0,1);
// text origin (10,20,0), text start (1,2): S0 = (11,22,0). Text direction
// (1,0,0): X = (1,0,0), Y = X x N = (0,-1,0). Height 2.2 x 1.36 stored gives
// h = 2.2: L = (0,-2.75,0), W = (1.5,0,0). Standard 0 with slots a, bb,
// 0.5, -, c, d, M: a at S0 + L, bb at S0 + 2L, "=c" at S0 + 2L + 7W, "M d"
// at S0 + 3L + 7W, then (tolerance type -1) "0.5" at A = S0 + 3L.
TEST(SurfaceFinishProperties, LaidOutByTheGraphicalPass) {
  pmiw::Fixture f;
  f.strings = {u"SF name"};
  f.entities = {pmiw::Kind(65, {{u"standard", u"0"}, {u"maxRoughness", u"a"}, {u"minRoughness", u"bb"},
                                {u"machiningAllowance", u"0.5"}, {u"roughnessSpacing", u"d"},
                                {u"roughnessCutoff", u"c"}, {u"lay", u"1"}, {u"Description", u"Ra \"3.2\""},
                                {u".origin", u"0 0 0"}, {u".xaxis", u"1 0 0"}, {u".zaxis", u"0 0 1"},
                                {u"textOrigin", u"10 20 0"}, {u"textDirection", u"1 0 0"}, {u"font", u"Arial"},
                                {u"textColour", u"0x80FF0000"}}),
                pmiw::Kind(65, {{u"standard", u"0"}, {u"maxRoughness", u"a"}}, false)};
  f.entities[0].textHeight = 2.2f * 1.36f;
  ZUNOJTMetaData m;
  pmiw::ReadInto(m, pmiw::ElementOf(f));
  ZUNODynamicArray<ZUNOJTVisualPMIHandle> visual;
  ASSERT_EQ(m.GetJTVisualPMIEntities(visual), 2);
  EXPECT_EQ(visual[0]->GetMechanicalID(), 10);
  EXPECT_EQ(visual[0]->GetPMIType(), ZUNOJTAnnotation::kSurfaceFinish);
  EXPECT_EQ(visual[0]->GetDisplayName().toUTF8(), "Ra 3.2");
  const VisualNoteData d = NoteDataOf(visual[0]);
  const struct {
    const char* text;
    double x, y;
  } kWant[] = {{"a", 11, 19.25}, {"bb", 11, 16.5}, {"=c", 21.5, 16.5}, {"M d", 21.5, 13.75}, {"0.5", 11, 13.75}};
  ASSERT_EQ(d.texts.GetSize(), 5);
  ASSERT_EQ(d.points.GetSize(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kWant[i].text);
    EXPECT_EQ(d.texts[i].first.toUTF8(), kWant[i].text);
    EXPECT_NEAR(d.texts[i].second, 2.2f, 1e-6);
    EXPECT_NEAR(d.points[i].GetX(), kWant[i].x, 1e-5);
    EXPECT_NEAR(d.points[i].GetY(), kWant[i].y, 1e-5);
    EXPECT_NEAR(d.points[i].GetZ(), 0.0, 1e-9);
  }
  const float x[3] = {1, 0, 0}, normal[3] = {0, 0, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(d.x[i], x[i]) << i;
    EXPECT_FLOAT_EQ(d.normal[i], normal[i]) << i;
  }
  EXPECT_EQ(d.value, 0.0f);
  EXPECT_EQ(d.font.toUTF8(), "Arial");
  EXPECT_EQ(d.colour.alpha, 128.0f);
  EXPECT_EQ(d.colour.blue, 255.0f);
  // Without 2D text the entity's texts are not laid out.
  EXPECT_TRUE(NoteDataOf(visual[1]).texts.IsEmpty());
}

// The builder run on its own does nothing without an entity, without an
// annotation, or with an annotation of another kind: no view, no arrow, no
// parameters.
TEST(SurfaceFinishProperties, NothingWithoutEntityOrSurfaceFinish) {
  ZUNOJTMetaData m;
  ReadFinishes(m, {Finish({{u"maxRoughness", u"a"}, {u"Description", u"Ra \"1\""}})});
  ASSERT_EQ(m.GetAnnotationViewCount(), 1);
  ZUNOJTGenericEntity* entity = m.GetGenericEnts(0);
  ASSERT_NE(entity, nullptr);
  ZUNOJTAnnotationSurfaceFinishHandle finish(new SF(1, ZUNOJTAnnotation::kSurfaceFinish, ZUNOString("keep")));
  ZUNOJTAnnotationHandle note(new ZUNOJTAnnotationNote(2, ZUNOJTAnnotation::kNote, ZUNOString("note")));
  ZUNOJTMetaDataTestAccess::SurfaceFinishProperties(m, nullptr, finish.get());
  ZUNOJTMetaDataTestAccess::SurfaceFinishProperties(m, entity, nullptr);
  ZUNOJTMetaDataTestAccess::SurfaceFinishProperties(m, entity, note.get());
  EXPECT_EQ(m.GetAnnotationViewCount(), 1);
  EXPECT_EQ(Name(*finish), "keep");
  EXPECT_EQ(Slots(*finish)[0], "");
  ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows;
  finish->GetArrowHeadData(arrows);
  EXPECT_TRUE(arrows.IsEmpty());
  ZUNOString name;
  note->GetAnnotationName(name);
  EXPECT_EQ(name.toUTF8(), "note");
  note->GetArrowHeadData(arrows);
  EXPECT_TRUE(arrows.IsEmpty());
  // With both it fills the surface finish and gives it a view.
  ZUNOJTMetaDataTestAccess::SurfaceFinishProperties(m, entity, finish.get());
  EXPECT_EQ(m.GetAnnotationViewCount(), 2);
  EXPECT_EQ(Name(*finish), "Ra 1");
  EXPECT_EQ(Slots(*finish)[0], "a");
}
