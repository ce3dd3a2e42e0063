// Version-2 packets: header cases, predictors, 64-bit values as doubles,
// chopper and move-to-front nesting, the entry points, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "Cdp2Writer.h"
#include "JTPacketDecoding.h"
#include "ZUNOException.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTMoveToFrontCodec.h"

namespace {

// Decodes one 32-bit packet and also requires the reader to stop exactly at the packet's end, so a
// decoder that returns the right values but reads too few or too many bytes still fails. A caller
// that needs the reader afterwards, or expects an exception, makes its own with MemReader.
std::vector<int> readInts(const ByteWriter& w, PredictorType p = PredictorNone, int major = 10) {
  auto r = MemReader(w, major);
  std::vector<int> out = ReadInt32CDP2(r.get(), 2, p, false).std();
  EXPECT_EQ(r->Tell(), w.size());
  return out;
}

ByteWriter bitLength(const std::vector<int32_t>& v) {
  ByteWriter w;
  cdp2w::putBitLengthPacket(w, v);
  return w;
}

// Copies the bytes with memcpy, because reading a uint64_t through a double pointer would break
// the C++ aliasing rules.
double fromBits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}
uint64_t bitsOf(double d) {
  uint64_t b;
  std::memcpy(&b, &d, 8);
  return b;
}

}  // namespace

// A count of zero or less ends the packet after its 4 bytes, with the codec byte unread. Codecs 0,
// 2 and -1 end it after 5 bytes. Both give an empty array and no exception, and the 64-bit double
// reader must stop at the same places.
TEST(Cdp2Packet, HeaderEndsEarly) {
  struct Case { const char* name; ByteWriter bytes; uint64_t consumed; } cases[] = {
      {"count 0", ByteWriter().i32(0).i8(1).i32(99), 4},
      {"count -3", ByteWriter().i32(-3).i8(1), 4},
      {"codec 0", ByteWriter().i32(5).i8(0).i32(32).u32(0), 5},
      {"codec 2", ByteWriter().i32(5).i8(2).i32(32).u32(0), 5},
      {"codec -1", ByteWriter().i32(5).i8(-1), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = MemReader(c.bytes);
    EXPECT_TRUE(ReadInt32CDP2(r.get(), 2, Lag1, false).IsEmpty());
    // The bytes written after the stopping point are there to be left alone: in "count 0", reading
    // the codec byte would move the position from 4 to 5.
    EXPECT_EQ(r->Tell(), c.consumed);
    auto r64 = MemReader(c.bytes);
    EXPECT_TRUE(ReadFloat64CDP2(r64.get(), 3, PredictorNone).IsEmpty());
    EXPECT_EQ(r64->Tell(), c.consumed);
  }
  // A null reader gives an empty array, the same result as an empty packet.
  EXPECT_TRUE(ReadInt32CDP2(nullptr, 2, PredictorNone, false).IsEmpty());
  EXPECT_TRUE(ReadInt64CDP2(nullptr, 2, PredictorNone, false).IsEmpty());
}

// The first four residuals are the values themselves; prediction starts at the fifth. Lag1 adds
// the value before: 2 + 1 = 3, then 3 + 3 = 6. Xor1 gives 5 ^ 4 = 1. StripIndex takes d as the
// value two back minus the value four back: d = 7 predicts 7 + 7 = 14, while 8 and -8 are out of
// range and predict the value two back plus 2. Ramp adds the index: 1 + 4 = 5. The two averages
// round differently: -7 / 3 gives -2, but -5 / 2 gives -3.
TEST(Cdp2Packet, PredictorExamples) {
  struct Case {
    const char* name;
    int predictor;
    std::vector<int32_t> residuals;
    std::vector<int> values;
  } cases[] = {
      {"Lag1", Lag1, {5, 1, 1, 1, 2, 3}, {5, 1, 1, 1, 3, 6}},
      {"Xor1", Xor1, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 1}},
      {"StripIndex d = 7", StripIndex, {0, 9, 7, 9, 0}, {0, 9, 7, 9, 14}},
      {"StripIndex d = 8", StripIndex, {0, 9, 8, 9, 0}, {0, 9, 8, 9, 10}},
      {"StripIndex d = -8", StripIndex, {8, 9, 0, 9, 0}, {8, 9, 0, 9, 2}},
      {"average of three", 10, {0, -3, -2, -2, 0}, {0, -3, -2, -2, -2}},
      {"average of two", 9, {0, 0, -3, -2, 0}, {0, 0, -3, -2, -3}},
      {"none", PredictorNone, {5, 1, 1, 1, 2, 3}, {5, 1, 1, 1, 2, 3}},
      {"NULL", PredictorNULL, {5, 1, 1, 1, 2, 3}, {5, 1, 1, 1, 2, 3}},
      {"Ramp", Ramp, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 5, 6}},
      {"unknown acts as Lag1", 42, {5, 1, 1, 1, 2, 3}, {5, 1, 1, 1, 3, 6}},
      {"Lag1 wraps", Lag1, {0, 0, 0, INT32_MAX, 1}, {0, 0, 0, INT32_MAX, INT32_MIN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readInts(bitLength(c.residuals), static_cast<PredictorType>(c.predictor)), c.values);
  }
}

