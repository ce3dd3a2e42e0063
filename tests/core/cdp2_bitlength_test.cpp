// Bit-length packets (codec type 1): hand-built code texts for the layout
// rules, round trips through the test-side encoder, and bad input.
#include <gtest/gtest.h>

#include <random>

#include "Cdp2Writer.h"
#include "ZUNOException.h"
#include "ZUNOJTCDP.h"

using cdp2w::Bits;

namespace {

std::vector<int> decode32(const Bits& codeText, int count, int major, int32_t length = -1) {
  ByteWriter w;
  cdp2w::putHeader(w, count, 1);
  cdp2w::putCodeText(w, codeText, length);
  auto r = MemReader(w, major);
  ZUNODynamicArray<int> out = ReadInt32CDP2(r.get(), 2, PredictorNone, false);
  EXPECT_EQ(r->Tell(), w.size());
  return out.std();
}

std::vector<int64_t> decode64(const Bits& codeText, int count, int32_t length = -1) {
  ByteWriter w;
  cdp2w::putHeader(w, count, 1);
  cdp2w::putCodeText(w, codeText, length);
  auto r = MemReader(w, 10);
  ZUNODynamicArray<int64_t> out = ReadInt64CDP2(r.get(), 2, PredictorNone, false);
  EXPECT_EQ(r->Tell(), w.size());
  return out.std();
}

// Two nibble groups each (nibble, continuation).
Bits nibbleFixed(std::vector<std::pair<int, int>> minimum, std::vector<std::pair<int, int>> maximum) {
  Bits b;
  b.put(0, 1);  // fixed layout
  for (auto [n, c] : minimum) b.put(static_cast<uint32_t>(n), 4).put(static_cast<uint32_t>(c), 1);
  for (auto [n, c] : maximum) b.put(static_cast<uint32_t>(n), 4).put(static_cast<uint32_t>(c), 1);
  return b;
}

}  // namespace

TEST(BitLength32, NibbleCodedBoundsJT10) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> groups;
    int value;
  } cases[] = {
      {"(5,0)", {{5, 0}}, 5},
      {"(15,0)", {{15, 0}}, -1},
      {"(15,1)(0,0)", {{15, 1}, {0, 0}}, 15},
      {"(10,1)(7,0)", {{10, 1}, {7, 0}}, 122},
      {"(8,0)", {{8, 0}}, -8},
      {"eight groups", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 0}}, static_cast<int>(0x87654321u)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Minimum equal to maximum: width 0, no value bits, every value the minimum.
    Bits b = nibbleFixed(c.groups, c.groups);
    EXPECT_EQ(decode32(b, 3, 10), std::vector<int>(3, c.value));
  }
}

TEST(BitLength32, FixedLayoutWidths) {
  // JT 10: minimum -2 (1110, 0), maximum 5 (0101, 0): width 3 = bit length of 7.
  Bits jt10 = nibbleFixed({{14, 0}}, {{5, 0}});
  jt10.put(0, 3).put(7, 3).put(2, 3).put(5, 3);  // -2, 5, 0, 3
  EXPECT_EQ(decode32(jt10, 4, 10), (std::vector<int>{-2, 5, 0, 3}));

  // JT 9: minimum bit count 3 with field 101 gives -3; maximum 3 bits 010 is 2; width 3.
  Bits jt9;
  jt9.put(0, 1).put(3, 6).put(3, 6).put(0b101, 3).put(0b010, 3);
  jt9.put(0, 3).put(5, 3).put(1, 3);
  EXPECT_EQ(decode32(jt9, 3, 9), (std::vector<int>{-3, 2, -2}));

  // JT 9 with 32-bit bounds: the whole unsigned span, width 32.
  Bits full;
  full.put(0, 1).put(32, 6).put(32, 6).put(0x80000000u, 32).put(0x7FFFFFFFu, 32);
  full.put(0, 32).put(0xFFFFFFFFu, 32).put(0x80000000u, 32);
  EXPECT_EQ(decode32(full, 3, 9), (std::vector<int>{INT32_MIN, INT32_MAX, 0}));
}

