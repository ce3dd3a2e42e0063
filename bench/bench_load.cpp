// The whole visualization load of sample files: ProcessVisualization and the
// face output of every visual child (as the host program takes it, scale
// 1.0), against the floor measured beside it: reading the file into memory
// and inflating, with plain zlib, every compressed segment and every zlib
// record of its shape LODs. Beside them, the structure load alone (header and
// scene graph), the teardown of a visualized document, and the cost of
// writing arrays of the sizes the face output hands over. After the table:
// each file's ratio to the floor with its budget, the output arrays' own
// ratio to it, the cost per triangle, the teardown
// against the load, and for SampleJT_Server.jt the bytes the visualization
// holds (the allocator's own count) against the bytes of the decoded vertex,
// normal and index arrays. Skipped when the samples are absent.
//
// BM_Visualization decodes with the threads ZUNOJTDecodeThreads gives;
// BM_DecodeThreads sets the switch to 1 and to 8 for its runs, and the
// speedup of 8 threads over 1 is printed, for the whole load and for
// ProcessVisualization alone (the face output is the host's calls, made on
// its own thread).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "JTFormatConstants.h"
#include "JTMemory.h"
#include "RatioReporter.h"
#include "VisualFaces.h"
#include "ZUNOEvents.h"
#include "ZUNOFile.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTElementHeader.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTVisualEntity.h"
#include "Zk_ErrMgr.h"

namespace {

struct Sample {
  const char* name;
  double budget;  // largest ratio to the floor; 0: no budget
};
const Sample kSamples[] = {
    {"pyopenjt/SampleJT_Server.jt", 25},       {"delphi-jt-loader/Radial_Engine v9.5.jt", 25},
    {"pyopenjt/san2.jt", 30},                  {"delphi-jt-loader/Radial_Engine v8.2.jt", 3},
    {"pyopenjt/Warehouse.jt", 0},
};
constexpr int kSampleCount = sizeof kSamples / sizeof kSamples[0];
constexpr int kMemorySample = 0;
constexpr int kTeardownSample = 4;

std::string PathOf(int s) { return std::string(JT_SAMPLES_DIR) + "/" + kSamples[s].name; }

// A zlib stream at offset within the file and the size it inflates to.
struct ZlibSpan {
  uint64_t offset;
  uint64_t length;
  uint64_t inflated;
};

// Finds the zlib data a shape LOD element inflates: the lossless JT 8 records
// hand their stream to zlib through GetUCharPointer.
class RecordingReader : public ZUNOJTReaderMemory {
public:
  RecordingReader(unsigned char* buffer, int size, int major, int minor, std::vector<std::pair<uint64_t, int>>& spans)
      : ZUNOJTReaderMemory(buffer, size, major, minor), spans_(spans) {}
  unsigned char* GetUCharPointer(int& n) override {
    const uint64_t at = Tell();
    unsigned char* p = ZUNOJTReaderMemory::GetUCharPointer(n);
    if (p) spans_.emplace_back(at, n);
    return p;
  }

private:
  std::vector<std::pair<uint64_t, int>>& spans_;
};

// The size the stream inflates to, or 0 when it is no zlib stream.
uint64_t InflatedSize(const unsigned char* data, uint64_t length) {
  for (uint64_t capacity = 4 * length + 1024; capacity < (uint64_t{1} << 31); capacity *= 4) {
    std::unique_ptr<unsigned char[]> out(new unsigned char[capacity]);
    uLongf n = capacity;
    const int r = uncompress(out.get(), &n, data, length);
    if (r == Z_OK) return n;
    if (r != Z_BUF_ERROR) return 0;
  }
  return 0;
}

struct FloorInput {
  bool present = false;
  uint64_t fileSize = 0;
  std::vector<ZlibSpan> spans;
};

const FloorInput& Floor(int s) {
  static FloorInput inputs[kSampleCount];
  static bool made[kSampleCount] = {};
  FloorInput& in = inputs[s];
  if (made[s]) return in;
  made[s] = true;
  const std::string path = PathOf(s);
  if (!std::filesystem::exists(path)) return in;
  std::vector<unsigned char> file(std::filesystem::file_size(path));
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp || std::fread(file.data(), 1, file.size(), fp) != file.size()) {
    if (fp) std::fclose(fp);
    return in;
  }
  std::fclose(fp);
  in.present = true;
  in.fileSize = file.size();

