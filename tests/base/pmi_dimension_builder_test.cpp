// Dimension entities become dimension annotations: the key groups, the
// plain keys in their order, the closing steps and hostile values. Each
// case reads a PMI element of one dimension entity written by the test-side
// element writer; expected values follow from the key rules.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AnnotationAccess.h"
#include "DimensionAccess.h"
#include "PMIFixtures.h"
#include "ZUNOJTAnnotationDimension.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationView.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTText.h"
#include "ZUNOJTVisualArrow.h"

namespace {
using Access = ZUNOJTAnnotationDimensionTestAccess;
using ArrowAccess = ZUNOJTVisualArrowTestAccess;
using Dim = ZUNOJTAnnotationDimension;
using Props = std::vector<pmiw::Property>;

// The meta data of one element holding one dimension entity (type 130)
// named by string 0 when a name is given, and the dimension built from it.
struct Built {
  // Kept next to the annotation so that a test can still ask it for counts after the build.
  std::unique_ptr<ZUNOJTMetaData> meta = std::make_unique<ZUNOJTMetaData>();
  ZUNOJTAnnotationHandle annotation;
  // Null when no annotation was built or when it is not a dimension, so tests check it before use.
  // The pointer refers to the object held by annotation; keep the Built alive while using it.
  Dim* dim() const { return dynamic_cast<Dim*>(annotation.get()); }
};

// Takes the entity by value because it sets the name index before writing it.
Built BuildEntity(pmiw::Entity e, const std::u16string& name = u"") {
  // An index of -1 means no name; otherwise the name is string 0, the only entry of the table
  // filled below.
  e.nameId = name.empty() ? -1 : 0;
  pmiw::Fixture f;
  f.entities = {e};
  // The fixture is written with ids off, so the annotation is fetched through the first view and
  // not by its ID.
  f.ids = false;
  f.strings = {name};
  Built b;
  pmiw::ReadInto(*b.meta, pmiw::ElementOf(f));
  ZUNOJTAnnotationView* view = nullptr;
  b.meta->GetAnnotationViewAt(0, view);
  // Without a view the handle stays empty and dim() returns null, which the tests report as a
  // failed assertion.
  if (view) view->GetAnnotionAt(0, b.annotation);
  return b;
}

// The shortcut for tests that need only properties; a test with a polyline fills in the entity
// itself and calls BuildEntity.
Built Build(const Props& properties, const std::u16string& name = u"", uint16_t type = 130) {
  pmiw::Entity e;
  e.type = type;
  e.properties = properties;
  return BuildEntity(e, name);
}

std::string Utf8(const ZUNOString& s) { return s.toUTF8(); }

std::vector<ZUNOJTVisualArrowHandle> Arrows(const Dim& d) {
  ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows;
  d.GetArrowHeadData(arrows);
  return arrows.std();
}
}  // namespace

TEST(DimensionBuilder, EntityWithoutProperties) {
  // The two names differ in what they select: one containing "Hole Callout" gives the hole callout
  // type, the other the ordinary type.
  for (const std::u16string& name : {std::u16string(u"Dim 1"), std::u16string(u"Hole Callout 3")}) {
    const Built b = Build({}, name);
    ASSERT_NE(b.dim(), nullptr);
    const Dim& d = *b.dim();
    EXPECT_EQ(b.meta->GetAnnotationViewCount(), 1);
    ZUNOJTAnnotationDisplayHandle display;
    d.GetAnnotationDisplay(display);
    EXPECT_TRUE(display.IsValid());
    EXPECT_EQ(d.GetDimType(), name == u"Dim 1" ? Dim::kDimTypeOrdinary : Dim::kDimTypeHoleCallout);
    EXPECT_EQ(d.GetDimToleranceType(), -1);
    EXPECT_EQ(d.GetDimSubType(), 0);
    EXPECT_EQ(d.GetDimValue(), 0.0);
    // The rounding step is 10 to the power of minus the precision, so a precision of -1 gives 10
    // and a precision of 2 would give 0.01.
    EXPECT_EQ(d.GetDimValuePrecision(), 10.0);  // precision -1: steps of 10
    EXPECT_EQ(d.GetPrecision(), 10.0);
    const auto arrows = Arrows(d);
    // Two arrows are made even without a leader key, with type 0, placement 1 and length 0.
    ASSERT_EQ(arrows.size(), 2u);
    for (const auto& a : arrows) {
      EXPECT_EQ(a->GetArrowType(), 0);
      EXPECT_EQ(ArrowAccess::Placement(*a), 1);
      EXPECT_EQ(ArrowAccess::Length(*a), 0.0);
    }
    EXPECT_FALSE(Access::DualDim(d));
    EXPECT_EQ(Access::StubDirection(d), -1);
  }
}

