// Inflation of a 10 MiB scene-graph element through the segment reader,
// beside one plain zlib uncompress of the same stream into a right-sized
// buffer, at 10:1 and 80:1. The wrapper should cost little more than zlib
// itself (whole-stream retries or byte-wise copies would show here); the
// ratio of the two is printed after the table.
//
// Two references: a right-sized buffer on fresh pages, as every first
// inflation of a parse writes into (the budget is measured against it), and
// the same buffer from the allocator, which after the first round recycles
// warm heap pages and so skips the page faults.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "JTMemory.h"
#include "RatioReporter.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTools.h"

namespace {
constexpr size_t kPayload = 10u << 20;

std::vector<uint8_t> Sparse(size_t size, size_t spacing) {
  std::vector<uint8_t> out(size, 0);
  uint32_t x = 7;
  for (size_t i = 0; i < size; i += spacing) {
    x = x * 1103515245u + 12345u;
    out[i] = static_cast<uint8_t>(x >> 16);
  }
  return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
  uLongf n = compressBound(in.size());
  std::vector<uint8_t> out(n);
  compress2(out.data(), &n, in.data(), in.size(), 6);
  out.resize(n);
  return out;
}

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

struct Fixture {
  std::vector<uint8_t> raw;         // one element of unknown type, then the end marker
  std::vector<uint8_t> compressed;  // zlib stream of raw
  std::vector<uint8_t> segment;     // logical element header + compressed
};

// A JT 9 element stream of kPayload bytes deflating at about `ratio`:1.
Fixture Make(int ratio) {
  size_t lo = 1, hi = 1u << 16;
  Fixture f;
  while (lo < hi) {  // the widest spacing whose ratio still reaches the target from below
    size_t mid = lo + (hi - lo) / 2;
    auto body = Sparse(kPayload, mid);
    if (static_cast<double>(kPayload) / Deflate(body).size() >= ratio) hi = mid;
    else lo = mid + 1;
  }
  f.raw = Sparse(kPayload, lo);
  const size_t element = kPayload - 20 - 4;     // element length field counts the rest
  Put32(f.raw, 0, static_cast<uint32_t>(element - 20));
  std::memset(&f.raw[4], 0x5A, 16);             // object type: no reader, skipped
  f.raw[20] = 0;                                // base type
  Put32(f.raw, 21, 1);                          // object ID
  Put32(f.raw, element, 16);                    // end marker length
  std::memset(&f.raw[element + 4], 0xFF, 16);   // end marker GUID
  f.compressed = Deflate(f.raw);
  f.segment.resize(9);
  Put32(f.segment, 0, 2);                                           // flag: zlib
  Put32(f.segment, 4, static_cast<uint32_t>(f.compressed.size() + 1));  // length
  f.segment[8] = 2;                                                 // algorithm: zlib
  f.segment.insert(f.segment.end(), f.compressed.begin(), f.compressed.end());
  return f;
}

const Fixture& Get(int ratio) {
  static std::map<int, Fixture> cache;
  auto it = cache.find(ratio);
  if (it == cache.end()) it = cache.emplace(ratio, Make(ratio)).first;
  return it->second;
}

void BM_ZlibUncompress(benchmark::State& state) {
  const Fixture& f = Get(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto* out = static_cast<unsigned char*>(JTMemoryAlloc(f.raw.size()));
    uLongf n = f.raw.size();
    int rc = uncompress(out, &n, f.compressed.data(), f.compressed.size());
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out[n - 1]);
    JTMemoryFree(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.raw.size()));
  state.counters["ratio"] = static_cast<double>(f.raw.size()) / f.compressed.size();
}

void BM_ZlibUncompressFreshPages(benchmark::State& state) {
  const Fixture& f = Get(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    void* p = mmap(nullptr, f.raw.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
      state.SkipWithError("mmap failed");
      return;
    }
    auto* out = static_cast<unsigned char*>(p);
    uLongf n = f.raw.size();
    int rc = uncompress(out, &n, f.compressed.data(), f.compressed.size());
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out[n - 1]);
    munmap(p, f.raw.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.raw.size()));
}

void BM_SegmentReadData(benchmark::State& state) {
  const Fixture& f = Get(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(f.segment.size()));
    std::memcpy(copy, f.segment.data(), f.segment.size());
    ZUNOJTReaderMemory outer(copy, static_cast<int>(f.segment.size()), 9, 5);
    state.ResumeTiming();
    ZUNOJTToolsProgressTrackingInfo info = ZUNOJTTools::ReadData(&outer, nullptr, nullptr, 1);
    benchmark::DoNotOptimize(info);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.raw.size()));
}

BENCHMARK(BM_ZlibUncompressFreshPages)->Arg(10)->Arg(80)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ZlibUncompress)->Arg(10)->Arg(80)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SegmentReadData)->Arg(10)->Arg(80)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the median time of every run to print the wrapper/zlib ratio.
}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    for (const char* arg : {"10", "80"}) {
      auto median = [&](const char* name) { return r.Median(std::string(name) + "/" + arg + "/repeats:5_median"); };
      const double s = median("BM_SegmentReadData");
      const double fresh = median("BM_ZlibUncompressFreshPages");
      const double warm = median("BM_ZlibUncompress");
      if (s > 0 && fresh > 0)
        std::printf("segment/zlib time at %s:1 = %.3f (budget 1.3; against recycled pages %.3f)\n", arg, s / fresh,
                    warm > 0 ? s / warm : 0.0);
    }
  });
}
