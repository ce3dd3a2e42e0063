// One key/value property of a PMI entity or model view: both texts with
// their records and the byte that follows each in the stream.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTTypes.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOString.h"

class ZUNOJTReader;

class ZUNOJT_EXPORT ZUNOJTProperty : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTProperty() = default;
  // Owns both records: copies are refused.
  ZUNOJTProperty(const ZUNOJTProperty&) = delete;
  ZUNOJTProperty& operator=(const ZUNOJTProperty&) = delete;
  ~ZUNOJTProperty() override;

  // Key MbString, key byte, value MbString, value byte; the version plays no
  // part. A count of 0 or less gives an empty text. A null reader reads nothing.
  void Read(ZUNOJTReader* reader, int version);

  void GetPropertyKey(ZUNOString& key) const { key = keyText_; }
  void GetPropertyValue(ZUNOString& value) const { value = valueText_; }
  const ZUNOString& GetKeyText() const { return keyText_; }
  const ZUNOString& GetValueText() const { return valueText_; }
  uint8_t GetKeyByte() const { return keyByte_; }
  uint8_t GetValueByte() const { return valueByte_; }

private:
  MbString* keyRecord_ = nullptr;
  ZUNOString keyText_;
  uint8_t keyByte_ = 0;
  MbString* valueRecord_ = nullptr;
  ZUNOString valueText_;
  uint8_t valueByte_ = 0;
};
