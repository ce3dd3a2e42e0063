// Feature control frames as built by hand: value maps of the frame, its
// compartments and datum references, the free-text getters, the PMI string
// marks and the frame text of each row. Expected glyphs are written as code
// points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GDTAccess.h"
#include "ZUNOJTAnnotationDRF.h"
#include "ZUNOJTAnnotationDatumRef.h"
#include "ZUNOJTAnnotationDatumRefBox.h"
#include "ZUNOJTAnnotationGDT.h"
#include "ZUNOJTAnnotationToleranceCompartment.h"
#include "ZUNOJTText.h"

namespace {
using GDT = ZUNOJTAnnotationGDT;
using Compartment = ZUNOJTAnnotationToleranceCompartment;
using Access = ZUNOJTAnnotationGDTTestAccess;
using CompartmentHandle = ZUNOJTAnnotationToleranceCompartmentHandle;

std::string Text(const ZUNOString& s) { return s.toUTF8(); }

// File condition 0 adds U+24C1 to the label, 1 adds U+24C2 and 2 adds U+24C8; -1 adds nothing.
ZUNOJTAnnotationDatumRefHandle Ref(const char* label, int fileCondition = -1, bool freeState = false,
                                   bool projected = false, const char* extension = "") {
  ZUNOJTAnnotationDatumRefHandle ref(new ZUNOJTAnnotationDatumRef());
  ZUNOString l(label), e(extension);
  ref->SetDatumLabel(l);
  ref->SetMaterialConditionType(fileCondition);
  if (freeState) ref->SetFreeStateType();
  if (projected) ref->SetProjectedType();
  if (!e.isEmpty()) ref->SetDatumExtText(e);
  // Has to come last: it joins the letter and the marks set above into the label, in the order
  // condition, free state, projected.
  ref->ProcessDatumRefLabel();
  return ref;
}

// A box of references by index.
ZUNOJTAnnotationDatumRefBoxHandle Box(std::vector<std::pair<int, ZUNOJTAnnotationDatumRefHandle>> refs) {
  ZUNOJTAnnotationDatumRefBoxHandle box(new ZUNOJTAnnotationDatumRefBox());
  for (auto& r : refs) box->AddDatumRefObject(r.first, r.second);
  return box;
}

ZUNOJTAnnotationDRFHandle Frame(std::vector<std::pair<int, ZUNOJTAnnotationDatumRefBoxHandle>> boxes) {
  // Slots are 0 primary, 1 secondary and 2 tertiary. The label is not built here: tests that read
  // GetLabel call ProcessDRFLabel first, while the row text is made from the boxes themselves.
  ZUNOJTAnnotationDRFHandle drf(new ZUNOJTAnnotationDRF());
  for (auto& b : boxes) drf->SetDRefBox(b.first, b.second);
  return drf;
}

CompartmentHandle AddCompartment(GDT& gdt, int index) {
  // The frame and the caller share this object, so values set through the returned handle after
  // adding still show up in the frame's texts.
  CompartmentHandle c(new Compartment());
  gdt.AddTolCompartmentObject(index, c);
  return c;
}

void SetValue(Compartment& c, const char* text) {
  ZUNOString v(text);
  c.SetStringValue(v);
}

// Value "0.2" with free state, tangent plane, projected 2.5, unequal 0.3,
// statistical, common zone and maximum bonus "MAX0.4".
void SetEveryModifier(Compartment& c) {
  int tangent = 1, on = 1;
  double projected = 2.5, unequal = 0.3;
  SetValue(c, "0.2");
  c.SetFreeStateType();
  c.SetTangentPlaneType(tangent);
  c.SetProjectedConditionType(on);
  c.SetProjTolLength(projected);
  c.SetTolUneqVal(unequal);
  c.SetStatisticalType();
  c.SetCommonZoneState(true);
  ZUNOString bonus("MAX0.4");
  c.SetMaxBonusVal(bonus);
}
}  // namespace

