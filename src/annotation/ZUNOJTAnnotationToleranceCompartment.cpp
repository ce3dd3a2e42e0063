/*
 * Holds the tolerance value, modifiers and indexed labels of one compartment, translating integer
 * file codes into its own values on the way in. After-identifiers and unit-basis entries are each
 * put together from two separate pieces that share an index. Getters that return bool leave their
 * output untouched when they return false. Datum boxes are not kept here but fetched through the
 * drf_ handle.
 */
#include "ZUNOJTAnnotationToleranceCompartment.h"

#include "JTGDTSymbols.h"
#include "ZUNOJTAnnotationDRF.h"
#include "ZUNOJTAnnotationDatumRefBox.h"

using Compartment = ZUNOJTAnnotationToleranceCompartment;

Compartment::ZUNOJTAnnotationToleranceCompartment() = default;

Compartment::ZUNOJTAnnotationToleranceCompartment(const Compartment& other)
    : ZUNOReferenceCount(),
      valueType_(other.valueType_),
      tolValue_(other.tolValue_),
      stringValue_(other.stringValue_),
      precision_(other.precision_),
      projLength_(other.projLength_),
      unequalValue_(other.unequalValue_),
      projected_(other.projected_),
      statistical_(other.statistical_),
      unequal_(other.unequal_),
      commonZone_(other.commonZone_),
      afterIdentifiers_(other.afterIdentifiers_),
      unitBasisTexts_(other.unitBasisTexts_),
      unitBasisSymbols_(other.unitBasisSymbols_),
      materialCondition_(other.materialCondition_),
      freeState_(other.freeState_),
      tangentPlane_(other.tangentPlane_),
      drf_(other.drf_),
      maxBonus_(other.maxBonus_),
      maxBonusPresent_(other.maxBonusPresent_) {}

Compartment::~ZUNOJTAnnotationToleranceCompartment() = default;

void Compartment::SetValueType(int& fileValue) {
  switch (fileValue) {
    case 0: valueType_ = kValueDiameter; break;
    case 1: valueType_ = kValueSphericalDiameter; break;
    case 2: valueType_ = kValueSquare; break;
    default: valueType_ = kValueNone; break;
  }
}

void Compartment::SetTangentPlaneType(int& fileValue) {
  switch (fileValue) {
    case 0: tangentPlane_ = kJTNoTangentPlane; break;
    case 1: tangentPlane_ = kJTTangentPlane; break;
    default: tangentPlane_ = kJTTangentPlaneUnset; break;
  }
}

void Compartment::SetMaxBonusVal(ZUNOString& text) {
  // An empty text only clears the flag; the old string stays in maxBonus_, but GetMaxBonusVal no
  // longer hands it out.
  maxBonusPresent_ = !text.isEmpty();
  if (maxBonusPresent_) maxBonus_ = text;
}

void Compartment::AddAfterIdentifierLabel(int& index, ZUNOString& label) {
  // Label and type may arrive in either order: the first call creates the entry with a placeholder
  // for the other half, type 0 or an empty label, and the second call fills it in.
  auto it = afterIdentifiers_.find(index);
  if (it == afterIdentifiers_.end())
    afterIdentifiers_.emplace(index, ZUNOJTAfterIndicator{0, label});
  else
    it->second.label = label;
}

void Compartment::AddAfterIdentifierType(int& index, int& fileType) {
  const bool known = fileType >= 0 && fileType <= 3;
  // Stored types are one above the file codes, which frees 0 for unknown: code 3 is stored as 4.
  // An unknown code still creates a missing entry but does not overwrite a type already set.
  const int type = known ? fileType + 1 : 0;
  auto it = afterIdentifiers_.find(index);
  if (it == afterIdentifiers_.end())
    afterIdentifiers_.emplace(index, ZUNOJTAfterIndicator{type, ZUNOString()});
  else if (known)
    it->second.type = type;
}

void Compartment::AddUnitBasisSymbol(int index, int code) {
  UnitBasisSymbol symbol = kUnitBasisNone;
  switch (code) {
    case 0: symbol = kUnitBasisPlain; break;
    case 8: symbol = kUnitBasisDiameter; break;
    case 51: symbol = kUnitBasisSphericalDiameter; break;
    case 7: symbol = kUnitBasisSquare; break;
    default: break;
  }
  unitBasisSymbols_.emplace(index, symbol);
}

bool Compartment::GetTolUneqVal(double& out) const {
  if (!unequal_) return false;
  out = unequalValue_;
  return true;
}

bool Compartment::GetMaxBonusVal(ZUNOString& out) const {
  if (!maxBonusPresent_) return false;
  out = maxBonus_;
  return true;
}

bool Compartment::GetAfterIdentifier(int index, ZUNOJTAfterIndicator& out) const {
  auto it = afterIdentifiers_.find(index);
  if (it == afterIdentifiers_.end()) return false;
  out = it->second;
  return true;
}

bool Compartment::GetUnitBasisText(int index, ZUNOString& out) const {
  auto text = unitBasisTexts_.find(index);
  auto symbol = unitBasisSymbols_.find(index);
  // Both halves must be recorded. A symbol stored as kUnitBasisNone counts as recorded, so that
  // case returns true with an empty string.
  if (text == unitBasisTexts_.end() || symbol == unitBasisSymbols_.end()) return false;
  switch (symbol->second) {
    case kUnitBasisPlain: out = text->second; break;
    case kUnitBasisDiameter: out = jtgdt::Symbol(jtgdt::kDiameterRow, 0) + text->second; break;
    // A text of "25" comes out as S, the diameter sign and then 25.
    case kUnitBasisSphericalDiameter: out = ZUNOString("S") + jtgdt::Symbol(jtgdt::kDiameterRow, 0) + text->second; break;
    case kUnitBasisSquare: out = jtgdt::Symbol(jtgdt::kSquareRow, 0) + text->second; break;
    default: out = ZUNOString(); break;
  }
  return true;
}

Compartment::UnitBasisSymbol Compartment::GetUnitBasisSymbol(int index) const {
  auto it = unitBasisSymbols_.find(index);
  // A missing index and an unknown symbol code look the same here; GetUnitBasisText tells them
  // apart by its return value.
  return it == unitBasisSymbols_.end() ? kUnitBasisNone : static_cast<UnitBasisSymbol>(it->second);
}

void Compartment::GetDRFBox(int index, ZUNOJTAnnotationDatumRefBoxHandle& out) const {
  // Without a valid drf_ the caller's handle stays as it was, whereas an index outside 0 to 2
  // resets it to an empty handle.
  if (!drf_.IsValid()) return;
  if (index < 0 || index > 2) {
    out = ZUNOJTAnnotationDatumRefBoxHandle();
    return;
  }
  drf_->GetDRefBox(index, out);
}
