// Mesh decoding: the largest topologically compressed level of detail among
// the samples (packets included), and its streams replicated k = 1, 2, 4, 8
// times, each copy one more component: the time per copy should stay flat.
// A generated torus gives the same series without the samples. After the
// table, each series' time per copy at k = 8 against k = 1 (budget 1.1).
#include <benchmark/benchmark.h>

#include <cstdio>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "JTMemory.h"
#include "MeshTestEncoder.h"
#include "MeshTestSupport.h"
#include "RatioReporter.h"
#include "SampleMeshes.h"
#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTMeshCoderDriver.h"
#include "ZUNOJTReaderMemory.h"

namespace {
using Streams = ZUNOJTMeshCoderDriver::Streams;

// Copies the whole segment on each call, so the cached sample stays unchanged and each decode
// starts from the same position, repDataStart. The caller owns the returned reader; both callers
// hold it in a unique_ptr.
ZUNOJTReaderMemory* ReaderAt(const SampleRepData& rep) {
  auto* bytes = static_cast<unsigned char*>(JTMemoryAlloc(rep.segment.size()));
  std::memcpy(bytes, rep.segment.data(), rep.segment.size());
  auto* r = new ZUNOJTReaderMemory(bytes, static_cast<int>(rep.segment.size()), rep.major, rep.minor);
  r->Seek(rep.repDataStart);
  return r;
}

// The rep data with the most bytes among the JT 9 and later samples.
const SampleRepData* LargestSample() {
  // The static initialiser scans the directory once per process, and both sample benchmarks share
  // the result. It stays null when the directory is absent or no file yields rep data, so callers
  // must test for null.
  static std::unique_ptr<SampleRepData> best = [] {
    std::unique_ptr<SampleRepData> b;
    const std::filesystem::path dir(JT_SAMPLES_DIR);
    if (!std::filesystem::exists(dir)) return b;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      if (entry.path().extension() != ".jt") continue;
      // The strict comparison keeps the first of equally large candidates. Sizes are compared
      // before rep is moved from.
      for (SampleRepData& rep : FindTopoCompressedRepData(entry.path().string()))
        if (!b || rep.elementEnd - rep.repDataStart > b->elementEnd - b->repDataStart)
          b = std::make_unique<SampleRepData>(std::move(rep));
    }
    return b;
  }();
  return best.get();
}

template <typename T>
void repeat(ZUNODynamicArray<T>& a, int k) {
  // The copy is needed because a vector must not insert a range of its own elements into itself.
  // It also fixes the length added per round: 3 elements with k = 4 grow to 6, 9 and 12, not by
  // doubling. With k = 1 the array is unchanged.
  const std::vector<T> one = a.std();
  for (int i = 1; i < k; ++i) a.std().insert(a.std().end(), one.begin(), one.end());
}

// Takes a copy of the streams and repeats its arrays, per context and shared alike, by the same k,
// leaving the source as it was for the next k.
Streams Replicated(const Streams& s, int k) {
  Streams r = s;
  for (int c = 0; c < ZUNOJTMeshCoderDriver::kContexts; ++c) {
    repeat(r.faceDegrees[c], k);
    repeat(r.attrMasks[c], k);
  }
  repeat(r.valences, k);
  repeat(r.groups, k);
  repeat(r.flags, k);
  repeat(r.highDegreeMaskWords, k);
  repeat(r.splitFaces, k);
  repeat(r.splitPositions, k);
  return r;
}

void DecodeStreams(benchmark::State& state, const Streams& one) {
  const int k = static_cast<int>(state.range(0));
  const Streams streams = Replicated(one, k);
  for (auto _ : state) {
    // Filling a fresh driver and, further down, destroying mesh and driver happen with the clock
    // stopped, so the time is that of Decode alone.
    state.PauseTiming();
    auto driver = std::make_unique<ZUNOJTMeshCoderDriver>();
    driver->GetStreams() = streams;
    state.ResumeTiming();
    std::unique_ptr<ZUNOJTDualVFMesh> mesh(driver->Decode());
    benchmark::DoNotOptimize(mesh.get());
    state.PauseTiming();
    mesh.reset();
    driver.reset();
    state.ResumeTiming();
  }
  // The valence count already includes the k copies, so items per second can be compared directly
  // between different k.
  state.SetItemsProcessed(state.iterations() * streams.valences.GetSize());
  state.counters["polygons"] = streams.valences.GetSize();
}

void BM_SampleRepData(benchmark::State& state) {
  const SampleRepData* rep = LargestSample();
  if (!rep) {
    state.SkipWithError("no JT 9/10 sample with a topologically compressed mesh (../shared/samples absent?)");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<ZUNOJTReaderMemory> reader(ReaderAt(*rep));
    state.ResumeTiming();
    // Starts from the raw rep data, so reading the packets is timed too, unlike in DecodeStreams,
    // which is handed symbols already read.
    std::unique_ptr<ZUNOJTDualVFMesh> mesh(DecodeTopologicallyCompressedRepData(reader.get()));
    benchmark::DoNotOptimize(mesh.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rep->elementEnd - rep->repDataStart));
}
BENCHMARK(BM_SampleRepData)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_SampleStreamsReplicated(benchmark::State& state) {
  const SampleRepData* rep = LargestSample();
  if (!rep) {
    state.SkipWithError("no JT 9/10 sample with a topologically compressed mesh (../shared/samples absent?)");
    return;
  }
  // The symbols are read once and reused for each k and repetition. This must stay below the null
  // check, since the initialiser dereferences rep.
  static const Streams one = [rep] {
    std::unique_ptr<ZUNOJTReaderMemory> reader(ReaderAt(*rep));
    ZUNOJTMeshCoderDriver driver;
    driver.ReadCompressedSymbols(reader.get());
    return driver.GetStreams();
  }();
  DecodeStreams(state, one);
}
BENCHMARK(BM_SampleStreamsReplicated)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_TorusStreamsReplicated(benchmark::State& state) {
  static const Streams one = [] {
    ZUNOJTMeshCoderDriver driver;
    LoadStreams(driver, EncodeTestMesh(TorusGrid(150, 120)).streams);
    return driver.GetStreams();
  }();
  DecodeStreams(state, one);
}
BENCHMARK(BM_TorusStreamsReplicated)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    for (const char* series : {"BM_SampleStreamsReplicated", "BM_TorusStreamsReplicated"}) {
      // The name must match the registered Arg and Repetitions(3). Medians of 10 ms at k = 1 and
      // 88 ms at k = 8 give 11 ms per copy, a ratio of 1.10.
      auto perCopy = [&](int k) { return r.Median(std::string(series) + "/" + std::to_string(k) + "/repeats:3_median") / k; };
      // Prints nothing for a series without positive medians at both ends, which also keeps the
      // divisor perCopy(1) above zero.
      if (perCopy(1) > 0 && perCopy(8) > 0)
        std::printf("%s: time per copy, 2 / 4 / 8 copies against 1 = %.2f / %.2f / %.2f (budget 1.1)\n", series,
                    perCopy(2) / perCopy(1), perCopy(4) / perCopy(1), perCopy(8) / perCopy(1));
    }
  });
}