TEST(BitLength32, VariableLayoutWidthCarriesOver) {
  // JT 10: base 100 (0100 1, 0110 0); adjustments 7, 7, 2 make width 16; run of 1.
  Bits b;
  b.put(1, 1).put(4, 4).put(1, 1).put(6, 4).put(0, 1);
  b.put(7, 4).put(7, 4).put(2, 4).put(1, 4).put(0xFFFF, 16);   // run 1: width 16, value -1
  b.put(0, 4).put(2, 4).put(0x1234, 16).put(0x0001, 16);        // run 2: adjustment 0 keeps 16
  b.put(0, 4).put(0, 4);                                        // a run of length 0 stores nothing
  b.put(0xF, 4).put(1, 4).put(0x4000, 15);                      // adjustment -1: width 15, value -16384
  EXPECT_EQ(decode32(b, 4, 10), (std::vector<int>{99, 100 + 0x1234, 101, 100 - 16384}));
}

TEST(BitLength32, VariableLayoutJT9Fields) {
  // U(32) base -7, a = 3 (extremes -4 and 3), r = 2.
  Bits b;
  b.put(1, 1).put(static_cast<uint32_t>(-7), 32).put(3, 3).put(2, 3);
  b.put(3, 3).put(3, 3).put(1, 3);  // width 7
  b.put(3, 2).put(0x40, 7).put(0x3F, 7).put(0, 7);
  b.put(4, 3).put(0, 3);            // -4, then 0: width 3
  b.put(1, 2).put(0b111, 3);
  EXPECT_EQ(decode32(b, 4, 9), (std::vector<int>{-7 - 64, -7 + 63, -7, -8}));
}

TEST(BitLength32, RoundTrips) {
  std::mt19937 rng(12345);
  auto randomValues = [&](size_t n, int width, bool negative) {
    std::vector<int32_t> v(n);
    for (auto& x : v) {
      uint32_t r = static_cast<uint32_t>(rng());
      uint32_t mask = width >= 32 ? ~0u : (1u << width) - 1;
      x = static_cast<int32_t>(r & mask);
      if (negative && width < 32 && (rng() & 1)) x = -x;
    }
    return v;
  };
  std::vector<std::vector<int32_t>> arrays = {
      {42},                                   // one value
      std::vector<int32_t>(100, -3),          // width 0
      randomValues(37, 1, false),             // width 1
      randomValues(64, 31, false),            // width 31
      randomValues(50, 32, false),            // width 32
      {INT32_MIN, INT32_MAX, 0, -1, 1},
      randomValues(500, 9, true),
  };
  // Mixed magnitudes so that variable runs change width.
  std::vector<int32_t> mixed;
  for (int i = 0; i < 300; ++i) mixed.push_back(static_cast<int32_t>(rng() % (1u << (i % 20))) - (i % 3 == 0 ? 300 : 0));
  arrays.push_back(mixed);
  // Last word with 1 and with 32 valid bits: fixed JT 10 over {0, 1} takes 11 + count bits.
  arrays.push_back(randomValues(22, 1, false));
  arrays.push_back(randomValues(53, 1, false));
  for (auto& a : arrays)
    if (a.size() == 22 || a.size() == 53) a[0] = 0, a[1] = 1;

  struct Form { const char* name; cdp2w::Options o; } forms[] = {
      {"fixed JT 10", {10, false, 4, 4, {}}},
      {"fixed JT 9", {9, false, 4, 4, {}}},
      {"variable JT 10", {10, true, 4, 4, {}}},
      {"variable JT 10 short runs", {10, true, 4, 4, {1, 0, 3, 7}}},
      {"variable JT 9 a=2 r=1", {9, true, 2, 1, {}}},
      {"variable JT 9 a=7 r=7", {9, true, 7, 7, {}}},
      {"variable JT 9 a=3 r=5", {9, true, 3, 5, {2, 0, 31}}},
  };
  for (const Form& f : forms) {
    for (const auto& v : arrays) {
      SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(v.size()) + " values");
      Bits b = cdp2w::bitLength32(v, f.o);
      std::vector<int> expected(v.begin(), v.end());
      ASSERT_EQ(decode32(b, static_cast<int>(v.size()), f.o.major), expected);
    }
  }
}