TEST(DimensionBuilder, ClosingValues) {
  // Type 2 turns radians into degrees: 0.5 becomes 28.64789, shown as 28.6479 with precision 4 and
  // 28.65 with precision 2. 12.125 is exact in binary, so its rows really test the half, which
  // goes away from zero to 12.13 or -12.13. With no precision the step is 10, and 12.125 becomes
  // 10.
  struct Case {
    const char* name;
    Props properties;
    // For tolerance type 0 the deltas are added to the value and the value itself becomes 0: 10
    // with -0.1 and 0.1 gives 9.9 and 10.1. Without a tolerance precision the limits are rounded
    // in steps of 10, so both end as 10. For type 1 the value stays and the delta is kept as it
    // is.
    double value, lower, upper;
    // The unit is 7 when no units key is given, 4 for units 1, and 0 for units 7. A tolerance type
    // of -1 means none was set, and sub type 4 comes from type 2. The text "2.5" is no whole
    // number, so it leaves the sub type at 0 instead of being cut to 2.
    int toleranceType, subType, unit;
  } cases[] = {
      {"angular before rounding", {{u"type", u"2"}, {u"value", u"0.5"}, {u"precision", u"4"}}, 28.6479, 0, 0, -1, 4, 7},
      {"angular rounded", {{u"type", u"2"}, {u"value", u"0.5"}, {u"precision", u"2"}}, 28.65, 0, 0, -1, 4, 7},
      {"half away from zero", {{u"value", u"12.125"}, {u"precision", u"2"}}, 12.13, 0, 0, -1, 0, 7},
      {"negative half", {{u"value", u"-12.125"}, {u"precision", u"2"}}, -12.13, 0, 0, -1, 0, 7},
      {"no precision", {{u"value", u"12.125"}}, 10, 0, 0, -1, 0, 7},
      {"millimetres", {{u"units", u"1"}}, 0, 0, 0, -1, 0, 4},
      {"unit 7 leaves the unit", {{u"units", u"7"}}, 0, 0, 0, -1, 0, 0},
      {"limits", {{u"toleranceDisplay", u"0"}, {u"lowerDelta", u"-0.1"}, {u"upperDelta", u"0.1"},
                  {u"tolerancePrecision", u"1"}, {u"precision", u"0"}, {u"value", u"10"}}, 0, 9.9, 10.1, 0, 0, 7},
      {"limits without tolerance precision", {{u"toleranceDisplay", u"0"}, {u"lowerDelta", u"-0.1"},
                  {u"upperDelta", u"0.1"}, {u"precision", u"0"}, {u"value", u"10"}}, 0, 10, 10, 0, 0, 7},
      {"type from the PMI string", {{u"CAD_PMI_STRING", u"xxxxx10\\u+0.1\\n-0.1"}, {u"value", u"10"},
                  {u"precision", u"0"}, {u"upperDelta", u"0.1"}, {u"tolerancePrecision", u"1"}}, 10, 0, 0.1, 1, 0, 7},
      {"values that do not parse", {{u"value", u"ten"}, {u"type", u"2.5"}, {u"precision", u"x"}}, 0, 0, 0, -1, 0, 7},
      {"last of a repeated key", {{u"value", u"3"}, {u"value", u"4"}, {u"precision", u"0"}}, 4, 0, 0, -1, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Built b = Build(c.properties);
    ASSERT_NE(b.dim(), nullptr);
    const Dim& d = *b.dim();
    // Compared with a small margin because the unit conversion and the decimal rounding leave
    // binary remainders, as in 9.9.
    EXPECT_NEAR(d.GetDimValue(), c.value, 1e-9);
    EXPECT_NEAR(d.GetTolLowerLimit(), c.lower, 1e-9);
    EXPECT_NEAR(d.GetTolUpperLimit(), c.upper, 1e-9);
    EXPECT_EQ(d.GetDimToleranceType(), c.toleranceType);
    EXPECT_EQ(d.GetDimSubType(), c.subType);
    EXPECT_EQ(Access::Unit(d), c.unit);
  }
}

TEST(DimensionBuilder, DimensionTextGroup) {
  // The items are given as 2 and then 1 on purpose: the assembled text must follow the item
  // numbers and not the order of the keys.
  const Built b = Build({
      {u"DimensionText[0].x.string", u"short"},        // three tokens: ignored
      {u"DimensionText[0].Text.Text[2].string", u"B"}, // item 2 of text 0
      {u"DimensionText[0].Text.Text[1].string", u"A"}, // item 1 of text 0, assembled first
      {u"DimensionText[0].Text.Text[1].string", u"Z"}, // item 1 again: the first stays
      {u"DimensionText[x].Text.Text[0].string", u"N"}, // no bracketed number: text -1
      {u"DimensionText[2].a.Text[0].string", u"UP"},
      {u"DimensionText[2].position", u"1"},            // text 2 above
      {u"DimensionText[0].position", u"0"},            // text 0 before
      {u"DimensionText[2].textHeight", u"3.5"},
      {u"DimensionText[0].textHeight", u"high"},       // no number: height 0
      {u"DimensionText[0].textDirection", u"0 1 0"},   // goes on to the plain keys
      {u"DimensionText[9]textDirection", u"0 0 1"},    // one token: ends here
  });
  ASSERT_NE(b.dim(), nullptr);
  const Dim& d = *b.dim();
  // The three are text 0, text 2 and text -1. The key with three tokens and the one-token key of
  // text 9 create none.
  EXPECT_EQ(Access::TextObjectCount(d), 3);
  EXPECT_EQ(Utf8(d.GetBeforeText()), "AB");
  EXPECT_EQ(Utf8(d.GetAboveText()), "UP");
  ZUNOString s;
  ASSERT_NE(d.GetDimTextObject(-1), nullptr);
  d.GetDimTextObject(-1)->GetStringValue(s);
  EXPECT_EQ(Utf8(s), "N");
  // Text 2 is asked for by its position, 1 for above, and not by its own number. The height is
  // scaled by 1000: 3.5 becomes 3500.
  EXPECT_EQ(d.GetTextHeight(1), 3500.0f);
  EXPECT_EQ(d.GetTextHeight(0), 0.0f);
  // Had the later one-token key gone on to the plain keys, the direction would be (0, 0, 1).
  EXPECT_EQ(Access::TextDirection(d), ZUNOPoint3D(0, 1, 0));
  EXPECT_EQ(Access::DatumLeaderTail(d), ZUNOPoint3D());
}

TEST(DimensionBuilder, LeaderGroupAndArrows) {
  // Only slots 0 and 1 exist, so the arrow types for 5 and -1 must be dropped without touching
  // either arrow.
  const Props leaders = {
      {u"Leader[0].arrowType", u"2"},      {u"Leader[0].arrowAngle", u"30"},
      {u"Leader[0].arrowLength", u"5"},    {u"Leader[0].arrowPlacement", u"2"},
      {u"Leader[1].arrowType", u"7"},      {u"Leader[0].terminator", u"4 5 6"},
      {u"Leader[1].terminator", u"1 2 3"},  // also the terminator of the ".terminator" keys
      {u"Leader[5].arrowType", u"9"},      {u"Leader[-1].arrowType", u"9"},
      {u"Leader[2].terminator", u"7 7 7"},  // no slot, but still a ".terminator" key
  };
  // An ordinary dimension gives both arrows the last ".terminator" value read, (7, 7, 7), even
  // though it belongs to slot 2. A hole callout gives each arrow the terminator of its own slot.
  struct Case {
    std::u16string name;
    ZUNOPoint3D first, second;
  } cases[] = {
      {u"Dim", ZUNOPoint3D(7, 7, 7), ZUNOPoint3D(7, 7, 7)},
      {u"Hole Callout", ZUNOPoint3D(4, 5, 6), ZUNOPoint3D(1, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(ZUNOString(c.name)));
    const Built b = Build(leaders, c.name);
    ASSERT_NE(b.dim(), nullptr);
    const auto arrows = Arrows(*b.dim());
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0]->GetArrowType(), 2);
    // The arrow stores half of the angle in the key: 30 becomes 15.
    EXPECT_EQ(ArrowAccess::HalfAngle(*arrows[0]), 15.0f);
    EXPECT_EQ(ArrowAccess::Length(*arrows[0]), 5.0);
    EXPECT_EQ(ArrowAccess::Placement(*arrows[0]), 2);
    EXPECT_EQ(arrows[1]->GetArrowType(), 7);
    // Slot 1 has no placement key, so the start value 1 remains.
    EXPECT_EQ(ArrowAccess::Placement(*arrows[1]), 1);
    EXPECT_EQ(ArrowAccess::LeaderEnd(*arrows[0]), c.first);
    EXPECT_EQ(ArrowAccess::LeaderEnd(*arrows[1]), c.second);
    // The leader tail follows the last ".terminator" key for both names, unlike the arrow ends.
    EXPECT_EQ(Access::DatumLeaderTail(*b.dim()), ZUNOPoint3D(7, 7, 7));
  }
}

