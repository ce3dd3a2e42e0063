// ZUNOJTMetaData: the feature control frame builder and its datum
// references.
#include <vector>

#include "JTPMIBuilders.h"
#include "PMITextConversions.h"
#include "ZUNOJTAnnotationDRF.h"
#include "ZUNOJTAnnotationDatum.h"
#include "ZUNOJTAnnotationDatumRef.h"
#include "ZUNOJTAnnotationDatumRefBox.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationGDT.h"
#include "ZUNOJTAnnotationToleranceCompartment.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTProperty.h"
#include "ZUNOJTText.h"
#include "ZUNOJTVisualArrow.h"
#include "ZUNONumFormatter.h"

namespace {
using CompartmentHandle = ZUNOJTAnnotationToleranceCompartmentHandle;

// The "."-separated tokens of a key.
std::vector<ZUNOString> KeyTokens(const ZUNOString& key) {
  // A key such as "ToleranceCompartment[0].PrimaryDatum.Reference[1].label" gives four tokens. The
  // first names the object, the last the attribute, and the number of tokens decides how the key
  // is read.
  ZUNOStringTokenizer split(key, ZUNOString("."));
  std::vector<ZUNOString> tokens;
  tokens.reserve(static_cast<size_t>(split.CountTokens()));
  while (split.HasMoreTokens()) tokens.push_back(split.NextToken());
  return tokens;
}

// The box's reference of index, made and added when absent.
ZUNOJTAnnotationDatumRefHandle ReferenceOf(ZUNOJTAnnotationDatumRefBox& box, int index) {
  ZUNOJTAnnotationDatumRefHandle ref;
  box.GetDatumRefObject(index, ref);
  if (!ref.IsValid()) {
    ref = ZUNOJTAnnotationDatumRefHandle(new ZUNOJTAnnotationDatumRef());
    // The box and the caller hold the same new reference, so attributes the caller sets afterwards
    // belong to the box's reference.
    box.AddDatumRefObject(index, ref);
  }
  return ref;
}

// Gives start back when the token has no bracketed index. Most callers pass -1 to tell that case
// from a real index 0.
int BracketIndex(const ZUNOString& token, int start) {
  int index = start;
  ParseBracketIndex(token, index);
  return index;
}

}  // namespace

// BuildAnnotation creates the ZUNOJTAnnotationGDT and then calls ProcessFCFProperties on it, which
// is why the cast there is expected to succeed.
void ZUNOJTMetaData::ProcessFCF(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationGDT, ZUNOJTAnnotation::kFeatureControlFrame>,
                  &ZUNOJTMetaData::ProcessFCFProperties);
}