// Mixes values near both ends of the integer range, so that differences between neighbours
// overflow. Encoder and decoder must then both wrap modulo 2^32 or 2^64 to get the input back. The
// fixed seed gives the same values on every run.
TEST(Cdp2Packet, PredictorRoundTripsInBothWidths) {
  std::mt19937_64 rng(5);
  std::vector<int32_t> v32;
  std::vector<int64_t> v64;
  for (int i = 0; i < 120; ++i) {
    int kind = i % 4;
    int32_t x = kind == 0 ? INT32_MIN + static_cast<int32_t>(rng() % 5)
                : kind == 1 ? INT32_MAX - static_cast<int32_t>(rng() % 5)
                            : static_cast<int32_t>(rng() % 2000) - 1000;
    v32.push_back(x);
    v64.push_back(kind == 0 ? INT64_MIN + static_cast<int64_t>(rng() % 5)
                  : kind == 1 ? INT64_MAX - static_cast<int64_t>(rng() % 5)
                              : static_cast<int64_t>(rng()));
  }
  // The range goes past the named predictors at both ends, so the handling of unknown numbers is
  // round-tripped too.
  for (int p = -1; p <= 11; ++p) {
    SCOPED_TRACE(p);
    ByteWriter w32;
    cdp2w::putBitLengthPacket(w32, cdp2w::residuals(v32, p), {10, true, 4, 4, {}});
    EXPECT_EQ(readInts(w32, static_cast<PredictorType>(p)), std::vector<int>(v32.begin(), v32.end()));
    ByteWriter w64;
    cdp2w::putBitLengthPacket64(w64, cdp2w::residuals(v64, p), true);
    auto r = MemReader(w64);
    EXPECT_EQ(ReadInt64CDP2(r.get(), 2, static_cast<PredictorType>(p), false).std(), v64);
  }
}

// A value that fits in 32 signed bits puts its low word into the high half of the double and zeros
// below it: 0x3FF00000 becomes 1.0. A larger one has its halves swapped. A pattern that would be a
// NaN becomes 0, which is why -1, giving 0xFFFFFFFF00000000, ends as 0. The value 2^32 is large
// enough to be swapped, so its 1 lands in the low word.
TEST(Cdp2Packet, Float64Patterns) {
  struct Case { const char* name; uint64_t value; uint64_t pattern; } cases[] = {
      {"small magnitude to the high word", 0x3FF00000, 0x3FF0000000000000},
      {"halves swapped", 0x9999999A3FB99999, 0x3FB999999999999A},
      {"zero", 0, 0},
      {"minus one", ~uint64_t{0}, 0},
      {"NaN", 0x000000007FF80000, 0},
      {"negative of small magnitude", 0xFFFFFFFF80000000, 0x8000000000000000},
      {"most negative", 0x8000000000000000, 0},
      {"2^32", 0x0000000100000000, 0x0000000000000001},
  };
  std::vector<int64_t> values;
  for (const Case& c : cases) values.push_back(static_cast<int64_t>(c.value));
  ByteWriter w;
  cdp2w::putBitLengthPacket64(w, values, false);
  auto r = MemReader(w);
  ZUNODynamicArray<double> out = ReadFloat64CDP2(r.get(), 3, PredictorNone);
  ASSERT_EQ(out.GetSize(), static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Bits are compared because == on doubles treats -0.0 and 0.0 as equal, and the
    // 0x8000000000000000 case expects exactly -0.0.
    EXPECT_EQ(bitsOf(out[static_cast<int>(i)]), cases[i].pattern);
  }
  EXPECT_EQ(fromBits(cases[1].pattern), 0.1);
}

