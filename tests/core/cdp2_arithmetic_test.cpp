// Arithmetic packets (codec type 3): the context table layout, a code text
// that is plain symbol indices, round trips through a 16-bit range encoder,
// the escape lists chosen by cdp, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ArithmeticCodecState.h"
#include "Cdp2Writer.h"
#include "ZUNOException.h"
#include "ZUNOJTArithmeticCodec2.h"
#include "ZUNOJTCDP.h"

using cdp2w::Bits;
using cdp2w::Entry;

namespace {

// Header, code text, table; the escape list is appended by the caller.
ByteWriter arithmeticPacket(int count, const Bits& codeText, const std::vector<uint8_t>& table) {
  ByteWriter w;
  cdp2w::putHeader(w, count, 3);
  cdp2w::putCodeText(w, codeText);
  w.raw(table);
  return w;
}

// 2^k entries of occurrence 1: each symbol is its k-bit index in the code text.
Bits indexBits(const std::vector<int>& symbols, int k) {
  Bits b;
  for (int s : symbols) b.put(static_cast<uint32_t>(s), k);
  return b;
}

}  // namespace

TEST(ArithmeticTable, JT10ExampleTakesTenBytes) {
  Bits t;
  t.put(2, 16)    // entry count
      .put(3, 6)  // occurrence-count bits
      .put(4, 7)  // value bits
      .put(10, 32)                         // minimum
      .put(0, 1).put(5, 3).put(1, 4)       // symbol bit 0, occurrence 5, value 1
      .put(1, 1).put(2, 3).put(0, 4);      // escape, occurrence 2, value 0
  ASSERT_EQ(t.size(), 77u);
  ByteWriter w;
  w.raw(t.bytes()).u8(0x5A);
  auto r = MemReader(w, 10);
  ZUNOJTProbabilityContext2<int> c;
  EXPECT_TRUE(ZUNOJTArithmeticCodec2<int>::ReadProbabilityContextTable(r.get(), c));
  EXPECT_EQ(r->Tell(), 10u);
  ASSERT_EQ(c.GetEntryCount(), 2);
  EXPECT_EQ(c.GetTotal(), 7u);
  struct { int symbol; uint32_t occurrence, cumulative; int value; } expected[] = {{0, 5, 0, 11}, {-2, 2, 5, 10}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(c.GetEntry(i).symbol, expected[i].symbol);
    EXPECT_EQ(c.GetEntry(i).occurrenceCount, expected[i].occurrence);
    EXPECT_EQ(c.GetEntry(i).cumulativeCount, expected[i].cumulative);
    EXPECT_EQ(c.GetEntry(i).value, expected[i].value);
  }
}

TEST(ArithmeticTable, JT9SymbolsAndWideFields) {
  Bits t;
  t.put(3, 16).put(2, 6).put(40, 6).put(33, 6).put(static_cast<uint32_t>(-5), 32);  // count, s, c, v, minimum
  t.put(0, 2).put(1, 40).put(7, 33);                                              // stored 0: escape
  t.put(3, 2).put(uint64_t{0xFF00000002}, 40).put(uint64_t{0x1FFFFFFFF}, 33);     // wide fields keep their low 32 bits
  t.put(2, 2).put(0, 40).put(0, 33);
  ByteWriter w;
  w.raw(t.bytes());
  auto r = MemReader(w, 9);
  ZUNOJTProbabilityContext2<int64_t> c;
  EXPECT_FALSE(ZUNOJTArithmeticCodec2<int64_t>::ReadProbabilityContextTable(r.get(), c));
  EXPECT_EQ(r->Tell(), w.size());
  ASSERT_EQ(c.GetEntryCount(), 3);
  EXPECT_EQ(c.GetEntry(0).symbol, -2);
  EXPECT_EQ(c.GetEntry(0).value, 2);
  EXPECT_EQ(c.GetEntry(1).symbol, 1);
  EXPECT_EQ(c.GetEntry(1).occurrenceCount, 2u);
  EXPECT_EQ(c.GetEntry(1).value, -6);  // 0xFFFFFFFF - 5, a 32-bit sum widened with its sign
  EXPECT_EQ(c.GetEntry(2).symbol, 0);
}

