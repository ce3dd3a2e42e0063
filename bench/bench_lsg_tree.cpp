// Filing and tree building of a flat synthetic scene graph: one partition
// with N-1 group children, three property atoms per node and two properties
// per node, read through the element dispatch (JT 9 layout), then linked.
// Time should grow linearly: the ratio for 2N over N is printed (budget 2.5),
// for the whole and for the tree building alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "JTMemory.h"
#include "RatioReporter.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTools.h"

namespace {

struct Writer {
  std::vector<uint8_t> b;
  void u8(uint8_t v) { b.push_back(v); }
  void u16(uint16_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); }
  void i32(int32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i))); }
  void guid(uint32_t d1, uint16_t d2, uint16_t d3, const uint8_t d4[8]) {
    i32(static_cast<int32_t>(d1));
    u16(d2);
    u16(d3);
    for (int i = 0; i < 8; ++i) u8(d4[i]);
  }
  void mb(const std::string& s) {
    i32(static_cast<int32_t>(s.size()));
    for (char c : s) u16(static_cast<uint16_t>(c));
  }
};

const uint8_t kFamilyA[8] = {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97};

// Element header (JT 9): length, type, base type, object ID; then the data.
void Element(Writer& w, uint32_t type, int id, const Writer& data) {
  w.i32(21 + static_cast<int32_t>(data.b.size()));
  w.guid(type, 0x2ac8, 0x11d1, kFamilyA);
  w.u8(0);
  w.i32(id);
  w.b.insert(w.b.end(), data.b.begin(), data.b.end());
}

Writer GroupData(const std::vector<int>& children, bool partition) {
  Writer d;
  d.u16(1);  // base node version
  d.i32(0);  // node flags
  d.i32(0);  // attribute count
  d.u16(1);  // group version
  d.i32(static_cast<int32_t>(children.size()));
  for (int c : children) d.i32(c);
  if (partition) {
    d.i32(0);                                   // partition flags
    d.mb("");                                   // file name
    for (int i = 0; i < 7; ++i) d.i32(0);       // bounding box, area
    for (int i = 0; i < 6; ++i) d.i32(0);       // count ranges
  }
  return d;
}

Writer StringAtom(const std::string& text) {
  Writer d;
  d.u16(1);  // base atom version
  d.i32(1);  // state flags
  d.u16(1);  // version
  d.mb(text);
  return d;
}

// Element stream, end markers and property table for n nodes.
std::vector<uint8_t> Stream(int n) {
  Writer w;
  std::vector<int> children;
  for (int i = 2; i <= n; ++i) children.push_back(i);
  Element(w, 0x10dd103e, 1, GroupData(children, true));
  for (int i = 2; i <= n; ++i) Element(w, 0x10dd101b, i, GroupData({}, false));
  const uint8_t ones[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  auto end = [&] {
    w.i32(16);
    w.guid(0xffffffff, 0xffff, 0xffff, ones);
  };
  end();
  const int atoms = 10 * n;  // atom IDs above the node IDs
  for (int i = 1; i <= n; ++i) {
    Element(w, 0x10dd106e, atoms + 3 * i, StringAtom("JT_PROP_NAME"));
    Element(w, 0x10dd106e, atoms + 3 * i + 1, StringAtom("node" + std::to_string(i)));
    Element(w, 0x10dd106e, atoms + 3 * i + 2, StringAtom("SUBNODE"));
  }
  end();
  w.u16(1);
  w.i32(n);
  for (int i = 1; i <= n; ++i) {
    w.i32(i);
    w.i32(atoms + 3 * i);
    w.i32(atoms + 3 * i + 1);
    w.i32(atoms + 3 * i + 2);
    w.i32(atoms + 3 * i + 1);
    w.i32(0);
  }
  return w.b;
}

void Run(benchmark::State& state, bool timeFiling) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<uint8_t> stream = Stream(n);
  for (auto _ : state) {
    state.PauseTiming();
    auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(stream.size()));
    std::memcpy(copy, stream.data(), stream.size());
    ZUNOJTReaderMemory r(copy, static_cast<int>(stream.size()), 9, 5);
    auto* lsg = new ZUNOJTLSGData();
    if (timeFiling) state.ResumeTiming();
    ZUNOJTToolsProgressTrackingInfo info{1, 0};
    for (int pass = 0; pass < 2; ++pass) {
      const _GUID end{0xffffffff, 0xffff, 0xffff, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
      while (!(ZUNOJTTools::ReadfullElement(&r, nullptr, lsg) == end)) {
      }
    }
    lsg->ReadPropertyTableData(&r);
    if (!timeFiling) state.ResumeTiming();
    lsg->BuildLSGTree(info);
    benchmark::DoNotOptimize(lsg->GetRoot());
    state.PauseTiming();
    delete lsg;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
void BM_FileAndBuildTree(benchmark::State& state) { Run(state, true); }
void BM_BuildTreeOnly(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_BuildTreeOnly)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_FileAndBuildTree)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    for (const char* name : {"BM_FileAndBuildTree", "BM_BuildTreeOnly"}) {
      const double a = r.Median(std::string(name) + "/100000/repeats:3_median");
      const double b = r.Median(std::string(name) + "/200000/repeats:3_median");
      if (a > 0 && b > 0) std::printf("%s: time for 2N / time for N = %.3f (budget 2.5)\n", name, b / a);
    }
  });
}
