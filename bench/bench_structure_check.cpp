// The structure check of a root holding N partitions whose files are missing
// (a common case when only the top file is sent): each partition probes the
// folder and is dropped, so the check must stay linear in N (2N within 2.5x
// of N). Complexity is reported against N.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "NodeKit.h"
#include "TempDir.h"
#include "ZUNOJTOptions.h"

namespace {
void BM_UnresolvedPartitions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TempDir empty;
  ZUNOFilePath file(ZUNOString::FromUTF8((empty.path() / "root.jt").string()));
  ZUNOJTOptions::_pEnableMissingComponentsData = false;
  for (auto _ : state) {
    state.PauseTiming();
    NodeKit kit;
    std::vector<ZUNOJTBaseNodeData*> children;
    children.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) children.push_back(kit.Partition(i + 2, u"part" + std::u16string(1, u'a' + i % 26) + u".jt;1"));
    ZUNOJTGroupNodeData* root = kit.Group(1, children);
    ZUNOJTBaseNodeData::FilePathMapPtr map;
    state.ResumeTiming();
    benchmark::DoNotOptimize(root->BuildVerifiedStructure(file, map));
    state.PauseTiming();
    if (root->GetChildCount() != 0) state.SkipWithError("partitions were kept");
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
}  // namespace

BENCHMARK(BM_UnresolvedPartitions)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