  ZUNOJTReaderFile reader(ZUNOFileHandle(new ZUNOFile(ZUNOString(path))), false, true);
  HeaderInfo info;
  if (!reader.GetBinaryBuffer() || reader.ReadHeaderAndTOCEntry(info) != 0) return in;
  const ZUNOJTTocSegment* toc = reader.GetTocHandle().get();
  for (int i = 0; toc && i < toc->GetEntryCount(); ++i) {
    if (!toc->IsEntryUsable(i)) continue;
    const TOCEntry& e = toc->GetEntries()[i];
    const uint64_t length = toc->GetBoundedLength(i);
    const unsigned char* segment = file.data() + e.segmentOffset;
    // A compressed segment: flag 2, data length (algorithm byte included), algorithm 2.
    const uint64_t header = jt::kSegmentHeaderSize + 9;
    if (length > header) {
      uint32_t flag, dataLength;
      std::memcpy(&flag, segment + jt::kSegmentHeaderSize, 4);
      std::memcpy(&dataLength, segment + jt::kSegmentHeaderSize + 4, 4);
      const uint8_t algorithm = segment[jt::kSegmentHeaderSize + 8];
      if (flag == 2 && algorithm == 2 && dataLength > 1 && dataLength - 1 <= length - header) {
        const uint64_t inflated = InflatedSize(segment + header, dataLength - 1);
        if (inflated) in.spans.push_back({e.segmentOffset + header, dataLength - 1, inflated});
        continue;
      }
    }
    const uint32_t type = e.segmentAttributes >> 24;
    if (type < jt::kSegmentFirstShapeLOD || type > jt::kSegmentLastShapeLOD) continue;
    std::vector<std::pair<uint64_t, int>> found;
    auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(length));
    std::memcpy(copy, segment, length);
    RecordingReader r(copy, static_cast<int>(length), reader.GetMajorVersion(), reader.GetMinorVersion(), found);
    r.Seek(jt::kSegmentHeaderSize);
    ZUNOJTElementHeader h;
    h.Read(&r);
    const _GUID kind = h.GetObjectTypeGuid();
    if (kind != jt::kTriStripSetLODGuid && kind != jt::kPolygonSetLODGuid) continue;
    ZUNOJTShapeLOD lod(kind, false);
    try {
      lod.Read(&r);
    } catch (...) {
    }
    for (const auto& [at, n] : found)
      if (const uint64_t inflated = InflatedSize(segment + at, static_cast<uint64_t>(n)))
        in.spans.push_back({e.segmentOffset + at, static_cast<uint64_t>(n), inflated});
  }
  ZUNOEventRecorder::Clear();
  Zk_ErrMgr::ClearReports();
  return in;
}

void BM_Floor(benchmark::State& state) {
  const int s = static_cast<int>(state.range(0));
  const FloorInput& in = Floor(s);
  if (!in.present) {
    state.SkipWithError("sample file not found (../shared/samples absent?)");
    return;
  }
  const std::string path = PathOf(s);
  for (auto _ : state) {
    std::unique_ptr<unsigned char[]> file(new unsigned char[in.fileSize]);
    FILE* fp = std::fopen(path.c_str(), "rb");
    const size_t got = std::fread(file.get(), 1, in.fileSize, fp);
    std::fclose(fp);
    uint64_t total = got;
    for (const ZlibSpan& z : in.spans) {
      std::unique_ptr<unsigned char[]> out(new unsigned char[z.inflated]);
      uLongf n = z.inflated;
      uncompress(out.get(), &n, file.get() + z.offset, z.length);
      total += n;
      benchmark::DoNotOptimize(out.get());
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["zlib_streams"] = static_cast<double>(in.spans.size());
}

std::unique_ptr<ZUNOJTDocument> LoadStructure(int s) {
  auto doc = std::make_unique<ZUNOJTDocument>(true, false);
  doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(PathOf(s).c_str()))));
  ZUNOResult r = doc->DoLoadHeader();
  r &= doc->DoLoad();
  if (r.IsSuccess()) doc->DoPreProcess();
  return doc;
}