// Works in two stages. The loop stores what a single key can settle directly in the annotation or
// its compartments and collects the rest in locals; the calls after the loop use those locals,
// because the plane, the arrow and the text attributes each combine several keys that may come in
// any order.
void ZUNOJTMetaData::ProcessFCFProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  ZUNOJTAnnotationGDT* gdt = entity ? dynamic_cast<ZUNOJTAnnotationGDT*>(annotation) : nullptr;
  if (!gdt) return;
  const ZUNOStrToNumFormatter number("C");

  // Stays -1 when the entity has no such key, and SetType is then given -1.
  int characteristic = -1;
  int commaAsDecimal = -1;
  int maxBonus = 0;
  double maxBonusValue = 0.0;
  ZUNOString description, pmiString;
  double sizeFactor = 0.0;
  TextKeys text;
  // Slot 0 makes the arrow; the stub values are read and have no effect.
  LeaderValues leader;

  // Compartment 0 exists even when no key mentions it. Keys with index 0 write straight into this
  // handle, and the datum reference loop below has an entry to start from.
  CompartmentHandle first(new ZUNOJTAnnotationToleranceCompartment());
  int zero = 0;
  gdt->AddTolCompartmentObject(zero, first);

  const int count = entity->GetPropertyCount();
  for (int i = 0; i < count; ++i) {
    ZUNOJTProperty* property = nullptr;
    entity->GetPropertyAt(i, property);
    if (!property) continue;
    const ZUNOString& key = property->GetKeyText();
    ZUNOString value = property->GetValueText();

    // First group: frame texts, characteristic, all-around, compartments.
    if (key.startsWith(ZUNOString("FCFText["))) {
      const std::vector<ZUNOString> tokens = KeyTokens(key);
      const size_t n = tokens.size();
      int textIndex = BracketIndex(tokens[0], -1);
      if (key.endsWith(ZUNOString(".position"))) {
        int kind = 0;
        number.FormatStrToInt32_t(value, kind);
        gdt->AddFCFTextPosition(textIndex, kind);
      }
      // Frame text attributes need at least four tokens. A shorter key, such as
      // "FCFText[2].position", is finished here, and the continue also skips the second group of
      // tests.
      if (n <= 3) continue;
      const ZUNOString& attribute = tokens[n - 1];
      if (attribute == ZUNOString("string")) {
        const ZUNOString& itemKey = tokens[n - 2];
        ZUNOJTTextHandle held;
        // The first item string of a frame text creates its text object; later items with the same
        // index are added to that object.
        gdt->GetFCFTextObject(textIndex, held);
        if (held.IsValid())
          held->AddItemIndexVsString(itemKey, value, ZUNOJTFontInfo());
        else
          gdt->AddFCFTextObject(textIndex, itemKey, value);
        // Only item 0 sets the length of the frame text, counted on the value as read from the
        // property.
        if (BracketIndex(itemKey, -1) == 0) gdt->AddFCFTextLength(textIndex, static_cast<int>(value.length()));
      } else if (attribute == ZUNOString("textHeight")) {
        double height = 0.0;
        number.FormatStrToDouble(value, height);
        gdt->SetFCFTextHeight(static_cast<float>(height));
      }
    } else if (key == ZUNOString("characteristic")) {
      number.FormatStrToInt32_t(value, characteristic);
    } else if (key == ZUNOString("allAround") && value == ZUNOString("1")) {
      gdt->SetIsAllAroundModifier();
    } else if (key.startsWith(ZUNOString("ToleranceCompartment"))) {
      const std::vector<ZUNOString> tokens = KeyTokens(key);
      const size_t n = tokens.size();
      // ProcessToleranceCompartmentKey reads tokens[1] without testing the size, so a key of one
      // token must not reach it.
      if (n < 2) continue;
      const int index = BracketIndex(tokens[0], -1);
      CompartmentHandle compartment = first;
      if (index != 0) {
        gdt->GetTolCompartmentObject(index, compartment);
        if (!compartment.IsValid()) {
          compartment = CompartmentHandle(new ZUNOJTAnnotationToleranceCompartment());
          int at = index;
          gdt->AddTolCompartmentObject(at, compartment);
        }
      }
      if (compartment.IsValid()) ProcessToleranceCompartmentKey(tokens, value, compartment);
    }

    // Second group, also for the keys handled above.
    if (key.startsWith(ZUNOString("Leader["))) {
      ReadLeaderProperty(key, value, leader);
    } else if (key == ZUNOString("Description")) {
      description = value;
    } else if (key == ZUNOString("CAD_PMI_STRING")) {
      pmiString = value;
    } else if (ReadTextProperty(key, value, text)) {
      // No key of the plane and text group matches the four keys below, so
      // testing them first keeps the order of the tests.
    } else if (key.endsWith(ZUNOString(".spaceFactor"))) {
      number.FormatStrToDouble(value, sizeFactor);
    } else if (key == ZUNOString("commaAsDecimal")) {
      number.FormatStrToInt32_t(value, commaAsDecimal);
    } else if (key == ZUNOString("maxBonus")) {
      number.FormatStrToInt32_t(value, maxBonus);
    } else if (key == ZUNOString("maxBonusValue")) {
      number.FormatStrToDouble(value, maxBonusValue);
    }
  }

  // An empty or unquoted description leaves the name that BuildAnnotation took from the string
  // table.
  SetJTAnnotationName(description, annotation);
  ZUNOPoint3D leaderHead;
  entity->GetLeaderHeadPoint(leaderHead);
  ZUNOJTAnnotationDisplayHandle display;
  // The origin and x axis are passed by reference and may be replaced: when both axis keys are
  // missing and the entity has a 2D frame, that frame supplies them.
  ProcessDisplayInformation(display, text.origin, text.textOrigin, text.xAxis, text.zAxis, leaderHead, leader.terminator,
                            entity);
  gdt->SetAnnotationDisplay(display);
  gdt->ProcessSemanticMaxVal(maxBonus, maxBonusValue);
  gdt->SetDatumLeaderTail(leader.terminator);
  gdt->SetType(characteristic);
  // Has to wait until the loop is over, because only then have all the frame texts, positions and
  // lengths been added.
  gdt->ProcessFCFText();
  gdt->ProcessPMIString(pmiString);
  gdt->SetStubDirection(0);
  gdt->SetDatumLeaderVal(0);
  // Datum references of each compartment, up to the first missing index.
  for (int index = 0;; ++index) {
    // Declared inside the loop so that each round starts with an empty handle; one left from the
    // round before could hide the missing index that ends the loop.
    CompartmentHandle compartment;
    gdt->GetTolCompartmentObject(index, compartment);
    // This is the loop's only exit. With compartments 0, 1 and 3, the loop stops at 2 and
    // compartment 3 is not visited.
    if (!compartment.IsValid()) break;
    ZUNOJTAnnotationDRFHandle drf = compartment->GetDRF();
    // A compartment without datum references is normal and must not stop the search, hence
    // continue and not break.
    if (!drf.IsValid()) continue;
    // Slots 0, 1 and 2 are the primary, secondary and tertiary boxes that ProcessDatumRefBox
    // fills.
    for (int slot = 0; slot < 3; ++slot) {
      ZUNOJTAnnotationDatumRefBoxHandle box;
      drf->GetDRefBox(slot, box);
      if (box.IsValid()) ProcessDatumRef(box);
    }
    // Follows the box loop, so the references already have their datums and labels when the label
    // of the whole DRF is made.
    drf->ProcessDRFLabel();
  }
  // Only an explicit 1 switches this on; 0 and a missing key, which leaves -1, change nothing.
  if (commaAsDecimal == 1) gdt->SetCommaAsDecimal();
  // Made even when the entity has no leader keys, in which case the initial values of LeaderValues
  // describe the arrow. The point given here is a placeholder that SetLeaderEndPt replaces with
  // the terminator.
  ZUNOJTVisualArrowHandle arrow(new ZUNOJTVisualArrow(leader.type[0], static_cast<float>(leader.angle[0]),
                                                      ZUNOPoint3D(), leader.length[0], leader.placement[0]));
  if (arrow.IsValid()) {
    arrow->SetLeaderEndPt(leader.terminator);
    gdt->AddArrowHeadData(arrow);
  }
  gdt->SetTextAttributes(text.textOrigin, text.textDirection, sizeFactor, text.colour, text.font, text.lineFactor);
  CreateAndAddToAnnotationView(annotation);
}

