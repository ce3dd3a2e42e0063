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

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.aggregate_name == "median") medians_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio() const {
    auto a = medians_.find("BM_OccurrenceWalk/100000/repeats:3_median");
    auto b = medians_.find("BM_OccurrenceWalk/200000/repeats:3_median");
    if (a != medians_.end() && b != medians_.end() && a->second > 0)
      std::printf("occurrence walk: time for 2N / time for N = %.3f (budget 2.5)\n", b->second / a->second);
  }

private:
  std::map<std::string, double> medians_;
};
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
