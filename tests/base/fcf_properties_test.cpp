// Feature control frames built from FCF entities of a PMI Manager element:
// the key handling of the builder, datum references resolved after the
// keys, and the frame text of each property set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnnotationAccess.h"
#include "GDTAccess.h"
#include "PMIElementWriter.h"
#include "PMIFixtures.h"
#include "PMIReadBack.h"
#include "ZUNOJTAnnotationDRF.h"
#include "ZUNOJTAnnotationDatum.h"
#include "ZUNOJTAnnotationDatumRef.h"
#include "ZUNOJTAnnotationDatumRefBox.h"
#include "ZUNOJTAnnotationGDT.h"
#include "ZUNOJTAnnotationToleranceCompartment.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTVisualArrow.h"
#include "ZUNOJTVisualPMI.h"

namespace {
using Access = ZUNOJTAnnotationGDTTestAccess;
using Props = std::vector<pmiw::Property>;
using CompartmentHandle = ZUNOJTAnnotationToleranceCompartmentHandle;
constexpr int kID = 10;  // the fixture's first entity ID

// One FCF entity as read, with its visual PMI.
struct FCF {
  // The raw gdt pointer below is obtained from this object, so the two travel together. Holding it
  // by pointer keeps its address the same when the struct is moved.
  std::unique_ptr<ZUNOJTMetaData> meta = std::make_unique<ZUNOJTMetaData>();
  ZUNOJTAnnotationGDT* gdt = nullptr;
  ZUNOJTVisualPMIHandle visual;

  // The index is the number written in the property key, not a position: after keys for 0 and 3
  // the second compartment is found under 3. The handle stays empty if there is no such entry.
  CompartmentHandle Compartment(int index) const {
    CompartmentHandle c;
    gdt->GetTolCompartmentObject(index, c);
    return c;
  }
  // Reference j of box slot of compartment i; empty when any level is missing.
  ZUNOJTAnnotationDatumRefHandle Reference(int i, int slot, int j) const {
    // Slot 0 is the primary box and slot 1 the secondary. Each level is checked before the next
    // one is used, so a missing compartment or box ends in an empty reference.
    ZUNOJTAnnotationDatumRefHandle ref;
    ZUNOJTAnnotationDatumRefBoxHandle box;
    CompartmentHandle c = Compartment(i);
    if (c.IsValid()) c->GetDRFBox(slot, box);
    if (box.IsValid()) box->GetDatumRefObject(j, ref);
    return ref;
  }
  std::string Frame() const {
    // A visual without texts gives "-", which matches no expected frame, so the comparison fails
    // cleanly instead of indexing an empty list.
    const VisualNoteData d = NoteDataOf(visual);
    return d.texts.IsEmpty() ? "-" : d.texts[0].first.toUTF8();
  }
};

// One FCF entity of ID 10 named by string 0, read and laid out.
FCF Read(const Props& properties, const std::u16string& name = u"FCF 1") {
  // Assembles a whole element in memory with one entity of kind 129, whose name is an index into
  // the string table, and runs it through the normal reading code. The properties keep their given
  // order, which matters for tests that repeat a key.
  pmiw::Fixture fixture;
  pmiw::Entity e = pmiw::Kind(129, properties);
  e.nameId = 0;
  fixture.entities = {e};
  fixture.strings = {name};
  FCF f;
  pmiw::ReadInto(*f.meta, pmiw::ElementOf(fixture));
  ZUNOJTAnnotation* a = nullptr;
  f.meta->GetAnnotationWithID(kID, a);
  // The cast gives null if the entity was read as another annotation class, which is why tests
  // assert on gdt before using it.
  f.gdt = dynamic_cast<ZUNOJTAnnotationGDT*>(a);
  ZUNODynamicArray<ZUNOJTVisualPMIHandle> visual;
  f.meta->GetJTVisualPMIEntities(visual);
  // The visual is paired with the annotation through its mechanical ID. There is no break, so the
  // last match would win.
  for (int i = 0; i < visual.GetSize(); ++i)
    if (visual[i]->GetMechanicalID() == kID) f.visual = visual[i];
  return f;
}

// A full single frame. Characteristic 3 gives the position sign, zoneShape 0 the diameter sign
// before 0.1, modifier 1 the circled M after it, and the label fills the datum cell. A black
// diamond (U+25C6) separates the cells.
const Props kSingle = {
    {u"characteristic", u"3"},
    {u"ToleranceCompartment[0].zoneShape", u"0"},
    {u"ToleranceCompartment[0].value", u"0.1"},
    {u"ToleranceCompartment[0].modifier", u"1"},
    {u"ToleranceCompartment[0].PrimaryDatum.Reference[0].label", u"A"},
};

// The base is taken by value, so the shared constant stays as it is. The additions go to the end
// and are therefore read after the base keys.
Props With(Props base, const Props& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}
}  // namespace