// Sorts a key by its second token and its length. AfterIndicator keys come first at any length,
// then keys of two or three tokens set a plain attribute, then longer TextUnitBasisValue keys, and
// what remains is taken as a datum reference. The caller guarantees at least two tokens and a
// valid compartment.
void ZUNOJTMetaData::ProcessToleranceCompartmentKey(const std::vector<ZUNOString>& tokens, ZUNOString& value,
                                                    ZUNOJTAnnotationToleranceCompartmentHandle& compartment) {
  const ZUNOStrToNumFormatter number("C");
  const size_t n = tokens.size();
  const ZUNOString& attribute = tokens[n - 1];
  ZUNOJTAnnotationToleranceCompartment& c = *compartment;
  if (tokens[1].startsWith(ZUNOString("AfterIndicator"))) {
    int index = BracketIndex(tokens[1], -1);
    if (attribute == ZUNOString("label")) {
      c.AddAfterIdentifierLabel(index, value);
    } else if (attribute == ZUNOString("type")) {
      int type = 0;
      number.FormatStrToInt32_t(value, type);
      c.AddAfterIdentifierType(index, type);
    }
    return;
  }
  if (n <= 3) {
    // Integers start at -1, the code of no modifier; real values at 0.
    int code = -1;
    double real = 0.0;
    // The tolerance is kept twice: as a number, and as the text to show, with its PMI markup
    // converted.
    if (attribute == ZUNOString("value")) {
      number.FormatStrToDouble(value, real);
      c.SetTolValue(real);
      ZUNOString shown = ConvertPMITextMarkup(value);
      c.SetStringValue(shown);
    } else if (attribute == ZUNOString("modifier")) {
      number.FormatStrToInt32_t(value, code);
      c.SetMaterialConditionType(code);
    } else if (attribute == ZUNOString("projected")) {
      int projected = 0;
      number.FormatStrToInt32_t(value, projected);
      c.SetProjectedConditionType(projected);
    } else if (attribute == ZUNOString("FreeState")) {
      // The presence of the key is enough here, as for Statistical below; the value is not looked
      // at.
      c.SetFreeStateType();
    } else if (attribute == ZUNOString("tangentPlane")) {
      number.FormatStrToInt32_t(value, code);
      c.SetTangentPlaneType(code);
    } else if (attribute == ZUNOString("projectedValue")) {
      number.FormatStrToDouble(value, real);
      c.SetProjTolLength(real);
    } else if (attribute == ZUNOString("zoneShape")) {
      number.FormatStrToInt32_t(value, code);
      c.SetValueType(code);
    } else if (attribute == ZUNOString("precision")) {
      number.FormatStrToDouble(value, real);
      c.SetTolPrecision(real);
    } else if (attribute == ZUNOString("unequalValue")) {
      number.FormatStrToDouble(value, real);
      c.SetTolUneqVal(real);
    } else if (attribute == ZUNOString("Statistical")) {
      c.SetStatisticalType();
    } else if (attribute == ZUNOString("unitBasisValue")) {
      // The short form has room for one basis only, so it takes index 0 with symbol code 0. The
      // longer TextUnitBasisValue keys can address several.
      c.AddUnitBasisText(0, value);
      c.AddUnitBasisSymbol(0, 0);
    }
    return;
  }
  // At least four tokens are left at this point, so tokens[2] exists for both remaining cases.
  if (tokens[1] == ZUNOString("TextUnitBasisValue")) {
    // Without a bracketed index a basis text takes index 0, like its symbol.
    const int index = BracketIndex(tokens[2], 0);
    if (attribute == ZUNOString("string")) {
      c.AddUnitBasisText(index, value);
    } else if (attribute == ZUNOString("symbol")) {
      int code = 0;
      number.FormatStrToInt32_t(value, code);
      c.AddUnitBasisSymbol(index, code);
    }
    return;
  }
  // Copies, because ProcessDatumRefBox takes its strings by non-const reference while the tokens
  // are const.
  ZUNOString referenceToken = tokens[2], attributeToken = attribute, boxToken = tokens[1];
  ProcessDatumRefBox(referenceToken, attributeToken, boxToken, value, compartment);
}

