// Surface finish entities (type 65) become surface finish annotations: the
// key chain of their properties, what acts at once and what after the last
// property. Fixtures come from the test-side element writer; expected values
// from the key table and the annotation's maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JTFormatConstants.h"
#include "PMIElementWriter.h"
#include "SurfaceFinishAccess.h"
#include "TestReaders.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationSurfaceFinish.h"
#include "ZUNOJTAnnotationView.h"
#include "ZUNOJTMetaData.h"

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
    ReadFinishes(m, {Finish(c.properties)});
    SF* s = ViewFinish(m, 0);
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
                   Finish({{u"textColour", u"0x8"}, {u"lineFactor", u"x"}, {u"textOrigin", u"1 2"}})});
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
  EXPECT_EQ(SFAccess::Colour(*t).alpha, 8.0f);
  EXPECT_EQ(SFAccess::Colour(*t).red, 0.0f);
  EXPECT_EQ(SFAccess::LineFactor(*t), 0.0);
  EXPECT_EQ(SFAccess::TextOrigin(*t), ZUNOPoint3D());
}
