// Shape LOD element reader over arbitrary bytes. The first byte picks the JT
// major version (8, 9, 10), bytes mode (0x40) and the element kind (0x80:
// polygon set, else tri-strip set); the rest is the element body. Every face
// is then served and the mesh's edges taken, once per strip and once merged,
// first as read and then with the vertex arrays purged; last the edges are
// taken as polylines over the coordinates cut short, which releases the mesh.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "JTFormatConstants.h"
#include "JTMemory.h"
#include "ZUNOEvents.h"
#include "ZUNOException.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTTools.h"
#include "Zk_ErrMgr.h"

namespace {
// Faces served per pass: enough for every seed, few enough for fuzzing speed.
constexpr int kMaxFaces = 4096;

void SetMerge(bool on) {
  ::setenv("ZUNOMERGETRISTRIPS", on ? "1" : "0", 1);
  jt::ReloadSwitchesForTest();
}

// Every index is a multiple of 3 naming a point; normals, when given, number the points.
void CheckFace(const ZUNODefaultVisualizationPointsArrayHandle& points,
               const ZUNODefaultVisualizationNormalsArrayHandle& normals,
               const ZUNODefaultVisualizationTessellationArrayHandle& tessellation) {
  if (!points.IsValid() || !normals.IsValid() || !tessellation.IsValid()) return;
  const int count = points->GetPointCount();
  if (normals->GetNormalCount() != 0 && normals->GetNormalCount() != count) std::abort();
  for (int d = 0; d < tessellation->GetDefinitionCount(); ++d) {
    int format = 0;
    const ZUNODefaultVisualizationTessellationDefinition* definition = tessellation->GetDefinition(d, format);
    for (int i = 0; i < definition->GetDataCount(); ++i) {
      const ZUNODynamicArray<int>& indices = *definition->GetData(i);
      if (format == 1 && indices.GetSize() % 3 != 0) std::abort();
      for (int x : indices)
        if (x < 0 || x % 3 != 0 || x / 3 >= count) std::abort();
    }
  }
}

void ServeEverything(ZUNOJTShapeLOD& lod) {
  ZUNOJTIxoTriStripsHandle adapter;
  lod.GetMeshData(adapter);
  if (!adapter.IsValid()) return;
  const int faces = adapter->GetNumberOfFaces();
  for (int f = -1; f <= faces && f < kMaxFaces; ++f) {
    ZUNODefaultVisualizationPointsArrayHandle points;
    ZUNODefaultVisualizationNormalsArrayHandle normals;
    ZUNODefaultVisualizationTessellationArrayHandle tessellation;
    std::vector<float> texCoords;
    ZUNODynamicArray<float> colours;
    adapter->GetFaceFacets(f, points, normals, tessellation, texCoords, colours, f % 2 ? 1.0 : 0.001);
    CheckFace(points, normals, tessellation);
    adapter->GetFacetColor(f, colours);
    adapter->GetNumberOfFaceFacets(f);
  }
  if (ZUNOJTDualVFMesh* mesh = lod.GetMesh()) {
    ZUNODynamicArray<ZUNODynamicArray<uint64_t>> edges;
    mesh->GetEdges(edges);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  // Events and assertion records go with the input: kept, libFuzzer would
  // take them for a leak and look for one after every input.
  struct DropRecords {
    ~DropRecords() {
      ZUNOEventRecorder::Clear();
      Zk_ErrMgr::ClearReports();
    }
  } drop;
  // Keeps declared sizes from the data small enough for fuzzing speed.
  ZUNOJTTools::SetMaxInflatedSize(16u << 20);
  const int major = 8 + (data[0] & 0x3F) % 3;
  const bool bytesMode = (data[0] & 0x40) != 0;
  const bool polygonSet = (data[0] & 0x80) != 0;
  unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(size - 1));
  if (size > 1) std::memcpy(copy, data + 1, size - 1);
  ZUNOJTReaderMemory reader(copy, static_cast<int>(size - 1), major, 0);
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(polygonSet ? jt::kPolygonSetLODGuid : jt::kTriStripSetLODGuid, bytesMode));
  try {
    lod->Read(&reader);
  } catch (const Zk_Exception&) {
  } catch (const std::bad_alloc&) {
  }
  if (reader.Tell() > static_cast<uint64_t>(size - 1)) std::abort();
  // Everything handed out stays inside its buffer.
  volatile float sink = 0;
  for (float f : lod->GetVertexCoordinates()) sink = sink + f;
  for (int64_t i = 0; i < lod->GetVertexBytesSize(); ++i) sink = sink + lod->GetVertexBytes()[i];
  for (int64_t i = 0; i < lod->GetNormalBytesSize(); ++i) sink = sink + lod->GetNormalBytes()[i];

  const ZUNODynamicArray<float> coordinates = lod->GetVertexCoordinates();
  // Per strip first: the merged lossy face consumes the index list.
  for (bool purged : {false, true}) {
    if (purged) {
      lod->GetVertexCoordinates() = ZUNODynamicArray<float>();
      lod->GetVertexNormals() = ZUNODynamicArray<float>();
      lod->GetRawVertexData() = ZUNODynamicArray<float>();
      lod->GetVertexColors() = ZUNODynamicArray<float>();
      lod->GetVertexIndexList() = ZUNODynamicArray<int>();
    }
    for (bool merge : {false, true}) {
      SetMerge(merge);
      ServeEverything(*lod);
    }
  }

  // Some positions lose their coordinates: their points are left out.
  if (ZUNOJTDualVFMesh* mesh = lod->GetMesh()) {
    const int groups = mesh->GetFaceCount();
    ZUNODynamicArray<float>& cut = lod->GetVertexCoordinates();
    cut = coordinates;
    cut.Resize(cut.GetSize() - (cut.GetSize() < 7 ? cut.GetSize() : 7));
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> polylines;
    ZUNODynamicArray<int> starts;
    lod->GetEdgesData(polylines, starts);
    if (lod->GetMesh() || starts.GetSize() != groups) std::abort();
    for (int g = 0; g < starts.GetSize(); ++g)
      if (starts[g] < (g ? starts[g - 1] : 0) || starts[g] > polylines.GetSize()) std::abort();
    for (const ZUNODefaultVisualizationPointsArrayHandle& line : polylines)
      if (!line.IsValid() || line->GetPointCount() < 2) std::abort();
  }
  return 0;
}
