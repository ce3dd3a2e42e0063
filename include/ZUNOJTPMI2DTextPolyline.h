// A 2D text polyline record: one value, an integer and a float array. No
// element of the format is read into it.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"

class ZUNOJT_EXPORT ZUNOJTPMI2DTextPolyline {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTPMI2DTextPolyline() = default;

  int32_t GetValue() const { return value_; }
  const ZUNODynamicArray<int>& GetIntegers() const { return integers_; }
  const ZUNODynamicArray<float>& GetFloats() const { return floats_; }

private:
  int32_t value_ = 0;
  ZUNODynamicArray<int> integers_;
  ZUNODynamicArray<float> floats_;
};
