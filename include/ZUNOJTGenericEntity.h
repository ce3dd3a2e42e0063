// A generic PMI entity: 2D data, key/value properties and the entity type
// that selects its annotation kind.
#pragma once
#include <cstdint>

#include "ZUNODynamicArray.h"
#include "ZUNOJTPMI2D.h"
#include "ZUNOPoint3D.h"
#include "ZUNOResult.h"
#include "ZUNOString.h"

class ZUNOJTProperty;

class ZUNOJT_EXPORT ZUNOJTGenericEntity : public ZUNOJTPMI2D {
public:
  ZUNOJTGenericEntity() = default;
  // Owns its properties: copies are refused.
  ZUNOJTGenericEntity(const ZUNOJTGenericEntity&) = delete;
  ZUNOJTGenericEntity& operator=(const ZUNOJTGenericEntity&) = delete;
  ~ZUNOJTGenericEntity() override;

  // The PMI 2D data, I32 property count and the properties, two I32, the
  // U16 entity type, a second U16, and from version 7 on one skipped U16.
  // A null reader reads nothing; counts are bounded by the bytes left.
  void Read(ZUNOJTReader* reader, int version);

  uint16_t GetEntityType() const { return entityType_; }
  int GetPropertyCount() const { return properties_.GetSize(); }
  // The property at index (still owned here); out unchanged outside 0..count-1.
  void GetPropertyAt(int index, ZUNOJTProperty*& property) const;
  // The value of the first property whose key equals key: 0; none: 0x1000001
  // with value unchanged.
  ZUNOResult GetProperty(const ZUNOString& key, ZUNOString& value) const;
  // The first vertex of the polyline; the point is unchanged without one.
  void GetLeaderHeadPoint(ZUNOPoint3D& point) const;
  // True when the first property keyed "Basic", "Reference" or "Tolerence"
  // has the value "true"; false when it has another value or is absent.
  bool IsBasic() const;
  bool IsReference() const;
  bool IsTolerence() const;

private:
  bool IsTrue(const ZUNOString& key) const;

  ZUNODynamicArray<ZUNOJTProperty*> properties_;
  uint16_t entityType_ = 0;
  uint16_t secondValue16_ = 0;
  int32_t firstValue32_ = 0;
  int32_t secondValue32_ = 0;
};
