// Line style attribute (type 0, the base's code).
#pragma once
#include <cstdint>

#include "ZUNOJTBaseAttributeData.h"

class ZUNOJT_EXPORT ZUNOJTLineStyleAttributeData : public ZUNOJTBaseAttributeData {
public:
  ZUNOJTLineStyleAttributeData() : ZUNOJTBaseAttributeData(jt::kAttrLineStyle) {}
  ZUNOJTLineStyleAttributeData(const ZUNOJTLineStyleAttributeData&) = default;
  ~ZUNOJTLineStyleAttributeData() override = default;

  void ReadLineStyleData(ZUNOJTReader* reader);

  // Hands out the whole flag byte undecoded, so a caller has to test the bits itself.
  uint8_t GetDataFlags() const { return dataFlags_; }
  float GetLineWidth() const { return lineWidth_; }

private:
  uint8_t dataFlags_ = 0;
  // Starts at 0, so a zero width can also mean no element was read.
  float lineWidth_ = 0;
};
