// Version-1 packets (JT 8 and 9): null, bit-length, Huffman and arithmetic
// codecs, context tables, out-of-band values, predictors and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <queue>
#include <random>
#include <string>

#include "Cdp1Writer.h"
#include "JTPacketDecoding.h"
#include "ZUNOException.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTHuffCodec.h"
#include "ZUNOJTProbabilityContext.h"

using cdp1w::Entry;
using cdp2w::Bits;

namespace {

// Carries everything a test can observe of one decode: both output arrays, and the reader's
// position afterwards, which shows whether the decoder read exactly the bytes of the packet.
struct Decoded {
  std::vector<int> ints;
  std::vector<double> doubles;
  uint64_t consumed;
};

// Runs DecodeCDPVersion1 over the bytes of w. The two optional vectors become the content of the
// output arrays before the call, so a test can tell an array that was replaced from one that was
// left untouched.
Decoded decode(const ByteWriter& w, CDP cdp, int predictor, int major = 9, std::vector<int> ints = {},
               std::vector<double> doubles = {}) {
  auto r = MemReader(w, major);
  ZUNODynamicArray<int> i;
  ZUNODynamicArray<double> d;
  for (int x : ints) i.Add(x);
  for (double x : doubles) d.Add(x);
  // The predictor travels as a plain int up to this cast so that tests can pass numbers with no
  // named predictor, such as 77.
  DecodeCDPVersion1(r.get(), cdp, static_cast<PredictorType>(predictor), i, d);
  return {i.std(), d.std(), r->Tell()};
}

// Decodes with cdp 0 and also expects the packet to be read to its last byte. Every test that uses
// this helper therefore checks the packet's length as well as its values.
std::vector<int> ints(const ByteWriter& w, int predictor = PredictorNULL, int major = 9) {
  Decoded d = decode(w, 0, predictor, major);
  EXPECT_EQ(d.consumed, w.size());
  return d.ints;
}

// Code bits of a symbol sequence from a code table ("0", "11", ...).
Bits codeBits(const std::vector<std::string>& codes) {
  Bits b;
  for (const std::string& c : codes)
    for (char ch : c) b.put(ch == '1' ? 1 : 0, 1);
  return b;
}

}  // namespace

TEST(Cdp1Null, WordsAndPredictors) {
  // The output arrives holding 1 and 2, and an empty packet must leave it empty: decoding replaces
  // the caller's ints and does not append to them.
  EXPECT_TRUE(decode(cdp1w::int32Null({}), 0, Lag1, 9, {1, 2}).ints.empty());
  // The first four values pass through as stored. Prediction starts with the fifth, where Lag1
  // adds the value before it: 3 + 40 = 43.
  EXPECT_EQ(ints(cdp1w::int32Null({10, 20, 30, 40, 3}), Lag1), (std::vector<int>{10, 20, 30, 40, 43}));
  EXPECT_EQ(ints(cdp1w::int32Null({10, 20, 30, 40, 3}), PredictorNULL), (std::vector<int>{10, 20, 30, 40, 3}));
  // Version-1 output: -1 and 9 to 11 act as Lag1; only NULL means none.
  for (int p : {-1, 9, 10, 11, 0, 77}) {
    SCOPED_TRACE(p);
    // The fifth value is 5 + 4 = 9 and the sixth 6 + 9 = 15. The sixth shows that the prediction
    // uses the values already restored, not the stored residuals.
    EXPECT_EQ(ints(cdp1w::int32Null({1, 2, 3, 4, 5, 6}), p), (std::vector<int>{1, 2, 3, 4, 9, 15}));
  }
  // r holds the stored residuals, v the restored values. For the fifth value, StripIndex takes d =
  // v[2] - v[0]: with d = 7 it predicts 7 + 7 = 14, but d = 8 or -8 is outside the open range and
  // it predicts v[2] + 2, giving 10 and 2. Stride1 gives 5 + (5 - 0) + 1 = 11, Stride2 4 + (4 - 1)
  // + 1 = 8, Ramp adds the index, and Xor1 and Xor2 give 5 ^ 4 = 1 and 5 ^ 3 = 6. The last case
  // needs 32-bit wraparound.
  struct Case { const char* name; int predictor; std::vector<int32_t> r; std::vector<int> v; } cases[] = {
      {"StripIndex d = 7", StripIndex, {0, 0, 7, 0, 0}, {0, 0, 7, 0, 14}},
      {"StripIndex d = 8", StripIndex, {0, 0, 8, 0, 0}, {0, 0, 8, 0, 10}},
      {"StripIndex d = -8", StripIndex, {8, 0, 0, 0, 0}, {8, 0, 0, 0, 2}},
      {"Stride1", Stride1, {0, 0, 0, 5, 1}, {0, 0, 0, 5, 11}},
      {"Stride2", Stride2, {1, 0, 4, 0, 1}, {1, 0, 4, 0, 8}},
      {"Lag2", Lag2, {1, 2, 3, 4, 1}, {1, 2, 3, 4, 4}},
      {"Ramp", Ramp, {0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 5, 6}},
      {"Xor1", Xor1, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 1}},
      {"Xor2", Xor2, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}},
      {"wraps", Lag1, {0, 0, 0, INT32_MAX, 1}, {0, 0, 0, INT32_MAX, INT32_MIN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ints(cdp1w::int32Null(c.r), c.predictor), c.v);
  }
}

