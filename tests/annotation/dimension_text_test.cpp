// Dimension text composition: value and symbol texts cut from the PMI string,
// tolerance texts, dual-unit texts, parameter texts and blank cleanup.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DimensionAccess.h"
#include "ZUNOJTAnnotationDimension.h"

namespace {
using Access = ZUNOJTAnnotationDimensionTestAccess;
using Dim = ZUNOJTAnnotationDimension;

std::unique_ptr<Dim> NewDim() { return std::make_unique<Dim>(1, ZUNOJTAnnotation::kDimension, ZUNOString()); }

ZUNOString U8(const std::string& text) { return ZUNOString::FromUTF8(text); }

void Millimetres(Dim& d) {
  int code = 1;
  d.SetDimUnit(code);
}

// One parameter record: texts in the order given, kinds by key.
Dim::ZUNOParaDimText Record(int type, const std::vector<std::pair<int, const char*>>& texts,
                            const std::vector<std::pair<int, int>>& kinds = {}) {
  Dim::ZUNOParaDimText r;
  r.parameterType = type;
  for (const auto& t : texts) r.texts.Insert(t.first, U8(t.second));
  for (const auto& k : kinds) r.kinds.emplace(k.first, k.second);
  return r;
}

std::string ParaText(Dim& d, Dim::ParaDimRecords records, int toleranceDisplay, const char* pmi) {
  ZUNOString pmiString = U8(pmi);
  d.ProcessParaDimText(records, toleranceDisplay, pmiString);
  return Access::ParaDimText(d).toUTF8();
}
}  // namespace

// Without a PMI string the value gives the dimension text, always with a
// decimal part, in up to 15 significant digits.
TEST(DimensionText, ValueTextWithoutPmiString) {
  // The output is cut to 15 digits, so 12.000000000000002 prints as 12 and then gets ",0", and
  // 28.650000000000002 prints as 28.65. The point becomes a comma. A text without a point gets
  // ",0" even when it is an exponent form or nan. A value of 0.0 writes nothing, so the earlier
  // text stays.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {12.0, "12,0"},           {12.5, "12,5"},   {12.000000000000002, "12,0"}, {28.650000000000002, "28,65"},
      {0.125, "0,125"},         {-3.0, "-3,0"},   {1e70, "1e+70,0"},            {0.0, "kept"},
      {std::nan(""), "nan,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto d = NewDim();
    Access::SetValue(*d, c.value);
    Access::DimensionText(*d) = ZUNOString("kept");
    EXPECT_TRUE(Access::Symbol(*d, ZUNOString()).isEmpty());
    EXPECT_EQ(Access::DimensionText(*d).toUTF8(), c.text);
  }
}