// The arrows point along the polyline segment that ends at the terminator.
TEST(DimensionBuilder, LeaderDirectionFromThePolyline) {
  pmiw::Entity e;
  // Type 781 also builds a dimension, not just the 130 that Build uses by default.
  e.type = 781;
  e.polyline.indices = {0, 2};
  e.polyline.floatCount = 6;
  e.polyline.floats = {5, 5, 3, 1, 2, 3};
  // The part before the dot does not matter; the key counts because it ends in ".terminator".
  e.properties = {{u"a.terminator", u"1 2 3"}};
  const Built b = BuildEntity(e);
  Dim* d = b.dim();
  ASSERT_NE(d, nullptr);
  // The direction leads from the terminator (1, 2, 3) back to the other point (5, 5, 3): (4, 3, 0)
  // divided by its length 5 is (0.8, 0.6, 0).
  for (const auto& a : Arrows(*d)) EXPECT_EQ(ArrowAccess::PrimeDir(*a), ZUNOPoint3D(0.8, 0.6, 0));
  // The display's leader runs from the polyline's first point to the terminator.
  ZUNOJTAnnotationDisplayHandle display;
  d->GetAnnotationDisplay(display);
  ASSERT_TRUE(display.IsValid());
  EXPECT_EQ(display->GetAnnotationLeaderCount(), 1);
}

