// PMI meta-data reading.
// - A synthetic PMI Manager element of N entities, each with 20 properties
//   and a 50-point polyline, read at N = 10k and 20k: time should grow
//   linearly, the ratio for 2N over N is printed (budget about 2.2).
// - The same element with its entities spread over the six kinds, CAD tags
//   giving every entity its own ID and one association per entity, read and
//   built into annotations, views, owners and model-view lists at N = 10k
//   and 20k: the annotations-by-ID map grows by doubling, so the ratio for
//   2N over N should stay within about 2.2 as well.
// - N and 2N notes (N = 10k), each with a 50-point polyline, one text line
//   and a type-15 arrow whose head takes two positions of its own polygon
//   entry, through the graphical PMI pass alone: one shared polygon cursor
//   and one polyline copy per annotation keep the ratio for 2N over N
//   within about 2.2.
// - A property element read into host properties against the key/value walk
//   of the container over the same pairs: the ratio is printed (building the
//   properties should cost at most about 3 times the walk).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "JTFormatConstants.h"
#include "MetaDataAccess.h"
#include "PMIElementWriter.h"
#include "PMIFixtures.h"
#include "RatioReporter.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTools.h"

namespace {
_GUID kPMIManager = jt::kPMIManagerMetaDataGuid;
_GUID kPropertyProxy = jt::kPropertyProxyMetaDataGuid;

ByteWriter PMIElement(int n) {
  pmiw::Entity e;
  e.type = 130;
  e.texts = {{1, 2}};
  e.polyline.indices = {0, 50};
  e.polyline.floatCount = 150;
  for (int i = 0; i < 150; ++i) e.polyline.floats.push_back(static_cast<float>(i));
  for (int i = 0; i < 20; ++i) e.properties.push_back({u"Key" + std::u16string(1, u'a' + i), u"1.25 2.5 -3"});
  pmiw::Element w(8);
  w.designGroups({}).associations({}).userAttributes(0).strings({}).modelViews({});
  w.raw().u32(static_cast<uint32_t>(n));  // entity count
  for (int i = 0; i < n; ++i) w.entity(e);
  w.noPolygons().noCADTags();
  return w.bytes();
}

// Entity i is of kind i % 6 and gets ID 1000 + i; association i links the
// annotation at CAD tag i % 4096 (indexes have 12 bits) to the next one, or,
// every other time, lists it under one of 64 model views.
ByteWriter AnnotationElement(int n) {
  const uint16_t kinds[6] = {256, 65, 130, 132, 136, 129};
  std::vector<pmiw::Entity> entities(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    pmiw::Entity& e = entities[static_cast<size_t>(i)];
    e.type = kinds[i % 6];
    e.nameId = i % 2;
    e.texts = {{1, 2}};
    e.polyline.indices = {0, 50};
    e.polyline.floatCount = 150;
    for (int k = 0; k < 150; ++k) e.polyline.floats.push_back(static_cast<float>(k));
    for (int k = 0; k < 20; ++k) e.properties.push_back({u"Key" + std::u16string(1, u'a' + k), u"1.25 2.5 -3"});
    e.properties.push_back({u"Description", u"Hole \"A\""});
  }
  constexpr int32_t kCADTag = INT32_MIN;  // bit 31 of an association word
  std::vector<pmiw::Association> associations;
  for (int i = 0; i < n; ++i) {
    const int32_t source = kCADTag | (i % 4096);
    if (i % 2)
      associations.push_back({source, 0, 1, kCADTag | (18 << 24) | ((i + 1) % 4096), i % 2});
    else
      associations.push_back({source, 0, 1, (17 << 24) | (i % 64), -1});
  }
  pmiw::CADTags tags;
  tags.packetCount = 1;
  for (int i = 0; i < n; ++i) {
    tags.indices.push_back(i);
    tags.kinds.push_back(1);
    tags.values32.push_back(1000 + i);
  }
  pmiw::Element w(8);
  w.designGroups({}).associations(associations).userAttributes(0).strings({u"Hole", u"linked"}).modelViews({});
  w.entities(entities).noPolygons().cadTags(tags);
  return w.bytes();
}

std::unique_ptr<ZUNOJTReaderMemory> Reader(const ByteWriter& w) {
  return std::make_unique<ZUNOJTReaderMemory>(w.allocCopy(), static_cast<int>(w.size()), 10, 0);
}

// Reads the element into a fresh meta-data object per iteration; count(m)
// must come out as n.
template <typename Count>
void ReadElement(benchmark::State& state, const ByteWriter& bytes, int n, Count count, const char* unexpected) {
  int got = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto r = Reader(bytes);
    auto m = std::make_unique<ZUNOJTMetaData>();
    state.ResumeTiming();
    m->ReadConcreteMetaData(r.get(), kPMIManager);
    got = count(*m);
    state.PauseTiming();
    m.reset();
    state.ResumeTiming();
  }
  if (got != n) state.SkipWithError(unexpected);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}