// Builds the chain from compartment to DRF to box to reference on demand: each link is looked up
// first and created only when absent, so the keys of one reference can arrive separately and still
// meet in the same object.
void ZUNOJTMetaData::ProcessDatumRefBox(ZUNOString& referenceToken, ZUNOString& attribute, ZUNOString& boxToken,
                                        ZUNOString& value, ZUNOJTAnnotationToleranceCompartmentHandle& compartment) {
  if (!compartment.IsValid()) return;
  ZUNOJTAnnotationDRFHandle drf = compartment->GetDRF();
  if (!drf.IsValid()) drf = ZUNOJTAnnotationDRFHandle(new ZUNOJTAnnotationDRF());
  compartment->SetDRF(drf);
  if (!drf.IsValid()) return;
  // Left unset on purpose: each branch below either assigns it or returns, so an unknown box name
  // never reaches the lookup.
  int slot;
  if (boxToken == ZUNOString("PrimaryDatum"))
    slot = 0;
  else if (boxToken == ZUNOString("SecondaryDatum"))
    slot = 1;
  else if (boxToken == ZUNOString("TertiaryDatum"))
    slot = 2;
  else
    return;
  ZUNOJTAnnotationDatumRefBoxHandle box;
  drf->GetDRefBox(slot, box);
  if (!box.IsValid()) {
    box = ZUNOJTAnnotationDatumRefBoxHandle(new ZUNOJTAnnotationDatumRefBox());
    // Stored in the DRF at once, so the next key for this slot finds the same box.
    drf->SetDRefBox(slot, box);
  }
  if (!box.IsValid()) return;
  if (referenceToken.startsWith(ZUNOString("Reference["))) {
    ZUNOJTAnnotationDatumRefHandle ref;
    CreateAndProcessDatumRef(box, referenceToken, ref);
    if (!ref.IsValid()) return;
    if (attribute == ZUNOString("modifier")) {
      int code = -1;
      // An unreadable modifier that leaves code alone is stored as -1, the code of no modifier.
      ZUNOStrToNumFormatter("C").FormatStrToInt32_t(value, code);
      ref->SetMaterialConditionType(code);
    } else if (attribute == ZUNOString("label")) {
      ref->SetDatumLabel(value);
    } else if (attribute == ZUNOString("FreeState")) {
      // FreeState counts by its presence, whereas projected needs the value "1".
      ref->SetFreeStateType();
    } else if (attribute == ZUNOString("projected") && value == ZUNOString("1")) {
      ref->SetProjectedType();
    }
  } else if (referenceToken.startsWith(ZUNOString("ExtendedText")) && attribute == ZUNOString("string")) {
    ZUNOJTAnnotationDatumRefHandle ref = ReferenceOf(*box, slot);
    ZUNOString text = ConvertPMITextMarkup(value);
    if (ref.IsValid()) ref->SetDatumExtText(text);
  }
}

