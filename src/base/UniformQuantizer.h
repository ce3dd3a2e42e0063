// Maps integer codes of a bit count onto [minimum, maximum] and back.
#pragma once
#include <cstdint>

class UniformQuantizer {
public:
  UniformQuantizer(float minimum, float maximum, uint32_t bitCount);

  // Codes at or above the max code give the maximum, and so does every code of
  // a zero-width range. Otherwise (q - 0.5) / multiplier + minimum.
  float Dequantize(int32_t code) const;
  // (x - minimum) x multiplier + 0.5, truncated; not clamped to the code range.
  int64_t Quantize(float value) const;

  // 1 << bits (not (1 << bits) - 1); all 32 bits set from 32 bits on.
  uint32_t GetMaxCode() const { return maxCode_; }
  double GetMultiplier() const { return multiplier_; }

private:
  bool zeroRange() const;

  uint32_t maxCode_;
  double multiplier_;
  float minimum_;
  float maximum_;
};
