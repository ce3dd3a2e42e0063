/*
 * Checks the conversion between floats and integer codes, from the quantizer itself through the
 * records that hold its range and bit count to the routines that fill whole arrays. Expected
 * values are mostly exact, chosen so that the arithmetic has no rounding; only the random round
 * trip allows a tolerance. The array routines are tested both appending to a growing array and
 * writing at strided positions in a fixed buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Cdp2Writer.h"
#include "JTFloatAssembly.h"
#include "JTQuantization.h"
#include "UniformQuantizer.h"

namespace {
uint32_t bitsOf(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}
}  // namespace

TEST(UniformQuantizer, ExactValues) {
  // The multiplier is 256 / (1 - 0), and a code maps to minimum + (code - 0.5) / 256: code 128
  // gives 127.5 / 256 = 0.498046875. Codes from 256 up give the maximum itself, while negative
  // codes are not clamped.
  UniformQuantizer q(0.0f, 1.0f, 8);
  EXPECT_EQ(q.GetMaxCode(), 256u);
  EXPECT_EQ(q.GetMultiplier(), 256.0);
  struct Case { int32_t code; float value; } cases[] = {
      {0, -0.001953125f}, {128, 0.498046875f}, {256, 1.0f}, {300, 1.0f}, {-1, -0.005859375f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(q.Dequantize(c.code), c.value);
  }
  EXPECT_EQ(q.Quantize(0.5f), 128);
  EXPECT_EQ(q.Quantize(1.0f), 256);
  EXPECT_EQ(q.Quantize(0.0f), 0);

  // An empty range has multiplier 0, so every code gives the minimum.
  UniformQuantizer flat(2.5f, 2.5f, 8);
  EXPECT_EQ(flat.GetMultiplier(), 0.0);
  for (int32_t code : {0, 1, 256, -7}) EXPECT_EQ(flat.Dequantize(code), 2.5f);

  // From 32 bits up the max code stays at 0xFFFFFFFF, and even the small codes tried here return
  // the maximum.
  for (uint32_t bits : {32u, 40u, 255u}) {
    SCOPED_TRACE(bits);
    UniformQuantizer wide(-1.0f, 3.0f, bits);
    EXPECT_EQ(wide.GetMaxCode(), 0xFFFFFFFFu);
    EXPECT_EQ(wide.Dequantize(0), 3.0f);
    EXPECT_EQ(wide.Dequantize(700), 3.0f);
  }
}

// Dequantize(Quantize(x)) lies in [x - 1/multiplier, x]: the max code is
// 1 << bits and the code is taken back by half a step.
TEST(UniformQuantizer, RoundTripLiesHalfAStepBelow) {
  std::mt19937 rng(7);
  struct Range { float mn, mx; uint32_t bits; } ranges[] = {{0, 1, 8}, {-5, 17, 12}, {-0.25f, 0.125f, 16}, {100, 101, 4}};
  for (const Range& r : ranges) {
    UniformQuantizer q(r.mn, r.mx, r.bits);
    std::uniform_real_distribution<float> dist(r.mn, r.mx);
    const double step = 1.0 / q.GetMultiplier();
    for (int i = 0; i < 2000; ++i) {
      float x = dist(rng);
      int64_t code = q.Quantize(x);
      if (code >= static_cast<int64_t>(q.GetMaxCode())) continue;  // the top code is the maximum itself
      double back = q.Dequantize(static_cast<int32_t>(code));
      // Allows for float rounding, which grows with the size of the limits: 0.0002 for 100..101,
      // against a step of 1/16.
      double slack = 1e-6 * (std::fabs(r.mn) + std::fabs(r.mx));
      ASSERT_LE(back, x + slack) << x;
      ASSERT_GE(back, x - step - slack) << x;
    }
  }
}

TEST(QuantizerData, ReadsRecordsOfTheirLength) {
  // All three records share one stream, so a reader that takes a wrong length also spoils those
  // after it. Lengths are 4 + 4 + 1 = 9, then 1 + 4 = 5, then 1 + 4 * 9 = 37 bytes, hence
  // positions 9, 14 and 51.
  ByteWriter w;
  w.f32(-1.5f).f32(2.0f).u8(11);                      // uniform
  w.u8(1).u8(6).u8(5).u8(4).u8(3);                    // colour, HSV form
  w.u8(0);                                            // colour, RGB form
  for (int i = 0; i < 4; ++i) w.f32(static_cast<float>(i)).f32(static_cast<float>(i + 1)).u8(static_cast<uint8_t>(8 + i));
  auto r = MemReader(w);

  uQdata u = jt::ReadUniformQuantizer(r.get());
  EXPECT_EQ(r->Tell(), 9u);
  EXPECT_EQ(u.minimum, -1.5f);
  EXPECT_EQ(u.maximum, 2.0f);
  EXPECT_EQ(u.bitCount, 11u);

  colorQdata hsv = jt::ReadColorQuantizer(r.get());
  EXPECT_EQ(r->Tell(), 14u);
  EXPECT_EQ(hsv.hsvFlag, 1);
  EXPECT_EQ(hsv.hueBits, 6u);
  EXPECT_EQ(hsv.alphaBits, 3u);
  // The fields of the form that was not read stay zero.
  EXPECT_EQ(hsv.red.bitCount, 0u);

  colorQdata rgb = jt::ReadColorQuantizer(r.get());
  EXPECT_EQ(r->Tell(), 51u);
  EXPECT_EQ(rgb.blue.minimum, 2.0f);
  EXPECT_EQ(rgb.alpha.maximum, 4.0f);
  EXPECT_EQ(rgb.alpha.bitCount, 11u);
  EXPECT_EQ(rgb.hueBits, 0u);

  uQdata none = jt::ReadUniformQuantizer(nullptr);
  EXPECT_EQ(none.bitCount, 0u);
  EXPECT_EQ(jt::ReadColorQuantizer(nullptr).hsvFlag, 0);
}

TEST(FloatAssembly, ExponentAndMantissa) {
  // The existing 9.0 must survive, as results are appended. Bit 8 of the exponent value is the
  // sign: 383 = 256 + 127, which with mantissa 0x400000 gives -1.5.
  ZUNODynamicArray<float> out{9.0f};
  jt::AssembleFloats({127, 383, 128}, {0, 0x400000}, out);
  EXPECT_EQ(out, (ZUNODynamicArray<float>{9.0f, 1.0f, -1.5f}));  // the shorter array counts

  ZUNODynamicArray<float> dq;
  jt::Dequantize({0, 256}, uQdata{0.0f, 1.0f, 8}, dq);
  EXPECT_EQ(dq, (ZUNODynamicArray<float>{-0.001953125f, 1.0f}));
  ZUNODynamicArray<unsigned int> codes;
  jt::Quantize(codes, uQdata{0.0f, 1.0f, 8}, {0.5f, 1.0f});
  EXPECT_EQ(codes, (ZUNODynamicArray<unsigned int>{128u, 256u}));
}

TEST(FloatAssembly, InterleavedWritersStayInTheirBuffer) {
  const uint32_t fill = 0xCCCCCCCC;
  struct Case {
    const char* name;
    char stride, offset;
    int words;  // buffer length
    // Item i goes to word offset + i * stride; an item outside the buffer is skipped without
    // stopping the later ones.
    std::vector<int> written;  // word position of each item, -1 when skipped
  } cases[] = {
      {"stride 3 offset 1", 3, 1, 9, {1, 4, 7}},
      {"last position outside", 3, 1, 7, {1, 4, -1}},
      {"negative stride", -2, 5, 6, {5, 3, 1}},
      {"negative offset", 1, -1, 4, {-1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int kind = 0; kind < 3; ++kind) {
      std::vector<uint32_t> buf(static_cast<size_t>(c.words), fill);
      unsigned char* p = reinterpret_cast<unsigned char*>(buf.data());
      unsigned char* const start = p;
      ZUNODynamicArray<int> ints{0x3F800000, 0x40000000, 0x40400000};  // 1.0, 2.0, 3.0
      if (kind == 0) jt::CopyFloatBitsInterleaved(ints, c.stride, c.offset, p, buf.size() * 4);
      if (kind == 1)
        jt::AssembleFloatsInterleaved({127, 128, 128}, {0, 0, 0x400000, 9}, c.stride, c.offset, p,
                                                       buf.size() * 4);
      // 1024 codes over a range of 1024 make the step 1, and the minimum 0.5 cancels the half
      // step, so codes 1, 2, 3 give exactly 1.0, 2.0, 3.0.
      if (kind == 2)
        jt::DequantizeInterleaved({1, 2, 3}, uQdata{0.5f, 1024.5f, 10}, c.stride, c.offset, p,
                                             buf.size() * 4);
      EXPECT_EQ(p, start);
      // Comparing the whole buffer with the fill pattern also catches writes to words that should
      // stay untouched.
      std::vector<uint32_t> expected(buf.size(), fill);
      const float values[3] = {1.0f, 2.0f, 3.0f};
      for (size_t i = 0; i < c.written.size(); ++i)
        if (c.written[i] >= 0) expected[static_cast<size_t>(c.written[i])] = bitsOf(values[i]);
      EXPECT_EQ(buf, expected) << "kind " << kind;
    }
  }
}
