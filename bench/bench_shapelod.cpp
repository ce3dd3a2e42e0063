// Shape LOD reading. JT 8 lossless vertex data (zlib-compressed records) beside
// one plain zlib uncompress of the same stream (budget about 1.5x), and every
// shape LOD element of the two largest samples in float and bytes mode (bytes
// mode should not be slower). The ratios are printed after the table.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "JTMemory.h"
#include "ZUNOFile.h"
#include "ZUNOJTElementHeader.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTTocSegment.h"

namespace {
const _GUID kTriStrip = {0x10dd10ab, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}};
const _GUID kPolygonSet = {0x10dd109f, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}};

// 1 Mi vertex records of 6 floats (normal and coordinate) on a smooth surface.
struct Lossless {
  std::vector<uint8_t> raw, compressed, body;  // body: the two I32 and the stream
};

const Lossless& GetLossless() {
  static Lossless f = [] {
    Lossless l;
    const size_t records = 1u << 20;
    l.raw.resize(records * 24);
    for (size_t i = 0; i < records; ++i) {
      float v[6] = {0, 0, 1, static_cast<float>(i % 1024) * 0.01f, static_cast<float>(i / 1024) * 0.01f,
                    static_cast<float>((i % 37) * 0.001)};
      std::memcpy(&l.raw[i * 24], v, 24);
    }
    uLongf n = compressBound(l.raw.size());
    l.compressed.resize(n);
    compress2(l.compressed.data(), &n, l.raw.data(), l.raw.size(), 6);
    l.compressed.resize(n);
    auto put = [&](int32_t x) {
      for (int i = 0; i < 4; ++i) l.body.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i)));
    };
    put(static_cast<int32_t>(l.raw.size()));
    put(static_cast<int32_t>(l.compressed.size()));
    l.body.insert(l.body.end(), l.compressed.begin(), l.compressed.end());
    return l;
  }();
  return f;
}

void BM_ZlibUncompress(benchmark::State& state) {
  const Lossless& f = GetLossless();
  for (auto _ : state) {
    std::vector<uint8_t> out(f.raw.size());
    uLongf n = out.size();
    uncompress(out.data(), &n, f.compressed.data(), f.compressed.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.raw.size()));
}

void BM_JT8Lossless(benchmark::State& state) {
  const Lossless& f = GetLossless();
  const bool bytesMode = state.range(0) != 0;
  for (auto _ : state) {
    auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(f.body.size()));
    std::memcpy(copy, f.body.data(), f.body.size());
    ZUNOJTReaderMemory r(copy, static_cast<int>(f.body.size()), 8, 1);
    ZUNOJTShapeLOD lod(kTriStrip, bytesMode);
    lod.ReadLosslessVertexData(&r);
    benchmark::DoNotOptimize(lod.GetRawVertexData().GetData());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.raw.size()));
}

struct Element {
  std::vector<uint8_t> segment;
  uint64_t bodyStart;
  _GUID type;
  int major, minor;
};

const std::vector<Element>& Elements(const std::string& name) {
  static std::map<std::string, std::vector<Element>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::vector<Element>& out = cache[name];
  ZUNOJTReaderFile file(ZUNOFileHandle(new ZUNOFile(ZUNOString(std::string(JT_SAMPLES_DIR) + "/" + name))), false,
                        true);
  HeaderInfo info;
  if (!file.GetBinaryBuffer() || file.ReadHeaderAndTOCEntry(info) != 0) return out;
  const ZUNOJTTocSegment* toc = file.GetTocHandle().get();
  for (int i = 0; toc && i < toc->GetEntryCount(); ++i) {
    const TOCEntry& e = toc->GetEntries()[i];
    const uint32_t type = e.segmentAttributes >> 24;
    if (type < 6 || type > 16 || !toc->IsEntryUsable(i)) continue;
    Element el;
    el.major = file.GetMajorVersion();
    el.minor = file.GetMinorVersion();
    el.segment.resize(toc->GetBoundedLength(i));
    file.Seek(e.segmentOffset);
    file.ReadBytesMemCpy(static_cast<int>(el.segment.size()), el.segment.data());
    auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(el.segment.size()));
    std::memcpy(copy, el.segment.data(), el.segment.size());
    ZUNOJTReaderMemory r(copy, static_cast<int>(el.segment.size()), el.major, el.minor);
    r.Seek(24);
    ZUNOJTElementHeader h;
    h.Read(&r);
    el.type = h.GetObjectTypeGuid();
    if (el.type != kTriStrip && el.type != kPolygonSet) continue;
    el.bodyStart = r.Tell();
    out.push_back(std::move(el));
  }
  return out;
}

const char* const kSamples[] = {"pyopenjt/Warehouse.jt", "pyopenjt/SampleJT_Server.jt"};

void BM_SampleShapeLODs(benchmark::State& state) {
  const std::vector<Element>& elements = Elements(kSamples[state.range(0)]);
  const bool bytesMode = state.range(1) != 0;
  if (elements.empty()) {
    state.SkipWithError("sample file not found");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    for (const Element& el : elements) {
      auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(el.segment.size()));
      std::memcpy(copy, el.segment.data(), el.segment.size());
      ZUNOJTReaderMemory r(copy, static_cast<int>(el.segment.size()), el.major, el.minor);
      r.Seek(el.bodyStart);
      ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(el.type, bytesMode));
      lod->Read(&r);
      benchmark::DoNotOptimize(lod->GetVertexBytes());
      bytes += el.segment.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_JT8Lossless)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SampleShapeLODs)
    ->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.aggregate_name == "median") {
        std::string name = r.run_name.str();
        name = name.substr(0, name.find("/repeats:"));
        medians_[name] = r.GetAdjustedRealTime();
      }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    auto get = [&](const std::string& k) {
      auto it = medians_.find(k);
      return it == medians_.end() ? 0.0 : it->second;
    };
    const double zlib = get("BM_ZlibUncompress");
    if (zlib > 0)
      std::printf("JT 8 lossless/zlib time: float %.3f, bytes %.3f (budget about 1.5)\n",
                  get("BM_JT8Lossless/0") / zlib, get("BM_JT8Lossless/1") / zlib);
    for (int s = 0; s < 2; ++s) {
      const double f = get("BM_SampleShapeLODs/" + std::to_string(s) + "/0");
      const double b = get("BM_SampleShapeLODs/" + std::to_string(s) + "/1");
      if (f > 0) std::printf("%s bytes/float time: %.3f (should not exceed 1)\n", kSamples[s], b / f);
    }
  }

private:
  std::map<std::string, double> medians_;
};
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
