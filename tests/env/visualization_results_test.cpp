// The visualization load of every sample file gives the results recorded in
// golden/visualization_results.txt, whatever the number of decoding threads
// (CTest runs this with ZUNOJTDecodeThreads unset, 1 and 4): shape groups,
// shape LODs, visual children, faces and triangles; a hash over every face's
// index arrays and one over its points, normals, texture coordinates and
// colours; a hash over the edge polylines taken after the faces; and the
// sequence of events and assertion reports of the load. The file was recorded
// on the reader before its mesh decoder became flat and shapes were decoded
// on worker threads; a sample missing from it fails.
//
// Two documents whose visualization loads run at once on two threads give
// each the results it gives alone (events aside: both fire into the one
// process-wide record).
//
// With JT_RESULTS_OUT set, the lines are also written to that file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "JTHostDocuments.h"
#include "Samples.h"
#include "VisualFaces.h"
#include "ZUNOEvents.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTPartitionNodeData.h"
#include "ZUNOJTVisualEntity.h"
#include "Zk_ErrMgr.h"

namespace {

// FNV-1a over 64 bits.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void Value(T v) {
    Bytes(&v, sizeof v);
  }
  template <typename T>
  void Values(const T* p, size_t n) {
    Value(static_cast<uint64_t>(n));
    if (n) Bytes(p, n * sizeof(T));
  }
};

struct Results {
  int groups = 0, lods = 0, children = 0, faces = 0;
  int64_t triangles = 0, polylines = 0;
  Hash indices, arrays, edges, events;
  int eventCount = 0;

  std::string Line(const std::string& name) const {
    std::ostringstream o;
    o << name << " groups=" << groups << " lods=" << lods << " children=" << children << " faces=" << faces
      << " triangles=" << triangles << " indices=" << std::hex << indices.h << " arrays=" << arrays.h
      << " polylines=" << std::dec << polylines << " edges=" << std::hex << edges.h << " events=" << std::dec
      << eventCount << ":" << std::hex << events.h;
    return o.str();
  }
};

// The faces of every visual child as the host takes them (scale 1.0), then their edges.
void Output(ZUNOJTVisualEntityHandle& root, Results& r) {
  ZUNODynamicArray<ZUNOJTVisualEntityHandle> children;
  testjt::ForEachVisualFace(root, children, [&r](const testjt::VisualFace& face) {
    ++r.faces;
    r.arrays.Values(face.texCoords.data(), face.texCoords.size());
    r.arrays.Values(face.colours.GetData(), face.colours.GetSize());
    if (face.points.IsValid()) {
      const float* p = nullptr;
      int n = 0;
      face.points->GetPoints(p, n);
      r.arrays.Values(p, 3 * static_cast<size_t>(n));
    }
    if (face.normals.IsValid()) {
      const float* p = nullptr;
      int n = 0;
      face.normals->GetNormals(p, n);
      r.arrays.Values(p, 3 * static_cast<size_t>(n));
    }
    if (!face.tessellation.IsValid()) {
      r.indices.Value(-1);
      return;
    }
    r.indices.Value(face.tessellation->GetDefinitionCount());
    for (int d = 0; d < face.tessellation->GetDefinitionCount(); ++d) {
      int format = 0;
      const ZUNODefaultVisualizationTessellationDefinition* definition = face.tessellation->GetDefinition(d, format);
      r.indices.Value(format);
      for (int i = 0; i < definition->GetDataCount(); ++i) {
        const ZUNODynamicArray<int>* data = definition->GetData(i);
        r.indices.Values(data->GetData(), static_cast<size_t>(data->GetSize()));
        r.triangles += testjt::TrianglesOf(format, data->GetSize());
      }
    }
  });
  r.children += children.GetSize();
  for (ZUNOJTVisualEntityHandle& child : children) {
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
    ZUNODynamicArray<int> starts;
    r.edges.Value(child->GetVisualPolylines(lines, starts).GetCode());
    r.edges.Values(starts.GetData(), static_cast<size_t>(starts.GetSize()));
    r.polylines += lines.GetSize();
    for (ZUNODefaultVisualizationPointsArrayHandle& line : lines) {
      const float* p = nullptr;
      int n = 0;
      if (line.IsValid()) line->GetPoints(p, n);
      r.edges.Values(p, 3 * static_cast<size_t>(n));
    }
  }
}

using jthost::CollectPartDocuments;
using jthost::CountShapeLODs;

void ClearEvents(bool events) {
  if (!events) return;
  ZUNOEventRecorder::Clear();
  Zk_ErrMgr::ClearReports();
}