// Every face of every visual child, as the host program takes them; the triangles.
int64_t FaceOutput(ZUNOJTVisualEntityHandle& root) {
  int64_t triangles = 0;
  ZUNODynamicArray<ZUNOJTVisualEntityHandle> children;
  testjt::ForEachVisualFace(root, children, [&](const testjt::VisualFace& face) {
    if (!face.tessellation.IsValid()) return;
    for (int d = 0; d < face.tessellation->GetDefinitionCount(); ++d) {
      int format = 0;
      const ZUNODefaultVisualizationTessellationDefinition* definition = face.tessellation->GetDefinition(d, format);
      for (int i = 0; i < definition->GetDataCount(); ++i)
        triangles += testjt::TrianglesOf(format, definition->GetData(i)->GetSize());
    }
  });
  return triangles;
}

int64_t g_triangles[kSampleCount] = {};

// The byte sizes of the arrays the face output of sample s hands over
// (points, normals, index lists), in output order.
const std::vector<size_t>& OutputArrays(int s) {
  static std::vector<size_t> sizes[kSampleCount];
  static bool made[kSampleCount] = {};
  if (made[s]) return sizes[s];
  made[s] = true;
  std::unique_ptr<ZUNOJTDocument> doc = LoadStructure(s);
  ZUNOJTVisualEntityHandle root;
  doc->ProcessVisualization(root);
  ZUNODynamicArray<ZUNOJTVisualEntityHandle> children;
  testjt::ForEachVisualFace(root, children, [&](const testjt::VisualFace& face) {
    if (face.points.IsValid()) sizes[s].push_back(12 * static_cast<size_t>(face.points->GetPointCount()));
    if (face.normals.IsValid()) sizes[s].push_back(12 * static_cast<size_t>(face.normals->GetNormalCount()));
    if (!face.tessellation.IsValid()) return;
    for (int d = 0; d < face.tessellation->GetDefinitionCount(); ++d) {
      int format = 0;
      const ZUNODefaultVisualizationTessellationDefinition* definition = face.tessellation->GetDefinition(d, format);
      for (int i = 0; i < definition->GetDataCount(); ++i)
        sizes[s].push_back(4 * static_cast<size_t>(definition->GetData(i)->GetSize()));
    }
  });
  root = ZUNOJTVisualEntityHandle();
  doc.reset();
  ZUNOEventRecorder::Clear();
  Zk_ErrMgr::ClearReports();
  return sizes[s];
}

// What handing the output over costs by itself: allocating arrays of the
// sizes the face output gives and writing every byte of them once, held
// until the last one is written, as a load holds them.
void BM_OutputFloor(benchmark::State& state) {
  const int s = static_cast<int>(state.range(0));
  if (!Floor(s).present) {
    state.SkipWithError("sample file not found (../shared/samples absent?)");
    return;
  }
  const std::vector<size_t>& sizes = OutputArrays(s);
  std::vector<void*> arrays(sizes.size());
  size_t bytes = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < sizes.size(); ++i) {
      arrays[i] = std::malloc(sizes[i] ? sizes[i] : 1);
      std::memset(arrays[i], static_cast<int>(i), sizes[i]);
      benchmark::DoNotOptimize(arrays[i]);
    }
    benchmark::ClobberMemory();
    for (void* a : arrays) std::free(a);
  }
  for (size_t n : sizes) bytes += n;
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// Times ProcessVisualization and, with faces, the face output of sample s;
// false, with the run skipped, when the sample is absent.
bool TimeVisualization(benchmark::State& state, int s, bool faces = true) {
  if (!Floor(s).present) {
    state.SkipWithError("sample file not found (../shared/samples absent?)");
    return false;
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<ZUNOJTDocument> doc = LoadStructure(s);
    state.ResumeTiming();
    ZUNOJTVisualEntityHandle root;
    doc->ProcessVisualization(root);
    if (faces) g_triangles[s] = FaceOutput(root);
    state.PauseTiming();
    root = ZUNOJTVisualEntityHandle();
    doc.reset();
    ZUNOEventRecorder::Clear();
    Zk_ErrMgr::ClearReports();
    state.ResumeTiming();
  }
  return true;
}