TEST(Cdp1Float64, LayoutsAndPredictors) {
  // JT 8 carries the table count even with the null codec; JT 9 only the codec byte and the words.
  ByteWriter jt8 = cdp1w::float64Packet(8, 0, {}, 0, {}, Bits(), 0, {0xFFFFFFFFu, 1, 2, 3, 4});
  ByteWriter jt9 = cdp1w::float64Packet(9, 0, {}, 0, {}, Bits(), 0, {0xFFFFFFFFu, 1, 2, 3, 4});
  // One codec byte, a four-byte word count and five words of four bytes each. No table count or
  // other field may appear between them.
  EXPECT_EQ(jt9.size(), 1u + 4 + 20);
  for (auto [major, packet] : {std::pair{8, &jt8}, std::pair{9, &jt9}}) {
    SCOPED_TRACE(major);
    // The word 0xFFFFFFFF must come out as 4294967295.0 and not as -1, so the words are taken as
    // unsigned before they become doubles.
    Decoded d = decode(*packet, 1, PredictorNULL, major, {7});
    EXPECT_EQ(d.consumed, packet->size());
    EXPECT_EQ(d.doubles, (std::vector<double>{4294967295.0, 1, 2, 3, 4}));
    EXPECT_EQ(d.ints, std::vector<int>{7});  // ints untouched
    // Lag1 in single precision: 4294967296.0f + 4 for the fifth.
    EXPECT_EQ(decode(*packet, 1, Lag1, major).doubles, (std::vector<double>{4294967295.0, 1, 2, 3, 7}));
    // -1 acts as Lag1 too; the Xor predictors leave doubles as they were.
    EXPECT_EQ(decode(*packet, 1, PredictorNone, major).doubles[4], 7.0);
    EXPECT_EQ(decode(*packet, 1, Xor1, major, {}, {9.5}).doubles, std::vector<double>{9.5});
  }
  // Single-precision predictions: StripIndex with d inside (-8, 8) and outside.
  ByteWriter strip = cdp1w::float64Packet(9, 0, {}, 0, {}, Bits(), 0, {0, 0, 5, 0, 1, 0, 20, 0, 1});
  // Fifth value: d = 5 - 0 lies inside, so 5 + 5 + 1 = 11. Seventh: d = 11 - 5 = 6, so 11 + 6 + 20
  // = 37. Ninth: d = 37 - 11 = 26 lies outside, so 37 + 2 + 1 = 40.
  EXPECT_EQ(decode(strip, 1, StripIndex, 9).doubles, (std::vector<double>{0, 0, 5, 0, 11, 0, 37, 0, 40}));
}

TEST(Cdp1Float64, ContextTablesStayInTheirContext) {
  // Two tables; the stored next-context fields (1) are ignored, so decoding
  // starts in context 0 and stays there. Bit-length symbols are looked up in context 0.
  std::vector<std::vector<cdp1w::FloatEntry>> tables = {{{2, 1, 0.25, 1}, {4, 1, 0.5, 1}, {-2, 1, 0, 1}},
                                                        {{2, 1, 99.0, 0}}};
  // Symbol 2 is in both tables, with 0.25 in the first and 99.0 in the second. A decoder that
  // followed the next-context field would betray itself with a 99.0 in the output.
  for (int major : {8, 9}) {
    SCOPED_TRACE(major);
    // Traced in order: 2 gives 0.25, 4 gives 0.5, 2 gives 0.25, the escape -2 takes -7.0, 3 gives
    // nothing, the next escape takes -8.0, and the last escape finds the count of two used up and
    // adds nothing.
    Bits code = cdp1w::bitLengthV1({2, 4, 2, -2, 3, -2, -2});  // 3 is in no table: nothing appended
    ByteWriter w = cdp1w::float64Packet(major, 1, tables, 2, {-7.0, -8.0, -9.0}, code, 7);
    Decoded d = decode(w, 1, PredictorNULL, major);
    EXPECT_EQ(d.consumed, w.size());
    // The out-of-band count (2) bounds the escapes; the list's third value is never used.
    EXPECT_EQ(d.doubles, (std::vector<double>{0.25, 0.5, 0.25, -7.0, -8.0}));
  }
  // An out-of-band count above the list's length serves only what is there.
  ByteWriter shortList = cdp1w::float64Packet(9, 1, tables, 5, {-7.0}, cdp1w::bitLengthV1({-2, -2, 2}), 3);
  // The first escape takes -7.0, the second finds the list empty and adds nothing, and decoding
  // still goes on to symbol 2, which gives 0.25.
  EXPECT_EQ(decode(shortList, 1, PredictorNULL, 9).doubles, (std::vector<double>{-7.0, 0.25}));
}