TEST(Arithmetic, CodeTextOfSymbolIndices) {
  // Four entries of occurrence 1 (k = 2); values 10, 20, 30, 40 from minimum 10.
  std::vector<Entry> plain = {{false, 1, 10}, {false, 1, 20}, {false, 1, 30}, {false, 1, 40}};
  std::vector<int> symbols = {3, 0, 2, 2, 1, 0, 3, 3, 1};
  for (int major : {9, 10}) {
    SCOPED_TRACE(major);
    ByteWriter w = arithmeticPacket(static_cast<int>(symbols.size()), indexBits(symbols, 2),
                                    cdp2w::arithmeticTable(plain, major, 10, 1, 5, 3));
    if (major == 9) w.i32(0);  // JT 9 with cdp 2 always carries the escape packet (here empty)
    w.u8(0xEE);                // next field
    auto r = MemReader(w, major);
    EXPECT_EQ(ReadInt32CDP2(r.get(), 2, PredictorNone, false).std(),
              (std::vector<int>{40, 10, 30, 30, 20, 10, 40, 40, 20}));
    EXPECT_EQ(r->Tell(), w.size() - 1);
  }
}

TEST(Arithmetic, EscapeValuesByCdp) {
  // Entry 3 is the escape; escapes take their values strictly in order.
  std::vector<Entry> table = {{false, 1, 10}, {false, 1, 20}, {false, 1, 30}, {true, 1, 0}};
  std::vector<int> symbols = {3, 0, 3, 1, 3, 2};
  auto packet = [&](int major) {
    return arithmeticPacket(static_cast<int>(symbols.size()), indexBits(symbols, 2),
                            cdp2w::arithmeticTable(table, major, 10, 1, 5, 3));
  };
  // cdp 0: I32 count and I32 values.
  ByteWriter w0 = packet(10);
  w0.i32(3).i32(-1).i32(-2).i32(-3);
  auto r0 = MemReader(w0);
  EXPECT_EQ(ReadInt32CDP2(r0.get(), 0, PredictorNone, false).std(), (std::vector<int>{-1, 10, -2, 20, -3, 30}));
  EXPECT_EQ(r0->Tell(), w0.size());

  // cdp 2: a nested packet (bit-length) in both versions; the 64-bit packet nests a 64-bit one.
  for (int major : {9, 10}) {
    ByteWriter w2 = packet(major);
    cdp2w::putBitLengthPacket(w2, {-1, -2, -3}, {major, false, 4, 4, {}});
    auto r2 = MemReader(w2, major);
    EXPECT_EQ(ReadInt32CDP2(r2.get(), 2, PredictorNone, false).std(), (std::vector<int>{-1, 10, -2, 20, -3, 30}));
    EXPECT_EQ(r2->Tell(), w2.size());
  }
  ByteWriter w64 = packet(10);
  cdp2w::putBitLengthPacket64(w64, {-1, INT64_MAX, 5}, false);
  auto r64 = MemReader(w64);
  EXPECT_EQ(ReadInt64CDP2(r64.get(), 2, PredictorNone, false).std(),
            (std::vector<int64_t>{-1, 10, INT64_MAX, 20, 5, 30}));

  // cdp 3: I32 count and U64 values, halves swapped unless the word order is kept.
  for (bool keep : {false, true}) {
    ByteWriter w3 = packet(10);
    w3.i32(3).u64(0x1111111122222222).u64(0x0000000100000000).u64(7);
    auto r3 = MemReader(w3);
    std::vector<int64_t> expected = keep ? std::vector<int64_t>{0x1111111122222222, 10, 0x0000000100000000, 20, 7, 30}
                                         : std::vector<int64_t>{0x2222222211111111, 10, 1, 20, 0x0000000700000000, 30};
    EXPECT_EQ(ReadInt64CDP2(r3.get(), 3, PredictorNone, keep).std(), expected);
    EXPECT_EQ(r3->Tell(), w3.size());
  }

  // Any other cdp has no escape list: an escape symbol stops the packet.
  ByteWriter w5 = packet(10);
  auto r5 = MemReader(w5);
  EXPECT_THROW(ReadInt32CDP2(r5.get(), 5, PredictorNone, false), Zk_Exception);
  // More escape symbols than values: the packet stops instead of reading past the list.
  ByteWriter wShort = packet(10);
  wShort.i32(2).i32(-1).i32(-2);
  auto rShort = MemReader(wShort);
  EXPECT_THROW(ReadInt32CDP2(rShort.get(), 0, PredictorNone, false), Zk_Exception);
}

