// Note entities become notes: text items, markup split, placeholders, the
// nomenclature, organisation and coordinate notes, colours, leader slots
// and their one arrow. Fixtures come from the test-side element writer;
// expected texts from the rules worked by hand.
#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <string>
#include <vector>

#include "AnnotationAccess.h"
#include "MetaDataAccess.h"
#include "PMIFixtures.h"
#include "ZUNOJTAnnotationNote.h"
#include "ZUNOJTText.h"
#include "ZUNOJTVisualArrow.h"
#include "PMIReadBack.h"
#include "ZUNOJTVisualPMI.h"

namespace {
using Access = ZUNOJTMetaDataTestAccess;
using ArrowAccess = ZUNOJTVisualArrowTestAccess;
using pmiw::Property;

// The test keeps the meta data alive beside the raw note pointer, because Build gets that pointer
// from m. The note stays null and the visual handle stays unset when Build finds nothing suitable.
struct Built {
  ZUNOJTMetaData m;
  ZUNOJTAnnotationNote* note = nullptr;
  ZUNOJTVisualPMIHandle visual;
};

// One note entity (ID -1) read and laid out.
void Build(Built& b, uint16_t type, std::vector<Property> properties, std::vector<std::u16string> strings = {}) {
  pmiw::Fixture f;
  f.entities = {pmiw::Kind(type, std::move(properties))};
  // With ids off, the entity's annotation is found under -1, the id asked for below.
  f.ids = false;
  f.strings = std::move(strings);
  pmiw::ReadInto(b.m, pmiw::ElementOf(f));
  ZUNOJTAnnotation* a = nullptr;
  b.m.GetAnnotationWithID(-1, a);
  // The cast gives null both when no annotation was found and when it is of another kind, so
  // callers assert on note before they dereference it.
  b.note = dynamic_cast<ZUNOJTAnnotationNote*>(a);
  ZUNODynamicArray<ZUNOJTVisualPMIHandle> visuals;
  b.m.GetJTVisualPMIEntities(visuals);
  // The handle is taken only from a single result. With none or several it stays unset instead of
  // pointing at an arbitrary visual.
  if (visuals.GetSize() == 1) b.visual = visuals[0];
}


}  // namespace

