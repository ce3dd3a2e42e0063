// Test-side writer of JT B-Rep and Wireframe Rep element bodies: integer
// packets encoded through the residual predictors, double packets,
// knot-category and weight records. Packets take the form the element's JT
// version reads: version 1 (null codec) up to JT 9, version 2 from JT 10.
// Written from the element layouts; shares no code with the readers.
#pragma once
#include <cstdint>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "ByteWriter.h"
#include "Cdp1Writer.h"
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
    if (major_ > 9) return ints2(v, predictor);
    w_.raw(cdp1w::int32Null(cdp2w::residuals(v, predictor)).bytes());
    return *this;
  }
  // A version-2 integer packet whatever the version (the bit-length layout of
  // the element's version).
  Element& ints2(const std::vector<int32_t>& v, int predictor) {
    cdp2w::Options o;
    o.major = major_;
    cdp2w::putBitLengthPacket(w_, cdp2w::residuals(v, predictor), o);
    return *this;
  }
  // One packet of doubles (no predictor). Up to JT 9 the null codec carries
  // whole numbers from 0 to 2^32 - 1 only.
  Element& doubles(const std::vector<double>& v) {
    if (major_ <= 9) {
      std::vector<uint32_t> words;
      for (double d : v) {
        if (d < 0 || d > 4294967295.0 || std::floor(d) != d) throw std::invalid_argument("not a 32-bit whole number");
        words.push_back(static_cast<uint32_t>(d));
      }
      w_.raw(cdp1w::float64Packet(major_, 0, {}, 0, {}, cdp2w::Bits(), 0, words).bytes());
      return *this;
    }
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
