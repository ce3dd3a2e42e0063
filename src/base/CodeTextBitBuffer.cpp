/*
 * Keeps a packed bit stream with separate read and write positions, and offers two ways to fill
 * bit data from a reader. Field reads check the full width before moving the read position.
 * ReadCodeText loads a complete code text into words in one go, while ByteFedBits fetches single
 * bytes as its fields need them.
 */
#include "CodeTextBitBuffer.h"

#include <algorithm>
#include <cstring>

#include "ZUNOJTCodecFailure.h"
#include "ZUNOJTReader.h"

CodeTextBitBuffer::CodeTextBitBuffer(int words) {
  if (words > 0) bytes_.assign(static_cast<size_t>(words) * 4, 0);
}

void CodeTextBitBuffer::SetSizeInWords(int words) {
  // Shrinking can leave read_ or write_ beyond the end; require and AppendBytes both allow for
  // that.
  if (words > 0) bytes_.resize(static_cast<size_t>(words) * 4, 0);
}

void CodeTextBitBuffer::SetReadPosition(int64_t position) {
  // A position outside the stream moves to the nearer end. The end itself is allowed, but the next
  // read of a bit there throws.
  read_ = static_cast<uint64_t>(std::clamp<int64_t>(position, 0, static_cast<int64_t>(bitLength())));
}

void CodeTextBitBuffer::AppendBytes(const unsigned char* bytes, int count) {
  if (!bytes || count <= 0) return;
  // The write position only moves by whole bytes, so it is byte aligned.
  const size_t at = static_cast<size_t>(write_ >> 3);
  const size_t n = static_cast<size_t>(count);
  // With 8 bytes stored, the write position at byte 6 and 4 bytes to add, 2 overwrite and 2 are
  // appended.
  const size_t overwrite = at < bytes_.size() ? std::min(n, bytes_.size() - at) : 0;
  if (overwrite) std::memcpy(bytes_.data() + at, bytes, overwrite);
  if (overwrite < n) {
    // A write position beyond the end (after shrinking) appends at the end.
    bytes_.insert(bytes_.end(), bytes + overwrite, bytes + n);
  }
  write_ += 8 * static_cast<uint64_t>(n);
}

uint32_t CodeTextBitBuffer::ReadBits(int n) {
  if (n <= 0) return 0;
  require(n);
  if (n <= 64) return static_cast<uint32_t>(take(n));
  // Only the last 32 bits survive: skip what falls off the top.
  read_ += static_cast<uint64_t>(n - 32);
  return static_cast<uint32_t>(take(32));
}

int64_t CodeTextBitBuffer::ReadSignedBits64(int n) {
  if (n <= 0) return 0;
  require(n);
  if (n < 32) {
    uint64_t v = take(n);
    // Flipping the sign bit and subtracting its weight extends the sign: for n = 3 the bits 101
    // are 5, 5 ^ 4 is 1, and 1 - 4 gives -3.
    uint64_t sign = uint64_t{1} << (n - 1);
    return static_cast<int64_t>((v ^ sign) - sign);
  }
  if (n >= 64) return static_cast<int64_t>(ReadBits64(n));
  // This has to be looked up before take moves read_.
  bool fill = write_ > read_ && write_ - read_ > 32 && read_ + 32 < bitLength() && bitAt(read_ + 32) != 0;
  uint64_t high = take(32);
  int low = n - 32;
  // Covers the gap between the two halves: for n = 40, low is 8 and the mask is 0xFFFFFF00.
  uint64_t fillBits = fill ? (~uint64_t{0} >> 32) & ~((uint64_t{1} << low) - 1) : 0;
  return static_cast<int64_t>((high << 32) | fillBits | take(low));
}

void ReadCodeText(ZUNOJTReader* reader, int& length, ZUNODynamicArray<uint32_t>& words, int zeroWordsAfter) {
  jt::RequireBytes(reader, 4);
  length = reader->ReadInt32();
  // The length counts bits, so 33 needs two words. A negative length is still handed back as read.
  const int count = std::max(jt::CodeTextWordCount(length), 0);
  if (count > 0) jt::RequireBytes(reader, static_cast<uint64_t>(count) * 4);
  const int at = words.GetSize();
  // Existing words stay in front. The code below does not write the trailing words, so their zeros
  // come from Resize.
  words.Resize(at + count + zeroWordsAfter);
  if (count == 0) return;
  // One copy of the little-endian words (count * 4 < 2^31: the length is an I32).
  uint32_t* out = words.GetData() + at;
  reader->ReadBytesMemCpy(count * 4, out);
#if !(defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
  // Each value is complete before it is stored, so the words can be converted in place.
  for (int i = 0; i < count; ++i) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(out + i);
    out[i] = b[0] | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
  }
#endif
}

uint32_t jt::ByteFedBits::Read(int n) {
  // With 3 bits buffered and n = 12, two bytes are fetched, making 19 bits, and 7 remain for the
  // next field.
  while (bits_.GetAvailableBitCount() < n) {
    if (reader_->GetRemaining() == 0) {
      reader_->ReadByte();  // marks the reader's overrun, as the read past its end it is
      JT_CHECK(false, "bit field runs past the reader");
    }
    const unsigned char byte = reader_->ReadByte();
    bits_.AppendBytes(&byte, 1);
  }
  return bits_.ReadBits(n);
}

uint64_t jt::ByteFedBits::Supply() const {
  return static_cast<uint64_t>(bits_.GetAvailableBitCount()) + reader_->GetRemaining() * 8;
}