TEST(Arithmetic, RangeCoderRoundTrips) {
  std::mt19937 rng(2024);
  struct Table { const char* name; std::vector<Entry> entries; };
  std::vector<Table> tables;
  tables.push_back({"dominant", {{false, 900, 0}, {false, 3, 1}, {false, 1, 2}, {true, 2, 0}}});
  tables.push_back({"single", {{false, 5, 77}}});
  std::vector<Entry> many;  // 300 entries, rare ones and an escape in the middle
  for (int i = 0; i < 300; ++i) many.push_back({i == 150, static_cast<uint32_t>(i % 7 == 0 ? 40 : 1 + i % 3), i * 3 - 50});
  tables.push_back({"300 entries", many});
  std::vector<Entry> twenty;  // a small total against many symbols: the lookup is memoised
  for (int i = 0; i < 20; ++i) twenty.push_back({i == 19, static_cast<uint32_t>(1 + i % 3), 1000 - i});
  tables.push_back({"20 entries, total 39", twenty});
  tables.push_back({"near 2^14 total", {{false, 16000, 1}, {false, 1, 2}, {true, 300, 0}, {false, 50, 3}}});

  for (const Table& t : tables) {
    for (int major : {9, 10}) {
      SCOPED_TRACE(std::string(t.name) + " JT " + std::to_string(major));
      // Draw symbols by weight.
      std::vector<uint32_t> cum(1, 0);
      for (const Entry& e : t.entries) cum.push_back(cum.back() + e.occurrence);
      std::vector<int> symbols;
      std::vector<int> expected;
      std::vector<int> escapes;
      for (int i = 0; i < 3000; ++i) {
        uint32_t x = static_cast<uint32_t>(rng()) % cum.back();
        int s = static_cast<int>(std::upper_bound(cum.begin(), cum.end(), x) - cum.begin()) - 1;
        symbols.push_back(s);
        if (t.entries[static_cast<size_t>(s)].escape) {
          escapes.push_back(static_cast<int>(rng()));
          expected.push_back(escapes.back());
        } else {
          expected.push_back(t.entries[static_cast<size_t>(s)].value);
        }
      }
      ByteWriter w = arithmeticPacket(static_cast<int>(symbols.size()), cdp2w::arithmeticCodeText(t.entries, symbols),
                                      cdp2w::arithmeticTable(t.entries, major, -50, 14, 11, 2));
      // JT 10 takes a plain list (cdp 0) when the table has an escape entry;
      // JT 9 marks no escape entry and always nests a packet (cdp 2).
      bool hasEscape = std::any_of(t.entries.begin(), t.entries.end(), [](const Entry& e) { return e.escape; });
      if (major == 10 && hasEscape) {
        w.i32(static_cast<int32_t>(escapes.size()));
        for (int e : escapes) w.i32(e);
      } else if (major == 9) {
        cdp2w::putBitLengthPacket(w, std::vector<int32_t>(escapes.begin(), escapes.end()), {9, true, 5, 3, {}});
      }
      auto r = MemReader(w, major);
      ASSERT_EQ(ReadInt32CDP2(r.get(), major == 10 ? 0 : 2, PredictorNone, false).std(), expected);
      EXPECT_EQ(r->Tell(), w.size());
    }
  }
}

TEST(Arithmetic, BadInput) {
  auto expectThrow = [](const ByteWriter& w, int major, CDP cdp) {
    auto r = MemReader(w, major);
    EXPECT_THROW(ReadInt32CDP2(r.get(), cdp, PredictorNone, false), Zk_Exception);
  };
  {
    SCOPED_TRACE("total 65536: no division by its low 16 bits");
    std::vector<Entry> e = {{false, 32768, 1}, {false, 32768, 2}};
    expectThrow(arithmeticPacket(4, indexBits({0, 1, 0, 1}, 1), cdp2w::arithmeticTable(e, 10, 0, 17, 2)), 10, 2);
  }
  {
    SCOPED_TRACE("entry count beyond the bytes left");
    Bits t;
    t.put(65535, 16).put(20, 6).put(20, 7).put(0, 32);
    expectThrow(arithmeticPacket(4, indexBits({0}, 1), t.bytes()), 10, 2);
  }
  {
    SCOPED_TRACE("escape list count beyond the bytes left");
    std::vector<Entry> e = {{true, 1, 0}, {false, 1, 2}};
    ByteWriter w = arithmeticPacket(2, indexBits({0, 0}, 1), cdp2w::arithmeticTable(e, 10, 0, 1, 2));
    w.i32(0x10000000).i32(1);
    expectThrow(w, 10, 0);
  }
  {
    SCOPED_TRACE("table cut short");
    std::vector<Entry> e = {{false, 1, 1}, {false, 1, 2}};
    std::vector<uint8_t> table = cdp2w::arithmeticTable(e, 10, 0, 1, 2);
    table.pop_back();
    expectThrow(arithmeticPacket(2, indexBits({0, 1}, 1), table), 10, 2);
  }
  {
    // A count no entry covers takes escape values; with none left the packet stops.
    SCOPED_TRACE("uncovered count without escapes");
    std::vector<Entry> e = {{false, 0, 1}, {false, 0, 2}};
    expectThrow(arithmeticPacket(2, indexBits({1, 1}, 16), cdp2w::arithmeticTable(e, 10, 0, 1, 2)), 10, 2);
  }
}

