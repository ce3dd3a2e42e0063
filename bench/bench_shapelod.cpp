// Shape LOD reading and face output. JT 8 lossless vertex data
// (zlib-compressed records) beside one plain zlib uncompress of the same
// stream (budget about 1.5x); every shape LOD element of the two largest
// samples in float and bytes mode (bytes mode should not be slower); the face
// output of every mesh of SampleJT_Server.jt beside decoding the same LODs
// (should cost less), and their edge output (the group-boundary edges and
// their polylines, within about 3x of the face output); the lossy merged
// output of san2.jt beside a memcpy of the same coordinate and normal floats
// (within about 2x). The ratios, and
// how many host arrays outgrew their first reservation, are printed after
// the table.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "JTFormatConstants.h"
#include "JTMemory.h"
#include "ZUNOFile.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTElementHeader.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTTocSegment.h"

namespace {

// 1 Mi vertex records of 6 floats (normal and coordinate) on a smooth surface.
struct Lossless {
  std::vector<uint8_t> raw, compressed, body;  // body: the two I32 and the stream
};

// Generated and compressed once, on the first call, then shared by the zlib and the JT 8
// benchmarks so that both inflate the same stream.
const Lossless& GetLossless() {
  static Lossless f = [] {
    Lossless l;
    const size_t records = 1u << 20;
    l.raw.resize(records * 24);
    for (size_t i = 0; i < records; ++i) {
      // The points form a grid of 1024 columns and 1024 rows with a small ripple in z. Record
      // 1025, for example, is column 1, row 1: normal (0, 0, 1), x = 0.01, y = 0.01, and z = 0.026
      // because 1025 % 37 is 26.
      float v[6] = {0, 0, 1, static_cast<float>(i % 1024) * 0.01f, static_cast<float>(i / 1024) * 0.01f,
                    static_cast<float>((i % 37) * 0.001)};
      std::memcpy(&l.raw[i * 24], v, 24);
    }
    // n goes in as the capacity of the output, here zlib's worst case, and comes back as the real
    // length, to which the vector is then cut.
    uLongf n = compressBound(l.raw.size());
    l.compressed.resize(n);
    compress2(l.compressed.data(), &n, l.raw.data(), l.raw.size(), 6);
    l.compressed.resize(n);
    auto put = [&](int32_t x) {
      // Lowest byte first. The value is made unsigned before the shift so that no sign bits are
      // involved.
      for (int i = 0; i < 4; ++i) l.body.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i)));
    };
    // ReadLosslessVertexData gets the body in this order: the inflated size, the compressed size,
    // then the stream itself.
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
    // uncompress overwrites n with the length it produced, so it is set to the capacity again in
    // every round. The new vector, and the zeroing of its bytes, is part of the measured time.
    uLongf n = out.size();
    uncompress(out.data(), &n, f.compressed.data(), f.compressed.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.raw.size()));
}

// Argument 0 reads in float mode, 1 in bytes mode. The copy of the compressed body and the
// construction of reader and LOD are timed along with the inflation.
void BM_JT8Lossless(benchmark::State& state) {
  const Lossless& f = GetLossless();
  const bool bytesMode = state.range(0) != 0;
  for (auto _ : state) {
    auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(f.body.size()));
    std::memcpy(copy, f.body.data(), f.body.size());
    ZUNOJTReaderMemory r(copy, static_cast<int>(f.body.size()), 8, 1);
    ZUNOJTShapeLOD lod(jt::kTriStripSetLODGuid, bytesMode);
    lod.ReadLosslessVertexData(&r);
    benchmark::DoNotOptimize(lod.GetRawVertexData().GetData());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.raw.size()));
}

