// The dimension annotation: setter tables, tolerance limits and their texts,
// texts by index and position, chamfer texts, notes and copies.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>

#include "DimensionAccess.h"
#include "ZUNOJTAnnotationDimension.h"
#include "ZUNOJTHandles.h"
#include "ZUNOJTText.h"

namespace {
using Access = ZUNOJTAnnotationDimensionTestAccess;
using Dim = ZUNOJTAnnotationDimension;

// Every test that calls this gets a fresh dimension with id 7. ConstructionDefaults and
// CopyOwnsItsTexts check that id, so changing it here breaks both.
std::unique_ptr<Dim> NewDim() { return std::make_unique<Dim>(7, ZUNOJTAnnotation::kDimension, ZUNOString("D1")); }

ZUNOString U8(const char* text) { return ZUNOString::FromUTF8(text); }

// A text object at index whose string is text, placed at position.
void PlaceText(Dim& d, int index, const char* position, const char* text) {
  // The object is stored under its index, and the position then refers to that index. The position
  // is passed as a string so that tests can hand in malformed ones such as "x".
  d.AddDimTextObject(index, ZUNOString("Text[0]"), U8(text));
  d.SetDimTextPosition(index, ZUNOString(position));
}
}  // namespace

TEST(Dimension, ConstructionDefaults) {
  auto d = NewDim();
  EXPECT_EQ(d->GetAnnotationType(), ZUNOJTAnnotation::kDimension);
  EXPECT_EQ(d->GetAnnotationId(), 7);
  // Zero is a real tolerance type in CodeTables, so the unset state has to be -1. The two dual
  // fields below follow the same rule.
  EXPECT_EQ(d->GetDimToleranceType(), -1);
  EXPECT_EQ(Access::Unit(*d), 0);
  EXPECT_EQ(Access::DualPlacement(*d), -1);
  EXPECT_EQ(Access::DualToleranceType(*d), -1);
  EXPECT_FALSE(Access::DualDim(*d));
  EXPECT_FALSE(Access::LimitsDerived(*d));
  const RGBA& c = Access::Colour(*d);
  EXPECT_EQ(c.red, FLT_MAX);
  EXPECT_EQ(c.green, FLT_MAX);
  EXPECT_EQ(c.blue, FLT_MAX);
  EXPECT_EQ(c.alpha, FLT_MAX);
  // A factor of 0 does not collapse the layout: the layout tests leave it at 0 and still get a
  // line step of 1.5 times the text height, while a factor of 2 doubles that step.
  EXPECT_EQ(Access::Factor(*d), 0.0);
  EXPECT_EQ(Access::StubDirection(*d), 0);
  EXPECT_EQ(Access::GraphicalTextHeight(*d), 0.0f);
  EXPECT_EQ(Access::ChamferDisplayType(*d), 0);
  EXPECT_EQ(Access::ChamferSymbolType(*d), 0);
  EXPECT_TRUE(Access::DimensionText(*d).isEmpty());
  EXPECT_TRUE(Access::ParaDimText(*d).isEmpty());
}

