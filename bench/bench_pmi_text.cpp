// The PMI markup conversion over a long markup text against a plain copy of
// the same string, in one run. The counter markup/copy is the ratio of the
// two times, measured side by side in each iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "PMITextConversions.h"
#include "ZUNOString.h"

namespace {
// Symbol codes, separator tokens, encoded Unicode and line markup, repeated.
const ZUNOString& LongMarkup() {
  static const ZUNOString text = [] {
    std::u16string s;
    while (s.size() < (1u << 16))
      s += u"<#E>12.5<n>+<&70><+A\\X2\\00B1\\X0\\B+<&60>line<$2>+<%#11>0.05+<&80>C|D+";
    return ZUNOString(s);
  }();
  return text;
}

void BM_ConvertPMITextMarkup(benchmark::State& state) {
  const ZUNOString& text = LongMarkup();
  for (auto _ : state) benchmark::DoNotOptimize(ConvertPMITextMarkup(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.length() * 2));
}

void BM_PlainCopy(benchmark::State& state) {
  const ZUNOString& text = LongMarkup();
  for (auto _ : state) {
    ZUNOString copy(text);
    benchmark::DoNotOptimize(copy);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.length() * 2));
}

void BM_MarkupOverCopy(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const ZUNOString& text = LongMarkup();
  Clock::duration markup{}, copy{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ZUNOString converted = ConvertPMITextMarkup(text);
    benchmark::DoNotOptimize(converted);
    const auto t1 = Clock::now();
    ZUNOString plain(text);
    benchmark::DoNotOptimize(plain);
    const auto t2 = Clock::now();
    markup += t1 - t0;
    copy += t2 - t1;
  }
  state.counters["markup/copy"] = copy.count() > 0 ? static_cast<double>(markup.count()) / copy.count() : 0.0;
}

BENCHMARK(BM_ConvertPMITextMarkup)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_MarkupOverCopy)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
}  // namespace