TEST(FCFProperties, FrameTextOfEachPropertySet) {
  // The minimal row sets neither zoneShape nor modifier, so its tolerance cell is a bare 0.2 and
  // each case shows just what its extra keys add.
  const Props row = {{u"characteristic", u"3"}, {u"ToleranceCompartment[0].value", u"0.2"}};
  // Each case varies one aspect of a frame. A second compartment makes it composite: the position
  // sign is followed by a carriage return, then the rows separated by a line feed, here 0.1 with
  // datum A and below it 0.05. Empty datum boxes leave no cell behind, so primary and tertiary
  // stand next to each other and a lone secondary comes directly after the tolerance.
  struct Case {
    const char* name;
    Props properties;
    // The annotation name affects the layout. With "Checked 1" the free state and statistical
    // marks disappear and only the projected one stays; with "Checked 2" the semantic maximum
    // reads as diameter sign, 0.5, MAX instead of MAX0.5.
    std::u16string annotationName;
    // Scaling differs by key: maxBonusValue is multiplied by 1000, so 0.0005 appears as 0.5, while
    // the tolerance value 0.2, projectedValue 2 and unitBasisValue 10 appear as given. Symbol 51
    // on a unit basis adds S and the diameter sign before its text 5.
    const char* frame;
  } cases[] = {
      {"single with primary datum", kSingle, u"FCF 1", u8"\u2316\u25C6\u23000.1\u24C2\u25C6A"},
      {"comma as decimal 1 keeps the datum label's point",
       With(kSingle, {{u"commaAsDecimal", u"1"}, {u"ToleranceCompartment[0].PrimaryDatum.Reference[1].label", u"B.2"}}),
       u"FCF 1", u8"\u2316\u25C6\u23000,1\u24C2\u25C6A-B.2"},
      {"comma as decimal 0", With(kSingle, {{u"commaAsDecimal", u"0"}}), u"FCF 1",
       u8"\u2316\u25C6\u23000.1\u24C2\u25C6A"},
      {"composite", With(kSingle, {{u"ToleranceCompartment[1].value", u"0.05"}}), u"FCF 1",
       u8"\u2316\r\u23000.1\u24C2\u25C6A\n0.05"},
      {"no datum", row, u"FCF 1", u8"\u2316\u25C60.2"},
      {"primary and tertiary",
       With(row, {{u"ToleranceCompartment[0].PrimaryDatum.Reference[0].label", u"A"},
                  {u"ToleranceCompartment[0].TertiaryDatum.Reference[0].label", u"C"}}),
       u"FCF 1", u8"\u2316\u25C60.2\u25C6A\u25C6C"},
      {"secondary only", With(row, {{u"ToleranceCompartment[0].SecondaryDatum.Reference[0].label", u"B"}}),
       u"FCF 1", u8"\u2316\u25C60.2\u25C6B"},
      {"two-reference box",
       With(row, {{u"ToleranceCompartment[0].PrimaryDatum.Reference[0].label", u"A"},
                  {u"ToleranceCompartment[0].PrimaryDatum.Reference[1].label", u"B"},
                  {u"ToleranceCompartment[0].PrimaryDatum.Reference[1].modifier", u"0"}}),
       u"FCF 1", u8"\u2316\u25C60.2\u25C6A-B\u24C1"},
      // Reference 2 is not resolved and index 1 repeats reference 0.
      {"references 0 and 2",
       With(row, {{u"ToleranceCompartment[0].PrimaryDatum.Reference[0].label", u"A"},
                  {u"ToleranceCompartment[0].PrimaryDatum.Reference[2].label", u"C"}}),
       u"FCF 1", u8"\u2316\u25C60.2\u25C6A-A"},
      {"Checked keeps only the projected mark",
       With(row, {{u"ToleranceCompartment[0].FreeState", u"1"},
                  {u"ToleranceCompartment[0].Statistical", u"1"},
                  {u"ToleranceCompartment[0].projected", u"1"},
                  {u"ToleranceCompartment[0].projectedValue", u"2"}}),
       u"Checked 1", u8"\u2316\u25C60.2\u24C52"},
      {"not Checked shows them all",
       With(row, {{u"ToleranceCompartment[0].FreeState", u"1"},
                  {u"ToleranceCompartment[0].Statistical", u"1"},
                  {u"ToleranceCompartment[0].projected", u"1"},
                  {u"ToleranceCompartment[0].projectedValue", u"2"}}),
       u"FCF 1", u8"\u2316\u25C60.2\u24BB\u24C52\uF055"},
      {"after-identifiers carry their symbol",
       With(row, {{u"ToleranceCompartment[0].AfterIndicator[0].type", u"0"},
                  {u"ToleranceCompartment[0].AfterIndicator[0].label", u"A"},
                  {u"ToleranceCompartment[0].AfterIndicator[1].type", u"9"},
                  {u"ToleranceCompartment[0].AfterIndicator[1].label", u"B"}}),
       u"FCF 1", u8"\u2316\u25C60.2\u25C7\u2225  \u25C6A\u25C7\u2225  \u25C6B"},
      {"unit bases",
       With(row, {{u"ToleranceCompartment[0].unitBasisValue", u"10"},
                  {u"ToleranceCompartment[0].TextUnitBasisValue.Basis[1].string", u"5"},
                  {u"ToleranceCompartment[0].TextUnitBasisValue.Basis[1].symbol", u"51"}}),
       u"FCF 1", u8"\u2316\u25C60.2/10/S\u23005"},
      {"common zone and MAX from the PMI string",
       With(row, {{u"CAD_PMI_STRING", u"\\w0.2CZ\\wMAX0.3\\z"}}), u"FCF 1", u8"\u2316\u25C60.2CZ\u25C6MAX0.3"},
      {"semantic maximum", With(row, {{u"maxBonus", u"1"}, {u"maxBonusValue", u"0.0005"}}), u"FCF 1",
       u8"\u2316\u25C60.2\u25C6MAX0.5"},
      {"Checked with a semantic maximum",
       With(row, {{u"maxBonus", u"1"}, {u"maxBonusValue", u"0.0005"}}), u"Checked 2",
       u8"\u2316\u25C60.2\u25C6\u23000.5MAX"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    FCF f = Read(k.properties, k.annotationName);
    ASSERT_NE(f.gdt, nullptr);
    EXPECT_EQ(f.Frame(), k.frame);
  }
}

// An entity without any property is still complete: it has one empty compartment, a display, a
// view and a default arrow of type 0 with placement 1. Its frame is a space in place of the
// characteristic, then the separator and an empty tolerance.
TEST(FCFProperties, EntityWithoutProperties) {
  FCF f = Read({});
  ASSERT_NE(f.gdt, nullptr);
  EXPECT_EQ(f.gdt->GetTolCompartmentSize(), 1);
  EXPECT_TRUE(f.Compartment(0).IsValid());
  EXPECT_EQ(f.gdt->GetTolType(), ZUNOJTAnnotationGDT::kTolNone);
  EXPECT_EQ(f.gdt->GetSuperType(), ZUNOJTAnnotationGDT::kSuperNone);
  ZUNOJTAnnotationDisplayHandle display;
  f.gdt->GetAnnotationDisplay(display);
  EXPECT_TRUE(display.IsValid());
  ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows;
  f.gdt->GetArrowHeadData(arrows);
  ASSERT_EQ(arrows.GetSize(), 1);
  EXPECT_EQ(arrows[0]->GetArrowType(), 0);
  EXPECT_EQ(ZUNOJTVisualArrowTestAccess::Placement(*arrows[0]), 1);
  EXPECT_EQ(f.meta->GetAnnotationViewCount(), 1);
  EXPECT_EQ(f.Frame(), u8" \u25C6");
}

TEST(FCFProperties, CompartmentIndexes) {
  {
    FCF f = Read({{u"ToleranceCompartment[1].value", u"1"}});
    // Compartment 0 exists even though no key names it, so index 1 alone gives two.
    EXPECT_EQ(f.gdt->GetTolCompartmentSize(), 2);
    EXPECT_TRUE(f.Compartment(1).IsValid());
  }
  {
    // Compartments 0 and 3: the datum walk stops after 0.
    FCF f = Read({{u"ToleranceCompartment[3].value", u"3"},
                  {u"ToleranceCompartment[3].PrimaryDatum.Reference[0].label", u"B"},
                  {u"ToleranceCompartment[0].PrimaryDatum.Reference[0].label", u"A"}});
    // The size counts entries and is not the highest index plus one: 0 and 3 make 2. Code that
    // loops from 0 up to the size would miss compartment 3.
    EXPECT_EQ(f.gdt->GetTolCompartmentSize(), 2);
    EXPECT_EQ(f.Compartment(3)->GetTolValue(), 3.0);
    EXPECT_EQ(f.Reference(0, 0, 0)->GetDatumRefLabel().toUTF8(), "A");
    EXPECT_EQ(f.Compartment(0)->GetDRF()->GetLabel().toUTF8(), "A");
    // Compartment 3 keeps its value, but its label B is never resolved because the walk ended at
    // the gap after 0.
    EXPECT_TRUE(f.Reference(3, 0, 0)->GetDatumRefLabel().isEmpty());
    EXPECT_TRUE(f.Compartment(3)->GetDRF()->GetLabel().isEmpty());
  }
  {
    // A box of references 0 and 2: the walk resolves 0 and stops at 1, so 2
    // keeps no datum and no label; the box reads "A-".
    FCF f = Read({{u"ToleranceCompartment[0].PrimaryDatum.Reference[0].label", u"A"},
                  {u"ToleranceCompartment[0].PrimaryDatum.Reference[2].label", u"C"}});
    EXPECT_TRUE(f.Reference(0, 0, 0)->GetAnnotationDatum().IsValid());
    EXPECT_FALSE(f.Reference(0, 0, 2)->GetAnnotationDatum().IsValid());
    EXPECT_TRUE(f.Reference(0, 0, 2)->GetDatumRefLabel().isEmpty());
    EXPECT_EQ(f.Compartment(0)->GetDRF()->GetLabel().toUTF8(), "A-");
  }
  {
    // Huge, negative and absent indexes make one entry per key.
    FCF f = Read({{u"ToleranceCompartment[2147483647].value", u"1"},
                  {u"ToleranceCompartment[-5].AfterIndicator[99999999].type", u"1"},
                  {u"ToleranceCompartment.value", u"2"},
                  {u"ToleranceCompartment", u"2"},
                  {u"ToleranceCompartment[0].PrimaryDatum.Reference[2147483647].label", u"A"}});
    // The entries are 2147483647, -5, 0 and -1, where -1 stands for a key without an index.
    // Entries are made per key, so a huge index costs no more than a small one.
    EXPECT_EQ(f.gdt->GetTolCompartmentSize(), 4);
    EXPECT_EQ(f.Compartment(-5)->GetAfterIdentifierCount(), 1);
    EXPECT_EQ(f.Compartment(-1)->GetTolValue(), 2.0);
  }
}

TEST(FCFProperties, KeyHandling) {
  // One entity carries many keys, each aimed at one rule of the key handling; the checks below go
  // through them roughly in the same order. Several keys are repeated, malformed or unknown on
  // purpose, so their order and spelling matter.
  FCF f = Read({
      {u"allAround", u"true"},
      {u"FCFText[0].position", u"1"},
      {u"FCFText[0].position", u"2"},
      {u"FCFText[0].Line.Text[0].string", u"ABCDE"},
      {u"FCFText[0].Line.Text[1].string", u"FG"},
      {u"FCFText[1].Text[0].string", u"ignored"},
      {u"FCFText[0].Font.x.textHeight", u"0.0035"},
      {u"FCFText[0].Font.x.spaceFactor", u"2.5"},
      {u"ToleranceCompartment[0].FreeState", u"0"},
      {u"ToleranceCompartment[0].projected", u"true"},
      {u"ToleranceCompartment[0].TextUnitBasisValue.Basis.string", u"7"},
      {u"ToleranceCompartment[0].TextUnitBasisValue.Basis.symbol", u"8"},
      {u"ToleranceCompartment[0].PrimaryDatum.Reference[0].label", u"A"},
      {u"ToleranceCompartment[0].PrimaryDatum.Reference[0].projected", u"true"},
      {u"ToleranceCompartment[0].PrimaryDatum.Reference[0].FreeState", u"0"},
      {u"ToleranceCompartment[0].PrimaryDatum.Reference[1].label", u"A"},
      {u"ToleranceCompartment[0].PrimaryDatum.Reference[1].projected", u"1"},
      {u"ToleranceCompartment[0].SecondaryDatum.ExtendedText.string", u"EXT"},
      {u"ToleranceCompartment[0].OtherDatum.Reference[0].label", u"Z"},
      {u"textOrigin", u"1 2 3"},
      {u"textOrigin", u""},
      {u"Leader[0].arrowType", u"2"},
      {u"Leader[5].arrowType", u"7"},
      {u"Leader[0].terminator", u"4 5 6"},
      {u"Leader[0].arrowPlacement", u"x"},
      {u"lineFactor", u"1.5"},
      {u"font", u"Mono"},
      {u"Description", u"\"Hole\" A"},
  });
  ASSERT_NE(f.gdt, nullptr);
  // The flag is not set by "true"; the second entity below shows that "1" sets it.
  EXPECT_FALSE(f.gdt->IsAllAroundModifier());
  int zero = 0;
  // Of the two positions given for the same text, the first one stays.
  EXPECT_EQ(f.gdt->GetFCFTextPosition(zero), 1);
  // The length 5 is that of the piece "ABCDE", while the text itself joins both pieces into seven
  // characters.
  EXPECT_EQ(f.gdt->GetFCFTextLength(zero), 5.0);
  ZUNOString text;
  ASSERT_TRUE(f.gdt->GetFCFText(0, text));
  EXPECT_EQ(text.toUTF8(), "ABCDEFG");
  // Stored x 1000, then divided once by the graphical pass.
  EXPECT_EQ(Access::FCFTextHeight(*f.gdt), static_cast<float>(0.0035) * 1000.0f / 1.36f);
  EXPECT_FALSE(f.gdt->GetFCFText(1, text));
  EXPECT_EQ(Access::SizeFactor(*f.gdt), 2.5);
  EXPECT_EQ(Access::LineFactor(*f.gdt), 1.5);
  EXPECT_EQ(Access::Font(*f.gdt).toUTF8(), "Mono");
  // The later empty textOrigin does not wipe out the point read before it.
  EXPECT_EQ(Access::TextOrigin(*f.gdt), ZUNOPoint3D(1, 2, 3));
  EXPECT_EQ(Access::LeaderTail(*f.gdt), ZUNOPoint3D(4, 5, 6));
  ZUNOString name;
  f.gdt->GetAnnotationName(name);
  // The description replaces the entity's name "FCF 1" and loses its quotation marks.
  EXPECT_EQ(name.toUTF8(), "Hole A");

  CompartmentHandle c = f.Compartment(0);
  // For FreeState the presence of the key is enough: its value here is 0 and the type is set all
  // the same. The projected flag on the next line does look at its value and rejects "true".
  EXPECT_EQ(c->GetFreeStateType(), kJTFreeState);
  EXPECT_TRUE(c->GetProjectedConditionType() == false);
  ZUNOString basis;
  // The Basis key has no index, yet its text is found under 0. Symbol 8 puts a diameter sign in
  // front of the 7.
  ASSERT_TRUE(c->GetUnitBasisText(0, basis));
  EXPECT_EQ(basis.toUTF8(), u8"\u23007");

  // Both references carry the label A but differ in their projected value. "true" is ignored,
  // whereas "1" sets the flag and appends a circled P to the reference's own label.
  ZUNOJTAnnotationDatumRefHandle a0 = f.Reference(0, 0, 0), a1 = f.Reference(0, 0, 1);
  EXPECT_FALSE(a0->GetProjectedType());
  EXPECT_EQ(a0->GetFreeStateType(), kJTFreeState);
  EXPECT_TRUE(a1->GetProjectedType());
  EXPECT_EQ(a1->GetDatumRefLabel().toUTF8(), u8"A\u24C5");
  // A label without a datum entity gets one datum of ID -1, shared by label.
  ASSERT_TRUE(a0->GetAnnotationDatum().IsValid());
  EXPECT_EQ(a0->GetAnnotationDatum()->GetAnnotationId(), -1);
  EXPECT_TRUE(a0->GetAnnotationDatum() == a1->GetAnnotationDatum());
  // ExtendedText on the secondary box makes its reference 1.
  ZUNOJTAnnotationDatumRefHandle ext = f.Reference(0, 1, 1);
  ASSERT_TRUE(ext.IsValid());
  EXPECT_EQ(ext->GetDatumExtText().toUTF8(), "EXT");
  EXPECT_TRUE(ext->GetDatumLabel().isEmpty());
  // An unknown box name makes no box.
  ZUNOJTAnnotationDatumRefBoxHandle box;
  c->GetDRFBox(2, box);
  EXPECT_FALSE(box.IsValid());

  ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows;
  f.gdt->GetArrowHeadData(arrows);
  // Leader 5 adds no second arrow, and its type 7 does not replace the 2 of leader 0. The
  // placement "x" is not a number and leaves the value at 1, the same as for an entity without
  // properties.
  ASSERT_EQ(arrows.GetSize(), 1);
  EXPECT_EQ(arrows[0]->GetArrowType(), 2);
  EXPECT_EQ(ZUNOJTVisualArrowTestAccess::Placement(*arrows[0]), 1);

  // A second entity covers what the first cannot: an accepted allAround, an empty textOrigin with
  // no earlier value, which gives the default point, and a text key without its "Line" part, which
  // yields no text.
  FCF all = Read({{u"allAround", u"1"}, {u"textOrigin", u""}, {u"FCFText[0].Text[0].string", u"x"}});
  EXPECT_TRUE(all.gdt->IsAllAroundModifier());
  EXPECT_EQ(Access::TextOrigin(*all.gdt), ZUNOPoint3D());
  EXPECT_FALSE(all.gdt->GetFCFText(0, text));
}

TEST(FCFProperties, SemanticMaximumAndColour) {
  FCF f = Read({{u"maxBonus", u"1"}, {u"maxBonusValue", u"0.0005"}, {u"textColour", u"0xFF102030"}});
  // The bonus value is multiplied by 1000, so 0.0005 becomes the text 0.5. The compartment holds
  // the same figure with MAX in front.
  EXPECT_EQ(Access::SemanticMaxText(*f.gdt).toUTF8(), "0.5");
  ZUNOString bonus;
  ASSERT_TRUE(f.Compartment(0)->GetMaxBonusVal(bonus));
  EXPECT_EQ(bonus.toUTF8(), "MAX0.5");
  // The hex pairs are read in the order alpha, blue, green, red: FF is 255, 10 is 16, 20 is 32 and
  // 30 is 48. The components stay in the range 0 to 255 and are not scaled down to 1.
  const RGBA& colour = Access::Colour(*f.gdt);
  EXPECT_EQ(colour.alpha, 255.0f);
  EXPECT_EQ(colour.blue, 16.0f);
  EXPECT_EQ(colour.green, 32.0f);
  EXPECT_EQ(colour.red, 48.0f);

  // With maxBonus at 0 the value 5 is ignored, both in the frame's own text and in the
  // compartment. The colour has a single digit, so not even its first pair is complete.
  FCF none = Read({{u"maxBonus", u"0"}, {u"maxBonusValue", u"5"}, {u"textColour", u"0xF"}});
  EXPECT_TRUE(Access::SemanticMaxText(*none.gdt).isEmpty());
  EXPECT_FALSE(none.Compartment(0)->GetMaxBonusVal(bonus));
  // A colour too short for its pairs reads 0 for each missing pair.
  const RGBA& short_ = Access::Colour(*none.gdt);
  EXPECT_EQ(short_.alpha, 0.0f);
  EXPECT_EQ(short_.red, 0.0f);
}