// Gives each reference in the box the datum that matches its label.
void ZUNOJTMetaData::ProcessDatumRef(ZUNOJTAnnotationDatumRefBoxHandle& box) {
  if (!box.IsValid()) return;
  const int count = box->GetDatumRefCount();
  for (int j = 0; j < count; ++j) {
    ZUNOJTAnnotationDatumRefHandle ref;
    box->GetDatumRefObject(j, ref);
    // A gap in the references ends the box, while a label that yields no datum only skips its own
    // reference.
    if (!ref.IsValid()) return;
    ZUNOString label = ref->GetDatumLabel();
    ZUNOJTAnnotationDatumHandle datum;
    CreateDatumHandle(label, datum);
    if (!datum.IsValid()) continue;
    // The datum is attached before ProcessDatumRefLabel runs, so the label step can use it.
    ref->SetAnnotationDatum(datum);
    ref->ProcessDatumRefLabel();
  }
}

void ZUNOJTMetaData::CreateAndProcessDatumRef(ZUNOJTAnnotationDatumRefBoxHandle& box, ZUNOString& referenceToken,
                                              ZUNOJTAnnotationDatumRefHandle& out) {
  // Without a box there is nothing to hold a new reference: out stays as given.
  if (!box.IsValid()) return;
  const int index = BracketIndex(referenceToken, -1);
  // A reference already in the box is handed out as it is, so several keys with the same index add
  // to one object. ReferenceOf makes a new one only when this lookup finds nothing.
  box->GetDatumRefObject(index, out);
  if (!out.IsValid()) out = ReferenceOf(*box, index);
}
