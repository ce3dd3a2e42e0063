// The PMI markup conversion over a long markup text against a plain copy of
// the same string, in one run; the ratio of the medians is printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "PMITextConversions.h"
#include "RatioReporter.h"
#include "ZUNOString.h"

namespace {
// Symbol codes, separator tokens, encoded Unicode and line markup, repeated
// to 64k units.
const ZUNOString& LongMarkup() {
  static const ZUNOString text = [] {
    std::u16string s;
    while (s.size() < (1u << 16))
      s += u"<#E>12.5<n>+<&70><+A\\X2\\00B1\\X0\\B+<&60>line<$2>+<%#11>0.05+<&80>C|D+";
    return ZUNOString(s);
  }();
  return text;
}

int64_t Bytes(const benchmark::State& state) {
  return static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(LongMarkup().length() * 2);
}

void BM_ConvertPMITextMarkup(benchmark::State& state) {
  const ZUNOString& text = LongMarkup();
  for (auto _ : state) benchmark::DoNotOptimize(ConvertPMITextMarkup(text));
  state.SetBytesProcessed(Bytes(state));
}

void BM_PlainCopy(benchmark::State& state) {
  const ZUNOString& text = LongMarkup();
  for (auto _ : state) {
    ZUNOString copy(text);
    benchmark::DoNotOptimize(copy);
  }
  state.SetBytesProcessed(Bytes(state));
}

BENCHMARK(BM_ConvertPMITextMarkup)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    const double markup = r.Median("BM_ConvertPMITextMarkup/repeats:3_median");
    const double copy = r.Median("BM_PlainCopy/repeats:3_median");
    if (markup > 0 && copy > 0) std::printf("PMI text: markup conversion / plain copy = %.1f\n", markup / copy);
  });
}
