// Bit stream filled with whole bytes (or sized in 32-bit words) and read as
// fields of any width, most significant bit first.
//
// Every read that asks for more bits than remain throws Zk_Exception and
// consumes nothing. The bits are stored packed; the stream length is always a
// multiple of 8 bits (bytes are appended whole, sizes are given in words).
#pragma once
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "ZUNODynamicArray.h"
#include "ZUNOJTCodecFailure.h"

class ZUNOJTReader;

class CodeTextBitBuffer {
public:
  // words > 0 starts with 32 x words zero bits; appended bytes overwrite them from the start.
  explicit CodeTextBitBuffer(int words = 0);

  // Brings the stream to 32 x words bits (zero bits added or bits dropped at
  // the end); the positions stay. Zero or less does nothing.
  void SetSizeInWords(int words);
  void SetReadPosition(int64_t position);
  // Appends the bits of count bytes (bit 7 first), overwriting from the write position.
  void AppendBytes(const unsigned char* bytes, int count);
  int64_t GetAvailableBitCount() const { return static_cast<int64_t>(bitLength()) - static_cast<int64_t>(read_); }
  int64_t GetReadPosition() const { return static_cast<int64_t>(read_); }

  // n <= 0 gives 0. A width above 32 consumes n bits and keeps the last 32.
  uint32_t ReadBits(int n);
  // Below 32: the plain field. 32 to 63: the first 32 bits in the high word
  // and the remaining n - 32 bits right-aligned in the low word (zeros
  // between). 64: the plain field; above: the last 64 bits.
  uint64_t ReadBits64(int n);
  // Below 32: the n-bit two's-complement value. 32 to 63: as ReadBits64, with
  // the bits between the halves copies of the bit 32 places after the field's
  // start (0 when that bit was never appended). 64 and above: as ReadBits64.
  int64_t ReadSignedBits64(int n);

private:
  uint64_t bitLength() const { return static_cast<uint64_t>(bytes_.size()) * 8; }
  void require(int n) const;
  // The next n (0..64) bits as a plain number, advancing.
  uint64_t take(int n);
  // The bit at a position (which must lie inside the stream).
  unsigned bitAt(uint64_t position) const { return (bytes_[position >> 3] >> (7 - (position & 7))) & 1u; }

  std::vector<unsigned char> bytes_;
  uint64_t write_ = 0;  // bits appended so far
  uint64_t read_ = 0;
};

// Field reads are inline: the 64-bit codec reads every value through them.
inline void CodeTextBitBuffer::require(int n) const {
  JT_CHECK(n <= 0 || static_cast<uint64_t>(n) <= bitLength() - std::min(read_, bitLength()),
           "bit field runs past the code text");
}

inline uint64_t CodeTextBitBuffer::take(int n) {
  uint64_t result = 0;
  if (n <= 0) return 0;
  size_t at = static_cast<size_t>(read_ >> 3);
  unsigned skip = static_cast<unsigned>(read_ & 7);
  if (n <= 56 && at + 8 <= bytes_.size()) {
    // One big-endian 64-bit window holds skip + n <= 63 bits.
    uint64_t window;
    std::memcpy(&window, bytes_.data() + at, 8);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    window = __builtin_bswap64(window);
#endif
    result = (window << skip) >> (64 - n);
  } else {
    int left = n;
    while (left > 0) {
      int avail = 8 - static_cast<int>(skip);
      int now = std::min(avail, left);
      unsigned bits = (static_cast<unsigned>(bytes_[at]) >> (avail - now)) & ((1u << now) - 1u);
      result = (result << now) | bits;
      left -= now;
      skip = 0;
      ++at;
    }
  }
  read_ += static_cast<uint64_t>(n);
  return result;
}

inline uint64_t CodeTextBitBuffer::ReadBits64(int n) {
  if (n <= 0) return 0;
  require(n);
  if (n < 32 || n == 64) return take(n);
  if (n > 64) {
    read_ += static_cast<uint64_t>(n - 64);
    return take(64);
  }
  uint64_t high = take(32);
  return (high << 32) | take(n - 32);
}

namespace jt {
// Bit-packed fields taken from a reader one byte at a time (ReadByte)
// whenever the next field needs more bits than are buffered. The bits left
// in the last byte are dropped with the object, so the next field of the
// reader starts on a byte boundary. A reader that runs dry throws.
class ByteFedBits {
public:
  explicit ByteFedBits(ZUNOJTReader* reader) : reader_(reader) {}
  uint32_t Read(int n);
  // Bits still to come: those buffered plus the reader's bytes.
  uint64_t Supply() const;

private:
  ZUNOJTReader* reader_;
  CodeTextBitBuffer bits_;
};
}  // namespace jt

namespace jt {
// 32-bit words that hold a code text of length bits: (length + 31) >> 5.
inline int CodeTextWordCount(int length) { return static_cast<int>((static_cast<int64_t>(length) + 31) >> 5); }
}  // namespace jt

// Code text of a version-2 codec: an I32 length in bits, then
// (length + 31) >> 5 U32 words appended to words, and after them
// zeroWordsAfter zero words. A negative length reads no words; a word count
// the reader cannot supply throws before anything is reserved.
void ReadCodeText(ZUNOJTReader* reader, int& length, ZUNODynamicArray<uint32_t>& words, int zeroWordsAfter = 0);
