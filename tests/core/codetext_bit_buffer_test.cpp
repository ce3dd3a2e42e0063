/*
 * Exercises the bit reader behind packet code text, then the function that loads code text from a
 * file. Bytes are appended to a buffer and read back as fields of a given width, each read moving
 * a shared position forward. The tests fix the bit order, the odd layouts of wide fields, and what
 * happens at the end of the data. The last two cover the length prefix, its rounding to 32-bit
 * words, and lengths the data cannot satisfy.
 */
#include <gtest/gtest.h>

#include "CodeTextBitBuffer.h"
#include "Cdp2Writer.h"
#include "ZUNOException.h"

namespace {
CodeTextBitBuffer bufferOf(std::initializer_list<uint8_t> bytes) {
  CodeTextBitBuffer b;
  std::vector<uint8_t> v(bytes);
  b.AppendBytes(v.data(), static_cast<int>(v.size()));
  return b;
}
}  // namespace

TEST(CodeTextBitBuffer, ReadsFieldsMostSignificantFirst) {
  CodeTextBitBuffer b = bufferOf({0xA5});  // 1010 0101
  EXPECT_EQ(b.ReadBits(0), 0u);
  EXPECT_EQ(b.GetAvailableBitCount(), 8);
  EXPECT_EQ(b.ReadBits(3), 5u);  // 101
  EXPECT_EQ(b.ReadBits(5), 5u);  // 00101
  EXPECT_EQ(b.GetAvailableBitCount(), 0);

  CodeTextBitBuffer w = bufferOf({0xDE, 0xAD, 0xBE, 0xEF, 0x80});
  EXPECT_EQ(w.ReadBits(32), 0xDEADBEEFu);
  // A width above 32 keeps the last 32 bits read.
  CodeTextBitBuffer x = bufferOf({0xDE, 0xAD, 0xBE, 0xEF, 0x80});
  EXPECT_EQ(x.ReadBits(33), 0xBD5B7DDFu);  // 1101...1111 1 without the leading 1
}

// Up to 31 bits the unsigned read right-aligns the field and the signed read extends its top bit:
// 1110 is 14 or -2. From 32 bits on, the first 32 go to the high word.
TEST(CodeTextBitBuffer, SixtyFourBitLayouts) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int width;
    uint64_t bits64;
    int64_t signed64;
  } cases[] = {
      {"width 4 over 1110", {0xE0}, 4, 14, -2},
      {"width 31", {0xFF, 0xFF, 0xFF, 0xFE}, 31, 0x7FFFFFFF, -1},
      // 32: the field in the high word; the signed form fills the low word
      // with the bit after the field (here 1, then 0).
      {"width 32, next bit 1", {0x12, 0x34, 0x56, 0x78, 0x80}, 32, 0x1234567800000000, 0x12345678FFFFFFFF},
      {"width 32, next bit 0", {0x12, 0x34, 0x56, 0x78, 0x7F}, 32, 0x1234567800000000, 0x1234567800000000},
      {"width 32, nothing after", {0x12, 0x34, 0x56, 0x78}, 32, 0x1234567800000000, 0x1234567800000000},
      // 40: 32 bits high, 8 bits right-aligned low; signed extends the 8 bits.
      {"width 40, low 0xFF", {0x00, 0x00, 0x00, 0x01, 0xFF}, 40, 0x00000001000000FF, 0x00000001FFFFFFFF},
      {"width 40, low 0x7F", {0x00, 0x00, 0x00, 0x01, 0x7F}, 40, 0x000000010000007F, 0x000000010000007F},
      {"width 64", {0x80, 1, 2, 3, 4, 5, 6, 7}, 64, 0x8001020304050607, static_cast<int64_t>(0x8001020304050607)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two buffers with the same bytes, because each read moves the position and both reads must
    // start at bit 0.
    CodeTextBitBuffer a, s;
    a.AppendBytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
    s.AppendBytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(a.ReadBits64(c.width), c.bits64);
    EXPECT_EQ(s.ReadSignedBits64(c.width), c.signed64);
    EXPECT_EQ(a.GetReadPosition(), c.width);
    EXPECT_EQ(s.GetReadPosition(), c.width);
  }
}

