#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "SurfaceFinishAccess.h"
#include "ZUNOJTAnnotationSurfaceFinish.h"

namespace {
using SF = ZUNOJTAnnotationSurfaceFinish;
using Access = ZUNOJTAnnotationSurfaceFinishTestAccess;

ZUNOJTAnnotationSurfaceFinishHandle Make() {
  return ZUNOJTAnnotationSurfaceFinishHandle(new SF(7, ZUNOJTAnnotation::kSurfaceFinish, ZUNOString("SF")));
}

std::vector<std::string> Slots(const SF& s) {
  std::vector<std::string> out;
  for (int i = 0; i < 8; ++i) {
    ZUNOString slot("unset");
    s.GetSurfaceFinParameter(i, slot);
    out.push_back(slot.toUTF8());
  }
  return out;
}

// Eight parameter texts in builder slot order; slot 6 holds the lay code.
struct Params {
  ZUNOString p[8];
  explicit Params(const std::vector<const char*>& texts) {
    for (size_t i = 0; i < 8 && i < texts.size(); ++i) p[i] = ZUNOString(texts[i]);
  }
};

void SetParams(SF& s, int standard, int modifier, const std::vector<const char*>& texts) {
  Params params(texts);
  int singleLine = -1;
  s.SetSurfaceFinParameters(standard, modifier, singleLine, params.p);
}

std::string U8(const ZUNOString& s) { return s.toUTF8(); }
}  // namespace

TEST(SurfaceFinish, Construction) {
  ZUNOJTAnnotationSurfaceFinishHandle s = Make();
  EXPECT_EQ(s->GetAnnotationType(), ZUNOJTAnnotation::kSurfaceFinish);
  EXPECT_EQ(s->GetObtentionType(), SF::kObtentionType1);
  EXPECT_EQ(s->GetApplicabilityType(), SF::kApplicabilityType1);
  EXPECT_EQ(Access::StandardType(*s), -1);
  EXPECT_EQ(Access::ToleranceType(*s), -1);
  EXPECT_FALSE(Access::LimitsHoldValue(*s));
  EXPECT_EQ(Access::Colour(*s).red, FLT_MAX);
  EXPECT_EQ(Access::Colour(*s).alpha, FLT_MAX);
  EXPECT_EQ(Access::LineFactor(*s), 0.0);
  EXPECT_EQ(Access::GraphicalTextHeight(*s), 0.0f);
  EXPECT_EQ(Slots(*s), std::vector<std::string>(8, ""));
  unsigned int count = 0;
  s->GetFieldCount(count);
  EXPECT_EQ(count, 8u);
}

TEST(SurfaceFinish, ObtentionAndApplicabilityMaps) {
  const struct {
    int value;
    int obtention;
  } kObtention[] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {5, 1}, {-1, 1}};
  for (const auto& c : kObtention) {
    SCOPED_TRACE(c.value);
    ZUNOJTAnnotationSurfaceFinishHandle s = Make();
    int v = 2;
    s->SetObtentionType(v);  // a later call replaces an earlier one
    v = c.value;
    s->SetObtentionType(v);
    EXPECT_EQ(s->GetObtentionType(), c.obtention);
  }

  ZUNOJTAnnotationSurfaceFinishHandle s = Make();
  for (int v : {0, 2, 3, -1}) {
    s->SetApplicabilityType(v);
    EXPECT_EQ(s->GetApplicabilityType(), 1) << v;
  }
  int one = 1;
  s->SetApplicabilityType(one);
  EXPECT_EQ(s->GetApplicabilityType(), 3);
  int zero = 0;
  s->SetApplicabilityType(zero);  // only 1 changes it
  EXPECT_EQ(s->GetApplicabilityType(), 3);
}

TEST(SurfaceFinish, LayCodes) {
  const struct {
    const char* code;
    const char* text;
  } kCases[] = {{"0", "="}, {"1", "M"}, {"2", "Perpendicular"}, {"3", "C"}, {"4", "P"}, {"5", "X"},
                {"6", "R"}, {" 4 ", "P"}};
  for (const auto& c : kCases) {
    ZUNOJTAnnotationSurfaceFinishHandle s = Make();
    SetParams(*s, 3, 0, {"", "", "", "", "", "", c.code, ""});
    EXPECT_EQ(Slots(*s)[6], c.text) << c.code;
  }
  // Other values leave slot 6 as it was.
  for (const char* code : {"9", "7", "-1", "x", "", "1.0", "99999999999"}) {
    ZUNOJTAnnotationSurfaceFinishHandle s = Make();
    SetParams(*s, 3, 0, {"", "", "", "", "", "", "4", ""});
    SetParams(*s, 3, 0, {"", "", "", "", "", "", code, ""});
    EXPECT_EQ(Slots(*s)[6], "P") << code;
  }
}

