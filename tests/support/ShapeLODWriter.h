// Test-side writer of shape LOD element bodies (what follows the element
// header): version fields, packets of the file's codec version with the
// residuals of their predictor, quantizers and vertex records.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "ByteWriter.h"
#include "Cdp2Writer.h"

namespace shapew {

constexpr int kLag1 = 0, kStride1 = 2, kStripIndex = 4, kNULL = 8, kNone = -1;

inline uint32_t bitsOf(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

class Body {
public:
  explicit Body(int major) : major_(major) {}
  int major() const { return major_; }
  ByteWriter& w() { return w_; }

  // I16 up to JT 9, one byte from JT 10.
  Body& version(int v) {
    if (major_ >= 10)
      w_.i8(static_cast<int8_t>(v));
    else
      w_.i16(static_cast<int16_t>(v));
    return *this;
  }
  // One Int32 packet decoding (predictor undone) to v: version 1 (null codec)
  // before JT 9, version 2 (bit-length) after.
  Body& packet(const std::vector<int32_t>& v, int predictor) {
    std::vector<int32_t> r = cdp2w::residuals(v, predictor);
    if (major_ < 9) {  // null codec: codec byte, count, the values
      w_.u8(0).i32(static_cast<int32_t>(r.size()));
      for (int32_t x : r) w_.i32(x);
    } else {
      cdp2w::Options o;
      o.major = major_;
      cdp2w::putBitLengthPacket(w_, r, o);
    }
    return *this;
  }
  Body& quantizer(float minimum, float maximum, uint8_t bits) {
    w_.f32(minimum).f32(maximum).u8(bits);
    return *this;
  }
  // Lossless floats of one component: exponent and mantissa packets in JT 9,
  // raw bit patterns later.
  Body& floats(const std::vector<float>& v, int predictor) {
    std::vector<int32_t> a, b;
    for (float f : v) {
      uint32_t bits = bitsOf(f);
      if (major_ == 9) {
        a.push_back(static_cast<int32_t>(bits >> 23));
        b.push_back(static_cast<int32_t>(bits & 0x7FFFFF));
      } else {
        a.push_back(static_cast<int32_t>(bits));
      }
    }
    packet(a, predictor);
    if (major_ == 9) packet(b, predictor);
    return *this;
  }
  // Lossless coordinate record: N, K, three zero-bit quantizers, K components, hash.
  Body& losslessCoordinates(const std::vector<std::vector<float>>& components, int32_t n) {
    w_.i32(n).u8(static_cast<uint8_t>(components.size()));
    for (int i = 0; i < 3; ++i) quantizer(0, 0, 0);
    for (const auto& c : components) floats(c, kLag1);
    w_.i32(0x1234);
    return *this;
  }
  std::vector<uint8_t> bytes() const { return w_.bytes(); }
  size_t size() const { return w_.size(); }

private:
  int major_;
  ByteWriter w_;
};

// Packed Deering code of JT 10: psi, theta (n bits each), octant, sextant.
inline int32_t deeringCode(int bits, int sextant, int octant, int theta, int psi) {
  return static_cast<int32_t>((static_cast<uint32_t>(sextant) << (2 * bits + 3)) |
                              (static_cast<uint32_t>(octant) << (2 * bits)) |
                              (static_cast<uint32_t>(theta) << bits) | static_cast<uint32_t>(psi));
}

}  // namespace shapew
