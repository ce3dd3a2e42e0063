// One 2D text record of a PMI entity: three integers and seven floats, the
// second and third float being the text start point. The 16-bit block and
// the float vector that follow in the stream are read and dropped.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNOJTExport.h"
#include "ZUNOPoint2D.h"

class ZUNOJTReader;

class ZUNOJT_EXPORT ZUNOJT2DTextData {
public:
  ZUNOJT_MEMORY_OPERATORS
  static constexpr int kIntegers = 3;
  static constexpr int kFloats = 7;

  ZUNOJT2DTextData() = default;

  // A null reader reads nothing. Counts are bounded by the bytes left.
  void Read(ZUNOJTReader* reader);

  // The second and third floats, widened.
  ZUNOPoint2D GetTextStartPoint() const { return ZUNOPoint2D(floats_[1], floats_[2]); }
  int GetInteger(int i) const { return i >= 0 && i < kIntegers ? integers_[i] : 0; }
  float GetFloat(int i) const { return i >= 0 && i < kFloats ? floats_[i] : 0.0f; }

private:
  int32_t integers_[kIntegers] = {0, 0, 0};
  float floats_[kFloats] = {0, 0, 0, 0, 0, 0, 0};
};
