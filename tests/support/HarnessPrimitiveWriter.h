// Test-side writers of wire-harness blocks and primitive set data, field by
// field in file order.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "ByteWriter.h"
#include "Cdp1Writer.h"

namespace harnessw {

// Leading value, then the seven list counts.
struct Counts {
  int32_t lead = 0, harness = 0, bundle = 0, wire = 0, segment = 0, branch = 0, spine = 0, point = 0;
};

inline void header(ByteWriter& w, const Counts& c) {
  w.i32(c.lead).i32(c.harness).i32(c.bundle).i32(c.wire).i32(c.segment).i32(c.branch).i32(c.spine).i32(c.point);
}

// Harness record: six Int32 in file order, first .. first + 5.
inline void harness(ByteWriter& w, int32_t first = 1) {
  for (int32_t i = 0; i < 6; ++i) w.i32(first + i);
}

// Curve record: degree, control-point count, dimension, fourth value, then the
// knots as doubles and each point's first `dimension == 4 ? 4 : 3` values.
inline void curve(ByteWriter& w, int32_t degree, int32_t points, int32_t dimension, int32_t fourth,
                  const std::vector<double>& knots, const std::vector<std::array<double, 4>>& controlPoints) {
  w.i32(degree).i32(points).i32(dimension).i32(fourth);
  for (double k : knots) w.f64(k);
  for (const auto& p : controlPoints)
    for (int i = 0; i < (dimension == 4 ? 4 : 3); ++i) w.f64(p[static_cast<size_t>(i)]);
}

// Spine curve record up to its curve: Char, three F64, Char.
inline void spine(ByteWriter& w, int8_t first, double a, double b, double c, int8_t second) {
  w.i8(first).f64(a).f64(b).f64(c).i8(second);
}

inline void trailer(ByteWriter& w, const std::array<int32_t, 5>& t) {
  for (int32_t v : t) w.i32(v);
}

}  // namespace harnessw

namespace primw {

// Header up to and including the data kind, in the order of the major version.
inline void header(ByteWriter& w, int major, int16_t first, int32_t value1, int32_t value2, int32_t value3,
                   int16_t version, int32_t dataKind) {
  if (major > 8) w.i16(first);  // replaced by the version below
  w.i32(value1).i32(value2);
  if (major > 8) w.i32(value3);
  w.i16(version);
  w.i32(dataKind);
}

// JT 8 version 2 ends with value3.
inline void tail(ByteWriter& w, int major, int16_t version, int32_t value3) {
  if (major < 9 && version == 2) w.i32(value3);
}

// Byte block stored raw: uncompressed size, compressed size (0 or less), bytes.
inline void rawBlock(ByteWriter& w, const std::vector<uint8_t>& bytes, int32_t compressedSize = 0) {
  w.i32(static_cast<int32_t>(bytes.size())).i32(compressedSize).raw(bytes);
}

// Compressed byte block: declared uncompressed size, stored size, stream.
inline void zlibBlock(ByteWriter& w, int32_t declared, const std::vector<uint8_t>& stream) {
  w.i32(declared).i32(static_cast<int32_t>(stream.size())).raw(stream);
}

// Version-1 null-codec packet whose Lag1 decoding gives `values`: the first
// four stored as they are, each later one as the difference to its predecessor.
inline ByteWriter lag1Packet(const std::vector<int32_t>& values) {
  std::vector<int32_t> residuals(values);
  for (size_t i = 4; i < values.size(); ++i)
    residuals[i] = static_cast<int32_t>(static_cast<uint32_t>(values[i]) - static_cast<uint32_t>(values[i - 1]));
  return cdp1w::int32Null(residuals);
}

}  // namespace primw