// The width starts at 0 and persists from value to value. A 0 bit keeps it. A 1 bit opens a
// change: the next bit gives the direction, each repetition of that bit moves the width by 2, and
// the opposite bit ends the run. The value follows in two's complement at the new width, so
// 1,1,0,1,1 means width 2 and bits 11, which is -1.
TEST(Cdp1BitLength, PrefixRules) {
  struct Case { const char* name; std::vector<int> bits; std::vector<int> values; } cases[] = {
      {"single 0 at width 0: one value", {0}, {0}},
      {"1,1,0 adds 2, value 11", {1, 1, 0, 1, 1}, {-1}},
      {"1,1,1,0 adds 4", {1, 1, 1, 0, 0, 1, 1, 1}, {7}},
      {"1,0,1 subtracts 2", {1, 1, 1, 0, 1, 0, 0, 0, /**/ 1, 0, 1, 1, 0}, {-8, -2}},
      {"1,0,0,1 subtracts 4", {1, 1, 1, 0, 0, 0, 0, 0, /**/ 1, 0, 0, 1}, {0, 0}},
      {"0 keeps the width", {1, 1, 0, 0, 1, /**/ 0, 1, 0, /**/ 0, 1, 1}, {1, -2, -1}},
      {"the end inside a value drops it", {1, 1, 0, 0, 1, 0, 1}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bits b;
    for (int bit : c.bits) b.put(static_cast<uint32_t>(bit), 1);
    // The announced count of 999 matches none of the cases. The values end where the code bits
    // end, whatever the count says.
    EXPECT_EQ(ints(cdp1w::int32BitLength(b, 999)), c.values);
  }
}

// Encodes with the writer and decodes again. By the prefix rule a zero at width 0 costs a single
// bit, so 70 zeros are a long run of one-bit values that crosses 32-bit word boundaries, while the
// INT32_MIN and INT32_MAX array forces the full width of 32.
TEST(Cdp1BitLength, RoundTrips) {
  std::mt19937 rng(8);
  std::vector<std::vector<int32_t>> arrays = {{0}, {INT32_MIN, INT32_MAX, -1, 0, 1}, std::vector<int32_t>(70, 0)};
  std::vector<int32_t> mixed;
  // For k = i % 24 the value lies in the signed range of k bits: k = 3 gives 0 to 7 minus 4, so -4
  // to 3, and k = 0 gives 0. Neighbouring values thus need different widths, which keeps the width
  // changing.
  for (int i = 0; i < 500; ++i) mixed.push_back(static_cast<int32_t>(rng() % (1u << (i % 24))) - (1 << (i % 24)) / 2);
  arrays.push_back(mixed);
  for (const auto& v : arrays)
    for (const std::vector<int>& slack : {std::vector<int>{0}, std::vector<int>{0, 3, 1, 0, 2}}) {
      SCOPED_TRACE(v.size());
      Bits b = cdp1w::bitLengthV1(v, slack);
      // The announced count is 0 here, yet the whole array must come back, because the length of
      // the code text decides where decoding stops.
      EXPECT_EQ(ints(cdp1w::int32BitLength(b, 0)), std::vector<int>(v.begin(), v.end()));
    }
}

// A packet stores occurrence counts and not codes, so the tree must be built with exactly these
// tie-breaks or existing code text decodes to other symbols. Of two merged nodes the one taken
// first gets bit 1. In the first case B and C merge to 4, which is below A's 5, so the pair gets 1
// and A gets 0, giving B = 11 and C = 10. The four-way tie shows that equal counts are not simply
// taken in entry order: D comes before C.
TEST(Huffman, TieBreakExamples) {
  struct Case {
    std::vector<std::pair<char, uint32_t>> entries;
    std::vector<std::pair<char, std::string>> codes;
  } cases[] = {
      {{{'A', 5}, {'B', 2}, {'C', 2}}, {{'A', "0"}, {'B', "11"}, {'C', "10"}}},
      {{{'A', 1}, {'B', 1}, {'C', 1}, {'D', 1}}, {{'A', "11"}, {'B', "10"}, {'D', "01"}, {'C', "00"}}},
      {{{'A', 3}, {'B', 1}, {'C', 1}, {'D', 2}}, {{'A', "1"}, {'D', "01"}, {'B', "001"}, {'C', "000"}}},
  };
  for (const Case& c : cases) {
    ZUNOJTProbabilityContext context;
    for (auto [symbol, count] : c.entries) {
      CntxEntry e;
      e.symbol = symbol;
      e.occurrenceCount = count;
      context.AddEntry(e);
    }
    ZUNOJTHuffCodec codec;
    ZUNOJTHuffTreeNode* root = nullptr;
    ASSERT_TRUE(codec.BuildHuffmanTree(&context, root));
    ZUNOJTHuffCodecContext table;
    ASSERT_TRUE(codec.AssignHuffmanCodes(root, &table));
    ASSERT_EQ(table.codes.GetSize(), static_cast<int>(c.codes.size()));
    for (auto [symbol, code] : c.codes) {
      SCOPED_TRACE(std::string(1, symbol));
      auto it = std::find_if(table.codes.begin(), table.codes.end(),
                             [&](const ZUNOJTHuffCodeData& d) { return d.symbol == symbol; });
      ASSERT_NE(it, table.codes.end());
      EXPECT_EQ(it->codeLength, static_cast<int>(code.size()));
      // The code sits in the low bits with its first bit the most significant, so 01 and 001 are
      // both stored as 1. Only the length, checked above, tells them apart.
      EXPECT_EQ(it->code, std::stoul(code, nullptr, 2));
    }
    // DeleteHuffmanTree releases what hangs below the root but not the root itself, which the
    // caller has to delete afterwards.
    DeleteHuffmanTree(root);
    delete root;
  }
  ZUNOJTHuffCodec codec;
  // Just a recognisable non-null address that is never dereferenced. A failed build must hand the
  // caller's root pointer back unchanged.
  ZUNOJTHuffTreeNode* marker = reinterpret_cast<ZUNOJTHuffTreeNode*>(&codec);
  EXPECT_FALSE(codec.BuildHuffmanTree(nullptr, marker));
  EXPECT_EQ(marker, reinterpret_cast<ZUNOJTHuffTreeNode*>(&codec));
}

// Prefix-free codes meeting Kraft's equality with the optimal total length.
TEST(Huffman, CodesAreOptimalOverRandomTables) {
  std::mt19937 rng(17);
  for (int round = 0; round < 60; ++round) {
    // A table of one entry is within the range too. Its only code has length 0, so the Kraft sum
    // is 2^0 = 1 and both the weighted length and the optimum are 0.
    const int n = 1 + static_cast<int>(rng() % 300);
    ZUNOJTProbabilityContext context;
    std::vector<uint64_t> counts;
    for (int i = 0; i < n; ++i) {
      CntxEntry e;
      e.symbol = i;
      // Odd rounds draw counts from 1 to 5, which produces many ties; even rounds draw from 1 to
      // 1000.
      e.occurrenceCount = 1 + rng() % (round % 2 ? 5 : 1000);
      counts.push_back(e.occurrenceCount);
      context.AddEntry(e);
    }
    ZUNOJTHuffCodec codec;
    ZUNOJTHuffTreeNode* root = nullptr;
    codec.BuildHuffmanTree(&context, root);
    ZUNOJTHuffCodecContext table;
    codec.AssignHuffmanCodes(root, &table);
    DeleteHuffmanTree(root);
    delete root;
    ASSERT_EQ(table.codes.GetSize(), n);
    std::vector<std::string> codes;
    long double kraft = 0;
    uint64_t weighted = 0;
    for (const ZUNOJTHuffCodeData& d : table.codes) {
      // Fatal on purpose: the loop below shifts a 32-bit code by up to codeLength - 1, which is
      // only defined up to a length of 32.
      ASSERT_LE(d.codeLength, 32);
      std::string s;
      for (int b = d.codeLength - 1; b >= 0; --b) s += ((d.code >> b) & 1u) ? '1' : '0';
      codes.push_back(s);
      kraft += std::ldexp(1.0L, -d.codeLength);
      weighted += counts[static_cast<size_t>(d.symbol)] * static_cast<uint64_t>(d.codeLength);
    }
    // After sorting, a code that is a prefix of others stands directly before a code that begins
    // with it, so comparing neighbours is enough to find a violation.
    std::sort(codes.begin(), codes.end());
    for (size_t i = 0; i + 1 < codes.size(); ++i)
      ASSERT_NE(codes[i + 1].compare(0, codes[i].size(), codes[i]), 0) << codes[i] << " prefixes " << codes[i + 1];
    // Exact comparison is sound here: each term is a power of two no smaller than 2^-32, and at
    // most 300 of them are added, so nothing is rounded.
    EXPECT_EQ(kraft, 1.0L);
    // Independent Huffman: the total weighted length is the sum of all merged weights.
    std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<>> heap(counts.begin(), counts.end());
    // For counts 5, 2, 2 the merges weigh 4 and 9, together 13, and the codes of lengths 1, 2, 2
    // cost 5 + 4 + 4 = 13. Comparing totals accepts any optimal tree, whatever its tie-breaks.
    uint64_t optimal = 0;
    while (heap.size() > 1) {
      uint64_t a = heap.top();
      heap.pop();
      uint64_t b = heap.top();
      heap.pop();
      optimal += a + b;
      heap.push(a + b);
    }
    EXPECT_EQ(weighted, optimal) << n << " entries";
  }
}

TEST(Huffman, DecodesCodeTextAndSwitchesContexts) {
  // Example table (A,5), (B,2), (C,2): A = 0, B = 11, C = 10. Values from minimum 100.
  std::vector<Entry> t0 = {{10, 5, 1, 0}, {11, 2, 2, 0}, {12, 2, 3, 0}};
  Bits code = codeBits({"0", "11", "10", "0", "10"});
  ByteWriter w = cdp1w::int32Contexts(2, t0, 100, {}, nullptr, {}, 0, nullptr, code, 5);
  EXPECT_EQ(ints(w), (std::vector<int>{101, 102, 103, 101, 103}));

  // B names context 1, whose table (A,1), (B,1), (C,1), (D,1) gives A = 11,
  // B = 10, D = 01, C = 00 and returns to context 0 after D. Table-1 entries
  // take table 0's values of the same symbol (D has none: 0).
  std::vector<Entry> c0 = {{10, 5, 1, 0}, {11, 2, 2, 1}, {12, 2, 3, 0}};
  std::vector<Entry> c1 = {{10, 1, 0, 1}, {11, 1, 0, 1}, {12, 1, 0, 1}, {13, 1, 0, 0}};
  Bits two = codeBits({"11", /* context 1 */ "11", "00", "01", /* context 0 */ "0", "10"});
  ByteWriter w2 = cdp1w::int32Contexts(2, c0, 100, {}, &c1, {}, 0, nullptr, two, 6, 6);
  // Traced: 11 is B, value 102, and moves to context 1. There 11 is A with table 0's value 1, so
  // 101; 00 is C, 103; 01 is D without a value, so 100, and moves back. In context 0 again, 0 is
  // A, 101, and 10 is C, 103.
  EXPECT_EQ(ints(w2), (std::vector<int>{102, 101, 103, 100, 101, 103}));
}

TEST(Arithmetic1, CodeTextOfSymbolIndicesAndEscapes) {
  // Four entries of occurrence 1: the code text is the 2-bit entry indices.
  std::vector<Entry> t0 = {{20, 1, 0, 0}, {21, 1, 1, 0}, {22, 1, 2, 0}, {-2, 1, 0, 0}};
  // Four equal counts split the coder's range into quarters, so the top two bits of the code name
  // the entry and are then used up, leaving the full range for the next symbol. Twenty symbols
  // make 40 bits.
  std::vector<int> symbols = {0, 3, 1, 3, 2, 0, 1, 2, 3, 0, 0, 1, 2, 2, 2, 1, 0, 3, 3, 1};  // spans two words
  Bits code;
  for (int s : symbols) code.put(static_cast<uint32_t>(s), 2);
  ByteWriter oob = cdp1w::int32Null({-5, -6, -7, -8, -9, -10});
  ByteWriter w = cdp1w::int32Contexts(3, t0, 50, {}, nullptr, {}, 6, &oob, code, static_cast<int>(symbols.size()));
  std::vector<int> expected;
  int e = 0;
  // Index 3 is the escape and takes the next out-of-band value, from -5 downwards. The other
  // entries give the minimum 50 plus their value, which equals their index. Five escapes use -5 to
  // -9.
  for (int s : symbols) expected.push_back(s == 3 ? -5 - e++ : 50 + s);
  expected.push_back(-10);  // the out-of-band value no escape took comes last
  EXPECT_EQ(ints(w), expected);

  // Context 1's escape switches to its next context, delivers nothing and
  // does not count as a symbol. Context 0: a (occ 1, -> 1), b (occ 1, -> 0);
  // context 1: escape (occ 1, -> 0), c (occ 1, -> 0).
  std::vector<Entry> c0 = {{30, 1, 0, 1}, {31, 1, 1, 0}};
  std::vector<Entry> c1 = {{-2, 1, 0, 0}, {32, 1, 0, 0}};
  std::vector<Entry> t0b = c0;
  // With occurrence 0 this entry covers no part of the range, so it can never be decoded and
  // context 0 still spends one bit per symbol.
  t0b.push_back({32, 0, 2, 0});  // gives table 1's c its value
  Bits code2;
  for (int bit : {0, /* ctx1 */ 0, /* ctx0 */ 1, 0, /* ctx1 */ 1, 1}) code2.put(static_cast<uint32_t>(bit), 1);
  ByteWriter w2 = cdp1w::int32Contexts(3, t0b, 0, {}, &c1, {}, 0, nullptr, code2, 4, 4);
  // Traced: bit 0 is a, value 0, on to context 1; 0 is the escape, silent, back to context 0; 1 is
  // b, value 1; 0 is a, value 0, on to context 1; 1 is c, value 2. That makes four counted
  // symbols, so the last bit is never needed.
  EXPECT_EQ(ints(w2), (std::vector<int>{0, 1, 0, 2}));
}

// Unequal counts mean that symbols no longer line up with whole bits, so the decoder's range
// arithmetic has to match the encoder's over 2000 symbols. The model repeats the occurrences of t0
// in the same order, because the encoder works by entry index.
TEST(Arithmetic1, RangeCoderRoundTrip) {
  std::mt19937 rng(3);
  std::vector<Entry> t0;
  std::vector<cdp2w::Entry> model;
  for (int i = 0; i < 40; ++i) {
    uint32_t occ = i == 0 ? 500 : 1 + rng() % 20;
    t0.push_back({i == 7 ? -2 : i, occ, i * 3, 0});
    model.push_back({false, occ, 0});
  }
  std::vector<uint32_t> cum(1, 0);
  for (const auto& m : model) cum.push_back(cum.back() + m.occurrence);
  std::vector<int> symbols, expected, oobValues;
  for (int i = 0; i < 2000; ++i) {
    uint32_t x = rng() % cum.back();
    // Picks the entry whose cumulative interval holds x, so symbols appear in proportion to their
    // counts. The sums begin 0, 500: x = 499 gives entry 0 and x = 500 gives entry 1.
    int s = static_cast<int>(std::upper_bound(cum.begin(), cum.end(), x) - cum.begin()) - 1;
    symbols.push_back(s);
    if (s == 7) {
      oobValues.push_back(static_cast<int>(rng()));
      expected.push_back(oobValues.back());
    } else {
      expected.push_back(-1000 + s * 3);
    }
  }
  ByteWriter oob = cdp1w::int32Null(oobValues);
  // Widths in bits for symbol, occurrence, value and next context. The count 500 needs more than 8
  // bits, hence 10; the largest value, 39 * 3 = 117, fits in 8.
  cdp1w::TableWidths widths{8, 10, 8, 1};
  ByteWriter w = cdp1w::int32Contexts(3, t0, -1000, widths, nullptr, {}, static_cast<int32_t>(oobValues.size()), &oob,
                                      cdp2w::arithmeticCodeText(model, symbols), static_cast<int>(symbols.size()));
  EXPECT_EQ(ints(w), expected);
}

// Checks only where the reader stops, because whatever comes after a packet is read from that
// position. An unknown codec must still consume the fields its layout puts before the codec's own
// data: for Int32 that is just the codec byte.
TEST(Cdp1Packet, FieldsReadPerLayout) {
  std::vector<Entry> t = {{5, 1, 0, 0}, {6, 1, 1, 0}};
  std::vector<Entry> t1 = {{5, 1, 0, 0}};
  Bits code = codeBits({"1", "0"});
  ByteWriter oob = cdp1w::int32Null({9});
  std::vector<std::vector<cdp1w::FloatEntry>> ft = {{{1, 1, 1.0, 0}}, {{1, 1, 2.0, 0}}};
  struct Case { const char* name; ByteWriter bytes; CDP cdp; int major; } cases[] = {
      {"Int32 null", cdp1w::int32Null({1, 2}), 0, 9},
      {"Int32 bit-length", cdp1w::int32BitLength(cdp1w::bitLengthV1({1, 2}), 2), 0, 9},
      {"Int32 Huffman, one table", cdp1w::int32Contexts(2, t, 0, {}, nullptr, {}, 0, nullptr, code, 2), 0, 8},
      {"Int32 Huffman, two tables", cdp1w::int32Contexts(2, t, 0, {}, &t1, {}, 1, &oob, code, 2, 2), 0, 8},
      {"Int32 arithmetic, one table", cdp1w::int32Contexts(3, t, 0, {}, nullptr, {}, 1, &oob, code, 2), 0, 9},
      {"Int32 arithmetic, two tables", cdp1w::int32Contexts(3, t, 0, {}, &t1, {}, 0, nullptr, code, 2, 2), 0, 9},
      {"Int32 unknown codec", ByteWriter().u8(7), 0, 9},
      {"Float64 JT 8 null", cdp1w::float64Packet(8, 0, ft, 0, {1.0}, Bits(), 0, {1, 2}), 1, 8},
      {"Float64 JT 8 bit-length", cdp1w::float64Packet(8, 1, ft, 0, {}, cdp1w::bitLengthV1({1}), 1), 1, 8},
      {"Float64 JT 8 unknown codec", cdp1w::float64Packet(8, 9, ft, 0, {}, code, 2), 1, 8},
      {"Float64 JT 9 null", cdp1w::float64Packet(9, 0, ft, 0, {}, Bits(), 0, {3}), 1, 9},
      {"Float64 JT 9 Huffman, two tables", cdp1w::float64Packet(9, 2, ft, 1, {4.0}, code, 2), 1, 9},
      {"Float64 JT 9 unknown codec", cdp1w::float64Packet(9, 6, ft, 0, {}, code, 2), 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, so that c.bytes keeps the packet's own length for the comparison below. With extra
    // bytes behind the packet, reading too far shows up as a wrong position instead of failing at
    // the end of the data.
    ByteWriter w = c.bytes;
    w.u32(0xABCDEF01);  // whatever follows the packet
    auto r = MemReader(w, c.major);
    ZUNODynamicArray<int> i;
    ZUNODynamicArray<double> d;
    EXPECT_NO_THROW(DecodeCDPVersion1(r.get(), c.cdp, PredictorNULL, i, d));
    EXPECT_EQ(r->Tell(), c.bytes.size());
  }
}

TEST(Cdp1Packet, OutOfBandValues) {
  // One table: entry 0 is the escape (stored symbol 0), entry 1 the value 7.
  std::vector<Entry> t = {{-2, 1, 0, 0}, {3, 1, 7, 0}};
  // The nested packet is decoded without predictor (its Lag1 would change 4, 5, 6).
  ByteWriter oob = cdp1w::int32BitLength(cdp1w::bitLengthV1({4, 5, 6}), 3);
  // Both entries have occurrence 1, so the first, the escape, has code 1 and the value 7 has code
  // 0. Values no escape has taken are appended after the last symbol. A count of 2 over three
  // nested values gives 7, 4 and then 5, and never reaches 6; a count of 5 still serves only the
  // three that exist.
  struct Case { const char* name; std::vector<std::string> codes; int32_t count; std::vector<int> values; } cases[] = {
      {"fewer escapes", {"1", "0", "1"}, 3, {4, 7, 5, 6}},
      {"as many", {"1", "1", "0", "1"}, 3, {4, 5, 7, 6}},
      {"more escapes than values", {"1", "1", "1", "1", "0"}, 3, {4, 5, 6, 7}},
      {"count above the nested length", {"1", "1", "1", "1"}, 5, {4, 5, 6}},
      {"count below it", {"0", "1"}, 2, {7, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The symbol count is given as 0 although symbols follow: Huffman decoding runs to the end of
    // the code bits.
    ByteWriter w = cdp1w::int32Contexts(2, t, 0, {}, nullptr, {}, c.count, &oob, codeBits(c.codes), 0);
    EXPECT_EQ(ints(w), c.values);
  }
  // With symbol width 0 every stored symbol is 0: every entry is the escape.
  cdp1w::TableWidths zero{0, 8, 8, 2};
  std::vector<Entry> escapes = {{-2, 1, 0, 0}, {-2, 1, 0, 0}};
  ByteWriter w = cdp1w::int32Contexts(2, escapes, 0, zero, nullptr, {}, 3, &oob, codeBits({"0", "1"}), 0);
  // Codes 0 and 1 are both escapes and take 4 and 5, then the unclaimed 6 is appended.
  EXPECT_EQ(ints(w), (std::vector<int>{4, 5, 6}));
}

TEST(Cdp1Packet, EntryPointsSendJT9ToVersion1) {
  ByteWriter w = cdp1w::float64Packet(9, 0, {}, 0, {}, Bits(), 0, {1, 2});
  auto r = MemReader(w, 9);
  ZUNODynamicArray<int> i{5};
  ZUNODynamicArray<double> d;
  jt::DecodePacket(r.get(), 1, PredictorNULL, i, d);  // cdp 1 stays 1 for version 1
  EXPECT_EQ(d.std(), (std::vector<double>{1, 2}));
  EXPECT_EQ(i.std(), std::vector<int>{5});
  EXPECT_EQ(r->Tell(), w.size());

  ByteWriter h = cdp1w::int32Null({4, 4, 7, 4});
  auto rh = MemReader(h, 8);
  ZUNOHashList<int> hash;
  jt::DecodePacketIntoHashList(rh.get(), 0, PredictorNULL, hash, d);
  // The hash list keeps distinct values, so 4, 4, 7, 4 leaves 4 and 7.
  EXPECT_EQ(hash.GetSize(), 2);
}

// Each packet announces something its bytes cannot supply or the format does not allow. The
// decoder has to throw before it changes the caller's arrays, so results must not be stored there
// until the packet has been decoded completely.
TEST(Cdp1Packet, BadInputStopsThePacket) {
  std::vector<Entry> t = {{5, 1, 0, 0}};
  auto tables = [](int8_t count, const Bits& fields) {
    ByteWriter w;
    w.u8(2).i8(count).raw(fields.bytes());
    return w;
  };
  Bits one;
  // One complete table: entry count 1, the four field widths 8, 8, 8 and 0, minimum 0, then the
  // entry's symbol, occurrence and value. That is 112 bits or 14 whole bytes, so a following field
  // starts right behind it.
  one.put(1, 32).put(8, 6).put(8, 6).put(8, 6).put(0, 6).put(0, 32).put(7, 8).put(1, 8).put(0, 8);
  Bits zeroWidthMany;
  // Entries of width 0 use up no bits, so comparing the announced count with the bits left cannot
  // stop this loop; the count itself needs a bound.
  zeroWidthMany.put(0xFFFFFFFF, 32).put(0, 6).put(0, 6).put(0, 6).put(0, 6).put(0, 32);
  Bits entriesBeyondBits;
  // Each entry would take 24 bits, so 100000 of them need 2.4 million bits while none are left.
  entriesBeyondBits.put(100000, 32).put(8, 6).put(8, 6).put(8, 6).put(0, 6).put(0, 32);
  // Nested out-of-band packets, each announcing one more: 40 levels.
  ByteWriter deep;
  // Each round writes the codec byte, one table and an out-of-band count of 1, so the next round's
  // bytes are read as that packet's nested packet.
  for (int i = 0; i < 40; ++i) {
    deep.u8(2).i8(1).raw(one.bytes());
    deep.i32(1);
  }
  deep.raw(cdp1w::int32Null({1}).bytes());
  struct Case { const char* name; ByteWriter bytes; CDP cdp; } cases[] = {
      {"table count 0", tables(0, one), 0},
      {"table count 3", tables(3, one), 0},
      {"table count -1", tables(-1, one), 0},
      {"word count beyond the bytes", ByteWriter().u8(0).i32(1000).u32(1), 0},
      {"negative word count", ByteWriter().u8(0).i32(-1), 0},
      {"zero-width entries without end", tables(1, zeroWidthMany), 0},
      {"entries beyond the bits left", tables(1, entriesBeyondBits), 0},
      {"Float64 table count beyond the bytes", ByteWriter().i8(2).i32(0x10000000), 1},
      {"Float64 entry count beyond the bytes", ByteWriter().i8(2).i32(1).i32(1000).zeros(40), 1},
      {"Float64 out-of-band list beyond the bytes", ByteWriter().i8(2).i32(0).f64(0).f64(0).i32(1).i32(99).f64(1), 1},
      {"out-of-band nesting", deep, 0},
      {"empty", ByteWriter(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = MemReader(c.bytes, 9);
    ZUNODynamicArray<int> i{1, 2};
    ZUNODynamicArray<double> d{3.0};
    EXPECT_THROW(DecodeCDPVersion1(r.get(), c.cdp, PredictorNULL, i, d), Zk_Exception);
    EXPECT_EQ(i.std(), (std::vector<int>{1, 2}));  // the caller's arrays stay as they were
    EXPECT_EQ(d.std(), std::vector<double>{3.0});
  }
}

// These packets are well formed as far as their fields go, but their tables could keep a decoder
// looping, dividing by zero or recursing too deeply. The Huffman cases must end normally with
// whatever was decoded; the arithmetic ones must throw.
TEST(Cdp1Packet, HostileContextsEndCleanly) {
  // Huffman over occurrence counts that read as -1: each merge gives the
  // smallest count, so the tree is a chain as deep as the table; codes and
  // deletion must not recurse.
  std::vector<Entry> chain;
  for (int i = 0; i < 100000; ++i) chain.push_back({i, 0xFFFFFFFFu, 0, 0});
  cdp1w::TableWidths wide{16, 32, 1, 1};
  ByteWriter huff = cdp1w::int32Contexts(2, chain, 0, wide, nullptr, {}, 0, nullptr, Bits().put(0xFFFFFFFF, 32), 0);
  EXPECT_NO_THROW(ints(huff));

  // A walk that cannot move: a single-leaf tree, and a next context without a table.
  std::vector<Entry> single = {{5, 3, 1, 0}};
  // The root is itself the leaf, so a walk consumes no bit and would repeat for ever at the same
  // place. The result is expected to be empty.
  EXPECT_TRUE(ints(cdp1w::int32Contexts(2, single, 0, {}, nullptr, {}, 0, nullptr, Bits().put(0, 32), 0)).empty());
  std::vector<Entry> away = {{5, 1, 1, 3}, {6, 1, 2, 3}};
  // The first bit, 1, selects the first entry and delivers 1. That entry names context 3, which
  // has no table, so decoding stops there and keeps the value it has.
  EXPECT_EQ(ints(cdp1w::int32Contexts(2, away, 0, {}, nullptr, {}, 0, nullptr, Bits().put(0x80000000, 32), 0)),
            std::vector<int>{1});

  // Arithmetic: a total of 65536 (no division by its low 16 bits), a count no
  // entry covers, and escapes in context 1 that lead back to context 1.
  std::vector<Entry> big = {{1, 32768, 0, 0}, {2, 32768, 0, 0}};
  cdp1w::TableWidths w17{8, 17, 8, 2};
  std::vector<Entry> hole = {{1, 0, 0, 0}, {2, 0, 0, 0}};
  std::vector<Entry> loop0 = {{1, 1, 0, 1}};
  // The escape in context 1 delivers nothing and does not count as a symbol, so waiting for three
  // symbols would never end: after the first one the decoder stays in context 1.
  std::vector<Entry> loop1 = {{-2, 1, 0, 1}};
  struct Case { const char* name; ByteWriter bytes; } cases[] = {
      {"total 65536", cdp1w::int32Contexts(3, big, 0, w17, nullptr, {}, 0, nullptr, Bits().put(0, 32), 4)},
      {"uncovered count", cdp1w::int32Contexts(3, hole, 0, {}, nullptr, {}, 0, nullptr, Bits().put(0, 32), 4)},
      {"escape loop in context 1",
       cdp1w::int32Contexts(3, loop0, 0, {}, &loop1, {}, 0, nullptr, Bits().put(0, 32), 3, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = MemReader(c.bytes, 9);
    ZUNODynamicArray<int> i;
    ZUNODynamicArray<double> d;
    EXPECT_THROW(DecodeCDPVersion1(r.get(), 0, PredictorNULL, i, d), Zk_Exception);
  }
}

// Cuts each packet at every length from empty to one byte short. All of these must throw, so no
// field may be treated as optional and no partial result passed off as a short packet.
TEST(Cdp1Packet, TruncationSweep) {
  std::vector<Entry> t = {{-2, 1, 0, 0}, {3, 1, 7, 1}};
  std::vector<Entry> t1 = {{3, 1, 0, 0}, {-2, 1, 0, 0}};
  ByteWriter oob = cdp1w::int32BitLength(cdp1w::bitLengthV1({4, 5}), 2);
  std::vector<std::pair<const char*, std::pair<ByteWriter, CDP>>> packets = {
      {"null", {cdp1w::int32Null({1, 2, 3}), 0}},
      {"bit-length", {cdp1w::int32BitLength(cdp1w::bitLengthV1({1, -2, 300}), 3), 0}},
      {"Huffman with nested out-of-band", {cdp1w::int32Contexts(2, t, 0, {}, &t1, {}, 2, &oob, codeBits({"1", "0", "1", "0"}), 4, 4), 0}},
      {"Float64", {cdp1w::float64Packet(9, 1, {{{1, 1, 2.0, 0}}}, 1, {3.0}, cdp1w::bitLengthV1({1, -2}), 2), 1}},
  };
  for (const auto& [name, p] : packets) {
    SCOPED_TRACE(name);
    const auto& [packet, cdp] = p;
    // The complete packet has to decode first; otherwise the exceptions below could come from a
    // malformed packet and would say nothing about the cut.
    EXPECT_NO_THROW(decode(packet, cdp, PredictorNULL));
    for (size_t n = 0; n < packet.size(); ++n) {
      ByteWriter prefix;
      prefix.raw(packet.bytes().data(), n);
      auto r = MemReader(prefix, 9);
      ZUNODynamicArray<int> i;
      ZUNODynamicArray<double> d;
      EXPECT_THROW(DecodeCDPVersion1(r.get(), cdp, PredictorNULL, i, d), Zk_Exception) << n << " bytes";
    }
  }
}
