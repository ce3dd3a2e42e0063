// Floating-point property atom (type 3).
#pragma once
#include "ZUNOJTBasePropertyAtomData.h"

// Keeps one float property value, which has no setter: GetValue gives 0 until
// ReadFloatPropertyData has stored one from the reader.
class ZUNOJT_EXPORT ZUNOJTFloatingPropertyAtomData : public ZUNOJTBasePropertyAtomData {
public:
  // The kind is fixed here through the base, before any data is read.
  ZUNOJTFloatingPropertyAtomData() : ZUNOJTBasePropertyAtomData(jt::kAtomFloating) {}
  ZUNOJTFloatingPropertyAtomData(const ZUNOJTFloatingPropertyAtomData&) = default;
  ~ZUNOJTFloatingPropertyAtomData() override = default;

  void ReadFloatPropertyData(ZUNOJTReader* reader);
  float GetValue() const { return value_; }

private:
  float value_ = 0;
};