// One shape LOD element kept as raw bytes, so that it can be decoded again and again without
// touching the file. bodyStart counts from the first byte of segment, and the version numbers are
// those of the file it came from.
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
  // The empty entry is stored before the file is opened. A file that cannot be read is therefore
  // remembered as an empty list, which the benchmarks report as a missing sample. References into
  // the map stay valid when further names are added.
  std::vector<Element>& out = cache[name];
  ZUNOJTReaderFile file(ZUNOFileHandle(new ZUNOFile(ZUNOString(std::string(JT_SAMPLES_DIR) + "/" + name))), false,
                        true);
  HeaderInfo info;
  if (!file.GetBinaryBuffer() || file.ReadHeaderAndTOCEntry(info) != 0) return out;
  const ZUNOJTTocSegment* toc = file.GetTocHandle().get();
  for (int i = 0; toc && i < toc->GetEntryCount(); ++i) {
    const TOCEntry& e = toc->GetEntries()[i];
    // The segment type sits in the top byte of the attributes: 0x07000000 gives 7. Entries outside
    // 6 to 16, and those the table of contents calls unusable, are passed over before anything is
    // read.
    const uint32_t type = e.segmentAttributes >> 24;
    if (type < 6 || type > 16 || !toc->IsEntryUsable(i)) continue;
    Element el;
    el.major = file.GetMajorVersion();
    el.minor = file.GetMinorVersion();
    // The length comes from GetBoundedLength rather than from the raw entry, and it sizes both the
    // buffer and the read that follows.
    el.segment.resize(toc->GetBoundedLength(i));
    file.Seek(e.segmentOffset);
    file.ReadBytesMemCpy(static_cast<int>(el.segment.size()), el.segment.data());
    auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(el.segment.size()));
    std::memcpy(copy, el.segment.data(), el.segment.size());
    ZUNOJTReaderMemory r(copy, static_cast<int>(el.segment.size()), el.major, el.minor);
    // The element header follows the segment header. Once it has been read, the reader stands at
    // the element body, and that position is stored as bodyStart.
    r.Seek(jt::kSegmentHeaderSize);
    ZUNOJTElementHeader h;
    h.Read(&r);
    el.type = h.GetObjectTypeGuid();
    // The segment type alone does not decide: only elements whose object type is a tri-strip set
    // or a polygon set LOD are kept.
    if (el.type != jt::kTriStripSetLODGuid && el.type != jt::kPolygonSetLODGuid) continue;
    el.bodyStart = r.Tell();
    out.push_back(std::move(el));
  }
  return out;
}

const char* const kSamples[] = {"pyopenjt/Warehouse.jt", "pyopenjt/SampleJT_Server.jt"};

// The element read from a copy of its segment, as the loader reads it.
ZUNOJTShapeLODHandle ReadElement(const Element& el, bool bytesMode = false) {
  auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(el.segment.size()));
  std::memcpy(copy, el.segment.data(), el.segment.size());
  ZUNOJTReaderMemory r(copy, static_cast<int>(el.segment.size()), el.major, el.minor);
  // Skips both headers, which Elements() has already parsed. The offset holds here because this
  // copy, too, starts at the first byte of the segment.
  r.Seek(el.bodyStart);
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(el.type, bytesMode));
  lod->Read(&r);
  return lod;
}