TEST(NoteProperties, TextLines) {
  // Items 0 and 1 fall on the same key, so B is lost there, while items 0 and 2 stay apart. The
  // URL case has another string on either side of the expected one, so a pick that is off by one
  // shows. In the organisation cases "A\n\nB\n" gives A, an empty line and B: the inner blank line
  // counts, the final line feed adds none, and the empty "Site" does not displace "S". A missing
  // address still leaves one empty line, but a missing site leaves none.
  struct Case {
    const char* name;
    uint16_t type;
    std::vector<Property> properties;
    std::vector<std::string> texts;
    std::vector<std::u16string> strings;
  } cases[] = {
      {"items by index", 256, {{u"Text[0].Item[2].string", u"B"}, {u"Text[0].Item[0].string", u"A"}}, {"A", "B"}, {}},
      {"a second text block adds nothing", 256,
       {{u"Text[0].Item[0].string", u"A"}, {u"Text[1].Item[0].string", u"Z"}}, {"A"}, {}},
      {"line feed item adds nothing", 256, {{u"Text[0].Item[0].string", u"/n"}}, {}, {}},
      {"markup head and body", 256, {{u"Text[0].Item[4].string", u"<RHEAD!BODY>tail"}}, {"HEAD", "BODY"}, {}},
      {"a bang without markup stays", 256, {{u"Text[0].Item[0].string", u"AB!C"}}, {"AB!C"}, {}},
      {"the first text of a key stays", 256,
       {{u"Text[0].Item[0].string", u"A"}, {u"Text[0].Item[1].string", u"B"}}, {"A"}, {}},
      {"an index beyond the pairs is dropped", 256,
       {{u"Text[0].Item[0].string", u"A"}, {u"Text[0].Item[6].string", u"B"}}, {"A"}, {}},
      {"an index that is no integer drops its pair", 256,
       {{u"Text[0].Item[x].string", u"A"}, {u"Text[0].Item[2].string", u"B"}}, {"B"}, {}},
      {"placeholder String", 256, {{u"Description", u"String 5"}}, {"String"}, {}},
      {"placeholder Number", 256, {{u"Description", u"Number 5"}}, {"Number"}, {}},
      {"placeholder Integer", 565, {{u"Description", u"Integer"}}, {"Integer"}, {}},
      {"placeholder URL", 256, {{u"Description", u"URL 2"}}, {"URL Note", "www.b.org"},
       {u"x", u"www.b.org", u"www.c.org"}},
      {"no placeholder for texts", 256, {{u"Description", u"Number"}, {u"Text[0].Item[0].string", u"A"}}, {"A"}, {}},
      {"nomenclature", 562,
       {{u"identifier", u"P-100"}, {u"revision", u"B"}, {u"Nomenclature[0].Item[2].string", u"Y"},
        {u"Nomenclature[0].Item[0].string", u"X"}},
       {"P-100(B)", "X", "Y"}, {}},
      {"organisation", 581,
       {{u"Company Name", u"ACME"}, {u"Site", u"North"}, {u"Company Address", u"Street 1\nTown"},
        {u"CAGE code", u"1ABC2"}},
       {"ACME", "North", "Street 1", "Town", "1ABC2"}, {}},
      {"organisation keys, empty and trailing lines", 581,
       {{u"Organisation.name", u"ACME"}, {u"Site.name", u"S"}, {u"Site", u""},
        {u"Organisation.Address.web", u"A\n\nB\n"}, {u"Organisation.cageCode", u"C"}},
       {"ACME", "S", "A", "", "B", "C"}, {}},
      {"organisation without address", 581, {{u"Company Name", u"ACME"}, {u"CAGE code", u"C"}}, {"ACME", "", "C"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built b;
    Build(b, c.type, c.properties, c.strings);
    // A failed ASSERT returns from the whole test, so the cases after it do not run. It has to
    // come before the dereference on the next line.
    ASSERT_NE(b.note, nullptr);
    EXPECT_EQ(NoteTextStrings(*b.note), c.texts);
    // The view is expected even for the line feed case, whose note has no text at all.
    EXPECT_EQ(b.m.GetAnnotationViewCount(), 1);
  }
}

// Coordinate notes (type 569): the terminator's coordinates rounded to the
// precision between their affixes, and zero texts for i, j, k.
TEST(NoteProperties, CoordinateLines) {
  // Worked on x = 12.3456: precision 2 gives 12.35, a missing precision acts as 0 and gives 12,
  // and -1 rounds to tens and gives 10. For y = -0.125, precision 1 gives -0.1.
  const Property x{u"includeX", u"1"}, point{u"Leader[0].terminator", u"12.3456 -0.125 7"};
  // Property order matters for affixes: a prefix read after the suffix drops the suffix, so " mm"
  // is gone from "X=12". It does not matter for the lines themselves, since the label comes out
  // before the level although the level keys are read first. The blank in "I 0.00" belongs to the
  // zero text, which is why the line without a prefix starts with a blank.
  struct Case {
    const char* name;
    std::vector<Property> properties;
    std::vector<std::string> texts;
  } cases[] = {
      {"prefix only", {x, point, {u"precision", u"2"}, {u"xPrefix", u"X="}}, {"X=12.35"}},
      {"suffix only", {x, point, {u"precision", u"2"}, {u"xSuffix", u" mm"}}, {"12.35 mm"}},
      {"both", {x, point, {u"precision", u"2"}, {u"xPrefix", u"X="}, {u"xSuffix", u" mm"}}, {"X=12.35 mm"}},
      {"a prefix after the suffix replaces it", {x, point, {u"xSuffix", u" mm"}, {u"xPrefix", u"X="}}, {"X=12"}},
      {"precision 0", {x, point}, {"12"}},
      {"negative precision", {x, point, {u"precision", u"-1"}}, {"10"}},
      {"huge precision", {x, point, {u"precision", u"2147483647"}}, {"12.3456"}},
      {"zero texts", {point, {u"precision", u"2"}, {u"includeI", u"1"}, {u"iPrefix", u"I"}, {u"includeK", u"1"}},
       {"I 0.00", " 0.00"}},
      {"every part", {x, point, {u"includeY", u"1"}, {u"includeZ", u"1"}, {u"includeJ", u"1"},
                      {u"includeLevel", u"1"}, {u"levelPrefix", u"L"}, {u"includeLabel", u"1"},
                      {u"labelSuffix", u"#"}, {u"precision", u"1"}},
       {"12.3", "-0.1", "7", " 0.0", "#", "L"}},
      {"flags of 0 or below and bad precision", {point, {u"includeX", u"0"}, {u"includeY", u"-1"},
                                                 {u"includeZ", u"1"}, {u"precision", u"two"}},
       {"7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built b;
    Build(b, 569, c.properties);
    ASSERT_NE(b.note, nullptr);
    EXPECT_EQ(NoteTextStrings(*b.note), c.texts);
  }
}

// The point is rounded in place, and the zero text has at most 17 decimals.
TEST(NoteProperties, CoordinatePointIsRoundedInPlace) {
  ZUNOJTMetaData m;
  Access::CoordinateNote note;
  // Flags are set for x, y and i, but not for z, so one call shows rounded coordinates, an
  // untouched one and a zero text.
  note.includeX = note.includeY = note.includeI = 1;
  ZUNOPoint3D p(12.3456, 0.005, 9.87);
  std::map<int, ZUNOString> texts;
  Access::CoordinateNoteText(m, note, 2, p, texts);
  EXPECT_DOUBLE_EQ(p.GetX(), 12.35);
  EXPECT_DOUBLE_EQ(p.GetY(), 0.01);  // halves away from zero
  EXPECT_EQ(p.GetZ(), 9.87);         // not included: not rounded
  // The map is keyed by the part's place, not by the order of insertion: 0 is the x line and 3 the
  // i line.
  EXPECT_EQ(texts.at(0).toUTF8(), "12.35");
  EXPECT_EQ(texts.at(3).toUTF8(), " 0.00");
  // The affix fields hold the lines now.
  EXPECT_EQ(note.x.toUTF8(), "12.35");

  Access::CoordinateNote huge;
  huge.includeX = huge.includeI = 1;
  ZUNOPoint3D q(1.5, 0, 0);
  std::map<int, ZUNOString> more;
  // Ten to the power 1 << 30 is infinite as a double, so scaling x up and back would give infinity
  // over infinity. The point must come through unchanged, and the zero text must not grow to a
  // billion digits.
  Access::CoordinateNoteText(m, huge, 1 << 30, q, more);
  EXPECT_EQ(q.GetX(), 1.5);  // not NaN
  EXPECT_EQ(more.at(3).toUTF8(), " 0." + std::string(17, '0'));
  // Both powers leave the range of a double: 10^-400 underflows to 0 and 10^309 overflows to
  // infinity. The right result is 0, because 1234.5 is far less than half of either rounding unit.
  for (int precision : {-400, -309}) {
    ZUNOPoint3D r(1234.5, 0, 0);
    Access::CoordinateNote low;
    low.includeX = 1;
    std::map<int, ZUNOString> lines;
    Access::CoordinateNoteText(m, low, precision, r, lines);
    EXPECT_EQ(r.GetX(), 0.0) << precision;  // not NaN
  }
}

TEST(NoteProperties, TextAttributesAndColour) {
  // The digits after "0x" are taken in pairs. "80FF0000" gives alpha 128, blue 255, green 0 and
  // red 0. In "80F" the lone F counts as 0, not 15. "ZZ-1 +FF" splits into "ZZ", "-1", " +" and
  // "FF": the three bad pairs give 0 and do not stop the last one from setting red to 255.
  struct Case {
    const char* name;
    const char16_t* colour;
    RGBA expected;  // red, green, blue, alpha
  } cases[] = {
      {"alpha blue green red", u"0x80FF0000", {0, 0, 255, 128}},
      {"lower case", u"0x0a0b0c0d", {13, 12, 11, 10}},
      {"short text", u"0x80F", {0, 0, 0, 128}},
      {"not hexadecimal", u"0xZZ-1 +FF", {255, 0, 0, 0}},
      {"empty", u"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built b;
    Build(b, 256, {{u"Text[0].Item[0].string", u"A"}, {u"textColour", c.colour}, {u"font", u"Arial"},
                   {u"spaceFactor", u"0.25"}, {u"textOrigin", u"1 2 3"}, {u"textOrigin", u""}});
    const VisualNoteData d = NoteDataOf(b.visual);
    EXPECT_EQ(d.colour.red, c.expected.red);
    EXPECT_EQ(d.colour.green, c.expected.green);
    EXPECT_EQ(d.colour.blue, c.expected.blue);
    EXPECT_EQ(d.colour.alpha, c.expected.alpha);
    EXPECT_EQ(d.font.toUTF8(), "Arial");
    EXPECT_EQ(d.value, 0.25f);
    ASSERT_EQ(d.points.GetSize(), 1);
    EXPECT_EQ(d.points[0], ZUNOPoint3D(1, 2, 3));  // an empty text origin changes nothing
  }
  Built plain;
  // The factor "x" is no number, so the value checked below stays at 0.
  Build(plain, 256, {{u"Text[0].Item[0].string", u"A"}, {u"spaceFactor", u"x"}});
  const VisualNoteData d = NoteDataOf(plain.visual);
  EXPECT_EQ(d.colour.red, FLT_MAX);  // unset without "textColour"
  EXPECT_EQ(d.value, 0.0f);
}

// Only slot 0 reaches the note's one arrow; its end is the terminator.
TEST(NoteProperties, LeaderSlotZeroMakesTheArrow) {
  Built b;
  // The list order carries the test. Type 7 is set first, then "Leader[]" overwrites it with 2,
  // and "Leader." comes last so that its 1 would show if it were accepted. The length "?" follows
  // 2.5 and must not reset it. Slots 1, 3 and -1 carry other values that would show up if they
  // leaked into the arrow.
  Build(b, 256,
        {{u"Leader[0].arrowType", u"7"}, {u"Leader[1].arrowType", u"9"}, {u"Leader[3].arrowType", u"5"},
         {u"Leader[-1].arrowType", u"4"}, {u"Leader[0].arrowAngle", u"30"}, {u"Leader[0].arrowLength", u"2.5"},
         {u"Leader[0].arrowPlacement", u"3"}, {u"Leader[1].arrowPlacement", u"8"}, {u"Leader[0].arrowLength", u"?"},
         {u"Leader[4].terminator", u"1 2 3"}, {u"Leader[].arrowType", u"2"}, {u"Leader.arrowType", u"1"}});
  ASSERT_NE(b.note, nullptr);
  ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows;
  b.note->GetArrowHeadData(arrows);
  ASSERT_EQ(arrows.GetSize(), 1);
  const ZUNOJTVisualArrow& a = *arrows[0];
  // "Leader[]" has no index: slot 0; "Leader." is no leader key.
  EXPECT_EQ(a.GetArrowType(), 2);
  // The key gives the full opening angle of 30, and the arrow holds half of it.
  EXPECT_EQ(ArrowAccess::HalfAngle(a), 15.0f);
  EXPECT_EQ(ArrowAccess::Length(a), 2.5);
  EXPECT_EQ(ArrowAccess::Placement(a), 3);
  EXPECT_EQ(ArrowAccess::LeaderEnd(a), ZUNOPoint3D(1, 2, 3));  // the terminator of any leader
  // None of the keys above gives a direction, so this stays at the default point.
  EXPECT_EQ(ArrowAccess::PrimeDir(a), ZUNOPoint3D());
}