TEST(SurfaceFinish, RearrangementByStandardAndModifier) {
  // Parameters a..h in slots 0..7, except slot 6, which holds lay code 1 (M).
  const std::vector<const char*> in = {"a", "b", "c", "d", "e", "f", "1", "h"};
  const std::vector<std::string> none = {"a", "b", "c", "d", "e", "f", "M", "h"};
  const std::vector<std::string> std0 = {"a", "b", "c", "", "h", "e", "M", ""};
  const std::vector<std::string> std1m1 = {"a", "b", "c", "d", "h", "f", "M", ""};
  const std::vector<std::string> std67m1 = {"a", "d", "c", "h", "M", "f", "", ""};
  const std::vector<std::string> std8 = {"", "b", "c", "h", "a", "d", "M", ""};
  const struct {
    int standard, modifier;
    int stored;
    const std::vector<std::string>& slots;
  } kCases[] = {
      {-1, 0, -1, none},  {-1, 1, -1, none},    {0, 0, 0, std0},   {0, 1, 0, std0},     {1, 0, 1, none},
      {1, 1, 1, std1m1},  {2, 0, 2, none},      {2, 1, 2, none},   {3, 0, 3, none},     {3, 1, 3, none},
      {4, 0, 4, none},    {4, 1, 4, none},      {5, 0, 5, none},   {5, 1, 5, none},     {6, 0, 6, std8},
      {6, 1, 6, std67m1}, {7, 0, 7, std8},      {7, 1, 7, std67m1}, {7, 2, 7, std8},    {8, 0, 8, std8},
      {8, 1, 8, std8},    {9, 1, -1, none},     {-5, 0, -1, none},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "standard " << c.standard << " modifier " << c.modifier);
    ZUNOJTAnnotationSurfaceFinishHandle s = Make();
    SetParams(*s, c.standard, c.modifier, in);
    EXPECT_EQ(Access::StandardType(*s), c.stored);
    EXPECT_EQ(Slots(*s), c.slots);
  }
}

TEST(SurfaceFinish, ParametersEdgeCases) {
  ZUNOJTAnnotationSurfaceFinishHandle s = Make();
  // A lay code that maps to nothing leaves slot 6 empty on a new annotation.
  SetParams(*s, 0, 0, {"a", "b", "c", "d", "e", "f", "9", "h"});
  EXPECT_EQ(Slots(*s), (std::vector<std::string>{"a", "b", "c", "", "h", "e", "", ""}));

  // Null parameters change nothing, not even the standard.
  ZUNOJTAnnotationSurfaceFinishHandle t = Make();
  int standard = 8, modifier = 0, single = 0;
  t->SetSurfaceFinParameters(standard, modifier, single, nullptr);
  EXPECT_EQ(Access::StandardType(*t), -1);
  EXPECT_EQ(Slots(*t), std::vector<std::string>(8, ""));

  // Indexes outside 0..7 leave the output alone; long texts pass through.
  const std::string longText(5000, 'x');
  SetParams(*t, 2, 0, {longText.c_str(), "", "", "", "", "", "", ""});
  for (int index : {-1, 8, 1000}) {
    ZUNOString out("kept");
    t->GetSurfaceFinParameter(index, out);
    EXPECT_EQ(U8(out), "kept") << index;
  }
  EXPECT_EQ(Slots(*t)[0], longText);
}

TEST(SurfaceFinish, ToleranceTextsByType) {
  // Units 0 (metres), slot 2 "1.5", deltas -0.1 and 0.2.
  const struct {
    int type;
    int stored;
    bool holdsValue;
    const char* first;
    const char* second;
  } kCases[] = {
      {0, 0, true, "1,4 - 1,7", ""},   {1, 1, false, "--0,1", "+0,2"}, {2, 2, true, "1,7 - 1,4", ""},
      {3, 3, true, " 1,7", " 1,4"},    {4, 4, false, "\u00b10,2", "-0,1"}, {5, 5, true, "1,7", "1,4"},
      {-1, -1, false, "", ""},         {6, -1, false, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type);
    ZUNOJTAnnotationSurfaceFinishHandle s = Make();
    SetParams(*s, 3, 0, {"", "", "1.5", "", "", "", "", ""});
    s->SetValueAndTolLimits(c.type, -0.1, 0.2, 0);
    EXPECT_EQ(Access::ToleranceType(*s), c.stored);
    EXPECT_EQ(Access::LimitsHoldValue(*s), c.holdsValue);
    EXPECT_EQ(U8(Access::ToleranceText1(*s)), c.first);
    EXPECT_EQ(U8(Access::ToleranceText2(*s)), c.second);
  }

  // Type 4 with an empty upper text gives an empty first text.
  ZUNOJTAnnotationSurfaceFinishHandle s = Make();
  Access::ProcessToleranceTextData(*s, 4, ZUNOString("0.5"), ZUNOString());
  EXPECT_EQ(U8(Access::ToleranceText1(*s)), "");
  EXPECT_EQ(U8(Access::ToleranceText2(*s)), "0,5");
}

