/*
 * Converts between floats and integer codes through one scale factor, the code count divided by
 * the range width, which the constructor works out once for both directions.
 */
#include "UniformQuantizer.h"

#include <cmath>

#include "Zk_Func.h"

UniformQuantizer::UniformQuantizer(float minimum, float maximum, uint32_t bitCount)
    : maxCode_(bitCount < 32 ? uint32_t{1} << bitCount : ~uint32_t{0}),
      multiplier_(0.0),
      minimum_(minimum),
      maximum_(maximum) {
  // A zero-width range keeps the multiplier at 0, so Dequantize has to test for that range before
  // it divides.
  if (!zeroRange()) multiplier_ = static_cast<double>(maxCode_) / static_cast<double>(maximum_ - minimum_);
}

bool UniformQuantizer::zeroRange() const {
  return Zk_Func::equal(static_cast<double>(maximum_ - minimum_), 0.0, 0);
}

float UniformQuantizer::Dequantize(int32_t code) const {
  if (static_cast<uint32_t>(code) == maxCode_) return maximum_;
  if (zeroRange()) return maximum_;
  if (code > static_cast<int32_t>(maxCode_)) return maximum_;
  double t = static_cast<double>(static_cast<float>(static_cast<double>(code) - 0.5));
  return static_cast<float>(t / multiplier_ + static_cast<double>(minimum_));
}

int64_t UniformQuantizer::Quantize(float value) const {
  // With the range 0..1 and 8 bits the multiplier is 256: code 128 dequantizes to 127.5 / 256, and
  // quantizing that gives 127.5 + 0.5 = 128 again.
  double q = static_cast<double>(value - minimum_) * multiplier_ + 0.5;
  // Only a value far outside the range (or a NaN) gets here; the conversion
  // itself would be undefined for it.
  if (!(q > -9.2e18 && q < 9.2e18)) return q > 0 ? INT64_MAX : (q < 0 ? INT64_MIN : 0);
  return static_cast<int64_t>(q);
}