void BM_SampleShapeLODs(benchmark::State& state) {
  // The first argument picks the sample from kSamples, the second the mode, 0 for floats and 1 for
  // bytes.
  const std::vector<Element>& elements = Elements(kSamples[state.range(0)]);
  const bool bytesMode = state.range(1) != 0;
  if (elements.empty()) {
    state.SkipWithError("sample file not found");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    for (const Element& el : elements) {
      ZUNOJTShapeLODHandle lod = ReadElement(el, bytesMode);
      benchmark::DoNotOptimize(lod->GetVertexBytes());
      // Added up over all rounds, so the total goes to SetBytesProcessed without multiplying by
      // the iteration count.
      bytes += el.segment.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// Host arrays whose storage grew past what was reserved when they were made:
// every face array is made at its final size, so this stays 0.
long long g_regrownMesh = 0, g_regrownLossy = 0;

// Adds one for each array with spare capacity, however much it is. An array made at its final size
// has none, whereas one that had to grow usually keeps some.
void CountRegrowth(long long& regrown, const ZUNODefaultVisualizationPointsArrayHandle& points,
                   const ZUNODefaultVisualizationNormalsArrayHandle& normals,
                   const ZUNODefaultVisualizationTessellationArrayHandle& tessellation, const std::vector<float>& uv) {
  const int n = points->GetPointCount();
  // Three floats per point: with 100 points, a reservation above 300 floats counts as regrown.
  if (points->GetReservedFloats() > 3 * n) ++regrown;
  // Normals are judged only when there is one per point; with another count, 3 * n would be the
  // wrong size to compare with.
  if (normals->GetNormalCount() == n && normals->GetReservedFloats() > 3 * n) ++regrown;
  if (uv.capacity() > uv.size()) ++regrown;
  for (int d = 0; d < tessellation->GetDefinitionCount(); ++d) {
    int format = 0;
    const auto* definition = tessellation->GetDefinition(d, format);
    for (int i = 0; i < definition->GetDataCount(); ++i)
      if (definition->GetData(i)->GetCapacity() > definition->GetData(i)->GetSize()) ++regrown;
  }
}

// Serves every face of the LOD at scale 1.0; returns the number of indices.
int64_t ServeFaces(ZUNOJTShapeLOD& lod, long long* regrown) {
  // GetMeshData fills the adapter, which then hands out the faces one by one.
  ZUNOJTIxoTriStripsHandle adapter;
  lod.GetMeshData(adapter);
  int64_t indices = 0;
  for (int f = 0, n = adapter->GetNumberOfFaces(); f < n; ++f) {
    // New handles and arrays for every face, so the capacities that CountRegrowth looks at belong
    // to this face alone.
    ZUNODefaultVisualizationPointsArrayHandle points;
    ZUNODefaultVisualizationNormalsArrayHandle normals;
    ZUNODefaultVisualizationTessellationArrayHandle tessellation;
    std::vector<float> uv;
    ZUNODynamicArray<float> colours;
    adapter->GetFaceFacets(f, points, normals, tessellation, uv, colours, 1.0);
    if (!tessellation.IsValid()) continue;
    // The timed loops pass null and so do not pay for the check.
    if (regrown) CountRegrowth(*regrown, points, normals, tessellation, uv);
    int format = 0;
    // Only the first data array of each definition is counted. The sum gives callers a result that
    // depends on the output of every face.
    for (int d = 0; d < tessellation->GetDefinitionCount(); ++d)
      indices += tessellation->GetDefinition(d, format)->GetData(0)->GetSize();
  }
  return indices;
}

const char* const kMeshSample = "pyopenjt/SampleJT_Server.jt";
const char* const kLossySample = "pyopenjt/san2.jt";

// The meshed LODs of the JT 9.5 sample, read once.
const std::vector<ZUNOJTShapeLODHandle>& Meshes() {
  // LODs that were decoded without a mesh are left out. The face and edge benchmarks share these
  // handles, so neither may do anything that releases a mesh.
  static std::vector<ZUNOJTShapeLODHandle> meshes = [] {
    std::vector<ZUNOJTShapeLODHandle> out;
    for (const Element& el : Elements(kMeshSample)) {
      ZUNOJTShapeLODHandle lod = ReadElement(el);
      if (lod->GetMesh()) out.push_back(lod);
    }
    return out;
  }();
  return meshes;
}

void BM_MeshDecode(benchmark::State& state) {
  // The loop decodes every element of the sample, including those that yield no mesh, so the lods
  // counter can be higher than the meshes counter of the other benchmarks. Meshes() serves here
  // only to check that the sample is there.
  const std::vector<Element>& elements = Elements(kMeshSample);
  if (Meshes().empty()) {
    state.SkipWithError("sample file not found");
    return;
  }
  for (auto _ : state)
    for (const Element& el : elements) {
      ZUNOJTShapeLODHandle lod = ReadElement(el);
      benchmark::DoNotOptimize(lod->GetMesh());
    }
  state.counters["lods"] = static_cast<double>(elements.size());
}

void BM_MeshFaceOutput(benchmark::State& state) {
  const std::vector<ZUNOJTShapeLODHandle>& meshes = Meshes();
  if (meshes.empty()) {
    state.SkipWithError("sample file not found");
    return;
  }
  // The library calls this function several times, for the repetitions and to find an iteration
  // count. Without the reset the counts would add up. The counting pass runs once before the timed
  // loop, so it costs the measurement nothing.
  g_regrownMesh = 0;
  for (const ZUNOJTShapeLODHandle& lod : meshes) ServeFaces(*lod, &g_regrownMesh);
  int64_t corners = 0;
  for (auto _ : state)
    for (const ZUNOJTShapeLODHandle& lod : meshes) corners += ServeFaces(*lod, nullptr);
  state.counters["meshes"] = static_cast<double>(meshes.size());
  benchmark::DoNotOptimize(corners);
}

// The group-boundary edges alone (the mesh keeps them: nothing is consumed).
void BM_MeshEdges(benchmark::State& state) {
  const std::vector<ZUNOJTShapeLODHandle>& meshes = Meshes();
  if (meshes.empty()) {
    state.SkipWithError("sample file not found");
    return;
  }
  int64_t keys = 0;
  for (auto _ : state)
    for (const ZUNOJTShapeLODHandle& lod : meshes) {
      ZUNODynamicArray<ZUNODynamicArray<uint64_t>> edges;
      lod->GetMesh()->GetEdges(edges);
      for (const auto& group : edges) keys += group.GetSize();
    }
  benchmark::DoNotOptimize(keys);
}

// The edges as the host takes them: GetEdgesData gathers them, chains them
// into polylines and releases the mesh, so every round reads the meshes
// again (untimed).
void BM_MeshEdgeOutput(benchmark::State& state) {
  const std::vector<Element>& elements = Elements(kMeshSample);
  if (Meshes().empty()) {
    state.SkipWithError("sample file not found");
    return;
  }
  int64_t points = 0;
  std::vector<ZUNOJTShapeLODHandle> lods;
  for (auto _ : state) {
    state.PauseTiming();
    // Cleared while the clock is stopped, so that destroying the LODs of the previous round is not
    // timed. Those of the last round survive the loop and supply the meshes counter.
    lods.clear();
    for (const Element& el : elements) {
      ZUNOJTShapeLODHandle lod = ReadElement(el);
      if (lod->GetMesh()) lods.push_back(lod);
    }
    state.ResumeTiming();
    for (const ZUNOJTShapeLODHandle& lod : lods) {
      ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
      ZUNODynamicArray<int> starts;
      lod->GetEdgesData(lines, starts);
      for (const auto& line : lines) points += line->GetPointCount();
    }
  }
  state.counters["meshes"] = static_cast<double>(lods.size());
  benchmark::DoNotOptimize(points);
}

// The lossy LODs of the JT 8 sample with their index lists, which each
// merged output consumes and the benchmark puts back (untimed).
struct Lossy {
  ZUNOJTShapeLODHandle lod;
  // The list as it was before any face output; it must never be passed to the output itself, or
  // there would be nothing left to restore from.
  ZUNODynamicArray<int> indices;
};

// Returned as non-const because the merged output changes the index lists. The LODs are shared
// with BM_LossyMemcpy, so both work on the same coordinates and normals.
std::vector<Lossy>& LossyLODs() {
  static std::vector<Lossy> lods = [] {
    std::vector<Lossy> out;
    for (const Element& el : Elements(kLossySample)) {
      ZUNOJTShapeLODHandle lod = ReadElement(el);
      // A LOD counts as lossy when its first quantization parameter is not 0. Those without
      // coordinates are dropped, as there would be nothing to serve or copy.
      if (lod->GetRepQuantizationParameters()[0] != 0 && !lod->GetVertexCoordinates().IsEmpty())
        out.push_back({lod, lod->GetVertexIndexList()});
    }
    return out;
  }();
  return lods;
}

void BM_LossyMergedOutput(benchmark::State& state) {
  ::setenv("ZUNOMERGETRISTRIPS", "1", 1);
  // Has to follow the setenv and come before any face output, or the switches could still hold
  // their earlier values. The variable stays set for the rest of the process.
  jt::ReloadSwitchesForTest();
  std::vector<Lossy>& lods = LossyLODs();
  if (lods.empty()) {
    state.SkipWithError("sample file not found");
    return;
  }
  g_regrownLossy = 0;
  // The counting pass consumes the index lists like any other output, so they are put back before
  // the timed loop starts.
  for (Lossy& l : lods) {
    ServeFaces(*l.lod, &g_regrownLossy);
    l.lod->GetVertexIndexList() = l.indices;
  }
  int64_t bytes = 0;
  for (auto _ : state) {
    for (Lossy& l : lods) bytes += ServeFaces(*l.lod, nullptr);
    state.PauseTiming();
    // Without this the next round would find the lists already consumed and would measure less
    // work.
    for (Lossy& l : lods) l.lod->GetVertexIndexList() = l.indices;
    state.ResumeTiming();
  }
  int64_t strips = 0;
  // The list holds one entry more than there are strips, since each strip runs from one entry to
  // the next: 5 entries make 4 strips.
  for (const Lossy& l : lods) strips += l.lod->GetPrimitiveListIndices().GetSize() - 1;
  state.counters["lods"] = static_cast<double>(lods.size());
  state.counters["strips"] = static_cast<double>(strips);
  benchmark::DoNotOptimize(bytes);
}

// The same coordinate and normal floats copied: into new buffers (as the
// face output makes new arrays; arg 0) or into buffers made once (arg 1).
void BM_LossyMemcpy(benchmark::State& state) {
  std::vector<Lossy>& lods = LossyLODs();
  if (lods.empty()) {
    state.SkipWithError("sample file not found");
    return;
  }
  const bool fresh = state.range(0) == 0;
  std::vector<std::vector<float>> warm;
  // Two buffers per LOD, coordinates at 2i and normals at 2i + 1. The copy loop walks the arrays
  // in the same order, so k always points at the buffer of matching size.
  for (Lossy& l : lods) {
    warm.emplace_back(l.lod->GetVertexCoordinates().GetSize());
    warm.emplace_back(l.lod->GetVertexNormals().GetSize());
  }
  for (auto _ : state) {
    size_t k = 0;
    for (Lossy& l : lods)
      for (const ZUNODynamicArray<float>* a : {&l.lod->GetVertexCoordinates(), &l.lod->GetVertexNormals()}) {
        const size_t n = static_cast<size_t>(a->GetSize());
        if (fresh) {
          // new float[n] leaves the memory uninitialised, where a vector would first write zeros.
          // The time therefore covers allocation, copy and release, but no extra pass over the
          // data.
          std::unique_ptr<float[]> out(new float[n]);
          std::memcpy(out.get(), a->GetData(), n * sizeof(float));
          benchmark::DoNotOptimize(out.get());
        } else {
          std::memcpy(warm[k].data(), a->GetData(), n * sizeof(float));
          benchmark::DoNotOptimize(warm[k].data());
        }
        ++k;
      }
  }
}

BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_JT8Lossless)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SampleShapeLODs)
    ->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MeshDecode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MeshFaceOutput)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MeshEdges)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MeshEdgeOutput)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// Registered after the mesh benchmarks, so in the default order they run before this one sets the
