// Version-2 packet decoding: bit-length (32 and 64 bits), arithmetic over a
// 300-entry context and the move-to-front worst case, each beside a zlib
// inflate of the same number of bytes. Counters report values per second;
// after the table, each codec's time against zlib's (arithmetic budget 4).
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
#include <random>
#include <vector>

#include "Cdp2Writer.h"
#include "RatioReporter.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTMoveToFrontCodec.h"

namespace {
// Number of values in every packet and in the move-to-front run. DecodePacket reports this
// constant without checking it against the decoded size, so a packet of another length would give
// a wrong rate.
constexpr int kValues = 1 << 20;

const ByteWriter& BitLength32Packet() {
  static ByteWriter w = [] {
    std::mt19937 rng(1);
    std::vector<int32_t> v(kValues);
    for (auto& x : v) x = static_cast<int32_t>(rng() & 0xFFF);  // width 12
    // Both ends of the range are forced in, so the data spans 0 to 4095 and needs all 12 bits
    // whatever the generator drew.
    v[0] = 0, v[1] = 0xFFF;
    ByteWriter p;
    cdp2w::putBitLengthPacket(p, v);
    return p;
  }();
  return w;
}

const ByteWriter& BitLength64Packet() {
  static ByteWriter w = [] {
    std::mt19937 rng(2);
    std::vector<int64_t> v(kValues);
    // The same 12-bit range as the 32-bit packet, so the two bit-length benchmarks differ in value
    // type and not in the size of the numbers.
    for (auto& x : v) x = static_cast<int64_t>(rng() & 0xFFF);
    v[0] = 0, v[1] = 0xFFF;
    ByteWriter p;
    cdp2w::putBitLengthPacket64(p, v, false);
    return p;
  }();
  return w;
}

const ByteWriter& ArithmeticPacket() {
  static ByteWriter w = [] {
    std::vector<cdp2w::Entry> table;
    // Counts run from 1 to 50. As 7 and 50 share no factor, every 50 entries use each count once
    // (1, 8, 15 and so on), and the 300 entries add up to 6 * 1275 = 7650.
    for (int i = 0; i < 300; ++i) table.push_back({false, static_cast<uint32_t>(1 + (i * 7) % 50), i});
    std::vector<uint32_t> cum(1, 0);
    for (const auto& e : table) cum.push_back(cum.back() + e.occurrence);
    std::mt19937 rng(3);
    std::vector<int> symbols(kValues);
    for (auto& s : symbols) {
      uint32_t x = rng() % cum.back();
      // The index of the first bound above x, less one, is the table entry. cum begins 0, 1, 9, so
      // x = 0 gives entry 0 and x = 1 to 8 give entry 1, in proportion to the counts 1 and 8.
      s = static_cast<int>(std::upper_bound(cum.begin(), cum.end(), x) - cum.begin()) - 1;
    }
    ByteWriter p;
    cdp2w::putHeader(p, kValues, 3);
    // The code text and the table written after it must come from the same entries: the decoder
    // works from the stored counts, and other counts would yield other symbols.
    cdp2w::putCodeText(p, cdp2w::arithmeticCodeText(table, symbols));
    p.raw(cdp2w::arithmeticTable(table, 10, 0, 6, 9));
    return p;
  }();
  return w;
}

// Shared timing loop for the packet decoders. read takes a reader at the start of the packet and
// returns a value that depends on the decoded result, which DoNotOptimize keeps alive. The reader
// is consumed by a decode, so a new one is made for each pass with the clock stopped.
template <typename Read>
void DecodePacket(benchmark::State& state, const ByteWriter& packet, Read read) {
  for (auto _ : state) {
    state.PauseTiming();
    auto r = MemReader(packet);
    state.ResumeTiming();
    benchmark::DoNotOptimize(read(r.get()));
  }
  state.SetItemsProcessed(state.iterations() * kValues);
  // Bytes are those of the encoded packet, not of the decoded values, which puts the figure on the
  // same footing as the zlib runs.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packet.size()));
}

void BM_BitLength32Width12(benchmark::State& state) {
  DecodePacket(state, BitLength32Packet(),
               [](ZUNOJTReader* r) { return ReadInt32CDP2(r, 2, PredictorNone, false).GetSize(); });
}
void BM_BitLength64Width12(benchmark::State& state) {
  DecodePacket(state, BitLength64Packet(),
               [](ZUNOJTReader* r) { return ReadInt64CDP2(r, 2, PredictorNone, false).GetSize(); });
}
void BM_Arithmetic300Entries(benchmark::State& state) {
  // The call is the same as for the 32-bit bit-length packet; the codec is picked from the
  // packet's own bytes.
  DecodePacket(state, ArithmeticPacket(),
               [](ZUNOJTReader* r) { return ReadInt32CDP2(r, 2, PredictorNone, false).GetSize(); });
}

// zlib inflating as many bytes as a packet holds. The packets are nearly
// incompressible, which zlib would store raw (a memcpy); skewed bytes make it
// decode for real.
void BM_ZlibInflateSameBytes(benchmark::State& state, const ByteWriter& packet) {
  // Only the size of the packet is used; its contents never reach zlib.
  std::vector<uint8_t> raw(packet.size());
  std::mt19937 rng(4);
  std::geometric_distribution<int> skew(0.2);
  // The distribution has mean 4 and gives 0 about one time in five. The modulo folds its long tail
  // back, so bytes stay between 97 and 136 and fit in uint8_t.
  for (auto& b : raw) b = static_cast<uint8_t>('a' + skew(rng) % 40);
  uLongf bound = compressBound(raw.size());
  std::vector<uint8_t> packed(bound);
  // bound goes in as the capacity of packed and comes back as the compressed length, which
  // uncompress below needs as its source size.
  compress(packed.data(), &bound, raw.data(), raw.size());
  std::vector<uint8_t> out(raw.size());
  for (auto _ : state) {
    // uncompress overwrites n with the length it produced, so the capacity is set again on every
    // pass.
    uLongf n = out.size();
    uncompress(out.data(), &n, packed.data(), bound);
    benchmark::DoNotOptimize(out.data());
  }
  // Counted in packet values although zlib yields bytes, so that this rate lines up with that of
  // the codec on the same packet.
  state.SetItemsProcessed(state.iterations() * kValues);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(raw.size()));
}
void BM_ZlibInflateBitLength32Bytes(benchmark::State& state) { BM_ZlibInflateSameBytes(state, BitLength32Packet()); }
void BM_ZlibInflateArithmeticBytes(benchmark::State& state) { BM_ZlibInflateSameBytes(state, ArithmeticPacket()); }

