// One datum reference of a feature control frame's datum box: the datum's
// label as read, its modifiers, the datum annotation it resolves to and its
// display label. Held through ZUNOJTAnnotationDatumRefHandle.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOString.h"

// Material condition modifier of a tolerance or datum reference.
enum ZUNOJTMaterialConditionType : int32_t {
  kJTMaterialConditionNone = 0,
  kJTMaximumMaterialCondition = 2,  // circled M
  kJTLeastMaterialCondition = 3,    // circled L
  kJTRegardlessOfFeatureSize = 4,   // circled S
};

enum ZUNOJTFreeStateType : int32_t {
  kJTFreeStateUnset = 0,
  kJTFreeState = 1,  // circled F
  kJTNotFreeState = 2,
};

enum ZUNOJTTangentPlaneType : int32_t {
  kJTTangentPlaneUnset = 0,
  kJTNoTangentPlane = 1,
  kJTTangentPlane = 2,  // circled T
};

// The stored condition of a file's modifier code: 0 least, 1 maximum,
// 2 regardless of feature size, anything else none.
ZUNOJT_EXPORT ZUNOJTMaterialConditionType ZUNOJTMaterialConditionFromFile(int fileValue);

class ZUNOJT_EXPORT ZUNOJTAnnotationDatumRef : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTAnnotationDatumRef();
  ZUNOJTAnnotationDatumRef(const ZUNOJTAnnotationDatumRef& other);
  ZUNOJTAnnotationDatumRef& operator=(const ZUNOJTAnnotationDatumRef&) = delete;
  ~ZUNOJTAnnotationDatumRef() override;

  void SetMaterialConditionType(int& fileValue) { materialCondition_ = ZUNOJTMaterialConditionFromFile(fileValue); }
  void SetFreeStateType() { freeState_ = kJTFreeState; }
  void SetProjectedType() { projected_ = true; }
  void SetDatumLabel(ZUNOString& label) { datumLabel_ = label; }
  void SetDatumExtText(ZUNOString& text) { extText_ = text; }
  void SetAnnotationDatum(ZUNOJTAnnotationDatumHandle& datum) { datum_ = datum; }

  const ZUNOJTMaterialConditionType& GetMaterialConditionType() const { return materialCondition_; }
  const ZUNOJTFreeStateType& GetFreeStateType() const { return freeState_; }
  bool GetProjectedType() const { return projected_; }
  const ZUNOString& GetDatumLabel() const { return datumLabel_; }
  // Empty until ProcessDatumRefLabel ran.
  const ZUNOString& GetDatumRefLabel() const { return datumRefLabel_; }
  const ZUNOString& GetDatumExtText() const { return extText_; }
  const ZUNOJTAnnotationDatumHandle& GetAnnotationDatum() const { return datum_; }

  // Display label := datum label, material condition symbol, free-state
  // symbol, projected symbol (each only when set).
  void ProcessDatumRefLabel();

private:
  ZUNOJTMaterialConditionType materialCondition_ = kJTMaterialConditionNone;
  ZUNOJTFreeStateType freeState_ = kJTFreeStateUnset;
  ZUNOJTAnnotationDatumHandle datum_;
  bool projected_ = false;
  ZUNOString datumLabel_;
  ZUNOString datumRefLabel_;
  ZUNOString extText_;
};