// merge switch for the whole process.
BENCHMARK(BM_LossyMergedOutput)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LossyMemcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Prints the usual console table and, on the way, remembers the median of each benchmark.
// PrintRatios can only be used after the run, when the medians are complete.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.aggregate_name == "median") {
        std::string name = r.run_name.str();
        // Cuts the repetition suffix: "BM_JT8Lossless/0/repeats:5" is stored as
        // "BM_JT8Lossless/0". A name without the suffix is kept whole, because find then returns
        // npos.
        name = name.substr(0, name.find("/repeats:"));
        // The time is in the unit of the benchmark. All of them use milliseconds, so two medians
        // can be divided directly; one registered with another unit would distort its ratio.
        medians_[name] = r.GetAdjustedRealTime();
      }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    // A benchmark left out by a filter has no median and yields 0. Each ratio is therefore printed
    // only if its divisor is above 0.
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
    const double decode = get("BM_MeshDecode");
    if (decode > 0)
      std::printf("%s face output/decode time: %.3f (should be below 1)\n", kMeshSample,
                  get("BM_MeshFaceOutput") / decode);
    const double faces = get("BM_MeshFaceOutput");
    if (faces > 0)
      std::printf("%s edge output (GetEdges + GetEdgesData)/face output time: %.3f (about 3 or less); "
                  "GetEdges alone/face output: %.3f\n",
                  kMeshSample, get("BM_MeshEdgeOutput") / faces, get("BM_MeshEdges") / faces);
    const double fresh = get("BM_LossyMemcpy/0"), warm = get("BM_LossyMemcpy/1");
    if (fresh > 0 && warm > 0)
      std::printf("%s lossy merged output/memcpy time: %.3f into new buffers, %.3f into warm buffers (about 2)\n",
                  kLossySample, get("BM_LossyMergedOutput") / fresh, get("BM_LossyMergedOutput") / warm);
    // Printed in any case, so the counts are also 0 when the benchmarks that set them did not run.
    std::printf("face arrays that outgrew their reservation: %lld of the meshes, %lld of the lossy faces (should be 0)\n",
                g_regrownMesh, g_regrownLossy);
  }

private:
  std::map<std::string, double> medians_;
};
}  // namespace

// Written out because the ratios need the reporter after the run. Initialize must come first, as
// it takes the library's own flags, such as the filter, from the command line.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