// Half the symbols introduce literals, the other half name the least
// recently used one: a linear list would move about 10^11 entries.
void BM_MoveToFrontWorstCase(benchmark::State& state) {
  const int half = kValues / 2;
  ZUNODynamicArray<int> literals, symbols;
  for (int i = 0; i < half; ++i) literals.Add(i);
  for (int i = 0; i < half; ++i) symbols.Add(0);
  // Symbol 0 takes the next literal, so list positions count from 1 and position half is the last
  // entry. With half = 3 the symbols are 0, 0, 0, 3, 3, 3 and the output is 0, 1, 2, 0, 1, 2. At
  // full size, shifting 524,288 entries for each of 524,288 symbols makes about 2.7 * 10^11 moves.
  for (int i = 0; i < half; ++i) symbols.Add(half);
  for (auto _ : state) {
    ZUNODynamicArray<int> out;
    ZUNOJTMoveToFrontCodec<int>::MoveToFrontDecode(literals, symbols, out);
    benchmark::DoNotOptimize(out.GetData());
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

}  // namespace

// The repetition count becomes part of the run name, as in "BM_X/repeats:3_median". main looks
// medians up by that text, so changing the 3 here means changing it there too.
#define JT_REPEATED(bm) BENCHMARK(bm)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true)
JT_REPEATED(BM_BitLength32Width12);
JT_REPEATED(BM_ZlibInflateBitLength32Bytes);
JT_REPEATED(BM_BitLength64Width12);
JT_REPEATED(BM_Arithmetic300Entries);
JT_REPEATED(BM_ZlibInflateArithmeticBytes);
JT_REPEATED(BM_MoveToFrontWorstCase);

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    auto median = [&r](const char* bm) { return r.Median(std::string(bm) + "/repeats:3_median"); };
    const double bitZlib = median("BM_ZlibInflateBitLength32Bytes");
    const double arithZlib = median("BM_ZlibInflateArithmeticBytes");
    // A benchmark left out by a filter has median 0; its line is then dropped instead of dividing
    // by zero or printing a false 0.00.
    if (bitZlib > 0 && median("BM_BitLength32Width12") > 0)
      std::printf("bit-length 32 / zlib on the same bytes = %.2f\n", median("BM_BitLength32Width12") / bitZlib);
    // A codec median of 6 ms against 2 ms for zlib prints 3.00. The budget is only printed:
    // exceeding it does not change the exit code.
    if (arithZlib > 0 && median("BM_Arithmetic300Entries") > 0)
      std::printf("arithmetic / zlib on the same bytes = %.2f (budget 4)\n", median("BM_Arithmetic300Entries") / arithZlib);
  });
}