void HashEvents(Results& r, bool events) {
  if (!events) return;
  for (const ZUNOEventRecord& e : ZUNOEventRecorder::Events()) {
    r.events.Value(static_cast<int>(e.kind));
    r.events.Values(e.text.data(), e.text.size());
    ++r.eventCount;
  }
  for (const std::string& report : Zk_ErrMgr::Reports()) {
    // The source file without its folder: the build's path does not count.
    const std::string name = report.substr(report.find_last_of('/') + 1);
    r.events.Values(name.data(), name.size());
    ++r.eventCount;
  }
  r.events.Value(static_cast<uint64_t>(Zk_ErrMgr::ReportCount()));
  ClearEvents(true);
}

// The structure load of path into doc (its own events cleared, with events).
bool LoadStructure(ZUNOJTDocument& doc, const std::filesystem::path& path, bool events) {
  ClearEvents(events);
  doc.SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(path.string())))));
  ZUNOResult loaded = doc.DoLoadHeader();
  loaded &= doc.DoLoad();
  if (loaded.IsSuccess()) doc.DoPreProcess();
  // The structure load's own events are not what this compares.
  ClearEvents(events);
  return loaded.IsSuccess();
}

// The visualization loads of a loaded document and their output. With events
// false, the event records are neither cleared nor read.
Results VisualizeLoaded(ZUNOJTDocument& doc, bool events) {
  Results r;
  ZUNOJTVisualEntityHandle root;
  r.events.Value(doc.ProcessVisualization(root).GetCode());
  r.groups = doc.GetJTDoc() ? doc.GetJTDoc()->GetShapeCount() : 0;
  r.lods = CountShapeLODs(doc);
  HashEvents(r, events);
  Output(root, r);
  HashEvents(r, events);
  std::vector<ZUNOJTDocument*> parts;
  CollectPartDocuments(doc, parts);
  for (ZUNOJTDocument* part : parts) {
    ZUNOJTVisualEntityHandle partRoot;
    r.events.Value(part->ProcessVisualization(partRoot).GetCode());
    r.lods += CountShapeLODs(*part);
    HashEvents(r, events);
    Output(partRoot, r);
    HashEvents(r, events);
  }
  return r;
}

Results Visualize(const std::filesystem::path& path, bool events = true) {
  ZUNOJTDocument doc(true, false);
  if (!LoadStructure(doc, path, events)) return Results();
  return VisualizeLoaded(doc, events);
}

std::map<std::string, std::string> Golden() {
  std::map<std::string, std::string> lines;
  std::ifstream in(JT_GOLDEN_RESULTS);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t end = line.find(".jt ");
    if (end != std::string::npos) lines[line.substr(0, end + 3)] = line;
  }
  return lines;
}

TEST(VisualizationResults, EverySampleAsRecorded) {
  if (!std::filesystem::exists(SamplesDir())) GTEST_SKIP() << "samples folder " << SamplesDir() << " not found";
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(SamplesDir()))
    if (e.path().extension() == ".jt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  const std::map<std::string, std::string> golden = Golden();
  std::ofstream out;
  if (const char* write = std::getenv("JT_RESULTS_OUT")) out.open(write);
  for (const std::filesystem::path& file : files) {
    const std::string name = std::filesystem::relative(file, SamplesDir()).generic_string();
    SCOPED_TRACE(name);
    const std::string line = Visualize(file).Line(name);
    if (out.is_open()) out << line << "\n";
    auto it = golden.find(name);
    if (it == golden.end()) {
      ADD_FAILURE() << "no recorded results; measured: " << line;
      continue;
    }
    EXPECT_EQ(line, it->second);
  }
}

}  // namespace

namespace {

TEST(VisualizationResults, TwoDocumentsAtOnceAsAlone) {
  const std::filesystem::path files[2] = {SamplesDir() / "delphi-jt-loader/Pump v9.5.jt",
                                          SamplesDir() / "pyopenjt/example_block_jt8.1.jt"};
  for (const auto& file : files)
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "sample " << file << " not found";
  std::string alone[2], together[2];
  for (int i = 0; i < 2; ++i) alone[i] = Visualize(files[i], false).Line("");
  // Made and structure-loaded here: making a document sets process-wide
  // options, and a structure load the process-wide tolerance of its units.
  ZUNOJTDocument first(true, false), other(true, false);
  ASSERT_TRUE(LoadStructure(first, files[0], false));
  ASSERT_TRUE(LoadStructure(other, files[1], false));
  std::thread second([&] { together[1] = VisualizeLoaded(other, false).Line(""); });
  together[0] = VisualizeLoaded(first, false).Line("");
  second.join();
  ZUNOEventRecorder::Clear();
  Zk_ErrMgr::ClearReports();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(together[i], alone[i]) << files[i];
    EXPECT_EQ(alone[i].find(" triangles=0 "), std::string::npos) << files[i];
  }
}

}  // namespace