TEST(FCFModel, SetTypeMapsFileCodesAndGivesTheSymbol) {
  // File codes 0 to 13 map to a type and a super type through a table, not by a formula: 3 becomes
  // type 9 in group 3. Codes outside the range, even 1000000, give type -1, group 0 and a blank as
  // the symbol.
  struct Case { int file; int type; int super; const char* glyph; } cases[] = {
      {0, 4, 5, u8"\u2312"},  {1, 14, 4, u8"\u2197"}, {2, 7, 2, u8"\u27C2"}, {3, 9, 3, u8"\u2316"},
      {4, 15, 4, u8"\u2330"}, {5, 5, 5, u8"\u2313"},  {6, 3, 1, u8"\u232D"}, {7, 11, 3, u8"\u232F"},
      {8, 8, 2, u8"\u2220"},  {9, 6, 2, u8"\u2225"},  {10, 10, 3, u8"\u233E"}, {11, 1, 1, u8"\u23E5"},
      {12, 2, 1, u8"\u25EF"}, {13, 0, 1, u8"\u23E4"}, {14, -1, 0, " "},       {-1, -1, 0, " "},
      {1000000, -1, 0, " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    GDT gdt(1, ZUNOJTAnnotation::kFeatureControlFrame, ZUNOString());
    int file = c.file;
    gdt.SetType(file);
    EXPECT_EQ(gdt.GetTolType(), c.type);
    EXPECT_EQ(gdt.GetSuperType(), c.super);
    ZUNOString glyph("unchanged");
    gdt.GetTolTypeStr(glyph);
    EXPECT_EQ(Text(glyph), c.glyph);
  }
  // Never set from a file: 12 is the letter X, 13 a blank.
  GDT gdt(1, ZUNOJTAnnotation::kFeatureControlFrame, ZUNOString());
  ZUNOString glyph;
  Access::SetTolType(gdt, GDT::kTolX);
  gdt.GetTolTypeStr(glyph);
  EXPECT_EQ(Text(glyph), "X");
  Access::SetTolType(gdt, GDT::kTolBlank);
  gdt.GetTolTypeStr(glyph);
  EXPECT_EQ(Text(glyph), " ");
}

TEST(FCFModel, FreshFrameAndCompartmentDefaults) {
  GDT gdt(7, ZUNOJTAnnotation::kFeatureControlFrame, ZUNOString("F"));
  EXPECT_EQ(gdt.GetTolType(), GDT::kTolNone);
  EXPECT_EQ(gdt.GetSuperType(), GDT::kSuperNone);
  EXPECT_FALSE(gdt.IsAllAroundModifier());
  EXPECT_EQ(gdt.GetTolCompartmentSize(), 0);
  EXPECT_EQ(Access::Colour(gdt).red, FLT_MAX);
  EXPECT_EQ(Access::Colour(gdt).alpha, FLT_MAX);
  CompartmentHandle out(new Compartment());
  gdt.GetTolCompartmentObject(0, out);
  EXPECT_FALSE(out.IsValid());

  Compartment c;
  EXPECT_EQ(c.GetValueType(), Compartment::kValueNone);
  EXPECT_EQ(c.GetFreeStateType(), kJTNotFreeState);
  EXPECT_EQ(c.GetMaterialConditionType(), kJTMaterialConditionNone);
  EXPECT_EQ(c.GetTangentPlaneType(), kJTTangentPlaneUnset);
  // The failing getters return false and must not touch their output; the preset text and the 9.0
  // below make a stray write visible.
  ZUNOString s("unchanged");
  EXPECT_FALSE(c.GetMaxBonusVal(s));
  double d = 9.0;
  EXPECT_FALSE(c.GetTolUneqVal(d));
  EXPECT_EQ(d, 9.0);
  EXPECT_EQ(Text(s), "unchanged");
  // Without a frame GetDRFBox leaves its output alone.
  ZUNOJTAnnotationDatumRefBoxHandle box(new ZUNOJTAnnotationDatumRefBox());
  c.GetDRFBox(0, box);
  EXPECT_TRUE(box.IsValid());
}

TEST(FCFModel, CompartmentValueMaps) {
  // The three setters read the same file code differently: 1 gives 2 for all of them, but 0 gives
  // value type 0, condition 3 and tangent plane 1. Codes outside 0 to 2 fall back to -1 for the
  // value type and 0 for the condition. For the tangent plane 2 is already outside. Datum
  // references share the condition mapping of the compartment.
  struct Case { int file; int value; int condition; int tangent; } cases[] = {
      {0, 0, 3, 1}, {1, 2, 2, 2}, {2, 3, 4, 0}, {3, -1, 0, 0}, {-1, -1, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.file);
    Compartment c;
    ZUNOJTAnnotationDatumRef r;
    int f = k.file;
    c.SetValueType(f);
    c.SetMaterialConditionType(f);
    c.SetTangentPlaneType(f);
    r.SetMaterialConditionType(f);
    EXPECT_EQ(c.GetValueType(), k.value);
    EXPECT_EQ(c.GetMaterialConditionType(), k.condition);
    EXPECT_EQ(r.GetMaterialConditionType(), k.condition);
    EXPECT_EQ(c.GetTangentPlaneType(), k.tangent);
  }
}

TEST(FCFModel, AfterIdentifierTypesAndLabels) {
  // The stored type is the file code plus one, which keeps 0 for unknown: 0 becomes 1 and 3
  // becomes 4. An unknown code makes a new entry with type 0 but does not overwrite a type already
  // there, so 2 and then 7 leave 3.
  struct Case { const char* name; std::vector<int> fileTypes; int type; } cases[] = {
      {"file 0 is parallel", {0}, 1},      {"file 3 is symmetry", {3}, 4},
      {"unknown on new index", {7}, 0},    {"unknown keeps an existing type", {2, 7}, 3},
      {"a known type replaces", {2, 0}, 1}, {"negative on new index", {-1}, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Compartment c;
    int index = 5;
    for (int t : k.fileTypes) c.AddAfterIdentifierType(index, t);
    ZUNOJTAfterIndicator out;
    ASSERT_TRUE(c.GetAfterIdentifier(5, out));
    EXPECT_EQ(out.type, k.type);
    EXPECT_EQ(c.GetAfterIdentifierCount(), 1);
  }
  // Label, then type, then a new label: one entry with both.
  Compartment c;
  // Labels and types meet in one entry by index, in whichever order they arrive. Unlike the unit
  // basis texts, a later label replaces the earlier one.
  int index = 0, type = 1;
  ZUNOString a("A"), b("B");
  c.AddAfterIdentifierLabel(index, a);
  c.AddAfterIdentifierType(index, type);
  c.AddAfterIdentifierLabel(index, b);
  ZUNOJTAfterIndicator out;
  out.type = 42;
  EXPECT_FALSE(c.GetAfterIdentifier(1, out));
  EXPECT_EQ(out.type, 42);
  ASSERT_TRUE(c.GetAfterIdentifier(0, out));
  EXPECT_EQ(out.type, 2);
  EXPECT_EQ(Text(out.label), "B");
  EXPECT_EQ(c.GetAfterIdentifierCount(), 1);
}

TEST(FCFModel, UnitBasisTextNeedsTextAndSymbol) {
  // The symbol code picks the mark before the text: 8 gives U+2300, 51 the same with S in front, 7
  // gives U+25A1 and 0 none. The unknown code 99 is stored as -1, and the getter still returns
  // true but with an empty text. With no text stored it returns false and leaves the output alone.
  struct Case { int code; bool withText; bool result; const char* shown; int symbol; } cases[] = {
      {0, true, true, "10", 0},
      {8, true, true, u8"\u230010", 1},
      {51, true, true, u8"S\u230010", 2},
      {7, true, true, u8"\u25A110", 3},
      {99, true, true, "", -1},
      {0, false, false, "unchanged", 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.code);
    Compartment c;
    if (k.withText) c.AddUnitBasisText(2, ZUNOString("10"));
    c.AddUnitBasisSymbol(2, k.code);
    ZUNOString out("unchanged");
    EXPECT_EQ(c.GetUnitBasisText(2, out), k.result);
    EXPECT_EQ(Text(out), k.shown);
    EXPECT_EQ(c.GetUnitBasisSymbol(2), k.symbol);
  }
  // Text without symbol; first value per index stays.
  Compartment c;
  c.AddUnitBasisText(0, ZUNOString("first"));
  ZUNOString out("unchanged");
  EXPECT_FALSE(c.GetUnitBasisText(0, out));
  c.AddUnitBasisText(0, ZUNOString("second"));
  c.AddUnitBasisSymbol(0, 0);
  // Ignored, because index 0 already has symbol 0; with 8 in force the text would start with
  // U+2300.
  c.AddUnitBasisSymbol(0, 8);
  EXPECT_TRUE(c.GetUnitBasisText(0, out));
  EXPECT_EQ(Text(out), "first");
  EXPECT_EQ(c.GetUnitBasisSymbol(1), Compartment::kUnitBasisNone);
}

TEST(FCFModel, CompartmentFlagsAndBonus) {
  Compartment c;
  int one = 1, zero = 0;
  c.SetProjectedConditionType(one);
  // Passing 0 does not clear the flag; once set it stays set.
  c.SetProjectedConditionType(zero);
  EXPECT_TRUE(c.GetProjectedConditionType());
  ZUNOString bonus("MAX0.5"), empty;
  c.SetMaxBonusVal(bonus);
  ZUNOString out;
  ASSERT_TRUE(c.GetMaxBonusVal(out));
  EXPECT_EQ(Text(out), "MAX0.5");
  // An empty text takes the bonus back: the getter then returns false.
  c.SetMaxBonusVal(empty);
  EXPECT_FALSE(c.GetMaxBonusVal(out));
  double uneq = 0.25, got = 0.0;
  c.SetTolUneqVal(uneq);
  ASSERT_TRUE(c.GetTolUneqVal(got));
  EXPECT_EQ(got, 0.25);

  // With a frame: slots 0..2 read through, other indexes give an empty handle.
  ZUNOJTAnnotationDRFHandle drf = Frame({{1, Box({{0, Ref("B")}})}});
  c.SetDRF(drf);
  ZUNOJTAnnotationDatumRefBoxHandle box(new ZUNOJTAnnotationDatumRefBox());
  // An index past the last slot and an empty slot both overwrite the handle with an empty one. The
  // frame's own GetDRefBox differs: for a bad index it leaves the handle as it was.
  c.GetDRFBox(3, box);
  EXPECT_FALSE(box.IsValid());
  c.GetDRFBox(1, box);
  EXPECT_TRUE(box.IsValid());
  c.GetDRFBox(0, box);
  EXPECT_FALSE(box.IsValid());
}

TEST(FCFModel, DatumLabels) {
  ZUNOString label;
  struct Case { const char* name; ZUNOJTAnnotationDatumRefHandle ref; const char* label; } refs[] = {
      {"maximum, free state", Ref("A", 1, true), u8"A\u24C2\u24BB"},
      {"least, projected", Ref("B", 0, false, true), u8"B\u24C1\u24C5"},
      {"regardless", Ref("C", 2), u8"C\u24C8"},
      {"plain", Ref("D"), "D"},
  };
  for (const auto& k : refs) EXPECT_EQ(Text(k.ref->GetDatumRefLabel()), k.label) << k.name;

  // As many indexes are visited as there are references, starting at 0. References 0 and 2 make a
  // count of 2, so 0 and the absent 1 are visited and C is not reached: "A-". Reference 1 alone
  // gives a count of 1 and an empty label.
  struct BoxCase { const char* name; ZUNOJTAnnotationDatumRefBoxHandle box; const char* label; } boxes[] = {
      {"two references", Box({{0, Ref("A")}, {1, Ref("B")}}), "A-B"},
      {"references 0 and 2", Box({{0, Ref("A")}, {2, Ref("C")}}), "A-"},
      {"only reference 1", Box({{1, Ref("B")}}), ""},
      {"first index wins", Box({{0, Ref("A")}, {0, Ref("Z")}}), "A"},
  };
  for (const auto& k : boxes) {
    ZUNOString out("pre:");
    k.box->GetRefBoxLabel(out);
    EXPECT_EQ(Text(out), std::string("pre:") + k.label) << k.name;
  }

  // U+25C6 goes before a secondary or tertiary label, even when no primary one precedes it. An
  // empty slot adds nothing, so slots 0 and 2 give A and C with a single mark between them.
  struct FrameCase { const char* name; ZUNOJTAnnotationDRFHandle drf; const char* label; } frames[] = {
      {"primary and tertiary", Frame({{0, Box({{0, Ref("A")}})}, {2, Box({{0, Ref("C")}})}}), u8"A\u25C6C"},
      {"only secondary", Frame({{1, Box({{0, Ref("B")}})}}), u8"\u25C6B"},
      {"all three", Frame({{0, Box({{0, Ref("A")}, {1, Ref("B")}})}, {1, Box({{0, Ref("C")}})},
                           {2, Box({{0, Ref("D", 1)}})}}),
       u8"A-B\u25C6C\u25C6D\u24C2"},
  };
  for (const auto& k : frames) {
    k.drf->ProcessDRFLabel();
    EXPECT_EQ(Text(k.drf->GetLabel()), k.label) << k.name;
  }
}

TEST(FCFModel, FrameBoxSlotsIgnoreBadInput) {
  ZUNOJTAnnotationDRF drf;
  ZUNOJTAnnotationDatumRefBoxHandle box = Box({{0, Ref("A")}}), empty;
  int three = 3, minus = -1, one = 1;
  // Slot 3 is out of range and the box for slot 1 is an empty handle. Neither call fills a slot,
  // so all three still read as empty below.
  drf.SetDRefBox(three, box);
  drf.SetDRefBox(one, empty);
  ZUNOJTAnnotationDatumRefBoxHandle out = box;
  for (int slot = 0; slot < 3; ++slot) {
    drf.GetDRefBox(slot, out);
    EXPECT_FALSE(out.IsValid()) << slot;
  }
  out = box;
  drf.GetDRefBox(minus, out);
  EXPECT_TRUE(out == box);
  drf.GetDRefBox(three, out);
  EXPECT_TRUE(out == box);

  // Without a primary box the label is not cleared: a second pass appends.
  ZUNOJTAnnotationDRFHandle secondary = Frame({{1, Box({{0, Ref("B")}})}});
  secondary->ProcessDRFLabel();
  secondary->ProcessDRFLabel();
  EXPECT_EQ(Text(secondary->GetLabel()), u8"\u25C6B\u25C6B");

  ZUNOJTAnnotationDatumRefBox refBox;
  ZUNOJTAnnotationDatumRefHandle ref(new ZUNOJTAnnotationDatumRef());
  // An absent reference leaves the handle untouched. The row text shows the effect: a missing
  // reference repeats the one read before it.
  refBox.GetDatumRefObject(0, ref);
  EXPECT_TRUE(ref.IsValid());
}

TEST(FCFModel, FreeTextsByPlace) {
  // index -> (kind, text)
  struct Text3 { int index; int kind; const char* text; };
  // The texts are joined as prefix, suffix, above, below with U+25C6 between them. A prefix
  // replaces what the caller passed in; without one the above text is added behind it, so "S" and
  // T give S, mark, T. Indexes 0 to 3 are searched upwards, so of two texts for one place the
  // lower index wins, not the one added first.
  struct Case {
    const char* name;
    std::vector<Text3> texts;
    const char* out;       // what out holds before
    const char* joined;    // GetFCFText(out)
    const char* above;     // GetAboveNoteString on "unchanged"
  } cases[] = {
      {"above only onto a caller text", {{0, 1, "T"}}, "S", u8"S\u25C6T", "T"},
      {"prefix and below", {{0, 0, "P"}, {1, 2, "B"}}, "S", u8"P\u25C6B", "unchanged"},
      {"all four in join order", {{0, 1, "A"}, {1, 2, "B"}, {2, 0, "P"}, {3, 3, "X"}}, "",
       u8"P\u25C6X\u25C6A\u25C6B", "A"},
      {"index 4 is never searched", {{4, 1, "far"}}, "S", "S", "unchanged"},
      {"first index of a place wins", {{2, 1, "two"}, {1, 1, "one"}}, "", "one", "one"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GDT gdt(1, ZUNOJTAnnotation::kFeatureControlFrame, ZUNOString());
    for (const auto& t : k.texts) {
      int index = t.index;
      gdt.AddFCFTextObject(index, ZUNOString("[0]"), ZUNOString(t.text));
      gdt.AddFCFTextPosition(t.index, t.kind);
    }
    gdt.ProcessFCFText();
    ZUNOString out(k.out);
    gdt.GetFCFText(out);
    EXPECT_EQ(Text(out), k.joined);
    ZUNOString above("unchanged");
    gdt.GetAboveNoteString(above);
    EXPECT_EQ(Text(above), k.above);
    ZUNOString viaPlace("unchanged");
    gdt.GetGDTNoteString(GDT::kAbove, viaPlace);
    EXPECT_EQ(Text(viaPlace), k.above);
  }

  GDT gdt(1, ZUNOJTAnnotation::kFeatureControlFrame, ZUNOString());
  ZUNOString out("unchanged");
  gdt.GetFCFText(out);
  EXPECT_EQ(Text(out), "unchanged");
  EXPECT_FALSE(gdt.GetFCFText(0, out));
  int index = 0, missing = 9;
  gdt.AddFCFTextPosition(0, 1);
  // This second position and the second length below are ignored: the first entry of an index
  // stays, so 1 and 4 are read back.
  gdt.AddFCFTextPosition(0, 2);
  gdt.AddFCFTextLength(0, 4);
  gdt.AddFCFTextLength(0, 8);
  EXPECT_EQ(gdt.GetFCFTextPosition(index), 1);
  EXPECT_EQ(gdt.GetFCFTextLength(index), 4.0);
  EXPECT_EQ(gdt.GetFCFTextPosition(missing), -1);
  EXPECT_EQ(gdt.GetFCFTextLength(missing), -1.0);
  // The first text of an index stays.
  gdt.AddFCFTextObject(index, ZUNOString("[0]"), ZUNOString("one"));
  gdt.AddFCFTextObject(index, ZUNOString("[0]"), ZUNOString("two"));
  gdt.ProcessFCFText();
  ASSERT_TRUE(gdt.GetFCFText(0, out));
  EXPECT_EQ(Text(out), "one");
  ZUNOJTTextHandle text;
  gdt.GetFCFTextObject(missing, text);
  EXPECT_FALSE(text.IsValid());
  gdt.GetFCFTextObject(index, text);
  EXPECT_TRUE(text.IsValid());
}

TEST(FCFModel, CompositeAndSemanticMaximum) {
  GDT gdt(1, ZUNOJTAnnotation::kFeatureControlFrame, ZUNOString());
  AddCompartment(gdt, 0);
  EXPECT_FALSE(gdt.IsComposite());
  AddCompartment(gdt, 1);
  EXPECT_TRUE(gdt.IsComposite());
  CompartmentHandle empty;
  int two = 2;
  // An empty handle is not stored, so index 2 stays absent and the size stays 2.
  gdt.AddTolCompartmentObject(two, empty);
  EXPECT_EQ(gdt.GetTolCompartmentSize(), 2);

  // A first argument of 0 leaves the semantic maximum off and its text empty. With 1 the value is
  // scaled by 1000 and becomes text: 0.0005 gives "0.5".
  gdt.ProcessSemanticMaxVal(0, 5.0);
  EXPECT_FALSE(Access::SemanticMax(gdt));
  EXPECT_TRUE(Access::SemanticMaxText(gdt).isEmpty());
  gdt.ProcessSemanticMaxVal(1, 0.0005);
  EXPECT_TRUE(Access::SemanticMax(gdt));
  EXPECT_EQ(Text(Access::SemanticMaxText(gdt)), "0.5");

  gdt.SetFCFTextHeight(0.0035f);
  EXPECT_EQ(Access::FCFTextHeight(gdt), 0.0035f * 1000.0f);
}

TEST(FCFModel, PMIStringMarks) {
  struct Case {
    const char* name;
    std::vector<int> compartments;
    const char* pmi;
    // Matters when the PMI string is empty, and then for compartment 0 but not for 1: 0.0005 gives
    // "MAX0.5".
    bool semanticMax;
    // CZ counts when its token ends right after it; in "CZx" and "CZ y" more text follows, so the
    // flag stays off.
    std::vector<bool> commonZone;      // per compartment in order
    std::vector<const char*> bonus;    // "" for none
  } cases[] = {
      {"zone on line 0, bonus on line 1", {0, 1}, R"(a\w0.1CZ\wb\nx MAX0.2\rest)", false,
       {true, false}, {"", "MAX0.2"}},
      {"a line without compartment", {0}, R"(x\n0.1CZ MAX1)", false, {false}, {""}},
      {"CZ not at a token end", {0}, R"(CZx\wCZ y)", false, {false}, {""}},
      {"MAX to the line end", {0}, R"(MAX 3 mm)", false, {false}, {"MAX 3 mm"}},
      {"empty string uses the semantic maximum", {0, 1}, "", true, {false, false}, {"MAX0.5", ""}},
      {"empty string without it", {0}, "", false, {false}, {""}},
      {"lines beyond the compartments", {0}, R"(\n\n\nMAX1CZ)", false, {false}, {""}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GDT gdt(1, ZUNOJTAnnotation::kFeatureControlFrame, ZUNOString());
    std::vector<CompartmentHandle> made;
    for (int i : k.compartments) made.push_back(AddCompartment(gdt, i));
    if (k.semanticMax) gdt.ProcessSemanticMaxVal(1, 0.0005);
    ZUNOString pmi(k.pmi);
    gdt.ProcessPMIString(pmi);
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i]->GetCommonZoneState(), k.commonZone[i]) << i;
      ZUNOString bonus;
      made[i]->GetMaxBonusVal(bonus);
      EXPECT_EQ(Text(bonus), k.bonus[i]) << i;
    }
  }
}

TEST(FCFModel, RowText) {
  // Each case builds compartment 0 of an FCF named name and checks its row.
  struct Case {
    const char* name;
    const char* annotationName;
    // Lambdas without captures convert to this plain function pointer. The frame is passed too,
    // since the decimal comma and the semantic maximum are set on it and not on the compartment.
    void (*build)(GDT&, Compartment&);
    // The row runs from the zone mark and the value through the modifier marks to the datum boxes
    // and then the after-identifiers. U+25C6 starts a new cell, and U+25C7 comes before the symbol
    // of an after-identifier.
    const char* row;
  } cases[] = {
      {"diameter, value, maximum, primary A", "FCF",
       [](GDT&, Compartment& c) {
         int zone = 0, mc = 1;
         c.SetValueType(zone);
         SetValue(c, "0.1");
         c.SetMaterialConditionType(mc);
         ZUNOJTAnnotationDRFHandle drf = Frame({{0, Box({{0, Ref("A")}})}});
         c.SetDRF(drf);
       },
       u8"\u23000.1\u24C2\u25C6A"},
      {"comma as decimal keeps datum and after-identifier points", "FCF",
       [](GDT& g, Compartment& c) {
         int zone = 2, mc = 0, index = 0, type = 3;
         c.SetValueType(zone);
         SetValue(c, "0.25");
         c.SetMaterialConditionType(mc);
         ZUNOJTAnnotationDRFHandle drf = Frame({{0, Box({{0, Ref("A.1")}})}});
         c.SetDRF(drf);
         ZUNOString label("B.2");
         c.AddAfterIdentifierLabel(index, label);
         c.AddAfterIdentifierType(index, type);
         double projected = 1.5;
         int on = 1;
         c.SetProjectedConditionType(on);
         c.SetProjTolLength(projected);
         g.SetCommaAsDecimal();
       },
       u8"\u25A10,25\u24C1\u24C51,5\u25C6A.1\u25C7\u232F  \u25C6B.2"},
      {"modifiers in order, then the bonus", "FCF",
       [](GDT&, Compartment& c) {
         int zone = 1;
         c.SetValueType(zone);
         SetEveryModifier(c);
       },
       u8"S\u23000.2\u24BB\u24C9\u24C52.5\u24CA0.3\uF055CZ\u25C6MAX0.4"},
      {"Checked keeps only the projected mark and shows the semantic maximum", "Checked 1",
       [](GDT& g, Compartment& c) {
         SetEveryModifier(c);
         // In a frame named "Checked 1" the semantic maximum takes the place of the bonus "MAX0.4"
         // and is written the other way round, with U+2300 in front and MAX behind. The marks for
         // free state, tangent plane, unequal, statistical and common zone fall away.
         g.ProcessSemanticMaxVal(1, 0.0005);
       },
       u8"0.2\u24C52.5\u25C6\u23000.5MAX"},
      {"unit bases up to the first incomplete one", "FCF",
       [](GDT&, Compartment& c) {
         SetValue(c, "0.2");
         c.AddUnitBasisText(0, ZUNOString("10"));
         c.AddUnitBasisSymbol(0, 0);
         c.AddUnitBasisText(1, ZUNOString("5"));
         c.AddUnitBasisSymbol(1, 51);
         // Index 2 has a text but no symbol, so the listing ends there; index 3, with a symbol
         // alone, adds nothing either.
         c.AddUnitBasisText(2, ZUNOString("7"));
         c.AddUnitBasisSymbol(3, 0);
       },
       u8"0.2/10/S\u23005"},
      {"after-identifiers carry symbol and entry", "FCF",
       [](GDT&, Compartment& c) {
         int i0 = 0, i1 = 1, i3 = 3, parallel = 0, unknown = 7, angle = 2;
         ZUNOString a("A"), b("B"), d("D");
         c.AddAfterIdentifierType(i0, parallel);
         c.AddAfterIdentifierLabel(i0, a);
         // Code 7 is stored as type 0, which brings no symbol of its own, so the row repeats
         // U+2225 from entry 0.
         c.AddAfterIdentifierType(i1, unknown);
         c.AddAfterIdentifierLabel(i1, b);
         c.AddAfterIdentifierType(i3, angle);
         c.AddAfterIdentifierLabel(i3, d);
       },
       // Count 3: index 2 is absent and repeats B; index 3 is never read.
       u8"\u25C7\u2225  \u25C6A\u25C7\u2225  \u25C6B\u25C7\u2225  \u25C6B"},
      {"a box with a gap repeats the previous reference", "FCF",
       [](GDT&, Compartment& c) {
         // Two references, so indexes 0 and 1 are read; the lookup of 1 leaves the handle on A,
         // and A is written twice. The box's own label for the same gap is "A-".
         ZUNOJTAnnotationDRFHandle drf = Frame({{0, Box({{0, Ref("A")}, {2, Ref("C")}})}});
         c.SetDRF(drf);
       },
       u8"\u25C6A-A"},
      {"a box without reference 0 carries the previous box's reference", "FCF",
       [](GDT&, Compartment& c) {
         // Boxes 1 and 2 have no reference 0, so the handle still points to the A of the first
         // box, and its label with the condition mark is written three times.
         ZUNOJTAnnotationDRFHandle drf =
             Frame({{0, Box({{0, Ref("A", 1)}})}, {1, Box({{1, Ref("B")}})}, {2, Box({{1, Ref("C")}})}});
         c.SetDRF(drf);
       },
       u8"\u25C6A\u24C2\u25C6A\u24C2\u25C6A\u24C2"},
      {"only a secondary box whose reference 0 is missing", "FCF",
       [](GDT&, Compartment& c) {
         // There is no earlier reference to repeat, so just the separator of the box is left.
         ZUNOJTAnnotationDRFHandle drf = Frame({{1, Box({{1, Ref("B")}})}});
         c.SetDRF(drf);
       },
       u8"\u25C6"},
      {"extension text stays for later boxes", "FCF",
       [](GDT&, Compartment& c) {
         // X is set on A alone. B has no extension text to replace it, so the X read for the first
         // box is written again behind B.
         ZUNOJTAnnotationDRFHandle drf =
             Frame({{0, Box({{0, Ref("A", -1, false, false, "X")}})}, {1, Box({{0, Ref("B")}})}});
         c.SetDRF(drf);
       },
       u8"\u25C6AX\u25C6BX"},
      {"empty labels get no dash", "FCF",
       [](GDT&, Compartment& c) {
         // A dash needs a label on both sides, so neither the empty one before B nor the one after
         // it brings one.
         ZUNOJTAnnotationDRFHandle drf = Frame({{0, Box({{0, Ref("")}, {1, Ref("B")}, {2, Ref("")}})}});
         c.SetDRF(drf);
       },
       u8"\u25C6B"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GDT gdt(1, ZUNOJTAnnotation::kFeatureControlFrame, ZUNOString(k.annotationName));
    CompartmentHandle c = AddCompartment(gdt, 0);
    k.build(gdt, *c);
    ZUNOString text("pre");
    double length = -5.0;
    gdt.ProcessGTolData(0, text, length);
    const ZUNOString expected = ZUNOString::FromUTF8(k.row);
    EXPECT_EQ(Text(text), std::string("pre") + k.row);
    // The length covers the new row without "pre" and counts characters of the string type, not
    // UTF-8 bytes, where U+2300 alone would count as three.
    EXPECT_EQ(length, static_cast<double>(expected.length()));
    // An absent compartment changes nothing.
    double untouched = -5.0;
    gdt.ProcessGTolData(1, text, untouched);
    EXPECT_EQ(untouched, -5.0);
  }
}

TEST(FCFModel, FrameTextJoinsRows) {
  GDT gdt(1, ZUNOJTAnnotation::kFeatureControlFrame, ZUNOString());
  int position = 3;
  gdt.SetType(position);
  CompartmentHandle first = AddCompartment(gdt, 0);
  SetValue(*first, "0.1");
  // With one compartment U+25C6 stands between the symbol and the row. A second compartment
  // changes this to a carriage return, and a line feed then parts the rows.
  EXPECT_EQ(Text(Access::FrameText(gdt)), u8"\u2316\u25C60.1");
  CompartmentHandle second = AddCompartment(gdt, 1);
  SetValue(*second, "0.05");
  EXPECT_EQ(Text(Access::FrameText(gdt)), u8"\u2316\r0.1\n0.05");

  // Compartments 0 and 3: two rows are walked, the second one absent.
  GDT gap(1, ZUNOJTAnnotation::kFeatureControlFrame, ZUNOString());
  SetValue(*AddCompartment(gap, 0), "1");
  SetValue(*AddCompartment(gap, 3), "3");
  // SetType was not called on this frame, so the symbol is a blank. The final line feed is the
  // break before the second row, which is empty because index 1 is absent.
  EXPECT_EQ(Text(Access::FrameText(gap)), " \r1\n");
}
