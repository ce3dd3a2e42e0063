// GUID-keyed host map against std::unordered_map over the raw 16 bytes:
// 10k entries, 100k lookups (every key hashed through its text form on the
// host map). The ratio is printed (budget 5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "RatioReporter.h"
#include "ZUNOJTGUIDKey.h"

namespace {
constexpr int kEntries = 10000;
// A multiple of kEntries, so that each key is looked up equally often: 100000 / 10000 = 10 times.
constexpr int kLookups = 100000;

const std::vector<_GUID>& Keys() {
  static const std::vector<_GUID> keys = [] {
    std::mt19937_64 rng(42);
    std::vector<_GUID> v(kEntries);
    for (auto& g : v) {
      // Two 64-bit draws fill the 16 bytes of a key. The fixed seed gives both maps the same keys
      // on every run.
      uint64_t a = rng(), b = rng();
      std::memcpy(&g, &a, 8);
      std::memcpy(reinterpret_cast<char*>(&g) + 8, &b, 8);
    }
    return v;
  }();
  return keys;
}

// Lookup order: every key ten times, shuffled.
const std::vector<int>& Order() {
  static const std::vector<int> order = [] {
    std::vector<int> v(kLookups);
    for (int i = 0; i < kLookups; ++i) v[static_cast<size_t>(i)] = i % kEntries;
    // Shuffling keeps the lookups from following insertion order, and the fixed seed gives both
    // maps the same sequence.
    std::shuffle(v.begin(), v.end(), std::mt19937(7));
    return v;
  }();
  return order;
}

using Raw = std::array<unsigned char, 16>;
// The standard library has no hash for std::array. The view is given its length of 16 explicitly,
// so zero bytes inside a key are hashed like any others.
struct RawHash {
  size_t operator()(const Raw& r) const {
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(r.data()), 16));
  }
};

void BM_HostGUIDMap(benchmark::State& state) {
  ZUNOJTGUIDMap<int> map;
  for (int i = 0; i < kEntries; ++i) map.Insert(Keys()[static_cast<size_t>(i)], i);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int k : Order()) {
      int v = 0;
      map.Find(Keys()[static_cast<size_t>(k)], v);
      sum += v;
    }
    // Using the sum keeps the lookups from being optimized away. With every key found it is 10 *
    // (0 + ... + 9999) = 499,950,000 per pass, for either map.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLookups);
}

void BM_StdUnorderedMapRaw(benchmark::State& state) {
  std::unordered_map<Raw, int, RawHash> map;
  for (int i = 0; i < kEntries; ++i) {
    Raw r;
    std::memcpy(r.data(), &Keys()[static_cast<size_t>(i)], 16);
    map.emplace(r, i);
  }
  for (auto _ : state) {
    int64_t sum = 0;
    for (int k : Order()) {
      Raw r;
      // This copy into the raw key is inside the timed loop, so it counts towards the baseline.
      std::memcpy(r.data(), &Keys()[static_cast<size_t>(k)], 16);
      auto it = map.find(r);
      // There is no test for end(): every index in Order() is below kEntries, and all those keys
      // were inserted above.
      sum += it->second;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLookups);
}

BENCHMARK(BM_HostGUIDMap)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StdUnorderedMapRaw)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    const double a = r.Median("BM_HostGUIDMap/repeats:3_median");
    const double b = r.Median("BM_StdUnorderedMapRaw/repeats:3_median");
    // Both medians are in the same unit, so it cancels out: 10 ms against 4 ms prints 2.50. If
    // either run was filtered out, nothing is printed.
    if (a > 0 && b > 0) std::printf("GUID map: host map / std::unordered_map = %.2f (budget 5)\n", a / b);
  });
}
