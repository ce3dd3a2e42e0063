// Test-side writer of byte buffers (either byte order) and MSB-first bit fields.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "JTMemory.h"

class ByteWriter {
public:
  explicit ByteWriter(bool littleEndian = true) : le_(littleEndian) {}

  ByteWriter& u8(uint8_t v) { bytes_.push_back(v); return *this; }
  ByteWriter& i8(int8_t v) { return u8(static_cast<uint8_t>(v)); }
  ByteWriter& u16(uint16_t v) { return put(v, 2); }
  ByteWriter& i16(int16_t v) { return put(static_cast<uint16_t>(v), 2); }
  ByteWriter& u32(uint32_t v) { return put(v, 4); }
  ByteWriter& i32(int32_t v) { return put(static_cast<uint32_t>(v), 4); }
  ByteWriter& u64(uint64_t v) { return put(v, 8); }
  ByteWriter& i64(int64_t v) { return put(static_cast<uint64_t>(v), 8); }
  ByteWriter& f32(float v) { uint32_t b; std::memcpy(&b, &v, 4); return put(b, 4); }
  ByteWriter& f64(double v) { uint64_t b; std::memcpy(&b, &v, 8); return put(b, 8); }
  ByteWriter& raw(const std::vector<uint8_t>& v) { bytes_.insert(bytes_.end(), v.begin(), v.end()); return *this; }
  ByteWriter& raw(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
    return *this;
  }
  // Text bytes without a count or terminator.
  ByteWriter& text(const std::string& s) { return raw(s.data(), s.size()); }
  // JT _string: I32 count, then the characters.
  ByteWriter& string(const std::string& s) { i32(static_cast<int32_t>(s.size())); return text(s); }
  // JT MbString: I32 count, then 16-bit units.
  ByteWriter& mbstring(const std::u16string& s) {
    i32(static_cast<int32_t>(s.size()));
    for (char16_t c : s) u16(static_cast<uint16_t>(c));
    return *this;
  }
  // GUID in its file layout: U32, U16, U16, 8 bytes.
  ByteWriter& guid(uint32_t d1, uint16_t d2, uint16_t d3, std::initializer_list<uint8_t> d4) {
    u32(d1).u16(d2).u16(d3);
    for (uint8_t b : d4) u8(b);
    return *this;
  }
  ByteWriter& zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); return *this; }

  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }
  // Patches a little/big-endian U32 at an offset (for lengths known later).
  void patchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(le_ ? v >> (8 * i) : v >> (8 * (3 - i)));
  }
  // A JTMemoryAlloc copy, as the memory reader takes ownership of its buffer.
  unsigned char* allocCopy() const {
    unsigned char* p = static_cast<unsigned char*>(JTMemoryAlloc(bytes_.size()));
    if (!bytes_.empty()) std::memcpy(p, bytes_.data(), bytes_.size());
    return p;
  }

private:
  ByteWriter& put(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(le_ ? v >> (8 * i) : v >> (8 * (n - 1 - i))));
    return *this;
  }
  bool le_;
  std::vector<uint8_t> bytes_;
};

// MSB-first bit writer for code-text fixtures.
class BitWriter {
public:
  // Appends the low `bits` bits of value, most significant first.
  BitWriter& put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) pushBit((value >> i) & 1u);
    return *this;
  }
  size_t bitCount() const { return nbits_; }
  // Bits packed into bytes, the last byte padded with zeros.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // Bits packed into 32-bit words (MSB first in each word).
  std::vector<uint32_t> words() const {
    std::vector<uint32_t> w((nbits_ + 31) / 32, 0);
    for (size_t i = 0; i < nbits_; ++i)
      if ((bytes_[i / 8] >> (7 - i % 8)) & 1u) w[i / 32] |= 1u << (31 - i % 32);
    return w;
  }

private:
  void pushBit(uint32_t b) {
    if (nbits_ % 8 == 0) bytes_.push_back(0);
    if (b) bytes_.back() |= static_cast<uint8_t>(0x80u >> (nbits_ % 8));
    ++nbits_;
  }
  std::vector<uint8_t> bytes_;
  size_t nbits_ = 0;
};
