// The occurrence walk over a synthetic assembly: one partition with N
// coloured instances of one part, read through the element readers and
// linked. Time should grow linearly: the ratio for 2N over N is printed
// (budget 2.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "SceneGraphBuilder.h"
#include "ZUNOJTOccurrenceData.h"
#include "ZUNOJTReaderFile.h"

namespace {
constexpr int kMaterial = 1;

std::unique_ptr<SceneGraphBuilder> Assembly(int n) {
  auto g = std::make_unique<SceneGraphBuilder>();
  g->Material(kMaterial, 0.5f, 0.25f, 1.0f);
  sg::Ids instances;
  for (int i = 0; i < n; ++i) instances.push_back(10 + i);
  g->Partition(2, instances).Part(3);
  for (int i = 0; i < n; ++i) g->Instance(10 + i, 3, {kMaterial});
  g->Build();
  return g;
}

void BM_OccurrenceWalk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto graph = Assembly(n);
  ZUNOJTReaderFile reader(ZUNOFileHandle(), true, true);
  graph->Node(2)->SetJTReader(&reader);
  int count = 0;
  for (auto _ : state) {
    ZUNOJTOccurrenceDataHandle data(new ZUNOJTOccurrenceData());
    data->ProcessOccurrenceData(graph->Node(2));
    data->GetNumberOfComponents(count);
    benchmark::DoNotOptimize(count);
    state.PauseTiming();
    data = ZUNOJTOccurrenceDataHandle();
    state.ResumeTiming();
  }
  if (count != n) state.SkipWithError("unexpected component count");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_OccurrenceWalk)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    const double a = r.Median("BM_OccurrenceWalk/100000/repeats:3_median");
    const double b = r.Median("BM_OccurrenceWalk/200000/repeats:3_median");
    if (a > 0 && b > 0) std::printf("occurrence walk: time for 2N / time for N = %.3f (budget 2.5)\n", b / a);
  });
}
