// The dimension builder over one entity of N and 2N properties (N = 10k):
// half of them "DimensionText[i]" items, the other half "ParameterDimension[p]"
// values with p = 2i, so that the records' indexes run up to N with a gap
// after each. Texts are built in place and records exist only for the
// indexes that keys name, so the ratio for 2N over N, printed after the run,
// should stay near 2 (budget about 2.2).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "MetaDataAccess.h"
#include "PMIEntityReading.h"
#include "RatioReporter.h"
#include "ZUNOJTAnnotationDimension.h"
#include "ZUNOJTMetaData.h"

namespace {
std::u16string Number(int i) {
  const std::string s = std::to_string(i);
  return std::u16string(s.begin(), s.end());
}

std::unique_ptr<ZUNOJTGenericEntity> DimensionEntity(int n) {
  pmiw::Entity e;
  e.type = 130;
  e.texts = {{1, 2}};
  for (int i = 0; i < n / 2; ++i) {
    e.properties.push_back({u"DimensionText[" + Number(i) + u"].Text.Text[0].string", u"T" + Number(i)});
    e.properties.push_back({u"ParameterDimension[" + Number(2 * i) + u"].value", Number(i) + u".5"});
  }
  e.properties.push_back({u"value", u"12.5"});
  return ReadEntity(e);
}

void BM_DimensionProperties(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::unique_ptr<ZUNOJTGenericEntity> entity = DimensionEntity(n);
  if (entity->GetPropertyCount() != n + 1) {
    state.SkipWithError("unexpected property count");
    return;
  }
  int texts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto m = std::make_unique<ZUNOJTMetaData>();
    ZUNOJTAnnotationHandle annotation(new ZUNOJTAnnotationDimension(1, ZUNOJTAnnotation::kDimension, ZUNOString()));
    state.ResumeTiming();
    ZUNOJTMetaDataTestAccess::ProcessDimensionProperties(*m, entity.get(), annotation.get());
    state.PauseTiming();
    const auto* d = static_cast<const ZUNOJTAnnotationDimension*>(annotation.get());
    texts = d->GetDimTextObject(n / 2 - 1) ? n / 2 : 0;
    m.reset();
    annotation = ZUNOJTAnnotationHandle();
    state.ResumeTiming();
  }
  if (texts != n / 2) state.SkipWithError("the last text object is missing");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_DimensionProperties)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Repetitions(3)
    ->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    const double n = r.Median("BM_DimensionProperties/10000/repeats:3_median");
    const double twoN = r.Median("BM_DimensionProperties/20000/repeats:3_median");
    if (n > 0 && twoN > 0)
      std::printf("dimension properties: time for 2N / time for N = %.3f (budget about 2.2)\n", twoN / n);
  });
}
