// Test-side encoders of version-2 compressed data packets: bit-length (both
// layouts, JT 9 and JT 10 forms, 32 and 64 bits), a 16-bit range encoder for
// the arithmetic codec, chopper and move-to-front wrappers and the residual
// predictors. Written from the packet layouts; shares no code with the decoders.
#pragma once
#include <cstdint>
#include <vector>

#include "ByteWriter.h"
#include "TestReaders.h"  // MemReader over the written bytes

namespace cdp2w {

// MSB-first bit stream that also takes 64-bit fields.
class Bits {
public:
  Bits& put(uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) bits_.push_back(i < 64 ? static_cast<uint8_t>((value >> i) & 1u) : 0);
    return *this;
  }
  size_t size() const { return bits_.size(); }
  std::vector<uint32_t> words() const {
    std::vector<uint32_t> w((bits_.size() + 31) / 32, 0);
    for (size_t i = 0; i < bits_.size(); ++i)
      if (bits_[i]) w[i / 32] |= 1u << (31 - i % 32);
    return w;
  }
  // Packed into bytes, the last one padded with zeros.
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> b((bits_.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits_.size(); ++i)
      if (bits_[i]) b[i / 8] |= static_cast<uint8_t>(0x80u >> (i % 8));
    return b;
  }

private:
  std::vector<uint8_t> bits_;
};

// Code text field: I32 length in bits, then the words.
inline void putCodeText(ByteWriter& w, const Bits& bits, int32_t length = -1) {
  std::vector<uint32_t> words = bits.words();
  w.i32(length < 0 ? static_cast<int32_t>(bits.size()) : length);
  for (uint32_t x : words) w.u32(x);
}

// Smallest n (0..32) for which the n-bit two's-complement field holds v.
inline int signedWidth(int32_t v) {
  for (int n = 0; n < 32; ++n) {
    int64_t lo = n == 0 ? 0 : -(int64_t{1} << (n - 1));
    int64_t hi = n == 0 ? 0 : (int64_t{1} << (n - 1)) - 1;
    if (v >= lo && v <= hi) return n;
  }
  return 32;
}
inline int signedWidth64(int64_t v) {
  for (int n = 0; n < 64; ++n) {
    if (n == 0) {
      if (v == 0) return 0;
      continue;
    }
    if (n < 63) {
      int64_t lo = -(int64_t{1} << (n - 1)), hi = (int64_t{1} << (n - 1)) - 1;
      if (v >= lo && v <= hi) return n;
    }
  }
  return 64;
}
inline int unsignedWidth(uint32_t v) {
  int n = 0;
  while (n < 32 && (v >> n) != 0) ++n;
  return n;
}

// Nibble-coded integer: the fewest 4-bit groups (least significant first)
// whose extension rule gives back the value.
inline void putNibbles(Bits& b, int32_t value) {
  uint32_t x = static_cast<uint32_t>(value);
  int groups = 8;
  for (int k = 1; k < 8; ++k) {
    uint32_t low = x & ((1u << (4 * k)) - 1);
    uint32_t ext = ((low >> (4 * k - 1)) & 1u) ? (low | ~((1u << (4 * k)) - 1)) : low;
    if (ext == x) {
      groups = k;
      break;
    }
  }
  for (int g = 0; g < groups; ++g) b.put((x >> (4 * g)) & 0xFu, 4).put(g + 1 < groups ? 1 : 0, 1);
}

// Width adjustment chain of a-bit steps (extremes continue the chain).
inline void putAdjust(Bits& b, int delta, int a) {
  const int lo = -(1 << (a - 1)), hi = (1 << (a - 1)) - 1;
  for (;;) {
    if (delta >= hi) {
      b.put(static_cast<uint32_t>(hi), a);
      delta -= hi;
    } else if (delta <= lo) {
      b.put(static_cast<uint32_t>(lo) & ((1u << a) - 1), a);
      delta -= lo;
    } else {
      b.put(static_cast<uint32_t>(delta) & ((1u << a) - 1), a);
      return;
    }
  }
}

struct Options {
  int major = 10;
  bool variable = false;
  int a = 4, r = 4;          // JT 9 variable layout field widths
  std::vector<int> runs;     // variable layout: run lengths to use in turn (0 allowed); empty: maximal runs
};

