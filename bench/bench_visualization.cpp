// On-demand shape loading over a file of 1,000 parts with two levels of
// detail each (2,000 shape segments of 4 KiB): the one-pass pre-read opens
// the file once and reads every listed segment in offset order, then the
// chosen level is read into shape LODs (stand-ins that decode nothing, so
// the loading itself is timed). Beside it, one sequential read of the same
// file. The ratio is printed (budget 2), and the bytes the pre-read holds at
// its peak: every listed level, not only the chosen one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "JTFormatConstants.h"
#include "JTMemory.h"
#include "RatioReporter.h"
#include "ReaderFileAccess.h"
#include "SceneFile.h"
#include "TempDir.h"
#include "ZUNOEvents.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTVisualEntity.h"

namespace {
using testjt::NodeKind;

constexpr int kParts = 1000;
constexpr size_t kSegmentData = 4096;

class NoDecodeLOD : public ZUNOJTShapeLOD {
public:
  using ZUNOJTShapeLOD::ZUNOJTShapeLOD;
  ZUNOResult Read(ZUNOJTReader*) override { return 0; }
};
ZUNOJTShapeLOD* MakeNoDecode(const _GUID& type, bool bytesMode) { return new NoDecodeLOD(type, bytesMode); }

_GUID Shape(uint32_t k) { return JTFileWriter::Guid(0x5a000000 + k, 0x10, 0x20, 0x3132333435363738ull); }

struct Fixture {
  TempDir dir;
  std::string path;
  uint64_t listedBytes = 0;
  Fixture() {
    testjt::SceneFile f(9, 5);
    std::vector<int> parts;
    for (int p = 0; p < kParts; ++p) parts.push_back(10 + 4 * p);
    f.Partition(1, u"", parts);
    for (int p = 0; p < kParts; ++p) {
      const int id = 10 + 4 * p;
      f.Add(NodeKind::Part, id, {id + 1});
      f.Add(NodeKind::RangeLOD, id + 1, {id + 2, id + 3});
      for (int l = 0; l < 2; ++l)
        f.Add(NodeKind::TriStrip, id + 2 + l).lateLoaded = {
            {u"JT_LLPROP_SHAPEIMPL", Shape(static_cast<uint32_t>(2 * p + l)), 6}};
    }
    JTFileWriter w = f.Writer();
    for (uint32_t k = 0; k < 2 * kParts; ++k) {
      testjt::ElementStream s(9);
      s.Element(jt::kTriStripSetLODGuid, 7,
                std::vector<uint8_t>(kSegmentData, static_cast<uint8_t>(k)));
      w.AddRawSegment(Shape(k), 6, s.bytes());
      listedBytes += 24 + s.bytes().size();
    }
    path = dir.write("parts.jt", w.Build()).string();
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_ProcessVisualization(benchmark::State& state) {
  Fixture& f = Shared();
  int groups = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<ZUNOJTDocument>(true, false);
    doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(f.path.c_str()))));
    doc->DoLoadHeader();
    ZUNOJTReaderFileTestAccess::SetShapeLODMaker(*doc->GetJTReader(), MakeNoDecode);
    ZUNOEventRecorder::Clear();
    ZUNOFile::ResetOpenCountForTest();
    state.ResumeTiming();
    ZUNOJTVisualEntityHandle root;
    doc->ProcessVisualization(root);
    state.PauseTiming();
    groups = doc->GetJTDoc()->GetShapeCount();
    state.counters["file_opens"] = ZUNOFile::OpenCountForTest();
    doc.reset();
    ZUNOEventRecorder::Clear();
    state.ResumeTiming();
  }
  if (groups != kParts) state.SkipWithError("unexpected shape group count");
  state.counters["preread_peak_bytes"] = static_cast<double>(f.listedBytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.listedBytes));
}

void BM_SequentialRead(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<unsigned char> buffer(1 << 20);
  for (auto _ : state) {
    FILE* fp = std::fopen(f.path.c_str(), "rb");
    size_t total = 0, n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), fp)) > 0) total += n;
    std::fclose(fp);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.listedBytes));
}

BENCHMARK(BM_ProcessVisualization)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    const double a = r.Median("BM_ProcessVisualization/repeats:3_median");
    const double b = r.Median("BM_SequentialRead/repeats:3_median");
    if (a > 0 && b > 0)
      std::printf("shape loading / one sequential read = %.2f (budget 2); pre-read peak %.1f MiB\n", a / b,
                  static_cast<double>(Shared().listedBytes) / (1 << 20));
  });
}
