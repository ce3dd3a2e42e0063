// Logical element header: length, object-type GUID, base type and (JT 9+) object ID.
#pragma once
#include "ZUNOJTBaseEntity.h"
#include "ZUNOJTTypes.h"

class ZUNOJT_EXPORT ZUNOJTElementHeader : public ZUNOJTBaseEntity {
public:
  ZUNOJTElementHeader(uint8_t baseType = 0, const _GUID* objectType = nullptr, int32_t length = 0);
  ~ZUNOJTElementHeader() override = default;

  // Null reader: 0x1000001. JT 8 reads 21 bytes, JT 9 and later 25 (with the object ID).
  ZUNOResult Read(ZUNOJTReader* reader) override;

  int32_t GetElementLength() const { return length_; }
  const _GUID& GetObjectTypeGuid() const { return objectTypeGuid_; }
  uint8_t GetBaseType() const { return baseType_; }

private:
  int32_t length_;
  _GUID objectTypeGuid_;
  uint8_t baseType_;
};