// Bit-length code text of 32-bit values.
inline Bits bitLength32(const std::vector<int32_t>& v, const Options& o) {
  Bits b;
  b.put(o.variable ? 1 : 0, 1);
  if (!o.variable) {
    int32_t mn = v.empty() ? 0 : v[0], mx = mn;
    for (int32_t x : v) mn = x < mn ? x : mn, mx = x > mx ? x : mx;
    if (o.major < 10) {
      int nb = signedWidth(mn), xb = signedWidth(mx);
      b.put(static_cast<uint32_t>(nb), 6).put(static_cast<uint32_t>(xb), 6);
      b.put(static_cast<uint32_t>(mn) & (nb == 32 ? ~0u : (1u << nb) - 1), nb);
      b.put(static_cast<uint32_t>(mx) & (xb == 32 ? ~0u : (1u << xb) - 1), xb);
    } else {
      putNibbles(b, mn);
      putNibbles(b, mx);
    }
    int w = unsignedWidth(static_cast<uint32_t>(mx) - static_cast<uint32_t>(mn));
    for (int32_t x : v) b.put(static_cast<uint32_t>(x) - static_cast<uint32_t>(mn), w);
    return b;
  }
  const int a = o.major < 10 ? o.a : 4, r = o.major < 10 ? o.r : 4;
  const int32_t base = v.empty() ? 0 : v[v.size() / 2];
  if (o.major < 10)
    b.put(static_cast<uint32_t>(base), 32).put(static_cast<uint32_t>(a), 3).put(static_cast<uint32_t>(r), 3);
  else
    putNibbles(b, base);
  const size_t maxRun = (size_t{1} << r) - 1;
  int width = 0;
  size_t i = 0, runIndex = 0;
  while (i < v.size()) {
    size_t n = o.runs.empty() ? maxRun : static_cast<size_t>(o.runs[runIndex++ % o.runs.size()]);
    if (n > maxRun) n = maxRun;
    if (n > v.size() - i) n = v.size() - i;
    int w = 0;
    for (size_t j = i; j < i + n; ++j) {
      int sw = signedWidth(static_cast<int32_t>(static_cast<uint32_t>(v[j]) - static_cast<uint32_t>(base)));
      w = sw > w ? sw : w;
    }
    if (n == 0) w = width;
    putAdjust(b, w - width, a);
    width = w;
    b.put(n, r);
    for (size_t j = i; j < i + n; ++j) b.put(static_cast<uint32_t>(v[j]) - static_cast<uint32_t>(base), w);
    i += n;
  }
  return b;
}

// Bit-length code text of 64-bit values (JT 10 only), with plain fields:
// fixed width below 32 or exactly 64, variable widths below 32 or exactly 64.
// Returns the code-text length to store.
inline int32_t bitLength64(Bits& b, const std::vector<int64_t>& v, bool variable) {
  b.put(variable ? 1 : 0, 1);
  if (!variable) {
    int64_t mn = v[0], mx = v[0];
    for (int64_t x : v) mn = x < mn ? x : mn, mx = x > mx ? x : mx;
    uint64_t span = static_cast<uint64_t>(mx) - static_cast<uint64_t>(mn);
    int w = 0;
    while (w < 64 && (span >> w) != 0) ++w;
    if (w >= 32 && w < 64) w = 64;
    b.put(static_cast<uint64_t>(mn), 64).put(static_cast<uint64_t>(mx), 64);
    for (int64_t x : v) b.put(static_cast<uint64_t>(x) - static_cast<uint64_t>(mn), w);
    return static_cast<int32_t>(129 + static_cast<int64_t>(w) * static_cast<int64_t>(v.size()));
  }
  const int64_t base = v[v.size() / 2];
  b.put(static_cast<uint64_t>(base), 64);
  int width = 0;
  for (size_t i = 0; i < v.size();) {
    size_t n = v.size() - i < 15 ? v.size() - i : 15;
    int w = 0;
    for (size_t j = i; j < i + n; ++j) {
      int sw = signedWidth64(static_cast<int64_t>(static_cast<uint64_t>(v[j]) - static_cast<uint64_t>(base)));
      w = sw > w ? sw : w;
    }
    if (w >= 32) w = 64;
    putAdjust(b, w - width, 4);
    width = w;
    b.put(n, 4);
    for (size_t j = i; j < i + n; ++j) b.put(static_cast<uint64_t>(v[j]) - static_cast<uint64_t>(base), w);
    i += n;
  }
  return static_cast<int32_t>(b.size());
}

// Version-2 packet header.
inline void putHeader(ByteWriter& w, int32_t count, int8_t codec) { w.i32(count).i8(codec); }

// A whole bit-length packet of 32-bit values.
// An empty array is the count 0 alone.
inline void putBitLengthPacket(ByteWriter& w, const std::vector<int32_t>& v, const Options& o = Options()) {
  if (v.empty()) {
    w.i32(0);
    return;
  }
  putHeader(w, static_cast<int32_t>(v.size()), 1);
  putCodeText(w, bitLength32(v, o));
}
inline void putBitLengthPacket64(ByteWriter& w, const std::vector<int64_t>& v, bool variable) {
  putHeader(w, static_cast<int32_t>(v.size()), 1);
  Bits b;
  int32_t length = bitLength64(b, v, variable);
  putCodeText(w, b, length);
}