TEST(Arithmetic, SingleEntryNeedsNoCodeText) {
  std::vector<Entry> one = {{false, 3, 9}};
  ByteWriter w = arithmeticPacket(1000, Bits(), cdp2w::arithmeticTable(one, 10, 0, 2, 4));
  auto r = MemReader(w);
  EXPECT_EQ(ReadInt32CDP2(r.get(), 2, PredictorNone, false).std(), std::vector<int>(1000, 9));
  EXPECT_EQ(r->Tell(), w.size());
}

// The renormalisation done at once equals the bit-by-bit steps of the
// layout (settle equal leading bits, then undo the straddle one bit at a
// time) on random decoder states, code words and word supplies.
TEST(Arithmetic, RenormaliseMatchesTheStepwiseRule) {
  struct Supply {
    std::vector<uint32_t> words;
    size_t next = 0;
    bool operator()(uint32_t& word, int32_t& bits) {
      if (next >= words.size()) return false;
      word = words[next++];
      bits = 32;
      return true;
    }
  };
  // The layout's rule, one settled or straddle bit per step.
  auto stepwise = [](ArithmeticCodecState& s, Supply& supply) {
    for (;;) {
      if (((s.low ^ s.high) & 0x8000u) == 0) {
      } else if ((s.low & 0x4000u) != 0 && (s.high & 0x4000u) == 0) {
        s.code ^= 0x4000u;
        s.low &= 0x3FFFu;
        s.high |= 0x4000u;
      } else {
        return;
      }
      s.low = static_cast<uint16_t>(s.low << 1);
      s.high = static_cast<uint16_t>((s.high << 1) | 1u);
      s.FeedCode(1, supply);
    }
  };
  std::mt19937 rng(7);
  for (int trial = 0; trial < 200000; ++trial) {
    ArithmeticCodecState a;
    uint16_t x = static_cast<uint16_t>(rng()), y = static_cast<uint16_t>(rng());
    // Sharing leading bits and straddling are what matter: make them common.
    if (trial % 3 == 0) y = static_cast<uint16_t>((x & 0xFF00u) | (y & 0xFFu));
    if (trial % 5 == 0) x = static_cast<uint16_t>(0x4000u | (x & 0x3FFFu)), y = static_cast<uint16_t>(0x8000u | (y & 0x3FFFu));
    a.low = std::min(x, y);
    a.high = std::max(x, y);
    a.code = static_cast<uint16_t>(rng());
    a.bitBuffer = rng();
    a.bitsLeft = static_cast<int32_t>(rng() % 34) - 1;  // -1 .. 32
    if (a.bitsLeft < 32) a.bitBuffer &= a.bitsLeft > 0 ? ~0u << (32 - a.bitsLeft) : 0u;
    Supply s1;
    for (int i = static_cast<int>(rng() % 3); i > 0; --i) s1.words.push_back(rng());
    Supply s2 = s1;
    ArithmeticCodecState b = a;
    stepwise(a, s1);
    b.Renormalise(s2);
    ASSERT_EQ(a.low, b.low) << trial;
    ASSERT_EQ(a.high, b.high) << trial;
    ASSERT_EQ(a.code, b.code) << trial;
    ASSERT_EQ(a.bitsLeft, b.bitsLeft) << trial;
    ASSERT_EQ(a.bitBuffer, b.bitBuffer) << trial;
    ASSERT_EQ(s1.next, s2.next) << trial;
  }
}