TEST(DimensionText, SymbolCutFromPmiString) {
  // The cut skips the first five characters and takes what stands before the value text as the
  // symbol. The spelling found becomes the dimension text: 12.5 matches "12,5" or just "12", and
  // 0.5 also ".5". If nothing matches, the rest of the string is the symbol. In "10.0ABCDE" the
  // value lies in the skipped part, which leaves "BCDE" and "10".
  struct Case {
    const char* name;
    double value;
    const char* pmi;
    // Lines of the before text are separated by ";". The cut starts behind the last line if the
    // string holds it: with "A;B", "xxBR512.0" gives "R5" and "12.0", while without a B "xxCR5"
    // stays whole.
    const char* before;  // before text, or null
    const char* symbol;
    const char* text;    // dimension text afterwards
    // Becomes 2 when the sixth character is "(", which is then left out of the symbol. A later
    // parenthesis, as in "R(10.0)", is dropped too but leaves 0.
    int dimType;
  } cases[] = {
      {"value text", 10.0, "AAAAA⌀10.0", nullptr, "⌀", "10.0", 0},
      {"point five", 0.5, "AAAAAR.5", nullptr, "R", ".5", 0},
      {"decimal comma", 12.5, "AAAAAR12,5", nullptr, "R", "12,5", 0},
      {"integer part", 12.5, "AAAAAR12 mm", nullptr, "R", "12", 0},
      {"value not found", 12.5, "AAAAAR", nullptr, "R", "12", 0},
      {"reference", 10.0, "AAAAA(10.0)", nullptr, "", "10.0", 2},
      {"reference inside", 10.0, "AAAAA(R10.0)", nullptr, "R", "10.0", 2},
      {"parenthesis later", 10.0, "AAAAAR(10.0)", nullptr, "R", "10.0", 0},
      {"after before text", 12.0, "AAAAAxxBR512.0", "A;B", "R5", "12.0", 0},
      {"before text absent", 12.0, "AAAAAxxCR512.0", "A;B", "xxCR5", "12.0", 0},
      {"before text parenthesis", 12.0, "AAAAAx(BR512.0", "A;(B", "R5", "12.0", 0},
      {"encoded unicode", 10.0, "AAAAA\\X2\\2300\\X0\\10.0", nullptr, "⌀", "10.0", 0},
      {"five characters", 10.0, "AAAAA", nullptr, "", "10", 0},
      {"shorter", 10.0, "AB", nullptr, "", "10", 0},
      {"zero value", 0.0, "AAAAAR0.0", nullptr, "R", "", 0},
      {"value only in the first five", 10.0, "10.0ABCDE", nullptr, "BCDE", "10", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = NewDim();
    d->SetDimValuePrecision(0.01);
    if (c.before) {
      int index = 0;
      d->AddDimTextObject(index, ZUNOString("Text[0]"), U8(c.before));
      d->SetDimTextPosition(0, ZUNOString("0"));
      d->ProcessDimText();
    }
    Access::SetValue(*d, c.value);
    // Symbol returns the cut and, as side effects, sets the dimension text and the type, so both
    // are read after it. For the value 0.0 the symbol is still cut but the dimension text stays
    // empty.
    EXPECT_EQ(Access::Symbol(*d, U8(c.pmi)).toUTF8(), c.symbol);
    EXPECT_EQ(Access::DimensionText(*d).toUTF8(), c.text);
    EXPECT_EQ(d->GetDimType(), c.dimType);
  }
}

// With limits derived from the value, the symbol ends at "\u" or at the
// first limit text; the dimension text is the tolerance text alone.
TEST(DimensionText, SymbolCutAtLimits) {
  // Whichever limit text comes first ends the symbol: "R9,9-10,2" and "R10,2/9,9" both give "R". A
  // limit inside the first five characters does not count, as in "9,9AAR10,2". With neither limit
  // nor mark the rest is kept, "Rxx".
  struct Case {
    const char* pmi;
    const char* symbol;
  } cases[] = {
      {"AAAAA⌀10\\u+0.2", "⌀10"},   {"AAAAAR9,9-10,2", "R"}, {"AAAAAR10,2/9,9", "R"},
      {"AAAAAR10,2", "R"},          {"AAAAARxx", "Rxx"},     {"9,9AAR10,2", "R"},
      {"AAAAA(9,9", "9,9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pmi);
    auto d = NewDim();
    d->SetDimValueAndTolLimits(0, 10.0, -0.1, 0.2);
    EXPECT_EQ(Access::Symbol(*d, U8(c.pmi)).toUTF8(), c.symbol);
    EXPECT_EQ(Access::DimensionText(*d).toUTF8(), "9,9 - 10,2");
    EXPECT_EQ(d->GetDimType(), 2 * (c.pmi[5] == '('));
  }
}

TEST(DimensionText, ToleranceTexts) {
  // Types 0 and 2 ignore the incoming text and join the limits, lower first for 0 and upper first
  // for 2. Type 4 appends "±" and the upper text unless that is empty. Types 1, 3, 5 and 6 keep
  // the text and put a blank before both limits; type 1 also puts a "+" before the upper one.
  // Types 7 and -1 leave the limits as they are.
  struct Case {
    int type;
    bool angular;
    const char* lower;
    const char* upper;
    const char* in;
    const char* text;
    const char* lowerAfter;
    const char* upperAfter;
  } cases[] = {
      {0, true, "29,5", "30,5", "x", "29,5° - 30,5°", "29,5", "30,5"},
      {0, false, "29,5", "30,5", "x", "29,5 - 30,5", "29,5", "30,5"},
      {2, false, "29,5", "30,5", "x", "30,5 - 29,5", "29,5", "30,5"},
      {2, true, "29,5", "30,5", "", "30,5° - 29,5°", "29,5", "30,5"},
      {1, true, "0,1", "0,2", "10", "10°", " 0,1°", " +0,2°"},
      {1, false, "0,1", "0,2", "10", "10", " 0,1", " +0,2"},
      {3, true, "9,9", "10,1", "", "", " 9,9°", " 10,1°"},
      {5, false, "9,9", "10,1", "10", "10", " 9,9", " 10,1"},
      {6, true, "0", "0,2", "10", "10°", " 0°", " 0,2°"},
      {4, true, "0", "0,2", "10", "10° ±0,2°", "0", "0,2"},
      {4, false, "0", "0,2", "10", "10 ±0,2", "0", "0,2"},
      {4, true, "0", "", "10", "10°", "0", ""},
      {4, false, "0", "", "", "", "0", ""},
      {7, true, "0,1", "0", "10", "10°", "0,1", "0"},
      {-1, false, "0", "0", "10", "10", "0", "0"},
      {-1, true, "0", "0", "", "", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.angular ? " angular" : ""));
    auto d = NewDim();
    d->SetDimToleranceType(c.type);
    // Subtype 2 is the angular case: a degree sign follows each non-empty value that is written,
    // and an empty text stays empty instead of becoming a lone sign.
    d->SetDimSubType(c.angular ? 2 : 0);
    Access::LowerLimitText(*d) = U8(c.lower);
    Access::UpperLimitText(*d) = U8(c.upper);
    ZUNOString in = U8(c.in);
    d->ProcessToleranceTextData(in);
    EXPECT_EQ(Access::DimensionText(*d).toUTF8(), c.text);
    EXPECT_EQ(Access::LowerLimitText(*d).toUTF8(), c.lowerAfter);
    EXPECT_EQ(Access::UpperLimitText(*d).toUTF8(), c.upperAfter);
  }
}

TEST(DimensionText, DualDimensionTexts) {
  // A known unit name converts from millimetres: 1500 becomes 1.5 for metres, with trailing zeros
  // dropped despite precision 3. A name that is not known, including "Inches" with a capital,
  // gives whole inches with a quote mark: 40 / 25.4 = 1.57 becomes 2.
  struct Case {
    const char* name;
    int unitCode;  // of the dimension; -1 leaves it 0
    // Types 0 and 2 write both limits into the value, 9.9 and 10.2 for 10 with -0.1 and 0.2. Types
    // 3 and 5 put them in the lower and upper texts and leave the value empty. Type 4 adds "±" and
    // the upper deviation, 1 keeps the deviations apart, 6 prints the lower one as 0 and 7 the
    // upper one.
    int type;
    const char* unitName;
    double value, lo, up;
    int p, q;
    const char* value_;
    const char* upper;
    const char* lower;
  } cases[] = {
      {"inches", 1, -1, "inches", 25.4, 0, 0, 2, 2, "1", "", ""},
      {"unknown unit", 1, -1, "feet", 25.4, 0, 0, 2, 2, "1\"", "", ""},
      {"unknown unit rounds", 1, -1, "Inches", 40.0, 0, 0, 2, 2, "2\"", "", ""},
      {"millimetres", 1, -1, "millimetres", 12.345, 0, 0, 1, 1, "12.3", "", ""},
      {"metres", 1, -1, "metres", 1500.0, 0, 0, 3, 3, "1.5", "", ""},
      {"no unit", -1, -1, "inches", 3.5, 0, 0, 1, 1, "3.5", "", ""},
      {"type 0", 1, 0, "millimetres", 10.0, -0.1, 0.2, 2, 1, "9.9-10.2", "", ""},
      {"type 1", 1, 1, "millimetres", 10.0, -0.1, 0.2, 2, 1, "10", "0.2", "-0.1"},
      {"type 2", 1, 2, "millimetres", 10.0, -0.1, 0.2, 2, 1, "10.2-9.9", "", ""},
      {"type 3", 1, 3, "millimetres", 10.0, -0.1, 0.2, 2, 1, "", "10.2", "9.9"},
      {"type 5", 1, 5, "millimetres", 10.0, -0.1, 0.2, 2, 1, "", "10.2", "9.9"},
      {"type 4", 1, 4, "millimetres", 10.0, -0.1, 0.2, 2, 1, "10±0.2", "", ""},
      {"type 6", 1, 6, "millimetres", 10.0, -0.1, 0.2, 2, 1, "10", "0.2", "0"},
      {"type 7", 1, 7, "millimetres", 10.0, -0.15, 0.2, 2, 1, "10", "0", "-0.15"},
      {"inch deviations", 1, 1, "inches", 25.4, -0.1, 0.2, 2, 4, "1", "0.0002", "-0.0001"},
      {"whole inch deviations", 1, 1, "feet", 25.4, -0.1, 0.2, 2, 4, "1\"", "0.0002", "-0.0001"},
      {"precision 400", 1, 0, "inches", 25.4, 0, 0, 400, 0, "nan-nan", "", ""},
      {"precision -400", 1, 1, "inches", 25.4, -0.1, 0.2, -400, -400, "nan", "nan", "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = NewDim();
    if (c.unitCode >= 0) {
      int code = c.unitCode;
      d->SetDimUnit(code);
    }
    d->SetDimToleranceType(c.type);
    ZUNOString unit(c.unitName);
    d->ProcessDualDim(c.value, 2, unit, c.p, c.lo, c.up, c.q);
    EXPECT_EQ(Access::DualValue(*d).toUTF8(), c.value_);
    EXPECT_EQ(Access::DualUpper(*d).toUTF8(), c.upper);
    EXPECT_EQ(Access::DualLower(*d).toUTF8(), c.lower);
    EXPECT_EQ(Access::DualPlacement(*d), 2);
    EXPECT_EQ(Access::DualToleranceType(*d), c.type);
    EXPECT_TRUE(Access::DualDim(*d));
  }
}

TEST(DimensionText, ParameterTexts) {
  const char* pmi = "xx10 M6 H7";
  // Text that occurs in the PMI string is set between ";" marks, and neighbouring found records
  // share one pair: 10 and 6 give ";106;". For a decimal value the part before the point is
  // enough, so "10.75" is found through "10". A record that is not found stands outside the marks,
  // as in ";10;4".
  struct Case {
    const char* name;
    // Key -1 holds the value. Kind 0 text goes in front of it, even though the value is inserted
    // first, and kind 3 text behind it: "M10,5H7". A text whose key has no kind is dropped, though
    // its marks remain as ";;". Keys -2 and -3 are passed over.
    Dim::ParaDimRecords records;
    // Display 4 writes the kind 4 text as "±0,1" and drops kind 5. Display 1 drops kind 4 and
    // appends kind 5 without a sign, so 10.5 and 0.2 run together as "10,50,2".
    int toleranceDisplay;
    // For types 5, 6, 13, 15 and 17 the value is scaled by about 0.0570866, as 1e300 giving
    // 5.70866e298 shows; 100 becomes 5.709 and is rounded to 6. Type 7 leaves 100 alone, hence
    // "66666100".
    const char* text;
  } cases[] = {
      {"kinds", {{0, Record(0, {{-1, "10.5"}, {0, "M"}, {1, "H7"}, {2, "0.1"}, {3, "0.2"}}, {{0, 0}, {1, 3}, {2, 4}, {3, 5}})}},
       4, ";M10,5H7 ±0,1;"},
      {"kind 5 without display 4", {{0, Record(0, {{-1, "10.5"}, {2, "0.1"}, {3, "0.2"}}, {{2, 4}, {3, 5}})}}, 1, ";10,50,2;"},
      {"insertion order", {{0, Record(0, {{5, "b"}, {2, "a"}}, {{5, 0}, {2, 0}})}}, 0, "ba"},
      {"only 0.0", {{0, Record(0, {{-1, "0.0"}})}}, 0, ""},
      {"deviation keys skipped", {{0, Record(0, {{-2, "10"}, {-3, "10"}}, {{-2, 4}, {-3, 5}})}}, 4, ""},
      {"key without kind", {{0, Record(0, {{4, "M6"}})}}, 0, ";;"},
      {"not in the PMI string", {{0, Record(0, {{-1, "3.5"}})}}, 0, "3,5"},
      {"part before the point", {{0, Record(0, {{-1, "10.75"}})}}, 0, ";10,75;"},
      {"two found records", {{0, Record(0, {{-1, "10"}})}, {1, Record(0, {{-1, "6"}})}}, 0, ";106;"},
      {"found then not", {{0, Record(0, {{-1, "10"}})}, {3, Record(0, {{-1, "4"}})}}, 0, ";10;4"},
      {"not then found", {{0, Record(0, {{-1, "4"}})}, {2, Record(0, {{-1, "10"}})}}, 0, "4;10;"},
      {"inch types", {{0, Record(5, {{-1, "100"}})}, {1, Record(6, {{-1, "100"}})}, {2, Record(13, {{-1, "100"}})},
                      {3, Record(15, {{-1, "100"}})}, {4, Record(17, {{-1, "100"}})}, {5, Record(7, {{-1, "100"}})}},
       0, "66666100"},
      {"inch type unparsable", {{0, Record(5, {{-1, "abc"}})}}, 0, "0"},
      // Outside the 64-bit range: the floating-point text, whose "+" the
      // markup conversion then takes as a separator.
      {"huge inch value", {{0, Record(5, {{-1, "1e300"}})}}, 0, "5.70866e298"},
      {"NaN inch value", {{0, Record(5, {{-1, "nan"}})}}, 0, "nan"},
      {"markup", {{0, Record(0, {{0, "\\X2\\2300\\X0\\"}}, {{0, 0}})}}, 0, "⌀"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = NewDim();
    Millimetres(*d);
    EXPECT_EQ(ParaText(*d, std::move(c.records), c.toleranceDisplay, pmi), c.text);
  }
  // A second call appends to the text of the first.
  auto d = NewDim();
  ParaText(*d, {{0, Record(0, {{-1, "3"}})}}, 0, "");
  EXPECT_EQ(ParaText(*d, {{0, Record(0, {{-1, "4"}})}}, 0, ""), "34");
}

// One call takes at most one blank per side: prefix and suffix lose a leading one, the dimension
// text one at each end. So two leading blanks leave one, and the trailing blank of the suffix
// stays.
TEST(DimensionText, BlankCleanup) {
  auto d = NewDim();
  Access::PrefixNote(*d) = ZUNOString("  A");
  Access::DimensionText(*d) = ZUNOString("  5 ");
  Access::SuffixNote(*d) = ZUNOString(" B ");
  d->TextSpaceCleanup();
  EXPECT_EQ(Access::PrefixNote(*d).toUTF8(), " A");
  EXPECT_EQ(Access::DimensionText(*d).toUTF8(), " 5");
  EXPECT_EQ(Access::SuffixNote(*d).toUTF8(), "B ");
  Access::DimensionText(*d) = ZUNOString(" ");
  d->TextSpaceCleanup();
  EXPECT_TRUE(Access::DimensionText(*d).isEmpty());
}