TEST(CodeTextBitBuffer, ReadingPastTheEndThrowsAndConsumesNothing) {
  CodeTextBitBuffer b = bufferOf({0xFF, 0x00});
  b.ReadBits(5);
  // 16 bits less the 5 already read leaves 11, so 12 is one too many.
  EXPECT_THROW(b.ReadBits(12), Zk_Exception);
  EXPECT_THROW(b.ReadBits64(12), Zk_Exception);
  EXPECT_THROW(b.ReadSignedBits64(12), Zk_Exception);
  EXPECT_EQ(b.GetReadPosition(), 5);
  // The failed reads left the position at 5, so the 11 remaining bits are 111 followed by eight
  // zeros, 0x700.
  EXPECT_EQ(b.ReadBits(11), 0x700u);
  EXPECT_THROW(b.ReadBits(1), Zk_Exception);
}

TEST(CodeTextBitBuffer, SizingInWordsAndOverwriting) {
  CodeTextBitBuffer b(2);  // 64 zero bits; appended bytes overwrite from the start
  EXPECT_EQ(b.GetAvailableBitCount(), 64);
  uint8_t ff = 0xFF;
  b.AppendBytes(&ff, 1);
  EXPECT_EQ(b.GetAvailableBitCount(), 64);
  EXPECT_EQ(b.ReadBits(12), 0xFF0u);
  b.SetSizeInWords(1);
  // Shrinking to one word keeps the position: 32 - 12 bits read = 20.
  EXPECT_EQ(b.GetAvailableBitCount(), 20);
  b.SetSizeInWords(0);  // ignored
  EXPECT_EQ(b.GetAvailableBitCount(), 20);
  b.SetReadPosition(0);
  EXPECT_EQ(b.ReadBits(8), 0xFFu);
}

TEST(CodeText, ReadsLengthAndWords) {
  EXPECT_EQ(jt::CodeTextWordCount(0), 0);
  EXPECT_EQ(jt::CodeTextWordCount(1), 1);
  EXPECT_EQ(jt::CodeTextWordCount(32), 1);
  EXPECT_EQ(jt::CodeTextWordCount(33), 2);
  // Rounding up must not overflow: 0x7FFFFFFF + 31 does not fit in a 32-bit int.
  EXPECT_EQ(jt::CodeTextWordCount(0x7FFFFFFF), 0x4000000);
  EXPECT_EQ(jt::CodeTextWordCount(-40), -1);

  ByteWriter w;
  w.i32(33).u32(0x11111111).u32(0x80000000).u8(0xEE);  // length, two words, next field
  auto r = MemReader(w);
  int length = 0;
  ZUNODynamicArray<uint32_t> words{7u};
  ReadCodeText(r.get(), length, words);
  EXPECT_EQ(length, 33);
  // Words are appended after the 7 already in the array.
  EXPECT_EQ(words, (ZUNODynamicArray<uint32_t>{7u, 0x11111111u, 0x80000000u}));
  EXPECT_EQ(r->Tell(), 12u);

  ByteWriter neg;
  neg.i32(-5).u32(1);
  auto rn = MemReader(neg);
  ZUNODynamicArray<uint32_t> none;
  // A negative length is stored as it is, but no words are read, so only its 4 bytes are consumed.
  ReadCodeText(rn.get(), length, none);
  EXPECT_EQ(length, -5);
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(rn->Tell(), 4u);
}

TEST(CodeText, WordCountBeyondTheDataThrowsBeforeReserving) {
  ByteWriter w;
  w.i32(0x7FFFFFFF).zeros(16);  // claims 268 MB of words over a 20-byte buffer
  auto r = MemReader(w);
  int length = 0;
  ZUNODynamicArray<uint32_t> words;
  const size_t capacity = words.std().capacity();
  EXPECT_THROW(ReadCodeText(r.get(), length, words), Zk_Exception);
  // An unchanged capacity shows that the count was refused before any memory was reserved for it.
  EXPECT_EQ(words.std().capacity(), capacity);
}
