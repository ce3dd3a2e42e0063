/*
 * Checks how a surface finish annotation turns builder parameters into eight stored text slots,
 * formats tolerance texts from slot 2, and places the texts in a display plane.
 * SetSurfaceFinParameters maps the lay code and reorders the slots by standard and modifier;
 * SetValueAndTolLimits then reads slot 2, so it has to be called afterwards. The layout tests skip
 * both steps: they write slots and tolerance texts straight into the object through the access
 * class and compare the texts, heights and points that LayOut hands back. Each test builds its own
 * annotations, so no state passes from one to another.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "SurfaceFinishAccess.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationSurfaceFinish.h"

namespace {
using SF = ZUNOJTAnnotationSurfaceFinish;
using Access = ZUNOJTAnnotationSurfaceFinishTestAccess;

// Each call gives a fresh object, so a test may change it freely. The copy test reads the id 7
// back.
ZUNOJTAnnotationSurfaceFinishHandle Make() {
  return ZUNOJTAnnotationSurfaceFinishHandle(new SF(7, ZUNOJTAnnotation::kSurfaceFinish, ZUNOString("SF")));
}

// Reads through the public getter. The placeholder "unset" would stay in the result if the getter
// did not write an index, so an expected "" means that an empty text was really handed out.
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
  // The setter gets a bare pointer without a count, so all eight elements exist even when the
  // caller lists fewer texts. Missing entries stay default-constructed and entries past the eighth
  // are dropped.
  ZUNOString p[8];
  explicit Params(const std::vector<const char*>& texts) {
    for (size_t i = 0; i < 8 && i < texts.size(); ++i) p[i] = ZUNOString(texts[i]);
  }
};

// The parameter array is destroyed when this function returns, so what the tests read later must
// not depend on it.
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
  // FLT_MAX lies far outside real channel values such as 0.25 or 1.0, so a colour that was not set
  // can be told from black.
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
    // Setting 2 first leaves 3 stored. In the rows that expect 1, the second call must therefore
    // have reset the type; a setter that ignored unknown values would fail here.
    int v = 2;
    s->SetObtentionType(v);  // a later call replaces an earlier one
    v = c.value;
    s->SetObtentionType(v);
    EXPECT_EQ(s->GetObtentionType(), c.obtention);
  }

  ZUNOJTAnnotationSurfaceFinishHandle s = Make();
  // One annotation is reused for the whole sequence. These values have to come before the call
  // with 1, because the type stays at 3 from then on.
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
    // The code is a number in text form, and blanks around it are accepted: " 4 " gives P just as
    // "4" does.
    const char* code;
    const char* text;
  } kCases[] = {{"0", "="}, {"1", "M"}, {"2", "Perpendicular"}, {"3", "C"}, {"4", "P"}, {"5", "X"},
                {"6", "R"}, {" 4 ", "P"}};
  for (const auto& c : kCases) {
    ZUNOJTAnnotationSurfaceFinishHandle s = Make();
    // Standard 3 leaves the slots in place, so the lay text can be read from slot 6, where its
    // code went in.
    SetParams(*s, 3, 0, {"", "", "", "", "", "", c.code, ""});
    EXPECT_EQ(Slots(*s)[6], c.text) << c.code;
  }
  // Other values leave slot 6 as it was.
  for (const char* code : {"9", "7", "-1", "x", "", "1.0", "99999999999"}) {
    ZUNOJTAnnotationSurfaceFinishHandle s = Make();
    // This call puts P into slot 6, so a rejected code in the next call shows up as an unchanged P
    // rather than as an empty or raw text. "1.0" is refused although its value is whole, and
    // 99999999999 does not fit into 32 bits.
    SetParams(*s, 3, 0, {"", "", "", "", "", "", "4", ""});
    SetParams(*s, 3, 0, {"", "", "", "", "", "", code, ""});
    EXPECT_EQ(Slots(*s)[6], "P") << code;
  }
}

TEST(SurfaceFinish, RearrangementByStandardAndModifier) {
  // Parameters a..h in slots 0..7, except slot 6, which holds lay code 1 (M).
  const std::vector<const char*> in = {"a", "b", "c", "d", "e", "f", "1", "h"};
  const std::vector<std::string> none = {"a", "b", "c", "d", "e", "f", "M", "h"};
  // h moves to slot 4 and e to slot 5, slots 3 and 7 are emptied, and d and f are lost.
  const std::vector<std::string> std0 = {"a", "b", "c", "", "h", "e", "M", ""};
  // Only h moves, from slot 7 to slot 4, where it replaces e.
  const std::vector<std::string> std1m1 = {"a", "b", "c", "d", "h", "f", "M", ""};
  // d goes to slot 1, h to slot 3 and the lay to slot 4, which leaves slots 6 and 7 empty; b and e
  // are lost. Slot 4 holds M and not 1, so the lay code is mapped even when its text ends up
  // outside slot 6.
  const std::vector<std::string> std67m1 = {"a", "d", "c", "h", "M", "f", "", ""};
  // a goes to slot 4, d to slot 5 and h to slot 3, slots 0 and 7 are emptied, and e and f are
  // lost. When done in place, d has to leave slot 3 before h takes it, or slot 5 would receive h.
  const std::vector<std::string> std8 = {"", "b", "c", "h", "a", "d", "M", ""};
  const struct {
    // The modifier matters just for standards 1, 6 and 7, and there the value 1 is the special
    // one: 2 acts like 0 for standard 7. Standards outside the known range, here 9 and -5, are
    // stored as -1 and keep the slots in order.
    int standard, modifier;
    int stored;
    // A reference, so the expected vectors above have to outlive the table.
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
  // Standard 8 is stored when parameters are present, as the previous test shows. A remaining -1
  // therefore means that the null pointer is dealt with before the standard is saved.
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
    // True for the types whose texts already contain the value: 0, 2, 3 and 5 print limits, while
    // 1 and 4 print bare deltas.
    bool holdsValue;
    // Decimal points come out as commas. Type 0 runs from lower to upper limit and type 2 from
    // upper to lower. Type 1 puts its own minus before a delta that already has one, hence
    // "--0,1".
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
    // The arguments are type, lower delta, upper delta and unit code: 1.5 - 0.1 gives 1,4 and 1.5
    // + 0.2 gives 1,7. Type 6 is stored as -1 and produces no texts.
    s->SetValueAndTolLimits(c.type, -0.1, 0.2, 0);
    EXPECT_EQ(Access::ToleranceType(*s), c.stored);
    EXPECT_EQ(Access::LimitsHoldValue(*s), c.holdsValue);
    EXPECT_EQ(U8(Access::ToleranceText1(*s)), c.first);
    EXPECT_EQ(U8(Access::ToleranceText2(*s)), c.second);
  }

  // Type 4 with an empty upper text gives an empty first text.
  ZUNOJTAnnotationSurfaceFinishHandle s = Make();
  // The lower text is passed before the upper one, so "0.5" ends up in the second result, and the
  // first stays empty instead of showing a lone plus-minus sign.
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
    // Type 5 stores 2 + 1 = 3 and 2 - 1 = 1. If the later call with type 1 took effect, the texts
    // would be "--0,5" and "+0,5" and the flag would be false.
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
    // Code 1 scales by 0.001 and code 2 by 0.0254, so -2.0 becomes -0.0508. Codes 0, 5 and -1
    // leave the deltas as they are.
    int unitCode;
    const char* upper;  // 1.0 in that unit, in metres
    const char* lower;  // -2.0 in that unit, in metres
  } kCases[] = {{0, "1", "-2"}, {1, "0,001", "-0,002"}, {2, "0,0254", "-0,0508"}, {5, "1", "-2"}, {-1, "1", "-2"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.unitCode);
    ZUNOJTAnnotationSurfaceFinishHandle s = Make();
    // With the value 0 the limits equal the scaled deltas: for code 1, 0 + 1.0 * 0.001 prints as
    // "0,001".
    SetParams(*s, 3, 0, {"", "", "0", "", "", "", "", ""});
    s->SetValueAndTolLimits(5, -2.0, 1.0, c.unitCode);
    EXPECT_EQ(U8(Access::ToleranceText1(*s)), c.upper);
    EXPECT_EQ(U8(Access::ToleranceText2(*s)), c.lower);
    ZUNOJTAnnotationSurfaceFinishHandle t = Make();
    SetParams(*t, 3, 0, {"", "", "7", "", "", "", "", ""});
    t->SetValueAndTolLimits(1, -2.0, 1.0, c.unitCode);
    // The lower text brings its own minus, so code 1 gives "--0,002". The 7 in slot 2 only has to
    // be numeric; type 1 does not print it.
    EXPECT_EQ(U8(Access::ToleranceText1(*t)), std::string("-") + c.lower);
    EXPECT_EQ(U8(Access::ToleranceText2(*t)), std::string("+") + c.upper);
  }
}

TEST(SurfaceFinish, TextAttributesAndCopy) {
  ZUNOJTAnnotationSurfaceFinishHandle s = Make();
  // Both inputs are mapped when set: obtention 2 is stored as 3 and applicability 1 as 3, the
  // numbers expected from the copy below.
  int obtention = 2, modifier = 1;
  s->SetObtentionType(obtention);
  s->SetApplicabilityType(modifier);
  RGBA colour{0.25f, 0.5f, 0.75f, 1.0f};
  ZUNOString font("Arial");
  double lineFactor = 1.5;
  s->SetTextAttributes(ZUNOPoint3D(1, 2, 3), ZUNOPoint3D(0, 1, 0), 4.5, colour, font, lineFactor);
  SetParams(*s, 8, 0, {"a", "b", "1.5", "d", "e", "f", "5", "h"});
  // Standard 8 leaves slot 2 in place, so the value is still 1.5 and the limits are 2 and 1. Type
  // 3 puts a blank before each.
  s->SetValueAndTolLimits(3, -0.5, 0.5, 0);
  EXPECT_EQ(Access::TextOrigin(*s), ZUNOPoint3D(1, 2, 3));
  EXPECT_EQ(Access::TextDirection(*s), ZUNOPoint3D(0, 1, 0));
  EXPECT_EQ(Access::TextValue(*s), 4.5);
  EXPECT_EQ(Access::Colour(*s).green, 0.5f);
  EXPECT_EQ(U8(Access::Font(*s)), "Arial");
  EXPECT_EQ(Access::LineFactor(*s), 1.5);

  // The copy is read without another SetValueAndTolLimits call, so the tolerance type, flag and
  // texts have to be copied along with the slots.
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

namespace {
// Display plane: origin 0, x (1,0,0), y (0,1,0); normal (0,0,1).
void GiveDisplay(SF& s) {
  const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  ZUNOJTAnnotationDisplayHandle display(
      new ZUNOJTAnnotationDisplay(plane, ZUNOPoint2D(), 0.0, 0.0, ZUNODynamicArray<ZUNOJTAnnotationLeaderHandle>()));
  s.SetAnnotationDisplay(display);
}

void SetText(SF& s, const ZUNOPoint3D& origin, const ZUNOPoint3D& direction, double lineFactor) {
  // Colour, font and text value are fixed filler; the layout tests vary just the origin, the
  // direction and the line factor.
  RGBA colour{1, 2, 3, 4};
  ZUNOString font;
  s.SetTextAttributes(origin, direction, 0.0, colour, font, lineFactor);
}

struct Placed {
  std::string text;
  ZUNOPoint3D at;
};

// The tolerance leaves room for the float height: 2.2f is about 5e-8 above 2.2, and that error
// grows with the number of steps, up to 16 W in the cases below.
void ExpectNear(const ZUNOPoint3D& got, const ZUNOPoint3D& want, const std::string& what) {
  EXPECT_NEAR(got.GetX(), want.GetX(), 1e-6) << what;
  EXPECT_NEAR(got.GetY(), want.GetY(), 1e-6) << what;
  EXPECT_NEAR(got.GetZ(), want.GetZ(), 1e-6) << what;
}

void ExpectLayout(const SF::NoteTexts& texts, const SF::NotePoints& points, const std::vector<Placed>& want,
                  float h) {
  // A failed ASSERT leaves only this helper, but it keeps the loop from indexing past the end.
  // Entries are matched by index, so their order counts too.
  ASSERT_EQ(texts.GetSize(), static_cast<int>(want.size()));
  ASSERT_EQ(points.GetSize(), texts.GetSize());
  for (size_t i = 0; i < want.size(); ++i) {
    const int k = static_cast<int>(i);
    EXPECT_EQ(texts[k].first.toUTF8(), want[i].text) << "text " << i;
    EXPECT_EQ(texts[k].second, h) << "height " << i;
    ExpectNear(points[k], want[i].at, "point " + std::to_string(i) + " (" + want[i].text + ")");
  }
}

// Slots keep the word Perpendicular; the layout swaps in this sign, alone or joined to the text of
// another slot.
const char* const kPerp = "\u27c2";
}  // namespace

TEST(SurfaceFinishLayout, ByStandard) {
  // Text direction (1,0,0) in the plane: X = (1,0,0), lines step along
  // X x N = (0,-1,0). h = 2.2 and line factor 0: L = 2.75 Y, W = 1.5 X.
  const ZUNOPoint3D L(0, -2.75, 0), W(1.5, 0, 0), O;
  const std::string perp = kPerp;
  struct Case {
    const char* name;
    int standard;
    // Slots as the layout reads them: already rearranged, and with the lay as text (M,
    // Perpendicular) instead of a code.
    const char* slots[8];
    // Given directly together with t1 and t2 instead of being calculated, so tolerance texts can
    // exist while slot 2 is empty, as in the case for standard 1.
    int toleranceType;
    const char* t1;
    const char* t2;
    // Listed in output order. Empty texts count as entries: standard 2 with just slot 3 filled
    // still yields two of them.
    std::vector<Placed> want;
  };
  // The standard decides how the tolerance is shown. Standard 5 with type 4 joins the value and t1
  // into one text and leaves t2 out; standard 8 with type 1 places the value and both deltas
  // separately; the two cases for standard 7 show no tolerance. Standard 3 shows the tolerance
  // alone, and -1 shows just slot 2.
  const Case kCases[] = {
      {"standard 0, the worked example",
       0,
       {"a", "bb", "0.5", "", "c", "d", "M", ""},
       -1,
       "",
       "",
       {{"a", L}, {"bb", L * 2}, {"=c", L * 2 + W * 7}, {"M d", L * 3 + W * 7}, {"0.5", L * 3}}},
      {"standard 1",
       1,
       {"a", "", "", "w", "s", "r", "M", ""},
       0,
       "1,4 - 1,7",
       "",
       {{"w", L * -2}, {"a    ", L * -2 - W * 4}, {"s/r", L * -1}, {"M", O}, {"1,4 - 1,7", W * -16}}},
      {"standard 2",
       2,
       {"a", "bb", "1.5", "w", "s", "r", "M", "c"},
       3,
       " 1,7",
       " 1,4",
       {{"a    w", O},
        {"bb    c/s", L},
        {"Mr", L * 2 + W * 8.5},
        {" 1,7", L * 1.5 - W * 4},
        {" 1,4", L * 2.5 - W * 4}}},
      {"standard 4, slot 7 without slot 1",
       4,
       {"a", "", "", "w", "s", "r", "M", "c"},
       -1,
       "",
       "",
       {{"a    w", O}, {"c/s", L}, {"Mr", L * 2 + W * 5.5}, {"", L * 2}}},
      {"standard 2, slot 3 without slot 0",
       2,
       {"", "", "", "w", "", "", "", ""},
       -1,
       "",
       "",
       {{"", L + W * 5.5}, {"", L}}},
      {"standard 5",
       5,
       {"a", "", "1.5", "w", "s", "r", "M", "c"},
       4,
       "\u00b10,2",
       "-0,1",
       {{"a    w", W * -1.5}, {"c/s", L + W * 5.5}, {"Mr", L * 2 + W * 14}, {"1.5\u00b10,2", L * 2 + W * 1.5}}},
      {"standard 6",
       6,
       {"a", "d", "1.5", "h", "", "", "Perpendicular", ""},
       5,
       "1,7",
       "1,4",
       {{"h", L * -1}, {"a", O}, {perp + "d", L}, {"1,4", L * 0.5 - W * 11.5}, {"1,7", L * 1.5 - W * 11.5}}},
      {"standard 7, lay in slot 4",
       7,
       {"a", "", "1.5", "c", "Perpendicular", "", "", ""},
       0,
       "1,4 - 1,7",
       "",
       {{"c", L * -1}, {"a", O}, {perp, W * -1}}},
      {"standard 7, lay in slot 6",
       7,
       {"a", "", "", "", "x4", "r", "Perpendicular", ""},
       1,
       "--0,1",
       "+0,2",
       {{"a", L}, {perp, L * 2}, {"x4r", L * 3}}},
      {"standard 8",
       8,
       {"", "b", "1.5", "h", "a", "d", "Perpendicular", ""},
       1,
       "--0,1",
       "+0,2",
       {{"h", L * -1},
        {"a", O},
        {perp + "d", L - W},
        {"1.5", L * 2 - W * 15},
        {"--0,1", L * 2.75 - W * 12},
        {"+0,2", L * 2 - W * 12.75}}},
      {"standard 3", 3, {"a", "b", "", "", "", "", "M", ""}, 2, "1,7 - 1,4", "", {{"1,7 - 1,4", W * -9}}},
      {"standard -1", -1, {"a", "", "0.5", "", "", "", "", ""}, -1, "", "", {{"0.5", O}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ZUNOJTAnnotationSurfaceFinishHandle s = Make();
    GiveDisplay(*s);
    SetText(*s, ZUNOPoint3D(), ZUNOPoint3D(1, 0, 0), 0.0);
    Access::SetLayoutState(*s, c.standard, c.slots, c.toleranceType, c.t1, c.t2);
    SF::NoteTexts texts;
    SF::NotePoints points;
    ZUNOPoint3D direction, normal;
    Access::LayOut(*s, 2.2f, ZUNOPoint2D(), texts, points, direction, normal);
    ExpectLayout(texts, points, c.want, 2.2f);
    EXPECT_EQ(direction, ZUNOPoint3D(1, 0, 0));
    EXPECT_EQ(normal, ZUNOPoint3D(0, 0, 1));
    // LayOut also stores the height it was given; a new annotation has 0 here.
    EXPECT_EQ(Access::GraphicalTextHeight(*s), 2.2f);
  }
}

TEST(SurfaceFinishLayout, ZeroTextDirectionAndStartPoint) {
  // No text direction: W = 0, lines step along the display's y direction and
  // the texts run along its x direction. The start point is the text origin
  // plus the plane's point at the position.
  const char* const slots[8] = {"a", "bb", "0.5", "", "c", "d", "M", ""};
  ZUNOJTAnnotationSurfaceFinishHandle s = Make();
  GiveDisplay(*s);
  // (0,0,7) is parallel to the plane normal, so it has no part inside the plane that could serve
  // as a text direction.
  SetText(*s, ZUNOPoint3D(10, 20, 5), ZUNOPoint3D(0, 0, 7), 0.0);
  Access::SetLayoutState(*s, 0, slots, -1, "", "");
  SF::NoteTexts texts;
  SF::NotePoints points;
  ZUNOPoint3D direction, normal;
  Access::LayOut(*s, 2.2f, ZUNOPoint2D(1, 2), texts, points, direction, normal);
  // (10,20,5) + (1,2,0) gives S0. Lines step towards +y here, opposite to the case with a text
  // direction, and with W = 0 "=c" falls on the same point as "bb".
  const ZUNOPoint3D S0(11, 22, 5), L(0, 2.75, 0);
  ExpectLayout(texts, points,
               {{"a", S0 + L}, {"bb", S0 + L * 2}, {"=c", S0 + L * 2}, {"M d", S0 + L * 3}, {"0.5", S0 + L * 3}},
               2.2f);
  EXPECT_EQ(direction, ZUNOPoint3D(1, 0, 0));
  EXPECT_EQ(normal, ZUNOPoint3D(0, 0, 1));
}

TEST(SurfaceFinishLayout, LineFactorHeightAndNoDisplay) {
  // Line factor 2 doubles the line step; h = 4.4 doubles both steps.
  const char* const slots[8] = {"a", "bb", "", "", "", "", "", ""};
  ZUNOJTAnnotationSurfaceFinishHandle s = Make();
  GiveDisplay(*s);
  // The direction's length of 3 has no effect on W, which grows from 1.5 to 3.0 through the
  // doubled height alone.
  SetText(*s, ZUNOPoint3D(), ZUNOPoint3D(3, 0, 0), 2.0);
  Access::SetLayoutState(*s, 0, slots, -1, "", "");
  SF::NoteTexts texts;
  SF::NotePoints points;
  ZUNOPoint3D direction, normal;
  Access::LayOut(*s, 4.4f, ZUNOPoint2D(), texts, points, direction, normal);
  // 2.75 doubled for the height and again for the line factor gives 11.
  const ZUNOPoint3D L(0, -11.0, 0), W(3.0, 0, 0);
  // An empty lay and an empty slot 5 still leave the blank that joins them, and an empty slot 2
  // gives an empty entry, while an empty slot 4 gives none. That makes four texts instead of the
  // five in the worked example.
  ExpectLayout(texts, points, {{"a", L}, {"bb", L * 2}, {" ", L * 3 + W * 7}, {"", L * 3}}, 4.4f);

  // Without a display the plane is all zero: every text at the text origin.
  ZUNOJTAnnotationSurfaceFinishHandle t = Make();
  SetText(*t, ZUNOPoint3D(1, 2, 3), ZUNOPoint3D(1, 0, 0), 0.0);
  Access::SetLayoutState(*t, 0, slots, -1, "", "");
  SF::NoteTexts tt;
  SF::NotePoints tp;
  // The position (5,5) is applied to zero plane axes and so adds nothing to the origin.
  Access::LayOut(*t, 2.2f, ZUNOPoint2D(5, 5), tt, tp, direction, normal);
  const ZUNOPoint3D origin(1, 2, 3);
  ExpectLayout(tt, tp, {{"a", origin}, {"bb", origin}, {" ", origin}, {"", origin}}, 2.2f);
  EXPECT_EQ(normal, ZUNOPoint3D());
}