// A chopped value is rebuilt as (high << (span - chop) | low) + bias, with the high and low parts
// each in a packet of their own.
TEST(Cdp2Packet, ChopperOverNestedPackets) {
  // chop bits 3, bias 100, span bits 8, high parts 1, 2, low parts 5, 0.
  ByteWriter w;
  cdp2w::putHeader(w, 2, 4);
  w.i8(3).i32(100).i8(8);
  cdp2w::putBitLengthPacket(w, {1, 2});
  cdp2w::putBitLengthPacket(w, {5, 0});
  // The shift is 8 - 3 = 5, so the values are (1 << 5 | 5) + 100 = 137 and (2 << 5 | 0) + 100 =
  // 164.
  EXPECT_EQ(readInts(w), (std::vector<int>{137, 164}));

  // Chop bits 0: the nested packet's values, whatever the outer count says.
  ByteWriter zero;
  cdp2w::putHeader(zero, 99, 4);
  zero.i8(0);
  cdp2w::putBitLengthPacket(zero, {-4, 5, 6});
  EXPECT_EQ(readInts(zero), (std::vector<int>{-4, 5, 6}));

  // Fewer high parts than low parts: 0 for the missing ones. A negative
  // span - chop wraps to 31 (1 << 31), and the sum wraps.
  ByteWriter odd;
  cdp2w::putHeader(odd, 3, 4);
  odd.i8(2).i32(INT32_MAX).i8(1);
  cdp2w::putBitLengthPacket(odd, {1});
  cdp2w::putBitLengthPacket(odd, {1, 7, 8});
  // (1 << 31 | 1) + 0x7FFFFFFF wraps to 0.
  EXPECT_EQ(readInts(odd), (std::vector<int>{0, static_cast<int>(0x80000006u), static_cast<int>(0x80000007u)}));

  // 64 bits: U64 bias, shift modulo 64.
  ByteWriter w64;
  cdp2w::putHeader(w64, 2, 4);
  w64.i8(4).u64(0x1000000000000000).i8(40);
  cdp2w::putBitLengthPacket64(w64, {3, -1}, false);
  cdp2w::putBitLengthPacket64(w64, {9, 0}, false);
  auto r = MemReader(w64);
  // The shift is 40 - 4 = 36. The first value is 3 << 36 | 9 plus the bias. The second is -1 <<
  // 36, or 0xFFFFFFF000000000, and adding the bias carries out of the top bit, leaving
  // 0x0FFFFFF000000000.
  EXPECT_EQ(ReadInt64CDP2(r.get(), 2, PredictorNone, false).std(),
            (std::vector<int64_t>{0x1000003000000009, static_cast<int64_t>(0x0FFFFFF000000000)}));
  EXPECT_EQ(r->Tell(), w64.size());
}

