// Test-side writer of version-1 compressed data packets (JT 8 and 9): the
// Int32 and Float64 layouts with their context tables and out-of-band
// values, and a bit-length encoder of the width-prefix code. Written from
// the packet layouts; shares no code with the decoder.
#pragma once
#include <cstdint>
#include <vector>

#include "ByteWriter.h"
#include "Cdp2Writer.h"

namespace cdp1w {

using cdp2w::Bits;

struct Entry {
  int symbol;  // -2: escape
  uint32_t occurrence;
  int value;  // table 0 only: stored as value (the packet's minimum is added on decoding)
  int next;
};

struct TableWidths {
  int symbol = 8, occurrence = 8, value = 8, next = 2;
};

// Bit-packed Int32 tables: count byte, then the fields MSB first, padded to a byte.
inline void putInt32Tables(ByteWriter& w, const std::vector<Entry>& t0, int32_t minimum, const TableWidths& b0,
                           const std::vector<Entry>* t1 = nullptr, const TableWidths& b1 = TableWidths()) {
  w.i8(t1 ? 2 : 1);  // table count
  Bits b;
  b.put(t0.size(), 32).put(b0.symbol, 6).put(b0.occurrence, 6).put(b0.value, 6).put(b0.next, 6);
  b.put(static_cast<uint32_t>(minimum), 32);
  for (const Entry& e : t0)
    b.put(static_cast<uint32_t>(e.symbol + 2), b0.symbol).put(e.occurrence, b0.occurrence)
        .put(static_cast<uint32_t>(e.value), b0.value).put(static_cast<uint32_t>(e.next), b0.next);
  if (t1) {
    b.put(t1->size(), 32).put(b1.symbol, 6).put(b1.occurrence, 6).put(b1.next, 6);
    for (const Entry& e : *t1)
      b.put(static_cast<uint32_t>(e.symbol + 2), b1.symbol).put(e.occurrence, b1.occurrence)
          .put(static_cast<uint32_t>(e.next), b1.next);
  }
  w.raw(b.bytes());
}

inline void putWords(ByteWriter& w, const std::vector<uint32_t>& words) {
  w.i32(static_cast<int32_t>(words.size()));
  for (uint32_t x : words) w.u32(x);
}

// Int32 packet, null codec.
inline ByteWriter int32Null(const std::vector<int32_t>& values) {
  ByteWriter w;
  w.u8(0);
  w.i32(static_cast<int32_t>(values.size()));
  for (int32_t v : values) w.i32(v);
  return w;
}

// Int32 packet, bit-length codec.
inline ByteWriter int32BitLength(const Bits& code, int32_t valueCount) {
  ByteWriter w;
  w.u8(1).i32(static_cast<int32_t>(code.size())).i32(valueCount);
  putWords(w, code.words());
  return w;
}

// Int32 packet, Huffman (2) or arithmetic (3) codec. outOfBand: an Int32
// packet written in place (empty: count 0, nothing follows).
inline ByteWriter int32Contexts(int codec, const std::vector<Entry>& t0, int32_t minimum, const TableWidths& b0,
                                const std::vector<Entry>* t1, const TableWidths& b1, int32_t outOfBandCount,
                                const ByteWriter* outOfBand, const Bits& code, int32_t valueCount,
                                int32_t symbolCount = 0) {
  ByteWriter w;
  w.u8(static_cast<uint8_t>(codec));
  putInt32Tables(w, t0, minimum, b0, t1, b1);
  w.i32(outOfBandCount);
  if (outOfBandCount > 0 && outOfBand) w.raw(outOfBand->bytes());
  w.i32(static_cast<int32_t>(code.size())).i32(valueCount);
  if (t1) w.i32(symbolCount);
  putWords(w, code.words());
  return w;
}

struct FloatEntry {
  int symbol;
  int occurrence;
  double value;
  int next;  // stored, ignored on decoding
};

// Float64 packet of either version (JT 9 and later: the null codec carries
// only the words).
inline ByteWriter float64Packet(int major, int codec, const std::vector<std::vector<FloatEntry>>& tables,
                                int32_t outOfBandCount, const std::vector<double>& outOfBand, const Bits& code,
                                int32_t valueCount, const std::vector<uint32_t>& nullWords = {}) {
  ByteWriter w;
  w.i8(static_cast<int8_t>(codec));
  auto putTables = [&] {
    w.i32(static_cast<int32_t>(tables.size()));
    for (const auto& t : tables) {
      w.i32(static_cast<int32_t>(t.size()));
      for (const FloatEntry& e : t) w.i32(e.symbol).i32(e.occurrence).f64(e.value).i32(e.next);
    }
    w.f64(1.5).f64(-2.5);  // two values read and ignored
    w.i32(outOfBandCount).i32(static_cast<int32_t>(outOfBand.size()));
    for (double d : outOfBand) w.f64(d);
  };
  if (major < 9 && (codec < 0 || codec > 3)) {
    putTables();  // nothing follows an unknown codec
    return w;
  }
  if (codec == 0) {
    if (major < 9) putTables();
    putWords(w, nullWords);
    return w;
  }
  putTables();
  w.i32(static_cast<int32_t>(code.size())).i32(valueCount);
  if (major >= 9 && tables.size() > 1) w.i32(99);  // symbol count
  putWords(w, code.words());
  return w;
}

// Width-prefix code: prefix 0 keeps the width; 1 then k equal bits then a
// different bit moves it by 2k up (bits 1) or down (bits 0). Widths are even.
// grow: the extra width to keep beyond what a value needs (tests both
// directions).
inline Bits bitLengthV1(const std::vector<int32_t>& values, const std::vector<int>& slack = {0}) {
  Bits b;
  int width = 0;
  size_t i = 0;
  for (int32_t v : values) {
    int need = cdp2w::signedWidth(v);
    need += need & 1;
    int target = need + 2 * slack[i++ % slack.size()];
    if (target > 32) target = 32;
    if (target == width) {
      b.put(0, 1);
    } else {
      int k = (target - width) / 2;
      b.put(1, 1);
      uint32_t dir = k > 0 ? 1u : 0u;
      for (int j = 0; j < (k > 0 ? k : -k); ++j) b.put(dir, 1);
      b.put(dir ^ 1u, 1);
      width = target;
    }
    b.put(static_cast<uint32_t>(v) & (width == 32 ? ~0u : (1u << width) - 1u), width);
  }
  return b;
}

}  // namespace cdp1w