void BM_Visualization(benchmark::State& state) {
  const int s = static_cast<int>(state.range(0));
  if (TimeVisualization(state, s)) state.counters["triangles"] = static_cast<double>(g_triangles[s]);
}

// Range 2: 0 for ProcessVisualization alone, without the face output.
void BM_DecodeThreads(benchmark::State& state) {
  const char* saved = std::getenv("ZUNOJTDecodeThreads");
  const std::string previous = saved ? saved : "";
  setenv("ZUNOJTDecodeThreads", std::to_string(state.range(1)).c_str(), 1);
  jt::ReloadSwitchesForTest();
  TimeVisualization(state, static_cast<int>(state.range(0)), state.range(2) != 0);
  if (saved)
    setenv("ZUNOJTDecodeThreads", previous.c_str(), 1);
  else
    unsetenv("ZUNOJTDecodeThreads");
  jt::ReloadSwitchesForTest();
}

void BM_Structure(benchmark::State& state) {
  const int s = static_cast<int>(state.range(0));
  if (!Floor(s).present) {
    state.SkipWithError("sample file not found (../shared/samples absent?)");
    return;
  }
  for (auto _ : state) {
    std::unique_ptr<ZUNOJTDocument> doc = LoadStructure(s);
    state.PauseTiming();
    doc.reset();
    ZUNOEventRecorder::Clear();
    state.ResumeTiming();
  }
}

void BM_Teardown(benchmark::State& state) {
  const int s = static_cast<int>(state.range(0));
  if (!Floor(s).present) {
    state.SkipWithError("sample file not found (../shared/samples absent?)");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<ZUNOJTDocument> doc = LoadStructure(s);
    ZUNOJTVisualEntityHandle root;
    doc->ProcessVisualization(root);
    FaceOutput(root);
    ZUNOEventRecorder::Clear();
    state.ResumeTiming();
    root = ZUNOJTVisualEntityHandle();
    doc.reset();
  }
}

int64_t HeldBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<int64_t>(m.uordblks + m.hblkhd);
}

// Bytes of the decoded arrays of every shape LOD the model holds (each once):
// vertex coordinates, normals, colours, texture coordinates and raw records
// as floats, index lists and primitive lists, and one index per polygon
// corner of a decoded mesh or, once its output is prepared, per triangle
// corner of its faces (arrays or faces that copies share once).
int64_t DecodedBytes(ZUNOJTDocument& doc) {
  ZUNOJTDataDoc* model = doc.GetJTDoc();
  if (!model) return 0;
  std::set<ZUNOJTShapeLOD*> seen;
  std::set<const void*> sharedFaces, sharedArrays;
  int64_t bytes = 0;
  // An array the copies of a LOD share counts once (by its data).
  auto once = [&](const auto& a) {
    if (sharedArrays.insert(a.GetData()).second) bytes += 4 * int64_t{a.GetSize()};
  };
  for (int g = 0; g < model->GetShapeCount(); ++g) {
    ZUNODynamicArray<ZUNOJTShapeLODHandle> lods = model->GetShape(g);
    for (ZUNOJTShapeLODHandle& h : lods) {
      ZUNOJTShapeLOD* lod = h.get();
      if (!lod || !seen.insert(lod).second) continue;
      bytes += 4 * int64_t{lod->GetPrimitiveListIndices().GetSize()};
      once(lod->VertexCoordinates());
      once(lod->VertexNormals());
      once(lod->VertexColors());
      once(lod->TextureCoordinates());
      once(lod->RawVertexData());
      once(lod->VertexIndexList());
      if (const ZUNOJTDualVFMesh* mesh = lod->GetMesh())
        for (int v = 0; v < mesh->numVts(); ++v) bytes += 4 * int64_t{mesh->valence(v)};
      // Prepared faces shared by the copies of a LOD count once.
      const void* faces = lod->PreparedFacesKey();
      if (!faces || sharedFaces.insert(faces).second) bytes += 4 * lod->PreparedIndexCount();
    }
  }
  return bytes;
}