void BM_PMIElement(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const ByteWriter bytes = PMIElement(n);
  ReadElement(state, bytes, n, [](ZUNOJTMetaData& m) { return m.GetPMIEntsCount(); }, "unexpected entity count");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PMIElement)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_PMIAnnotations(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ReadElement(state, AnnotationElement(n), n, [](ZUNOJTMetaData& m) { return m.GetAnnotationViewCount(); },
              "unexpected annotation view count");
}
BENCHMARK(BM_PMIAnnotations)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// n notes with their own IDs, each with one polygon entry of two head positions.
ByteWriter NoteElement(int n) {
  pmiw::Entity e = pmiw::Kind(256, {{u"Text[0].Item[0].string", u"NOTE"}, {u"Leader[0].arrowType", u"15"},
                                    {u"Leader[0].arrowLength", u"2"}, {u".origin", u"0 0 0"},
                                    {u".xaxis", u"1 0 0"}, {u".zaxis", u"0 0 1"}});
  e.polyline.indices = {0, 50};
  e.polyline.floatCount = 150;
  for (int i = 0; i < 150; ++i) e.polyline.floats.push_back(static_cast<float>(i));
  pmiw::Polygon heads;
  heads.ints1 = {1};
  heads.positions = {0, 1};
  heads.ints3 = {2};
  heads.points = {0, 0, 0, 2, 1, 0, 2, -1, 0, 4, 4, 0};
  pmiw::Fixture f;
  f.entities.assign(static_cast<size_t>(n), e);
  f.polygons.assign(static_cast<size_t>(n), heads);
  return pmiw::ElementOf(f);
}

// Reads the notes with the graphical pass switched off, then times the pass.
void BM_PMIVisualization(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const ByteWriter bytes = NoteElement(n);
  int visuals = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto m = std::make_unique<ZUNOJTMetaData>();
    ::setenv("ZUNOJTGraphicalPMIDisable", "1", 1);
    pmiw::ReadInto(*m, bytes);
    ::unsetenv("ZUNOJTGraphicalPMIDisable");
    state.ResumeTiming();
    ZUNOJTMetaDataTestAccess::ProcessPMIVisualization(*m);
    state.PauseTiming();
    ZUNODynamicArray<ZUNOJTVisualPMIHandle> v;
    visuals = m->GetJTVisualPMIEntities(v);
    v.Clear();
    m.reset();
    state.ResumeTiming();
  }
  if (visuals != n) state.SkipWithError("unexpected visual PMI count");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_PMIVisualization)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

constexpr int kPairs = 20000;
constexpr int kLeadBytes = 6;  // before the first key of a JT 10 element

ByteWriter PropertyElement() {
  std::vector<pmiw::Pair> pairs;
  for (int i = 0; i < kPairs; ++i) {
    const std::u16string key = u"Attribute " + std::u16string(1, u'A' + i % 26) + u"::";
    switch (i % 4) {
      case 0: pairs.push_back({key, 1, u"example_block_750"}); break;
      case 1: pairs.push_back({key, 2, u"", i}); break;
      case 2: pairs.push_back({key, 3, u"", 0, 0.125f * static_cast<float>(i)}); break;
      default: {
        pmiw::Pair p{key, 4};
        p.date[0] = 2021;
        p.date[1] = 1;
        p.date[2] = 26;
        pairs.push_back(p);
      }
    }
  }
  return pmiw::PropertyElement(10, pairs);
}

void BM_PropertyElement(benchmark::State& state) {
  const ByteWriter bytes = PropertyElement();
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto r = Reader(bytes);
    auto m = std::make_unique<ZUNOJTMetaData>();
    m->SetName(ZUNOString("part.jt"));
    state.ResumeTiming();
    m->ReadConcreteUserPropertyMetaData(r.get(), kPropertyProxy);
    state.PauseTiming();
    ZUNOPropertyContainerHandle c;
    m->GetJTUserProperties(c);
    count = c.IsValid() ? c->GetNumberOfUserProperties() : 0;
    c = ZUNOPropertyContainerHandle();
    m.reset();
    state.ResumeTiming();
  }
  if (count != kPairs) state.SkipWithError("unexpected property count");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPairs);
}
BENCHMARK(BM_PropertyElement)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The container's walk over the same pairs (it starts at the first key).
void BM_PropertyWalk(benchmark::State& state) {
  const ByteWriter bytes = PropertyElement();
  for (auto _ : state) {
    state.PauseTiming();
    auto r = Reader(bytes);
    r->Seek(kLeadBytes);
    auto m = std::make_unique<ZUNOJTMetaData>();
    state.ResumeTiming();
    ZUNOJTTools::ReadConcreteMetaData(r.get(), kPropertyProxy, m.get());
    benchmark::DoNotOptimize(r->Tell());
    state.PauseTiming();
    m.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPairs);
}
BENCHMARK(BM_PropertyWalk)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    const double n = r.Median("BM_PMIElement/10000/repeats:3_median");
    const double twoN = r.Median("BM_PMIElement/20000/repeats:3_median");
    if (n > 0 && twoN > 0) std::printf("PMI element: time for 2N / time for N = %.3f (budget about 2.2)\n", twoN / n);
    const double built = r.Median("BM_PMIAnnotations/10000/repeats:3_median");
    const double builtTwice = r.Median("BM_PMIAnnotations/20000/repeats:3_median");
    if (built > 0 && builtTwice > 0)
      std::printf("PMI annotations: time for 2N / time for N = %.3f (budget about 2.2)\n", builtTwice / built);
    const double visual = r.Median("BM_PMIVisualization/10000/repeats:3_median");
    const double visualTwice = r.Median("BM_PMIVisualization/20000/repeats:3_median");
    if (visual > 0 && visualTwice > 0)
      std::printf("PMI graphical pass: time for 2N / time for N = %.3f (budget about 2.2)\n", visualTwice / visual);
    const double properties = r.Median("BM_PropertyElement/repeats:3_median");
    const double walk = r.Median("BM_PropertyWalk/repeats:3_median");
    if (properties > 0 && walk > 0)
      std::printf("property element: properties built / key-value walk = %.3f (budget about 3)\n", properties / walk);
  });
}
