#include "CodeTextBitBuffer.h"

#include <algorithm>

#include "ZUNOJTCodecFailure.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTTools.h"

CodeTextBitBuffer::CodeTextBitBuffer(int words) {
  if (words > 0) bytes_.assign(static_cast<size_t>(words) * 4, 0);
}

void CodeTextBitBuffer::SetSizeInWords(int words) {
  if (words > 0) bytes_.resize(static_cast<size_t>(words) * 4, 0);
}

void CodeTextBitBuffer::SetReadPosition(int64_t position) {
  read_ = static_cast<uint64_t>(std::clamp<int64_t>(position, 0, static_cast<int64_t>(bitLength())));
}

void CodeTextBitBuffer::AppendBytes(const unsigned char* bytes, int count) {
  if (!bytes) return;
  for (int i = 0; i < count; ++i) {
    // The write position only moves by whole bytes, so it is byte aligned.
    size_t at = static_cast<size_t>(write_ >> 3);
    if (at >= bytes_.size())
      bytes_.push_back(bytes[i]);
    else
      bytes_[at] = bytes[i];
    write_ += 8;
  }
}

void CodeTextBitBuffer::require(int n) const {
  if (n > 0 && static_cast<uint64_t>(n) > bitLength() - std::min(read_, bitLength())) jt::ThrowCorruptPacket();
}

uint64_t CodeTextBitBuffer::take(int n) {
  uint64_t result = 0;
  if (n <= 0) return 0;
  size_t at = static_cast<size_t>(read_ >> 3);
  unsigned skip = static_cast<unsigned>(read_ & 7);
  if (n <= 56 && at + 8 <= bytes_.size()) {
    // One big-endian 64-bit window holds skip + n <= 63 bits.
    uint64_t window = 0;
    for (int i = 0; i < 8; ++i) window = (window << 8) | bytes_[at + static_cast<size_t>(i)];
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

uint32_t CodeTextBitBuffer::ReadBits(int n) {
  if (n <= 0) return 0;
  require(n);
  if (n <= 64) return static_cast<uint32_t>(take(n));
  // Only the last 32 bits survive: skip what falls off the top.
  read_ += static_cast<uint64_t>(n - 32);
  return static_cast<uint32_t>(take(32));
}

uint64_t CodeTextBitBuffer::ReadBits64(int n) {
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

int64_t CodeTextBitBuffer::ReadSignedBits64(int n) {
  if (n <= 0) return 0;
  require(n);
  if (n < 32) {
    uint64_t v = take(n);
    uint64_t sign = uint64_t{1} << (n - 1);
    return static_cast<int64_t>((v ^ sign) - sign);
  }
  if (n >= 64) return static_cast<int64_t>(ReadBits64(n));
  bool fill = write_ > read_ && write_ - read_ > 32 && read_ + 32 < bitLength() && bitAt(read_ + 32) != 0;
  uint64_t high = take(32);
  int low = n - 32;
  uint64_t fillBits = fill ? (~uint64_t{0} >> 32) & ~((uint64_t{1} << low) - 1) : 0;
  return static_cast<int64_t>((high << 32) | fillBits | take(low));
}

void ReadCodeText(ZUNOJTReader* reader, int& length, ZUNODynamicArray<uint32_t>& words) {
  jt::RequireBytes(reader, 4);
  length = reader->ReadInt32();
  int count = ZUNOJTTools::GetWordLengthFromCodeTextLength(length);
  if (count <= 0) return;
  jt::RequireBytes(reader, static_cast<uint64_t>(count) * 4);
  words.Reserve(words.GetSize() + count);
  for (int i = 0; i < count; ++i) words.Add(reader->ReadUInt32());
}