// Textbook 16-bit integer arithmetic coder with underflow (E3) handling.
class RangeEncoder {
public:
  void encode(uint32_t cumulative, uint32_t occurrence, uint32_t total) {
    uint32_t range = high_ - low_ + 1;
    high_ = low_ + ((cumulative + occurrence) * range) / total - 1;
    low_ = low_ + (cumulative * range) / total;
    for (;;) {
      if ((high_ & 0x8000u) == (low_ & 0x8000u)) {
        emit(high_ >> 15);
      } else if ((low_ & 0x4000u) && !(high_ & 0x4000u)) {
        ++pending_;
        low_ &= 0x3FFFu;
        high_ |= 0x4000u;
      } else {
        break;
      }
      low_ = (low_ << 1) & 0xFFFFu;
      high_ = ((high_ << 1) & 0xFFFFu) | 1u;
    }
  }
  Bits finish() {
    ++pending_;
    emit(low_ < 0x4000u ? 0 : 1);
    return out_;
  }

private:
  void emit(uint32_t bit) {
    out_.put(bit, 1);
    for (; pending_ > 0; --pending_) out_.put(bit ^ 1u, 1);
  }
  uint32_t low_ = 0, high_ = 0xFFFF;
  int pending_ = 0;
  Bits out_;
};

struct Entry {
  bool escape;
  uint32_t occurrence;
  int32_t value;  // ignored for the escape entry
};

// Bit-packed context table of an arithmetic packet, whole bytes. The value
// bits cover value - minimum.
inline std::vector<uint8_t> arithmeticTable(const std::vector<Entry>& entries, int major, int32_t minimum,
                                            int occurrenceBits, int valueBits, int symbolBits = 0) {
  Bits b;
  b.put(entries.size(), 16);
  if (major < 10) b.put(static_cast<uint32_t>(symbolBits), 6);
  b.put(static_cast<uint32_t>(occurrenceBits), 6).put(static_cast<uint32_t>(valueBits), major < 10 ? 6 : 7);
  b.put(static_cast<uint32_t>(minimum), 32);
  for (const Entry& e : entries) {
    if (major < 10)
      b.put(e.escape ? 0u : 2u, symbolBits);  // stored symbol - 2 is the symbol; 0 is the escape
    else
      b.put(e.escape ? 1u : 0u, 1);
    b.put(e.occurrence, occurrenceBits);
    b.put(static_cast<uint32_t>(e.value) - static_cast<uint32_t>(minimum), valueBits);
  }
  return b.bytes();
}

// Range-codes a sequence of entry indices against the table's counts.
inline Bits arithmeticCodeText(const std::vector<Entry>& entries, const std::vector<int>& symbols) {
  std::vector<uint32_t> cum(entries.size() + 1, 0);
  for (size_t i = 0; i < entries.size(); ++i) cum[i + 1] = cum[i] + entries[i].occurrence;
  RangeEncoder enc;
  for (int s : symbols) enc.encode(cum[static_cast<size_t>(s)], entries[static_cast<size_t>(s)].occurrence, cum.back());
  return enc.finish();
}

// Residual predictors, from the reconstructed values (two's-complement wrap).
template <typename T>
T predict(const std::vector<T>& v, size_t i, int predictor) {
  using U = typename std::make_unsigned<T>::type;
  U a1 = static_cast<U>(v[i - 1]), a2 = static_cast<U>(v[i - 2]), a3 = static_cast<U>(v[i - 3]),
    a4 = static_cast<U>(v[i - 4]);
  switch (predictor) {
    case 1: case 7: return static_cast<T>(a2);
    case 2: return static_cast<T>(a1 + a1 - a2);
    case 3: return static_cast<T>(a2 + a2 - a4);
    case 4: {
      T d = static_cast<T>(a2 - a4);
      return (d > -8 && d < 8) ? static_cast<T>(a2 + a2 - a4) : static_cast<T>(a2 + 2);
    }
    case 5: return static_cast<T>(i);
    case 9: {
      T s = static_cast<T>(a1 + a2);
      return static_cast<T>(s < 0 ? -((-(s + 1)) / 2) - 1 : s / 2);  // floor(s / 2)
    }
    case 10: return static_cast<T>(static_cast<T>(a1 + a2 + a3) / 3);
    case 11: {
      T s = static_cast<T>(a1 + a2 + a3 + a4);
      return static_cast<T>(s < 0 ? -((-(s + 1)) / 4) - 1 : s / 4);
    }
    default: return static_cast<T>(a1);
  }
}

// Residuals that the predictor turns back into v (-1 and 8: v itself).
template <typename T>
std::vector<T> residuals(const std::vector<T>& v, int predictor) {
  using U = typename std::make_unsigned<T>::type;
  if (predictor == -1 || predictor == 8) return v;
  std::vector<T> r(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    if (i < 4) {
      r[i] = v[i];
      continue;
    }
    U p = static_cast<U>(predict(v, i, predictor));
    r[i] = static_cast<T>(predictor == 6 || predictor == 7 ? static_cast<U>(v[i]) ^ p : static_cast<U>(v[i]) - p);
  }
  return r;
}

}  // namespace cdp2w