TEST(BitLength32, CodeTextEndingEarlyLeavesZeros) {
  // Fixed JT 10 width 4 with room for two of four values.
  Bits b = nibbleFixed({{0, 0}}, {{15, 1}, {0, 0}});
  b.put(9, 4).put(3, 4).put(0xF, 4).put(0xF, 4);
  EXPECT_EQ(decode32(b, 4, 10, 16 + 8), (std::vector<int>{9, 3, 0, 0}));
  // A variable run that runs out.
  Bits v;
  v.put(1, 1).put(0, 4).put(0, 1).put(4, 4).put(3, 4).put(5, 4).put(6, 4).put(7, 4);
  EXPECT_EQ(decode32(v, 3, 10, 6 + 8 + 4 + 4), (std::vector<int>{5, 6, 0}));
}

TEST(BitLength32, StructuralFaultsStopThePacket) {
  struct Case { const char* name; Bits bits; int major; } cases[] = {
      {"JT 9 a = 0", Bits().put(1, 1).put(0, 32).put(0, 3).put(4, 3).put(0, 32), 9},
      {"JT 9 a = 1", Bits().put(1, 1).put(0, 32).put(1, 3).put(4, 3).put(0, 32), 9},
      {"JT 9 r = 0", Bits().put(1, 1).put(0, 32).put(4, 3).put(0, 3).put(0, 32), 9},
      {"width above 32", Bits().put(1, 1).put(0, 5).put(7, 4).put(7, 4).put(7, 4).put(7, 4).put(5, 4).put(1, 4).put(0, 64), 10},
      {"negative width", Bits().put(1, 1).put(0, 5).put(0xF, 4).put(1, 4).put(0, 32), 10},
      {"nine nibble groups", Bits().put(0, 1).put(0x1F, 5).put(0x1F, 5).put(0x1F, 5).put(0x1F, 5).put(0x1F, 5)
                                 .put(0x1F, 5).put(0x1F, 5).put(0x1F, 5).put(0x1E, 5).put(0, 5), 10},
      {"JT 9 bound of 33 bits", Bits().put(0, 1).put(33, 6).put(1, 6).put(0, 40), 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    cdp2w::putHeader(w, 5, 1);
    cdp2w::putCodeText(w, c.bits);
    auto r = MemReader(w, c.major);
    EXPECT_THROW(ReadInt32CDP2(r.get(), 2, PredictorNone, false), Zk_Exception);
  }
}

// 64-bit fields through the bit buffer: fixed widths from the code-text
// length, variable widths through the signed reads.
TEST(BitLength64, FieldWidthsFollowTheHalfWordLayout) {
  const uint64_t minimum = 0x0000000100000000;
  struct Case {
    const char* name;
    int width;
    std::vector<std::pair<uint64_t, int>> fields;  // each value's field (bits, width)
    std::vector<uint64_t> offsets;                 // expected value - minimum
  } cases[] = {
      {"31", 31, {{0x7FFFFFFF, 31}, {5, 31}}, {0x7FFFFFFF, 5}},
      {"32", 32, {{0x00000003, 32}, {0xFFFFFFFF, 32}}, {0x0000000300000000, 0xFFFFFFFF00000000}},
      {"40", 40, {{0x12345678, 32}, {0xAB, 8}, {1, 32}, {0x01, 8}}, {0x12345678000000AB, 0x0000000100000001}},
      {"64", 64, {{0xFEDCBA9876543210, 64}, {1, 64}}, {0xFEDCBA9876543210, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bits b;
    b.put(0, 1).put(minimum, 64).put(~uint64_t{0}, 64);  // layout, minimum, maximum (unused)
    for (auto [bits, width] : c.fields) b.put(bits, width);
    const int count = static_cast<int>(c.offsets.size());
    std::vector<int64_t> expected;
    for (uint64_t o : c.offsets) expected.push_back(static_cast<int64_t>(o + minimum));
    // The length fixes the width; a few spare bits do not change the division.
    EXPECT_EQ(decode64(b, count, 129 + c.width * count + 1), expected);
  }
}

TEST(BitLength64, VariableWidthsUseTheSignedReads) {
  const uint64_t base = 1000;
  struct Case {
    const char* name;
    std::vector<uint32_t> adjust;  // 4-bit adjustment fields
    std::vector<std::pair<uint64_t, int>> fields;
    std::vector<uint64_t> offsets;
  } cases[] = {
      {"31", {7, 7, 7, 7, 3}, {{0x40000000, 31}, {0x3FFFFFFF, 31}}, {0xFFFFFFFFC0000000, 0x3FFFFFFF}},
      // 32: the low word repeats the bit after the field (the next field's first bit, then a trailing 1).
      {"32", {7, 7, 7, 7, 4}, {{0x00000001, 32}, {0x80000000, 32}, {1, 1}}, {0x00000001FFFFFFFF, 0x80000000FFFFFFFF}},
      // 40: the last 8 bits sign-extended into the low word.
      {"40", {7, 7, 7, 7, 7, 5}, {{0x00000002, 32}, {0x80, 8}, {0x00000002, 32}, {0x7F, 8}},
       {0x00000002FFFFFF80, 0x000000020000007F}},
      {"64", {7, 7, 7, 7, 7, 7, 7, 7, 7, 1}, {{0xFFFFFFFFFFFFFFFF, 64}, {0x8000000000000000, 64}},
       {0xFFFFFFFFFFFFFFFF, 0x8000000000000000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bits b;
    b.put(1, 1).put(base, 64);  // layout, base
    for (uint32_t a : c.adjust) b.put(a, 4);
    b.put(c.offsets.size(), 4);  // one run
    for (auto [bits, width] : c.fields) b.put(bits, width);
    std::vector<int64_t> expected;
    for (uint64_t o : c.offsets) expected.push_back(static_cast<int64_t>(o + base));
    EXPECT_EQ(decode64(b, static_cast<int>(c.offsets.size())), expected);
  }
}

TEST(BitLength64, RoundTripsAndBadInput) {
  std::mt19937_64 rng(99);
  std::vector<std::vector<int64_t>> arrays = {
      {7},
      std::vector<int64_t>(40, INT64_MIN),
      {INT64_MIN, INT64_MAX, 0, -1},
  };
  std::vector<int64_t> small, wide;
  for (int i = 0; i < 200; ++i) small.push_back(static_cast<int64_t>(rng() % 5000) - 2500);
  for (int i = 0; i < 100; ++i) wide.push_back(static_cast<int64_t>(rng()));
  arrays.push_back(small);
  arrays.push_back(wide);
  for (bool variable : {false, true})
    for (const auto& v : arrays) {
      SCOPED_TRACE(std::to_string(variable) + " " + std::to_string(v.size()));
      ByteWriter w;
      cdp2w::putBitLengthPacket64(w, v, variable);
      auto r = MemReader(w, 10);
      EXPECT_EQ(ReadInt64CDP2(r.get(), 2, PredictorNone, false).std(), v);
      EXPECT_EQ(r->Tell(), w.size());
    }

  // Fewer spare bits than values make the width 0: every value is the minimum.
  Bits zeroWidth;
  zeroWidth.put(0, 1).put(77, 64).put(78, 64).put(3, 2);
  EXPECT_EQ(decode64(zeroWidth, 3, 129 + 2), (std::vector<int64_t>{77, 77, 77}));
  // A length below the header's 129 bits leaves the header itself short.
  Bits shortLength;
  shortLength.put(0, 1).put(77, 64).put(78, 63);

  Bits tooWide;
  tooWide.put(0, 1).put(0, 64).put(0, 64).put(0, 65);
  // Width 14, a run of 3: 42 value bits, 15 left in the last word.
  Bits variablePast;
  variablePast.put(1, 1).put(0, 64).put(7, 4).put(7, 4).put(0, 4).put(3, 4);
  for (auto [bits, count, length] : {std::tuple{tooWide, 1, 129 + 65}, std::tuple{variablePast, 3, -1},
                                     std::tuple{shortLength, 3, 128}}) {
    ByteWriter w;
    cdp2w::putHeader(w, count, 1);
    cdp2w::putCodeText(w, bits, length);
    auto r = MemReader(w, 10);
    EXPECT_THROW(ReadInt64CDP2(r.get(), 2, PredictorNone, false), Zk_Exception);
  }
}