TEST(DimensionBuilder, ParameterDimensionGroup) {
  const Built b = Build({
      {u"CAD_PMI_STRING", u"AAAAA M10"},
      {u"ParameterDimension[1].value", u"10.5"},
      {u"ParameterDimension[1].parameter", u"0"},
      {u"ParameterDimension[1].Text[0].position", u"0"},       // kind 0 for text key 0
      {u"ParameterDimension[1].Text[3].position", u"zero"},    // no kind
      {u"ParameterDimension[1].Text[0].Item.x.string", u"M"},  // text key 0
      {u"ParameterDimension[1].p.ValueText.x.string", u"99"},  // text key -1: the value stays
      {u"ParameterDimension[1].upperDelta", u"0.05"},          // key -2: not shown
      {u"ParameterDimension[1].terminator", u"9 9 9"},         // reaches no plain key
      {u"ParameterDimension[1].a.string", u"lost"},            // three tokens
      {u"ParameterDimension[1]", u"lost"},                     // one token
      {u"ParameterDimension[-1].value", u"5"},
      {u"ParameterDimension[x].value", u"5"},
      {u"ParameterDimension[2000000000].value", u"7"},         // one record, not two billion
  });
  ASSERT_NE(b.dim(), nullptr);
  // Text key 0 supplies the M in front of 10.5, which is written with a decimal comma, giving
  // "M10,5". The 7 of the record numbered two billion follows after a semicolon. The values 5 of
  // the keys [-1] and [x] do not appear.
  EXPECT_EQ(Utf8(Access::ParaDimText(*b.dim())), ";M10,5;7");
  // The terminator inside the group must not leak into the plain keys, so the tail stays at its
  // start value.
  EXPECT_EQ(Access::DatumLeaderTail(*b.dim()), ZUNOPoint3D());
}

