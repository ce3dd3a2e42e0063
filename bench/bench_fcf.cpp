// Feature control frames built from one synthetic FCF entity of N and 2N
// compartments, each with a value, a modifier, a primary datum box and two
// after-identifiers, read through a PMI Manager element with its graphical
// PMI (frame text included). The time for 2N over N is printed; it should
// stay near 2 (no quadratic string building or map rehashing).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "JTFormatConstants.h"
#include "PMIElementWriter.h"
#include "RatioReporter.h"
#include "TestReaders.h"
#include "ZUNOJTMetaData.h"

namespace {
_GUID kPMIManager = jt::kPMIManagerMetaDataGuid;

std::u16string Number(int i) {
  std::u16string s;
  for (char c : std::to_string(i)) s.push_back(static_cast<char16_t>(c));
  return s;
}

ByteWriter FCFElement(int compartments) {
  pmiw::Entity e;
  e.type = 129;
  e.texts = {{1, 2}};
  e.properties.push_back({u"characteristic", u"3"});
  for (int i = 0; i < compartments; ++i) {
    const std::u16string c = u"ToleranceCompartment[" + Number(i) + u"].";
    e.properties.push_back({c + u"value", u"0.1"});
    e.properties.push_back({c + u"modifier", u"1"});
    e.properties.push_back({c + u"PrimaryDatum.Reference[0].label", u"A" + Number(i % 50)});
    e.properties.push_back({c + u"AfterIndicator[0].type", u"0"});
    e.properties.push_back({c + u"AfterIndicator[0].label", u"B"});
    e.properties.push_back({c + u"AfterIndicator[1].type", u"1"});
    e.properties.push_back({c + u"AfterIndicator[1].label", u"C"});
  }
  pmiw::Element w(8);
  w.designGroups({}).associations({}).userAttributes(0).strings({}).modelViews({});
  w.entities({e}).noPolygons().noCADTags();
  return w.bytes();
}

void BM_FCFCompartments(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const ByteWriter bytes = FCFElement(n);
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto r = MemReader(bytes);
    auto m = std::make_unique<ZUNOJTMetaData>();
    state.ResumeTiming();
    m->ReadConcreteMetaData(r.get(), kPMIManager);
    state.PauseTiming();
    ZUNODynamicArray<ZUNOJTVisualPMIHandle> visual;
    count = m->GetJTVisualPMIEntities(visual);
    m.reset();
    state.ResumeTiming();
  }
  if (count != 1) state.SkipWithError("no graphical PMI for the frame");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_FCFCompartments)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    const double n = r.Median("BM_FCFCompartments/2000/repeats:3_median");
    const double twoN = r.Median("BM_FCFCompartments/4000/repeats:3_median");
    if (n > 0 && twoN > 0) std::printf("FCF compartments: time for 2N / time for N = %.3f (should stay near 2)\n", twoN / n);
  });
}
