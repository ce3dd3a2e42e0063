// Test-side writer of JT B-Rep and Wireframe Rep element bodies with
// version-2 packets (JT 9 and 10 forms): integer packets encoded through the
// residual predictors, double packets, knot-category and weight records.
// Written from the element layouts; shares no code with the readers.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "ByteWriter.h"
#include "Cdp2Writer.h"

namespace brepw {

// Predictor numbers of the format.
constexpr int kLag1 = 0, kStride1 = 2, kXor1 = 6, kNull = 8, kNone = -1;

// The 64-bit packet value that reads back as d: a value of 33 bits or more
// carries the double's high word in its low half and its low word in its
// high half.
inline int64_t PacketValueOf(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  const uint64_t swapped = (bits << 32) | (bits >> 32);
  return static_cast<int64_t>(swapped);
}

class Element {
public:
  explicit Element(int major) : major_(major) {}

  ByteWriter& raw() { return w_; }
  int major() const { return major_; }

  // One integer packet that decodes, with the predictor undone, to v.
  Element& ints(const std::vector<int32_t>& v, int predictor) {
    cdp2w::Options o;
    o.major = major_;
    cdp2w::putBitLengthPacket(w_, cdp2w::residuals(v, predictor), o);
    return *this;
  }
  // One packet of doubles (no predictor).
  Element& doubles(const std::vector<double>& v) {
    if (v.empty()) {
      w_.i32(0);  // value count 0
      return *this;
    }
    std::vector<int64_t> values;
    for (double d : v) values.push_back(PacketValueOf(d));
    cdp2w::putBitLengthPacket64(w_, values, false);
    return *this;
  }
  // Knot-category record: I32 flag count, the flags, then one index packet per
  // flag equal to 1 among the first four.
  Element& knotRecord(const std::vector<int32_t>& flags, const std::vector<std::vector<int32_t>>& sets,
                      int indexPredictor) {
    w_.i32(static_cast<int32_t>(flags.size()));
    for (int32_t f : flags) w_.i32(f);
    for (size_t k = 0; k < flags.size() && k < 4; ++k)
      if (flags[k] == 1) ints(sets[k], indexPredictor);
    return *this;
  }
  // Weight record: I32, control-point numbers (index predictor), weights.
  Element& weightRecord(int32_t lead, const std::vector<int32_t>& numbers, const std::vector<double>& weights,
                        int indexPredictor) {
    w_.i32(lead);
    ints(numbers, indexPredictor);
    return doubles(weights);
  }

  int entityPredictor() const { return major_ > 9 ? kNull : kLag1; }
  int indexPredictor() const { return major_ > 9 ? kLag1 : kStride1; }

private:
  int major_;
  ByteWriter w_;
};

}  // namespace brepw
