// Console reporter that keeps the median of every repeated benchmark, and a
// main body that prints ratios of those medians after the run.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.aggregate_name == "median") medians_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // The median time of a run such as "BM_X/100/repeats:3_median"; 0 when absent.
  double Median(const std::string& run) const {
    auto it = medians_.find(run);
    return it == medians_.end() ? 0.0 : it->second;
  }

private:
  std::map<std::string, double> medians_;
};

// Runs the benchmarks through the reporter, then print(reporter).
template <typename Print>
int RunWithRatios(int argc, char** argv, Print print) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print(static_cast<const RatioReporter&>(reporter));
  benchmark::Shutdown();
  return 0;
}