struct MemoryFigures {
  int64_t held = 0, decoded = 0;
};
MemoryFigures g_memory;

void MeasureMemory() {
  if (!Floor(kMemorySample).present) return;
  std::unique_ptr<ZUNOJTDocument> doc = LoadStructure(kMemorySample);
  malloc_trim(0);
  const int64_t before = HeldBytes();
  ZUNOJTVisualEntityHandle root;
  doc->ProcessVisualization(root);
  g_memory.held = HeldBytes() - before;
  g_memory.decoded = DecodedBytes(*doc);
}

BENCHMARK(BM_Floor)->DenseRange(0, kSampleCount - 1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_OutputFloor)->DenseRange(0, kSampleCount - 1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Structure)->DenseRange(0, kSampleCount - 1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Visualization)->DenseRange(0, kSampleCount - 1)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodeThreads)->ArgsProduct({{0, 1, 2, 3}, {1, 8}, {1, 0}})->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Teardown)->Arg(kTeardownSample)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  MeasureMemory();
  return RunWithRatios(argc, argv, [](const RatioReporter& r) {
    auto median = [&r](const char* bm, int s) {
      return r.Median(std::string(bm) + "/" + std::to_string(s) + "/repeats:3_median");
    };
    for (int s = 0; s < kSampleCount; ++s) {
      const double floor = median("BM_Floor", s), viz = median("BM_Visualization", s);
      const double structure = median("BM_Structure", s);
      if (floor <= 0 || viz <= 0) continue;
      std::printf("%s: visualization / floor = %.1f", kSamples[s].name, viz / floor);
      if (kSamples[s].budget > 0) std::printf(" (budget %.0f)", kSamples[s].budget);
      std::printf("; structure load / floor = %.1f", structure / floor);
      const double output = median("BM_OutputFloor", s);
      if (output > 0) std::printf("; writing the output arrays alone / floor = %.1f", output / floor);
      if (g_triangles[s] > 0) std::printf("; %.3f us per triangle (%lld triangles)", 1000.0 * viz / g_triangles[s],
                                          static_cast<long long>(g_triangles[s]));
      const auto threads = [&r, s](int n, int faces) {
        return r.Median("BM_DecodeThreads/" + std::to_string(s) + "/" + std::to_string(n) + "/" +
                        std::to_string(faces) + "/repeats:3_median");
      };
      if (threads(1, 1) > 0 && threads(8, 1) > 0)
        std::printf("; 8 decoding threads %.2fx faster than 1 (budget 4, on at least 8 cores)",
                    threads(1, 1) / threads(8, 1));
      if (threads(1, 0) > 0 && threads(8, 0) > 0)
        std::printf(", ProcessVisualization alone %.2fx", threads(1, 0) / threads(8, 0));
      std::printf("\n");
    }
    const double load = median("BM_Structure", kTeardownSample) + median("BM_Visualization", kTeardownSample);
    const double teardown = median("BM_Teardown", kTeardownSample);
    if (load > 0 && teardown > 0)
      std::printf("%s: teardown / load (structure and visualization) = %.1f%% (budget 5%%)\n",
                  kSamples[kTeardownSample].name, 100.0 * teardown / load);
    if (g_memory.decoded > 0)
      std::printf("%s: bytes held after ProcessVisualization %.1f MB / decoded arrays %.1f MB = %.2f (budget 2.5)\n",
                  kSamples[kMemorySample].name, g_memory.held / 1e6, g_memory.decoded / 1e6,
                  static_cast<double>(g_memory.held) / static_cast<double>(g_memory.decoded));
  });
}