// The code text is its words' bits in order, then zeros: the bits of the
// last word past the length still count, and after the last word come zeros.
TEST(Arithmetic, BitsPastTheLengthAndPastTheWords) {
  // Four entries of occurrence 1: each symbol is its 2-bit index.
  std::vector<Entry> four = {{false, 1, 10}, {false, 1, 20}, {false, 1, 30}, {false, 1, 40}};
  std::vector<int> symbols = {3, 1, 2, 0, 3, 3, 1, 2, 0, 1, 2, 3, 1, 1, 2, 3};  // 32 bits: one full word
  std::vector<int> expected;
  for (int s : symbols) expected.push_back(10 * (s + 1));
  for (int i = 0; i < 5; ++i) expected.push_back(10);  // zeros after the word: index 0
  for (int length : {1, 8, 31, 32}) {
    SCOPED_TRACE(length);
    ByteWriter w;
    cdp2w::putHeader(w, static_cast<int>(expected.size()), 3);
    cdp2w::putCodeText(w, indexBits(symbols, 2), length);
    w.raw(cdp2w::arithmeticTable(four, 10, 10, 1, 5));
    auto r = MemReader(w);
    EXPECT_EQ(ReadInt32CDP2(r.get(), 2, PredictorNone, false).std(), expected);
    EXPECT_EQ(r->Tell(), w.size());
  }
}

// The window reads the words' bits, then zeros, in takes of 0 to 31 bits.
TEST(Arithmetic, CodeTextWindowTakes) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 200; ++trial) {
    const int count = static_cast<int>(rng() % 5);
    std::vector<uint32_t> words(static_cast<size_t>(count) + 2, 0);
    for (int i = 0; i < count; ++i) words[static_cast<size_t>(i)] = rng();
    auto bitAt = [&](uint64_t p) {
      return p < 32u * static_cast<uint64_t>(count) ? (words[p / 32] >> (31 - p % 32)) & 1u : 0u;
    };
    CodeTextWindow window(words.data(), count);
    uint64_t at = 0;
    while (at < 32u * static_cast<uint64_t>(count) + 80) {
      const int n = static_cast<int>(rng() % 32);
      uint32_t want = 0;
      for (int i = 0; i < n; ++i) want = (want << 1) | bitAt(at + static_cast<uint64_t>(i));
      ASSERT_EQ(window.Take(n), want) << "trial " << trial << " at " << at << " n " << n;
      at += static_cast<uint64_t>(n);
    }
  }
}

// Narrowing without a division equals the layout's floor(range * bound /
// total16), and the count's reciprocal division equals dividing by the
// settled range, on random and extreme registers, bounds and totals.
TEST(Arithmetic, ScaledNarrowingAndReciprocalCount) {
  std::mt19937 rng(5);
  auto pick16 = [&](uint32_t lo) {
    static const uint32_t edges[] = {0, 1, 2, 0x3FFF, 0x4000, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
    uint32_t v = rng() % 3 ? rng() & 0xFFFFu : edges[rng() % 9];
    return std::max(v, lo);
  };
  for (int trial = 0; trial < 300000; ++trial) {
    const uint32_t t16 = std::max(1u, pick16(1));
    const uint32_t c = pick16(0), end = pick16(0);
    ArithmeticCodecState s;
    s.low = static_cast<uint16_t>(pick16(0));
    s.high = static_cast<uint16_t>(std::max<uint32_t>(s.low, pick16(0)));
    s.code = static_cast<uint16_t>(rng());
    const uint32_t range = static_cast<uint32_t>(s.high) - s.low + 1u;
    const uint16_t wantLow = static_cast<uint16_t>(s.low + c * range / t16);
    const uint16_t wantHigh = static_cast<uint16_t>(s.low + end * range / t16 - 1u);
    if (wantHigh < wantLow) {
      EXPECT_THROW(s.UpdateScaled(ArithmeticCodecState::ScaleBound(c, t16), ArithmeticCodecState::ScaleBound(end, t16)),
                   Zk_Exception);
      continue;
    }
    s.UpdateScaled(ArithmeticCodecState::ScaleBound(c, t16), ArithmeticCodecState::ScaleBound(end, t16));
    ASSERT_EQ(s.low, wantLow) << trial;
    ASSERT_EQ(s.high, wantHigh) << trial;
    const uint32_t narrowed = static_cast<uint32_t>(s.high) - s.low + 1u;
    bool flip;
    RangeDivisor divisor;
    divisor.Set(narrowed, s.Settle(flip));
    const uint32_t settled = static_cast<uint32_t>(s.high) - s.low + 1u;
    for (uint32_t n : {0u, 1u, settled - 1u, settled, 0xFFFFFFFFu, static_cast<uint32_t>(rng()),
                       (0xFFFFFFFFu / settled) * settled, (0xFFFFFFFFu / settled) * settled - 1u})
      ASSERT_EQ(divisor.Divide(n), n / settled) << trial << " n " << n << " range " << settled;
  }
}