TEST(DimensionBuilder, PlainKeys) {
  const Built b = Build({
      {u"Description", u"Slot \"A\""},
      {u"textOrigin", u""},  // empty: not taken
      {u"textOrigin", u"1 2 3"},
      {u"view.origin", u"10 0 0"},
      {u"view.xaxis", u"0 1 0"},
      {u"view.zaxis", u"1 0 0"},
      {u"text.textDirection", u"1 0 0"},
      {u"text.spaceFactor", u"0.5"},
      {u"lineFactor", u"1.5"},
      {u"font", u"Arial"},
      {u"part.displayName", u"Bolt"},
      {u"leader.stubDirection", u"2"},
      {u"x.angleNumerator", u"5"},
      {u"deviation", u"h"},
      {u"grade", u"7"},
      {u"chamferSymbolType", u"1"},
      {u"chamferDisplayType", u"2"},
      {u"ChamferSymbol.Text[1].string", u"/n"},
      {u"ChamferSymbol.Text[1].string", u"5"},
      {u"ChamferSymbol.string", u"C"},
      {u"textColour", u"0x11223344"},
      {u"style", u"1"},
      {u"linearPlacement", u"3"},
      {u"Units", u"1"},  // keys are case-sensitive
  });
  ASSERT_NE(b.dim(), nullptr);
  Dim& d = *b.dim();
  ZUNOString name;
  d.GetAnnotationName(name);
  // The quotation marks of the description are removed, not just the outer ones of a quoted text.
  EXPECT_EQ(Utf8(name), "Slot A");
  EXPECT_EQ(d.GetDimType(), Dim::kDimTypeOrdinary);
  // If the empty value were taken as a point, or if the first key won, this would not be (1, 2,
  // 3).
  EXPECT_EQ(Access::TextOrigin(d), ZUNOPoint3D(1, 2, 3));
  EXPECT_EQ(Access::TextDirection(d), ZUNOPoint3D(1, 0, 0));
  EXPECT_EQ(Access::AttributeValue(d), 0.5);
  EXPECT_EQ(Access::Factor(d), 1.5);
  EXPECT_EQ(Utf8(Access::Font(d)), "Arial");
  EXPECT_EQ(Utf8(Access::ComponentName(d)), "Bolt");
  EXPECT_EQ(Access::StubDirection(d), 2);
  // The deviation letter and the grade are joined: "h" and "7" give "h7".
  EXPECT_EQ(Utf8(d.GetUpperAplhaNumVal()), "h7");
  EXPECT_EQ(Access::ChamferSymbolType(d), 1);
  EXPECT_EQ(Access::ChamferDisplayType(d), 2);
  // The "/n" given first for this index leaves no trace in the text; only the "5" remains.
  EXPECT_EQ(Utf8(d.GetChamferText(1)), "5");
  // A chamfer key without a bracketed number goes to text 0.
  EXPECT_EQ(Utf8(d.GetChamferText(0)), "C");
  const RGBA& colour = Access::Colour(d);
  // The digits are read in pairs from the left as alpha, blue, green and red: 0x11 is 17, 0x22 is
  // 34, 0x33 is 51 and 0x44 is 68.
  EXPECT_EQ(colour.alpha, 17.0f);
  EXPECT_EQ(colour.blue, 34.0f);
  EXPECT_EQ(colour.green, 51.0f);
  EXPECT_EQ(colour.red, 68.0f);
  // Linear placement 3 puts the symbol of the style behind the value, here "R" for style 1; the
  // next test covers placement 2, which puts it in front.
  EXPECT_EQ(Utf8(d.GetSuffixNote()), "R");
  EXPECT_TRUE(d.GetPrefixNote().isEmpty());
  EXPECT_EQ(Access::Unit(d), 7);  // "Units" is not "units": code 0, metres
  // The display plane: origin, x axis, z axis x x axis.
  float plane[9] = {};
  d.GetDisplayPlaneInfo(plane);
  // The last three numbers are the cross product of z (1, 0, 0) and x (0, 1, 0), which is (0, 0,
  // 1). Swapping the factors would give (0, 0, -1).
  const float want[9] = {10, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(plane[i], want[i]) << i;
}

TEST(DimensionBuilder, ColoursAndNotes) {
  // A short or unreadable colour is taken as far as it goes: "0x1" has a single digit for alpha
  // and leaves the rest 0. In "0xZZ12" the first pair counts as 0 and the second, 0x12, still
  // gives blue 18.
  struct Case {
    const char16_t* colour;
    float a, b, g, r;
  } colours[] = {
      {u"0xFF0000FF", 255, 0, 0, 255}, {u"0x1", 1, 0, 0, 0}, {u"0xZZ12", 0, 18, 0, 0}, {u"", 0, 0, 0, 0},
  };
  for (const Case& c : colours) {
    SCOPED_TRACE(Utf8(ZUNOString(c.colour)));
    const Built b = Build({{u"textColour", c.colour}});
    ASSERT_NE(b.dim(), nullptr);
    const RGBA& colour = Access::Colour(*b.dim());
    EXPECT_EQ(colour.alpha, c.a);
    EXPECT_EQ(colour.blue, c.b);
    EXPECT_EQ(colour.green, c.g);
    EXPECT_EQ(colour.red, c.r);
  }
  const Built prefix = Build({{u"style", u"6"}, {u"linearPlacement", u"2"}});
  ASSERT_NE(prefix.dim(), nullptr);
  EXPECT_EQ(Utf8(prefix.dim()->GetPrefixNote()), "SR");
  EXPECT_TRUE(prefix.dim()->GetSuffixNote().isEmpty());
  // The entity has no name, so the type can come only from the description, and it is found
  // although the words stand in quotation marks.
  const Built described = Build({{u"Description", u"\"Hole Callout\" 2"}});
  ASSERT_NE(described.dim(), nullptr);
  EXPECT_EQ(described.dim()->GetDimType(), Dim::kDimTypeHoleCallout);
}

TEST(DimensionBuilder, DualDimension) {
  // Units 1 are millimetres, so 25.4 becomes exactly 1 inch. Trailing zeros are not written even
  // with a dual precision of 2, and the main text uses a decimal comma.
  const Built dual = Build({{u"value", u"25.4"}, {u"precision", u"1"}, {u"units", u"1"}, {u"dualPlacement", u"1"},
                            {u"dualUnits", u"inches"}, {u"dualPrecision", u"2"}, {u"dualTolerancePrecision", u"3"}});
  ASSERT_NE(dual.dim(), nullptr);
  EXPECT_TRUE(Access::DualDim(*dual.dim()));
  EXPECT_EQ(Access::DualPlacement(*dual.dim()), 1);
  EXPECT_EQ(Utf8(Access::DualValue(*dual.dim())), "1");
  EXPECT_EQ(Utf8(Access::DimensionText(*dual.dim())), "25,4");
  // Without a dualPlacement key the dual units have no effect, and the placement keeps its start
  // value -1.
  const Built none = Build({{u"value", u"25.4"}, {u"dualUnits", u"inches"}});
  ASSERT_NE(none.dim(), nullptr);
  EXPECT_FALSE(Access::DualDim(*none.dim()));
  EXPECT_EQ(Access::DualPlacement(*none.dim()), -1);
}

// Precisions far outside the range of doubles make the rounded values inf or
// NaN; formatting, comparisons and texts stay defined (checked under UBSan).
TEST(DimensionBuilder, HostileValues) {
  // A step of 10 to the power of -400 is 0 as a double, and one of 10 to the power of 400 is inf.
  // Dividing by such a step and multiplying back gives inf times 0 or 0 times inf, which is nan. A
  // nan still passes through the text code, which adds ",0" to it as it does to a whole number, so
  // 10 reads "10,0" and nan reads "nan,0".
  struct Case {
    const char* name;
    Props properties;
    const char* text;
  } cases[] = {
      {"precision 400", {{u"value", u"10"}, {u"precision", u"400"}}, "nan,0"},
      {"precision -400", {{u"value", u"10"}, {u"precision", u"-400"}}, "nan,0"},
      {"tolerance precision 400", {{u"value", u"10"}, {u"precision", u"0"}, {u"toleranceDisplay", u"0"},
                                   {u"lowerDelta", u"-0.1"}, {u"tolerancePrecision", u"400"}}, "nan - nan"},
      {"dual precision 400", {{u"value", u"10"}, {u"precision", u"0"}, {u"dualPlacement", u"0"},
                              {u"dualUnits", u"metres"}, {u"dualPrecision", u"400"}}, "10,0"},
      {"huge value", {{u"value", u"1e308"}, {u"precision", u"0"}}, "1e+308,0"},
      {"huge parameter", {{u"units", u"1"}, {u"ParameterDimension[0].parameter", u"5"},
                          {u"ParameterDimension[0].value", u"1e300"}}, ""},
      // The least int has no int negation: the exponent is negated as a double.
      {"precision of the least int", {{u"value", u"10"}, {u"precision", u"-2147483648"},
                                      {u"tolerancePrecision", u"-2147483648"}}, "nan,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Built b = Build(c.properties);
    ASSERT_NE(b.dim(), nullptr);
    EXPECT_EQ(Utf8(Access::DimensionText(*b.dim())), c.text);
  }
  // Picks the dual precision row by its position in the table, as the parameter row is picked
  // below; a row inserted before them shifts both indexes. The loop has already checked that these
  // properties build a dimension.
  const Built dual = Build(cases[3].properties);
  // The bad dual precision spoils the dual value alone: the main text of the same dimension is
  // still "10,0".
  EXPECT_EQ(Utf8(Access::DualValue(*dual.dim())), "nan");
  const Built parameter = Build(cases[5].properties);
  EXPECT_EQ(Utf8(Access::ParaDimText(*parameter.dim())), "5.70866e298");
}