TEST(SurfaceFinish, ToleranceNeedsANumericValue) {
  // A slot 2 that is not a number leaves type, flag and texts as they were.
  for (const char* value : {"", "x", "1.5mm", "0,5"}) {
    SCOPED_TRACE(value);
    ZUNOJTAnnotationSurfaceFinishHandle s = Make();
    SetParams(*s, 3, 0, {"", "", "2", "", "", "", "", ""});
    s->SetValueAndTolLimits(5, -1.0, 1.0, 0);
    SetParams(*s, 3, 0, {"", "", value, "", "", "", "", ""});
    s->SetValueAndTolLimits(1, -0.5, 0.5, 0);
    EXPECT_EQ(Access::ToleranceType(*s), 5);
    EXPECT_TRUE(Access::LimitsHoldValue(*s));
    EXPECT_EQ(U8(Access::ToleranceText1(*s)), "3");
    EXPECT_EQ(U8(Access::ToleranceText2(*s)), "1");
  }
  // Without a tolerance display (-1) and a numeric slot 2: type -1, no texts.
  ZUNOJTAnnotationSurfaceFinishHandle s = Make();
  SetParams(*s, 3, 0, {"", "", "0.5", "", "", "", "", ""});
  s->SetValueAndTolLimits(-1, -0.1, 0.2, 0);
  EXPECT_EQ(Access::ToleranceType(*s), -1);
  EXPECT_EQ(U8(Access::ToleranceText1(*s)), "");
}

TEST(SurfaceFinish, DeltasScaledToMetres) {
  // Type 5 with value 0 shows the scaled limits; type 1 shows them signed.
  const struct {
    int unitCode;
    const char* upper;  // 1.0 in that unit, in metres
    const char* lower;  // -2.0 in that unit, in metres
  } kCases[] = {{0, "1", "-2"}, {1, "0,001", "-0,002"}, {2, "0,0254", "-0,0508"}, {5, "1", "-2"}, {-1, "1", "-2"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.unitCode);
    ZUNOJTAnnotationSurfaceFinishHandle s = Make();
    SetParams(*s, 3, 0, {"", "", "0", "", "", "", "", ""});
    s->SetValueAndTolLimits(5, -2.0, 1.0, c.unitCode);
    EXPECT_EQ(U8(Access::ToleranceText1(*s)), c.upper);
    EXPECT_EQ(U8(Access::ToleranceText2(*s)), c.lower);
    ZUNOJTAnnotationSurfaceFinishHandle t = Make();
    SetParams(*t, 3, 0, {"", "", "7", "", "", "", "", ""});
    t->SetValueAndTolLimits(1, -2.0, 1.0, c.unitCode);
    EXPECT_EQ(U8(Access::ToleranceText1(*t)), std::string("-") + c.lower);
    EXPECT_EQ(U8(Access::ToleranceText2(*t)), std::string("+") + c.upper);
  }
}

TEST(SurfaceFinish, TextAttributesAndCopy) {
  ZUNOJTAnnotationSurfaceFinishHandle s = Make();
  int obtention = 2, modifier = 1;
  s->SetObtentionType(obtention);
  s->SetApplicabilityType(modifier);
  RGBA colour{0.25f, 0.5f, 0.75f, 1.0f};
  ZUNOString font("Arial");
  double lineFactor = 1.5;
  s->SetTextAttributes(ZUNOPoint3D(1, 2, 3), ZUNOPoint3D(0, 1, 0), 4.5, colour, font, lineFactor);
  SetParams(*s, 8, 0, {"a", "b", "1.5", "d", "e", "f", "5", "h"});
  s->SetValueAndTolLimits(3, -0.5, 0.5, 0);
  EXPECT_EQ(Access::TextOrigin(*s), ZUNOPoint3D(1, 2, 3));
  EXPECT_EQ(Access::TextDirection(*s), ZUNOPoint3D(0, 1, 0));
  EXPECT_EQ(Access::TextValue(*s), 4.5);
  EXPECT_EQ(Access::Colour(*s).green, 0.5f);
  EXPECT_EQ(U8(Access::Font(*s)), "Arial");
  EXPECT_EQ(Access::LineFactor(*s), 1.5);

  ZUNOJTAnnotationSurfaceFinishHandle copy(new SF(*s));
  EXPECT_EQ(copy->GetAnnotationId(), 7);
  EXPECT_EQ(copy->GetObtentionType(), 3);
  EXPECT_EQ(copy->GetApplicabilityType(), 3);
  EXPECT_EQ(Slots(*copy), Slots(*s));
  EXPECT_EQ(Access::StandardType(*copy), 8);
  EXPECT_EQ(Access::ToleranceType(*copy), 3);
  EXPECT_TRUE(Access::LimitsHoldValue(*copy));
  EXPECT_EQ(U8(Access::ToleranceText1(*copy)), " 2");
  EXPECT_EQ(U8(Access::ToleranceText2(*copy)), " 1");
  EXPECT_EQ(Access::TextOrigin(*copy), ZUNOPoint3D(1, 2, 3));
  EXPECT_EQ(Access::Colour(*copy).blue, 0.75f);
  EXPECT_EQ(U8(Access::Font(*copy)), "Arial");
  EXPECT_EQ(Access::LineFactor(*copy), 1.5);
  EXPECT_EQ(Access::TextValue(*copy), 4.5);
}