// Feeds the same code to both setters because their fallbacks differ: an unknown code gives sub
// type 0 but tolerance type -1. Sub type 0 is therefore ambiguous, since codes 4 to 7 give it too.
TEST(Dimension, CodeTables) {
  struct Case {
    int code, subType, toleranceType;
  } cases[] = {
      {0, 5, 0}, {1, 1, 1}, {2, 4, 2}, {3, 2, 3}, {4, 0, 4}, {5, 0, 5},
      {6, 0, 6}, {7, 0, 7}, {8, 0, -1}, {-1, 0, -1}, {-8, 0, -1}, {1000, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto d = NewDim();
    d->SetDimSubType(c.code);
    d->SetDimToleranceType(c.code);
    EXPECT_EQ(d->GetDimSubType(), c.subType);
    EXPECT_EQ(d->GetDimToleranceType(), c.toleranceType);
  }

  // Unit codes 0, 1, 2; any other code keeps the unit it had.
  struct UnitCase {
    // Each row starts from unit 4, so a 4 after codes 5, -1, 7 or 3 means the call changed
    // nothing. Code 7 is in the table because 7 is also a stored unit (from code 0) and must not
    // be accepted as an input code.
    int code, unit;
  } units[] = {{0, 7}, {1, 4}, {2, 8}, {5, 4}, {-1, 4}, {7, 4}, {3, 4}};
  for (const UnitCase& c : units) {
    SCOPED_TRACE(c.code);
    auto d = NewDim();
    int millimetres = 1, code = c.code;
    d->SetDimUnit(millimetres);
    d->SetDimUnit(code);
    EXPECT_EQ(Access::Unit(*d), c.unit);
  }

  // Names must match exactly, including case, spelling and trailing spaces; anything else, even
  // the empty name, gives 9. The three known names give the same units as codes 2, 1 and 0 of
  // SetDimUnit.
  struct NameCase {
    const char* name;
    int unit;
  } names[] = {{"inches", 8}, {"Inches", 9}, {"millimetres", 4}, {"metres", 7},
               {"meters", 9}, {"inch", 9},   {"", 9},             {"inches ", 9}};
  auto d = NewDim();
  for (const NameCase& c : names) EXPECT_EQ(Access::DualUnit(*d, ZUNOString(c.name)), c.unit) << c.name;
}

// Types 0, 2 and 3 add the offsets to the value: 10 - 0.1 = 9.9 and 10 + 0.2 = 10.2. Type 5
// subtracts them, so 10 - 0.2 = 9.8 leaves the upper limit below the lower one. These four types
// also reset the stored value to 0 and set the derived flag. Type 6 zeroes the lower limit, type 7
// the upper, and the remaining rows keep their inputs. The texts use a decimal comma and drop
// trailing zeros.
TEST(Dimension, ValueAndToleranceLimits) {
  struct Case {
    int type;
    double v, lo, up;
    double value, lower, upper;
    bool derived;
    const char* lowerText;
    const char* upperText;
    int storedType;
  } cases[] = {
      {0, 10.0, -0.1, 0.2, 0.0, 9.9, 10.2, true, "9,9", "10,2", 0},
      {2, 10.0, -0.1, 0.2, 0.0, 9.9, 10.2, true, "9,9", "10,2", 2},
      {3, 10.0, -0.1, 0.2, 0.0, 9.9, 10.2, true, "9,9", "10,2", 3},
      {5, 10.0, 0.1, 0.2, 0.0, 9.9, 9.8, true, "9,9", "9,8", 5},
      {6, 10.0, 0.1, 0.2, 10.0, 0.0, 0.2, false, "0", "0,2", 6},
      {7, 10.0, 0.1, 0.2, 10.0, 0.1, 0.0, false, "0,1", "0", 7},
      {1, 10.0, 0.1, 0.2, 10.0, 0.1, 0.2, false, "0,1", "0,2", 1},
      {4, 10.0, 0.1, 0.25, 10.0, 0.1, 0.25, false, "0,1", "0,25", 4},
      {9, 10.0, 0.1, 0.2, 10.0, 0.1, 0.2, false, "0,1", "0,2", -1},
      {-1, 10.0, -0.5, 1.5, 10.0, -0.5, 1.5, false, "-0,5", "1,5", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto d = NewDim();
    d->SetDimValueAndTolLimits(c.type, c.v, c.lo, c.up);
    EXPECT_DOUBLE_EQ(d->GetDimValue(), c.value);
    EXPECT_DOUBLE_EQ(d->GetTolLowerLimit(), c.lower);
    EXPECT_DOUBLE_EQ(d->GetTolUpperLimit(), c.upper);
    EXPECT_EQ(Access::LimitsDerived(*d), c.derived);
    EXPECT_EQ(Access::LowerLimitText(*d).toUTF8(), c.lowerText);
    EXPECT_EQ(Access::UpperLimitText(*d).toUTF8(), c.upperText);
    EXPECT_EQ(d->GetDimToleranceType(), c.storedType);
  }
  // Once set, the flag stays through a later type that does not derive limits.
  auto d = NewDim();
  // Zero offsets are enough here, because the type sets the flag and not the size of the limits.
  d->SetDimValueAndTolLimits(0, 1.0, 0.0, 0.0);
  d->SetDimValueAndTolLimits(6, 1.0, 0.0, 0.0);
  EXPECT_TRUE(Access::LimitsDerived(*d));
}

// Objects are found by index, while the Before, Above, Below and After getters go through
// positions 0, 1, 2 and 3 to an index and then to its object. The first index to claim a position
// keeps it, and a position that does not parse becomes -1.
TEST(Dimension, TextsByIndexAndPosition) {
  auto d = NewDim();
  PlaceText(*d, 2, "1", "ABOVE");
  PlaceText(*d, 5, "1", "LATER");  // position 1 keeps text 2
  PlaceText(*d, 3, "x", "NOWHERE");  // stored under -1
  int four = 4;
  d->AddDimTextObject(four, ZUNOString("Text[1]"), ZUNOString("B"));
  d->AddDimTextObject(four, ZUNOString("Text[0]"), ZUNOString("A"));  // kept text 4 unchanged
  // The spaces around the number are tolerated: this still lands on position 3, which GetAfterText
  // reads below.
  d->SetDimTextPosition(4, ZUNOString(" 3 "));
  d->SetDimTextPosition(9, ZUNOString("0"));  // index without text object
  d->ProcessDimText();

  // Indexes 2, 5, 3 and 4 have objects. Index 9 received only a position, which creates no object,
  // so GetBeforeText finds position 0 taken but returns an empty string.
  EXPECT_EQ(Access::TextObjectCount(*d), 4);
  EXPECT_EQ(d->GetAboveText().toUTF8(), "ABOVE");
  EXPECT_EQ(d->GetAfterText().toUTF8(), "B");
  EXPECT_TRUE(d->GetBeforeText().isEmpty());
  EXPECT_TRUE(d->GetBelowText().isEmpty());
  ZUNOString s;
  // Text 3 is out of reach of the four position getters but can still be fetched by index. The
  // assertion stops the test before a null pointer is dereferenced.
  ASSERT_NE(d->GetDimTextObject(3), nullptr);
  d->GetDimTextObject(3)->GetStringValue(s);
  EXPECT_EQ(s.toUTF8(), "NOWHERE");
  EXPECT_EQ(d->GetDimTextObject(6), nullptr);

  // Heights are set by index but read by position, multiplied by 1000: position 1 leads to index
  // 2, giving 3.5 * 1000 = 3500. Position -1 is looked up like the others and finds text 3.
  d->SetDimTextHeight(2, 3.5f);
  d->SetDimTextHeight(2, 7.0f);  // first height stays
  d->SetDimTextHeight(3, 1.25f);
  EXPECT_EQ(d->GetTextHeight(1), 3500.0f);
  EXPECT_EQ(d->GetTextHeight(-1), 1250.0f);
  EXPECT_EQ(d->GetTextHeight(3), 0.0f);  // text 4 has no height
  EXPECT_EQ(d->GetTextHeight(2), 0.0f);  // no position 2

  // A position with nothing at it, and one whose index has no object.
  auto e = NewDim();
  EXPECT_TRUE(e->GetBeforeText().isEmpty());
  e->SetDimTextPosition(0, ZUNOString("0"));
  EXPECT_TRUE(e->GetBeforeText().isEmpty());
}

// The first text stored at an index stays, so "B" is ignored after "A". The two characters "/n"
// are not stored at all, which leaves index 1 free for "A". Encoded characters are decoded when
// the text is added or read, as index 2 shows.
TEST(Dimension, ChamferTexts) {
  auto d = NewDim();
  ZUNOString newline("/n"), a("A"), b("B"), encoded("\\X2\\00B1\\X0\\5");
  d->AddChemferText(1, newline);
  EXPECT_TRUE(d->GetChamferText(1).isEmpty());
  d->AddChemferText(1, a);
  d->AddChemferText(1, b);
  d->AddChemferText(2, encoded);
  EXPECT_EQ(d->GetChamferText(1).toUTF8(), "A");
  EXPECT_EQ(d->GetChamferText(2).toUTF8(), "±5");
  EXPECT_TRUE(d->GetChamferText(0).isEmpty());
  // The symbol type comes first and the display type second; the values differ so that swapped
  // arguments would fail.
  d->SetChamferData(1, 3);
  EXPECT_EQ(Access::ChamferSymbolType(*d), 1);
  EXPECT_EQ(Access::ChamferDisplayType(*d), 3);
}

// Prefix and suffix share one code table. Both notes start as "old" to tell a code that leaves the
// note alone (4, 5, 8, -1) from one that writes it.
TEST(Dimension, NotesFromSymbolCodes) {
  struct Case {
    int code;
    const char* note;
  } cases[] = {{0, "⌀"}, {1, "R"}, {2, "CR"}, {3, "DIA"}, {4, "old"}, {5, "old"},
               {6, "SR"}, {7, "S⌀"}, {8, "old"}, {-1, "old"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto d = NewDim();
    Access::PrefixNote(*d) = ZUNOString("old");
    Access::SuffixNote(*d) = ZUNOString("old");
    d->SetPrefixNote(c.code, ZUNOString());
    d->SetSuffixNote(c.code, ZUNOString());
    EXPECT_EQ(d->GetPrefixNote().toUTF8(), c.note);
    EXPECT_EQ(d->GetSuffixNote().toUTF8(), c.note);
  }
  // A symbol cut out of the PMI string wins over the code.
  auto d = NewDim();
  // The value matches the 10.0 at the end of the string passed next, and the symbol is the "R"
  // just before it. Code 0 alone would have given the diameter sign.
  Access::SetValue(*d, 10.0);
  d->SetSuffixNote(0, ZUNOString("#####R10.0"));
  EXPECT_EQ(d->GetSuffixNote().toUTF8(), "R");
  EXPECT_TRUE(d->GetPrefixNote().isEmpty());
}

TEST(Dimension, PlainSettersAndAttributes) {
  auto d = NewDim();
  d->SetDimType(Dim::kDimTypeHoleCallout);
  d->SetDimValuePrecision(0.01);
  d->SetPrecision(0.1);
  d->SetRootModelName(ZUNOString("root"));
  d->SetHoleCalloutDimText(ZUNOString("hole"));
  d->SetLowerAplhaNumVal(ZUNOString("h"));
  d->SetUpperAplhaNumVal(ZUNOString("H7"));
  d->SetComponentName(ZUNOString("part"));
  d->SetDatumLeaderTail(ZUNOPoint3D(1, 2, 3));
  d->SetStubDirection(2);
  RGBA colour{1, 2, 3, 4};
  ZUNOString font("Arial");
  double factor = 1.5;
  // Both points have the same type, so the checks below use different values to pin the order:
  // text origin first, then text direction.
  d->SetTextAttributes(ZUNOPoint3D(4, 5, 6), ZUNOPoint3D(0, 1, 0), 0.75, colour, font, factor);

  EXPECT_EQ(d->GetDimType(), Dim::kDimTypeHoleCallout);
  EXPECT_EQ(d->GetDimValuePrecision(), 0.01);
  EXPECT_EQ(d->GetPrecision(), 0.1);
  EXPECT_EQ(d->GetRootModelName().toUTF8(), "root");
  EXPECT_EQ(d->GetHoleCalloutDimText().toUTF8(), "hole");
  EXPECT_EQ(d->GetLowerAplhaNumVal().toUTF8(), "h");
  EXPECT_EQ(d->GetUpperAplhaNumVal().toUTF8(), "H7");
  EXPECT_EQ(Access::ComponentName(*d).toUTF8(), "part");
  EXPECT_EQ(Access::DatumLeaderTail(*d), ZUNOPoint3D(1, 2, 3));
  EXPECT_EQ(Access::StubDirection(*d), 2);
  EXPECT_EQ(Access::TextOrigin(*d), ZUNOPoint3D(4, 5, 6));
  EXPECT_EQ(Access::TextDirection(*d), ZUNOPoint3D(0, 1, 0));
  EXPECT_EQ(Access::AttributeValue(*d), 0.75);
  EXPECT_EQ(Access::Colour(*d).red, 1.0f);
  EXPECT_EQ(Access::Colour(*d).alpha, 4.0f);
  EXPECT_EQ(Access::Font(*d).toUTF8(), "Arial");
  EXPECT_EQ(Access::Factor(*d), 1.5);
}

// A copy owns copies of the text objects: each dimension deletes only its
// own (both destroyed here, checked under ASan).
TEST(Dimension, CopyOwnsItsTexts) {
  auto d = NewDim();
  PlaceText(*d, 0, "0", "A;B");
  d->SetDimTextHeight(0, 2.0f);
  ZUNOString chamfer("C");
  d->AddChemferText(0, chamfer);
  // Type 0 derives the upper limit as 5 + 1 = 6, which gives the copy a limit text and a set flag
  // to carry over.
  d->SetDimValueAndTolLimits(0, 5.0, -1.0, 1.0);
  d->ProcessDimText();

  auto copy = std::make_unique<Dim>(*d);
  ASSERT_NE(copy->GetDimTextObject(0), nullptr);
  EXPECT_NE(copy->GetDimTextObject(0), d->GetDimTextObject(0));
  EXPECT_EQ(copy->GetBeforeText().toUTF8(), "A;B");
  EXPECT_EQ(copy->GetTextHeight(0), 2000.0f);
  EXPECT_EQ(copy->GetChamferText(0).toUTF8(), "C");
  EXPECT_EQ(Access::UpperLimitText(*copy).toUTF8(), "6");
  EXPECT_TRUE(Access::LimitsDerived(*copy));
  EXPECT_EQ(copy->GetAnnotationId(), 7);
  // The original goes first, so a copy that merely shared its text pointers would read freed
  // memory in the next check, and resetting the copy would then delete them twice.
  d.reset();
  EXPECT_EQ(copy->GetBeforeText().toUTF8(), "A;B");
  copy.reset();

  ZUNOJTAnnotationDimensionHandle held(new Dim(1, ZUNOJTAnnotation::kDimension, ZUNOString()));
  PlaceText(*held, 1, "1", "X");
  // A second handle is built from the raw pointer of the first. This works only if the reference
  // count lives in the object itself; separate counts per handle would delete the dimension twice.
  ZUNOJTAnnotationHandle base(held.get());
  EXPECT_EQ(base->GetAnnotationType(), ZUNOJTAnnotation::kDimension);
}