// The first symbol serves as the escape: each time it occurs, the next literal is output and put
// at the front of the list. Any other symbol minus the escape is a 1-based distance into the list,
// and the value found there moves to the front. In the first case 7 is the escape: 7, 7 give 100,
// 200; 8 is distance 1, the front value 200; 7 gives 300; 9 is distance 2 in the list 300, 200,
// 100, so 200 again.
TEST(Cdp2Packet, MoveToFront) {
  struct Case {
    const char* name;
    std::vector<int> literals, symbols, values;
  } cases[] = {
      {"Part example", {100, 200, 300}, {7, 7, 8, 7, 9}, {100, 200, 200, 300, 200}},
      {"all escapes", {4, 5, 6}, {-2, -2, -2}, {4, 5, 6}},
      {"deep reference", {1, 2, 3, 4}, {0, 0, 0, 0, 4, 4, 1, 2}, {1, 2, 3, 4, 1, 2, 2, 1}},
      {"distance outside 1..k gives 0", {1, 2}, {5, 7, 4, 5, 6}, {1, 0, 0, 2, 2}},
      {"escape with no literal left gives 0", {1}, {3, 3, 4}, {1, 0, 1}},
      {"no symbols", {1, 2}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNODynamicArray<int> lit, sym, out;
    for (int x : c.literals) lit.Add(x);
    for (int x : c.symbols) sym.Add(x);
    ZUNOJTMoveToFrontCodec<int>::MoveToFrontDecode(lit, sym, out);
    // Bad references give 0 instead of throwing. With literal {1} and symbols {3, 3, 4} the second
    // escape finds no literal and gives 0, yet the following distance 1 still gives 1, so that 0
    // was not put into the list.
    EXPECT_EQ(out.std(), c.values);
  }
  // The 64-bit form takes the distance from the low 32 bits.
  ZUNODynamicArray<int64_t> lit{10, 20}, sym{0x500000007, 0x500000007, 0x100000008}, out;
  ZUNOJTMoveToFrontCodec<int64_t>::MoveToFrontDecode(lit, sym, out);
  // The low words give 8 - 7 = 1, the front value 20. The full 64-bit difference would be negative
  // and outside the list.
  EXPECT_EQ(out.std(), (std::vector<int64_t>{10, 20, 20}));

  // As a packet: literals, then symbols, each a nested packet.
  ByteWriter w;
  cdp2w::putHeader(w, 5, 5);
  cdp2w::putBitLengthPacket(w, {100, 200, 300});
  cdp2w::putBitLengthPacket(w, {7, 7, 8, 7, 9});
  w.raw(bitLength({1, 2, 3}).bytes());  // the next packet must start where this one ends
  auto r = MemReader(w);
  EXPECT_EQ(ReadInt32CDP2(r.get(), 2, PredictorNone, false).std(), (std::vector<int>{100, 200, 200, 300, 200}));
  EXPECT_EQ(ReadInt32CDP2(r.get(), 2, PredictorNone, false).std(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(r->Tell(), w.size());
}

// The second argument of the entry points decides which array is filled. The chosen array loses
// its old contents, and the other must come back untouched.
TEST(Cdp2Tools, EntryPointsChooseArrayAndCdp) {
  // An arithmetic 64-bit packet whose escape values are a U64 list: only cdp 3 reads it.
  std::vector<cdp2w::Entry> table = {{true, 1, 0}, {false, 1, 5}};
  ByteWriter w64;
  cdp2w::putHeader(w64, 2, 3);
  // Two entries of count 1 split the range in half, so each bit picks one: 0 is the escape entry,
  // 1 is the value 5.
  cdp2w::putCodeText(w64, cdp2w::Bits().put(0, 1).put(1, 1));
  w64.raw(cdp2w::arithmeticTable(table, 10, 0, 1, 4));
  w64.i32(1).u64(0x000000003FF00000ull << 32 | 0);  // swapped on reading: 0x3FF00000
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "CodecLocal" : "Codec2Version2");
    auto r = MemReader(w64);
    ZUNODynamicArray<int> ints{1, 2};
    ZUNODynamicArray<double> doubles{9.0};
    if (local)
      jt::DecodePacket(r.get(), 1, PredictorNULL, ints, doubles);
    else
      jt::DecodePacketVersion2(r.get(), 3, PredictorNULL, ints, doubles);
    // The escape value 0x3FF00000 becomes 1.0, and the 5 goes to the high word by the same rule
    // for small values. The old 9.0 is gone.
    EXPECT_EQ(doubles.std(), (std::vector<double>{1.0, fromBits(uint64_t{5} << 32)}));
    EXPECT_EQ(ints.std(), (std::vector<int>{1, 2}));
    EXPECT_EQ(r->Tell(), w64.size());
  }

  ByteWriter w32 = bitLength({4, 4, 7, 1, 1});
  auto r = MemReader(w32);
  ZUNODynamicArray<int> ints{8};
  ZUNODynamicArray<double> doubles{9.0};
  jt::DecodePacket(r.get(), 0, Lag1, ints, doubles);
  EXPECT_EQ(ints.std(), (std::vector<int>{4, 4, 7, 1, 2}));
  EXPECT_EQ(doubles.std(), (std::vector<double>{9.0}));

  ZUNOHashList<int> hash;
  auto rh = MemReader(bitLength({4, 4, 7}));
  jt::DecodePacketIntoHashList(rh.get(), 0, PredictorNone, hash, doubles);
  // Duplicates collapse in the hash list: 4, 4, 7 leaves two entries.
  EXPECT_EQ(hash.GetSize(), 2);
  EXPECT_TRUE(hash.Contains(4) && hash.Contains(7));

  // With a null reader the output is not even cleared, so ints keeps the five values of the
  // earlier call.
  jt::DecodePacket(nullptr, 0, Lag1, ints, doubles);
  EXPECT_EQ(ints.GetSize(), 5);
}

// A packet may contain packets, so without a cap a short input could drive the recursion as deep
// as it liked. The test pins both sides of the limit: 33 packets in a chain decode and 34 throw.
TEST(Cdp2Packet, NestingIsCapped) {
  // Chopper packets with chop bits 0 each nest one more packet.
  auto chain = [](int levels) {
    ByteWriter w;
    // Starts at 1 because the bit-length packet at the end counts as a level: chain(33) is 32
    // chopper headers and one final packet.
    for (int i = 1; i < levels; ++i) {
      cdp2w::putHeader(w, 1, 4);
      w.i8(0);
    }
    cdp2w::putBitLengthPacket(w, {6});
    return w;
  };
  EXPECT_EQ(readInts(chain(33)), (std::vector<int>{6}));  // the packet and 32 nested levels
  auto r = MemReader(chain(34));
  EXPECT_THROW(ReadInt32CDP2(r.get(), 2, PredictorNone, false), Zk_Exception);
  // A failed packet leaves the count of open levels as it was.
  EXPECT_EQ(readInts(chain(33)), (std::vector<int>{6}));
}

TEST(Cdp2Packet, BadInputStopsThePacket) {
  // The last two 3-bit fields are a and then r: the three code texts hold (0, 4), (1, 4) and (5,
  // 0). Each is only 39 bits long but is paired with a count of 100,000,000, so these parameters
  // have to be refused, not used to produce values.
  cdp2w::Bits jt9a0;
  jt9a0.put(1, 1).put(0, 32).put(0, 3).put(4, 3);
  cdp2w::Bits jt9a1;
  jt9a1.put(1, 1).put(0, 32).put(1, 3).put(4, 3);
  cdp2w::Bits jt9r0;
  jt9r0.put(1, 1).put(0, 32).put(5, 3).put(0, 3);
  struct Case { const char* name; ByteWriter bytes; int major; } cases[] = {
      {"code text 0x7FFFFFFF bits over 20 bytes", ByteWriter().i32(3).i8(1).i32(0x7FFFFFFF).zeros(11), 10},
      {"value count above 2^27", ByteWriter().i32((1 << 27) + 1).i8(1).i32(0).zeros(8), 10},
      {"JT 9 a = 0", [&] { ByteWriter w; cdp2w::putHeader(w, 100000000, 1); cdp2w::putCodeText(w, jt9a0); return w; }(), 9},
      {"JT 9 a = 1", [&] { ByteWriter w; cdp2w::putHeader(w, 100000000, 1); cdp2w::putCodeText(w, jt9a1); return w; }(), 9},
      {"JT 9 r = 0", [&] { ByteWriter w; cdp2w::putHeader(w, 100000000, 1); cdp2w::putCodeText(w, jt9r0); return w; }(), 9},
      {"truncated words", [] { ByteWriter w = bitLength({1, 2, 3, 400000}); w.bytes().pop_back(); return w; }(), 10},
      {"empty buffer", ByteWriter(), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = MemReader(c.bytes, c.major);
    // Each case must end in Zk_Exception, in contrast to the early header endings, which return an
    // empty array.
    EXPECT_THROW(ReadInt32CDP2(r.get(), 2, PredictorNone, false), Zk_Exception);
  }
}

// Every proper prefix of a valid packet fails; the whole packet decodes.
TEST(Cdp2Packet, TruncationSweep) {
  std::vector<std::pair<const char*, ByteWriter>> packets;
  packets.push_back({"bit-length", bitLength({5, -7, 1000, 3, 3, 3})});
  {
    ByteWriter w;
    cdp2w::putHeader(w, 2, 4);
    w.i8(3).i32(100).i8(8);
    cdp2w::putBitLengthPacket(w, {1, 2});
    cdp2w::putBitLengthPacket(w, {5, 0});
    packets.push_back({"chopper", w});
  }
  {
    ByteWriter w;
    cdp2w::putHeader(w, 5, 5);
    cdp2w::putBitLengthPacket(w, {100, 200, 300});
    cdp2w::putBitLengthPacket(w, {7, 7, 8, 7, 9});
    packets.push_back({"move-to-front", w});
  }
  {
    std::vector<cdp2w::Entry> table = {{false, 1, 10}, {false, 1, 20}, {false, 1, 30}, {true, 1, 0}};
    ByteWriter w;
    cdp2w::putHeader(w, 4, 3);
    // Four entries of count 1 split the range in quarters, so two bits pick an entry: 11, 00, 01,
    // 11 are escape, 10, 20, escape. The nested packet supplies the two escape values.
    cdp2w::putCodeText(w, cdp2w::Bits().put(0b11000111, 8));
    w.raw(cdp2w::arithmeticTable(table, 10, 10, 1, 5));
    cdp2w::putBitLengthPacket(w, {-1, -2});
    packets.push_back({"arithmetic with nested escapes", w});
  }
  for (const auto& [name, packet] : packets) {
    SCOPED_TRACE(name);
    // This also checks that the packet is used to its last byte. With spare bytes at the end, the
    // longest prefixes would decode and the sweep below would fail.
    EXPECT_NO_THROW(readInts(packet));
    // Runs from the empty buffer to one byte short of the whole packet, so the cut falls inside
    // every field, nested headers included.
    for (size_t n = 0; n < packet.size(); ++n) {
      ByteWriter prefix;
      prefix.raw(packet.bytes().data(), n);
      auto r = MemReader(prefix);
      EXPECT_THROW(ReadInt32CDP2(r.get(), 2, PredictorNone, false), Zk_Exception) << n << " bytes";
    }
  }
}
