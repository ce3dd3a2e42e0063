// What hostile files cost in time against the unmodified samples, loaded as
// the host program loads them (shapes, their faces and edges, B-reps): the
// three reproducer edits of sample files, and for a few samples the slowest
// of their copies with a 4-byte field of a segment overwritten (the copies
// of tests/allocator/hostile_files_test.cpp). Ratios (hostile / unmodified)
// are printed after the run; samples absent: nothing runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "SampleMutations.h"
#include "Samples.h"
#include "TempDir.h"

namespace {

// One comparison: the label shown in the results and the two files to load. Both files lie in the
// fixture's temporary directory, so the paths are of use only while the fixture lives.
struct Pair {
  std::string name, good, hostile;  // paths
};

struct Fixture {
  TempDir dir;
  std::vector<Pair> pairs;

  Fixture() {
    // Leaves pairs empty, so Args registers no runs and main prints that the folder was not found.
    if (!std::filesystem::exists(SamplesDir())) return;
    struct Edit {
      const char* file;
      size_t offset;
      std::vector<uint8_t> bytes;
    } edits[] = {
        {"pyopenjt/SampleJT_Server.jt", 784706, {0x9a}},
        {"pyopenjt/SampleJT_Server.jt", 174682, {0xff, 0xff, 0xff, 0xff}},
        {"delphi-jt-loader/butterflyvalve_v9.5.jt", 20382, {0x00, 0x00, 0x00, 0x80}},
    };
    int n = 0;
    for (const Edit& e : edits) {
      const std::vector<uint8_t> good = testjt::ReadWholeFile((SamplesDir() / e.file).string());
      // The running number keeps the file names apart, as one sample is edited twice: its copies
      // start with 0 and 1. The second loop carries on from 3.
      const std::string tag = std::to_string(n++);
      pairs.push_back({std::string(e.file) + " at " + std::to_string(e.offset),
                       dir.write(tag + "good.jt", good).string(),
                       dir.write(tag + "edited.jt", testjt::WithBytesAt(good, e.offset, e.bytes)).string()});
    }
    for (const char* file : {"pyopenjt/fishing_reel/body.jt", "pyopenjt/opening_protection_plate1_jt9.5.jt",
                             "pyopenjt/example_block_jt9.5.jt", "delphi-jt-loader/butterflyvalve_v8.0.jt"}) {
      const std::vector<uint8_t> good = testjt::ReadWholeFile((SamplesDir() / file).string());
      const std::string tag = std::to_string(n++);
      const std::string goodPath = dir.write(tag + "good.jt", good).string();
      // The slowest copy, each timed once.
      double slowest = -1;
      // The path is composed by hand because the file is first written inside the loop, when a
      // copy becomes the slowest so far. Starting from -1 lets the first copy win whatever its
      // time.
      std::string slowestName, slowestPath = dir.path().string() + "/" + tag + "slowest.jt";
      for (const testjt::SampleMutation& m :
           testjt::SegmentFieldMutations(good, 3, {0x7FFFFFFFu, 0x00FFFFFFu, 0x80000000u})) {
        // Every copy reuses this one file name, so only the current copy and the slowest so far
        // take up disk space. The write comes before the clock starts and is not part of the time.
        const std::string path = dir.write(tag + "copy.jt", m.bytes).string();
        const auto start = std::chrono::steady_clock::now();
        testjt::LoadAsTheHost(path);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > slowest) {
          slowest = seconds;
          slowestName = m.name;
          // Saved under its own name at once, since the next copy overwrites copy.jt. BM_Load
          // later times this file again with repetitions.
          dir.write(tag + "slowest.jt", m.bytes);
        }
      }
      pairs.push_back({std::string(file) + ", slowest copy: " + slowestName, goodPath, slowestPath});
    }
  }
};

// Created on first use. That happens before main, because Apply calls Args while BM_Load is being
// registered; the slowest-copy search therefore runs during program start-up, even if a filter
// then excludes every run.
Fixture& Files() {
  static Fixture f;
  return f;
}

void BM_Load(benchmark::State& state) {
  // The first argument is the index into pairs, the second picks the file: 0 the unmodified one, 1
  // the hostile one.
  const Pair& p = Files().pairs[static_cast<size_t>(state.range(0))];
  const std::string& path = state.range(1) ? p.hostile : p.good;
  for (auto _ : state) benchmark::DoNotOptimize(testjt::LoadAsTheHost(path).errorEvents);
  state.SetLabel(p.name);
}

// Registers two runs per pair. The 3 edits and 4 slowest copies make 7 pairs and so 14 runs, from
// BM_Load/0/0 to BM_Load/6/1.
void Args(benchmark::internal::Benchmark* b) {
  for (size_t i = 0; i < Files().pairs.size(); ++i)
    for (int hostile : {0, 1}) b->Args({static_cast<int64_t>(i), hostile});
}
BENCHMARK(BM_Load)->Apply(Args)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    if (Files().pairs.empty()) std::printf("samples folder %s not found: nothing measured\n", SamplesDir().c_str());
    for (size_t i = 0; i < Files().pairs.size(); ++i) {
      // Rebuilds the names under which the reporter stored the medians; for pair 3 the hostile one
      // is "BM_Load/3/1/repeats:3_median". The order of the arguments in Args and the repetition
      // count must match this text.
      const std::string base = "BM_Load/" + std::to_string(i) + "/";
      const double good = r.Median(base + "0/repeats:3_median");
      const double hostile = r.Median(base + "1/repeats:3_median");
      // 12 ms against 3 ms prints 4.00. A line appears for every pair, and 0.00 means that a
      // median is absent, for instance because a filter left the run out.
      std::printf("%-100s hostile / unmodified: %.2f\n", Files().pairs[i].name.c_str(),
                  good > 0 ? hostile / good : 0.0);
    }
  });
}
