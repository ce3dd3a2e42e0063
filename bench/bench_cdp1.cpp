// Version-1 Huffman decoding and Deering normal lookup. Counters report
// values per second; compare the Huffman rate with BM_BitLength32Width12 of
// bench_cdp2 and the table lookup with the directly computed angles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Cdp1Writer.h"
#include "DeeringNormalCodec.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTHuffCodec.h"
#include "ZUNOJTProbabilityContext.h"

namespace {
// 2^20, or 1,048,576, values for each benchmark here. The packet, the code list and the item
// counters all use it, so the reported rates are per value and can be compared.
constexpr int kSymbols = 1 << 20;

// A 256-entry context with skewed counts, and 1 M symbols drawn by weight,
// written with the codes of the tree the decoder rebuilds.
const ByteWriter& HuffmanPacket() {
  // Built on the first call and kept. BM_Huffman256Entries takes the reference before its loop, so
  // the encoding is not timed.
  static ByteWriter w = [] {
    std::mt19937 rng(5);
    std::vector<cdp1w::Entry> table;
    ZUNOJTProbabilityContext context;
    for (int i = 0; i < 256; ++i) {
      // Symbols 0 to 15 get counts from 1 to 19981, the rest from 1 to 1000, which spreads the
      // code lengths. The leading 1 keeps every count above zero, so each symbol can be drawn
      // below.
      uint32_t occurrence = 1 + (rng() % 1000) * (i < 16 ? 20 : 1);
      table.push_back({i, occurrence, i, 0});
      CntxEntry e;
      e.symbol = i;
      e.occurrenceCount = occurrence;
      context.AddEntry(e);
    }
    ZUNOJTHuffCodec codec;
    ZUNOJTHuffTreeNode* root = nullptr;
    codec.BuildHuffmanTree(&context, root);
    ZUNOJTHuffCodecContext codes;
    codec.AssignHuffmanCodes(root, &codes);
    DeleteHuffmanTree(root);
    delete root;
    std::vector<ZUNOJTHuffCodeData> bySymbol(256);
    // Reindexed by symbol value, because the draw below yields a symbol number and uses it
    // directly as the index.
    for (const ZUNOJTHuffCodeData& d : codes.codes) bySymbol[static_cast<size_t>(d.symbol)] = d;
    std::vector<uint32_t> cum(1, 0);
    for (const auto& e : table) cum.push_back(cum.back() + e.occurrence);
    cdp2w::Bits bits;
    for (int i = 0; i < kSymbols; ++i) {
      uint32_t x = rng() % cum.back();
      // cum starts with 0, so the first bound above x lies one past the symbol. With counts 3 and
      // 5, cum is 0, 3, 8: x = 2 stops at index 1 and gives symbol 0, x = 3 stops at index 2 and
      // gives symbol 1.
      size_t s = static_cast<size_t>(std::upper_bound(cum.begin(), cum.end(), x) - cum.begin()) - 1;
      bits.put(bySymbol[s].code, bySymbol[s].codeLength);
    }
    return cdp1w::int32Contexts(2, table, 0, {8, 20, 8, 1}, nullptr, {}, 0, nullptr, bits, kSymbols);
  }();
  return w;
}

void BM_Huffman256Entries(benchmark::State& state) {
  const ByteWriter& packet = HuffmanPacket();
  for (auto _ : state) {
    state.PauseTiming();
    // Decoding advances the reader and fills the arrays, so each pass needs a new set, made while
    // the clock is stopped.
    auto r = MemReader(packet, 8);
    ZUNODynamicArray<int> ints;
    ZUNODynamicArray<double> doubles;
    state.ResumeTiming();
    DecodeCDPVersion1(r.get(), 0, PredictorNULL, ints, doubles);
    benchmark::DoNotOptimize(ints.GetData());
  }
  state.SetItemsProcessed(state.iterations() * kSymbols);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packet.size()));
}

std::vector<uint32_t> Codes(uint32_t n) {
  std::mt19937 rng(static_cast<uint32_t>(n));
  std::vector<uint32_t> codes(kSymbols);
  const uint32_t mask = (1u << (2 * n + 6)) - 1;
  for (auto& c : codes) {
    c = rng() & mask;
    // The sextant is the top three of the 2n + 6 bits. For n = 8 the code has 22 bits and the
    // sextant starts at bit 19; 6 and 7 lose their 4 and become 2 and 3, which therefore turn up
    // twice as often as the others.
    if (((c >> (2 * n + 3)) & 7u) > 5) c &= ~(4u << (2 * n + 3));  // sextants 0 to 5
  }
  return codes;
}

void LookupNormals(benchmark::State& state, uint32_t n) {
  const std::vector<uint32_t> codes = Codes(n);
  std::vector<float> out(3 * codes.size());
  DeeringNormalCodec codec(n);
  for (auto _ : state) {
    unsigned char* dest = reinterpret_cast<unsigned char*>(out.data());
    for (uint32_t c : codes) {
      codec.LookupNormal(c, dest);
      // Three 4-byte floats per normal; out holds exactly kSymbols of them, and dest returns to
      // its start on each pass.
      dest += 12;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kSymbols);
}
void BM_DeeringLookupNormalTable8Bits(benchmark::State& state) { LookupNormals(state, 8); }
void BM_DeeringLookupNormalDirect9Bits(benchmark::State& state) { LookupNormals(state, 9); }

}  // namespace

BENCHMARK(BM_Huffman256Entries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeeringLookupNormalTable8Bits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeeringLookupNormalDirect9Bits)->Unit(benchmark::kMillisecond);
