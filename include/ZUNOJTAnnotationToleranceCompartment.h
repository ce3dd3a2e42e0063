// One row of a feature control frame: the tolerance value with its zone
// shape and modifiers, unit-basis texts, after-identifiers and the row's
// datum reference frame. Held through
// ZUNOJTAnnotationToleranceCompartmentHandle; the frame is shared.
//
// Indexed entries keep the first value given for an index (after-identifier
// labels and types excepted, as their setters say).
#pragma once
#include <cstdint>
#include <unordered_map>

#include "JTMemory.h"
#include "ZUNOJTAnnotationDatumRef.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOString.h"

// An indicator shown after a row: a characteristic symbol (type 1..4) and a
// datum label.
struct ZUNOJTAfterIndicator {
  int type = 0;
  ZUNOString label;
};

class ZUNOJT_EXPORT ZUNOJTAnnotationToleranceCompartment : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  // Tolerance zone shape.
  enum ValueType : int32_t {
    kValueNone = -1,
    kValueDiameter = 0,
    kValueRunout = 1,
    kValueSphericalDiameter = 2,
    kValueSquare = 3,
  };
  enum UnitBasisSymbol : int32_t {
    kUnitBasisNone = -1,
    kUnitBasisPlain = 0,
    kUnitBasisDiameter = 1,
    kUnitBasisSphericalDiameter = 2,
    kUnitBasisSquare = 3,
  };

  ZUNOJTAnnotationToleranceCompartment();
  ZUNOJTAnnotationToleranceCompartment(const ZUNOJTAnnotationToleranceCompartment& other);
  ZUNOJTAnnotationToleranceCompartment& operator=(const ZUNOJTAnnotationToleranceCompartment&) = delete;
  ~ZUNOJTAnnotationToleranceCompartment() override;

  // File codes: zone 0 diameter, 1 spherical diameter, 2 square; tangent
  // plane 0 none, 1 tangent plane; anything else unset.
  void SetValueType(int& fileValue);
  void SetMaterialConditionType(int& fileValue) { materialCondition_ = ZUNOJTMaterialConditionFromFile(fileValue); }
  void SetTangentPlaneType(int& fileValue);
  void SetFreeStateType() { freeState_ = kJTFreeState; }
  void SetStatisticalType() { statistical_ = true; }
  // Non-zero sets projected; zero leaves it as it was.
  void SetProjectedConditionType(int& value) { if (value != 0) projected_ = true; }
  void SetCommonZoneState(bool state) { commonZone_ = state; }
  void SetTolValue(double& value) { tolValue_ = value; }
  void SetTolPrecision(double& value) { precision_ = value; }
  void SetProjTolLength(const double& value) { projLength_ = value; }
  void SetStringValue(ZUNOString& value) { stringValue_ = value; }
  void SetTolUneqVal(double& value) { unequalValue_ = value; unequal_ = true; }
  // An empty text removes the maximum bonus.
  void SetMaxBonusVal(ZUNOString& text);
  // A new index gets (type 0, label); an existing one takes the label.
  void AddAfterIdentifierLabel(int& index, ZUNOString& label);
  // File types 0..3 give types 1..4. A new index gets (type, empty label),
  // type 0 for other file types; an existing one takes a type of 1..4 and
  // keeps its type for other file types.
  void AddAfterIdentifierType(int& index, int& fileType);
  void AddUnitBasisText(int index, ZUNOString text) { unitBasisTexts_.emplace(index, text); }
  // Symbol codes 0, 8, 51, 7 are stored as plain, diameter, spherical
  // diameter, square; other codes as none.
  void AddUnitBasisSymbol(int index, int code);
  void SetDRF(ZUNOJTAnnotationDRFHandle& drf) { drf_ = drf; }

  const ValueType& GetValueType() const { return valueType_; }
  const ZUNOJTMaterialConditionType& GetMaterialConditionType() const { return materialCondition_; }
  const ZUNOJTFreeStateType& GetFreeStateType() const { return freeState_; }
  const ZUNOJTTangentPlaneType& GetTangentPlaneType() const { return tangentPlane_; }
  const double& GetTolValue() const { return tolValue_; }
  const double& GetTolPrecision() const { return precision_; }
  const double& GetProjTolLength() const { return projLength_; }
  bool GetProjectedConditionType() const { return projected_; }
  bool GetStatisticalType() const { return statistical_; }
  bool GetCommonZoneState() const { return commonZone_; }
  void GetStringValue(ZUNOString& out) const { out = stringValue_; }
  // false (out untouched) without an unequal value.
  bool GetTolUneqVal(double& out) const;
  // false (out untouched) without a maximum bonus.
  bool GetMaxBonusVal(ZUNOString& out) const;
  int GetAfterIdentifierCount() const { return static_cast<int>(afterIdentifiers_.size()); }
  // false (out untouched) when the index is absent.
  bool GetAfterIdentifier(int index, ZUNOJTAfterIndicator& out) const;
  // false (out untouched) unless the index has both a text and a symbol;
  // else out := the basis as shown: plain text, or the text after the
  // diameter, "S" and diameter, or square glyph; empty for symbol none.
  bool GetUnitBasisText(int index, ZUNOString& out) const;
  // The symbol stored for index; none when it has no symbol.
  UnitBasisSymbol GetUnitBasisSymbol(int index) const;
  const ZUNOJTAnnotationDRFHandle& GetDRF() const { return drf_; }
  // With a frame: out := its box of slot 0..2, an empty handle for any other
  // index. Without a frame out is untouched.
  void GetDRFBox(int index, ZUNOJTAnnotationDatumRefBoxHandle& out) const;

private:
  ValueType valueType_ = kValueNone;
  double tolValue_ = 0.0;
  ZUNOString stringValue_;
  double precision_ = 0.0;
  double projLength_ = 0.0;
  double unequalValue_ = 0.0;
  bool projected_ = false;
  bool statistical_ = false;
  bool unequal_ = false;
  bool commonZone_ = false;
  std::unordered_map<int, ZUNOJTAfterIndicator> afterIdentifiers_;
  std::unordered_map<int, ZUNOString> unitBasisTexts_;
  std::unordered_map<int, int> unitBasisSymbols_;
  ZUNOJTMaterialConditionType materialCondition_ = kJTMaterialConditionNone;
  ZUNOJTFreeStateType freeState_ = kJTNotFreeState;
  ZUNOJTTangentPlaneType tangentPlane_ = kJTTangentPlaneUnset;
  ZUNOJTAnnotationDRFHandle drf_;
  ZUNOString maxBonus_;
  bool maxBonusPresent_ = false;
};
