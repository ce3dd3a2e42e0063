// Every shape LOD element of every sample file reads to its element end, in
// float and bytes mode, with sane decoded data, and serves faces the host can use.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FaceOutput.h"
#include "JTFormatConstants.h"
#include "MergeSwitch.h"
#include "Samples.h"
#include "TestReaders.h"
#include "ZUNOFile.h"
#include "JTEdgeChains.h"
#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTElementHeader.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTTocSegment.h"

namespace {

// Keeps its own copy of the segment, so it outlives the file it came from. Both offsets count from
// the start of the segment, and elementEnd is one past the last byte of the element.
struct LodElement {
  std::vector<uint8_t> segment;
  uint64_t bodyStart, elementEnd;
  _GUID type;
  int major, minor;
};

// Gives at most one element per segment, in table order. A file that cannot be opened or whose
// header fails yields an empty list, not an error, so callers that need elements check for them.
std::vector<LodElement> ShapeLODElements(const std::filesystem::path& path) {
  std::vector<LodElement> out;
  ZUNOJTReaderFile file(ZUNOFileHandle(new ZUNOFile(ZUNOString(path.string()))), false, true);
  if (!file.GetBinaryBuffer()) return out;
  HeaderInfo info;
  if (file.ReadHeaderAndTOCEntry(info) != 0) return out;
  const ZUNOJTTocSegment* toc = file.GetTocHandle().get();
  if (!toc) return out;
  for (int i = 0; i < toc->GetEntryCount(); ++i) {
    const TOCEntry& e = toc->GetEntries()[i];
    const uint32_t type = e.segmentAttributes >> 24;
    // Types 6 to 16 are taken as possible shape segments; the element's own GUID, read below,
    // decides whether it is kept.
    if (type < 6 || type > 16 || !toc->IsEntryUsable(i)) continue;
    LodElement lod;
    lod.major = file.GetMajorVersion();
    lod.minor = file.GetMinorVersion();
    lod.segment.resize(toc->GetBoundedLength(i));
    file.Seek(e.segmentOffset);
    file.ReadBytesMemCpy(static_cast<int>(lod.segment.size()), lod.segment.data());
    auto reader = MemReader(lod.segment, lod.major, lod.minor);
    ZUNOJTReaderMemory& r = *reader;
    r.Seek(jt::kSegmentHeaderSize);
    ZUNOJTElementHeader element;
    element.Read(&r);
    lod.type = element.GetObjectTypeGuid();
    if (lod.type != jt::kTriStripSetLODGuid && lod.type != jt::kPolygonSetLODGuid) continue;
    lod.bodyStart = r.Tell();
    // The four bytes are the length field, which the length itself leaves out.
    lod.elementEnd = jt::kSegmentHeaderSize + 4 + static_cast<uint64_t>(element.GetElementLength());
    out.push_back(std::move(lod));
  }
  return out;
}

std::vector<std::filesystem::path> AllSamples() {
  std::vector<std::filesystem::path> files;
  // The directory iterator throws on a missing directory, so that case returns early with no
  // files.
  if (!std::filesystem::exists(SamplesDir())) return files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(SamplesDir()))
    if (e.path().extension() == ".jt") files.push_back(e.path());
  // Directory order is unspecified; sorting keeps the order of visits the same from run to run.
  // The extension test above is case-sensitive.
  std::sort(files.begin(), files.end());
  return files;
}

// Calls visit(name, index, element) for every shape LOD element of every sample, under a trace naming it.
template <typename Visit>
void ForEachSampleElement(Visit visit) {
  for (const auto& path : AllSamples()) {
    const std::string name = std::filesystem::relative(path, SamplesDir()).string();
    const std::vector<LodElement> lods = ShapeLODElements(path);
    for (size_t i = 0; i < lods.size(); ++i) {
      SCOPED_TRACE(name + " element " + std::to_string(i));
      // The visitor receives just the element; file name and index reach the output through the
      // trace. An ASSERT inside a visitor returns from that one call, and the loop goes on to the
      // next element.
      visit(lods[i]);
    }
  }
}

// A reader over the segment standing at the element body.
std::unique_ptr<ZUNOJTReaderMemory> ReaderOver(const LodElement& lod) {
  // Each call makes a fresh reader. Reading moves the position, so a second read of the same
  // element needs a second reader.
  auto r = MemReader(lod.segment, lod.major, lod.minor);
  r->Seek(lod.bodyStart);
  return r;
}
}  // namespace

TEST(ShapeLODSamples, EveryElementReadsToItsEndInBothModes) {
  JT_REQUIRE_SAMPLE(dir, ".");
  int elements = 0;
  std::map<int, int> perMajor;
  ForEachSampleElement([&](const LodElement& lod) {
    for (bool bytesMode : {false, true}) {
      std::unique_ptr<ZUNOJTReaderMemory> r(ReaderOver(lod));
      ZUNOJTShapeLODHandle shape(new ZUNOJTShapeLOD(lod.type, bytesMode));
      ASSERT_NO_THROW(shape->Read(r.get()));
      // Stopping exactly at the end shows that no field was skipped and none was read twice, even
      // where the decoded values look plausible.
      EXPECT_EQ(r->Tell(), lod.elementEnd) << (bytesMode ? "bytes" : "float");
      EXPECT_FALSE(r->HasOverrun());
      // From version 9 on the element decodes to a mesh; version 8 leaves strip starts and vertex
      // data and no mesh.
      if (lod.major >= 9) {
        ASSERT_NE(shape->GetMesh(), nullptr);
        // One coordinate per position and one normal per attribute, which
        // the attribute indices stay below.
        const ZUNOJTDualVFMesh& mesh = *shape->GetMesh();
        // Twelve bytes are three four-byte floats, so 96 bytes and 24 floats both mean 8
        // coordinates.
        const int64_t coordinates =
            bytesMode ? shape->GetVertexBytesSize() / 12 : shape->GetVertexCoordinates().GetSize() / 3;
        const int64_t normals = bytesMode ? shape->GetNormalBytesSize() / 12 : shape->GetVertexNormals().GetSize() / 3;
        // The mesh is a dual: its faces stand for coordinates and its vertices for polygons, which
        // is why the coordinate count is compared with numFaces().
        EXPECT_EQ(coordinates, mesh.numFaces());
        // Normals are optional, so a count of zero is accepted. When present there must be exactly
        // one per attribute.
        if (normals > 0) {
          EXPECT_EQ(normals, mesh.numAttrs());
        }
        // Counting the bad entries gives one failure per element instead of one for each index.
        int bad = 0;
        for (int f = 0; f < mesh.numFaces(); ++f)
          for (int a = 0; a < mesh.numAttrs(f); ++a)
            if (mesh.faceAttr(f, a) < 0 || mesh.faceAttr(f, a) >= mesh.numAttrs()) ++bad;
        EXPECT_EQ(bad, 0);
      } else {
        EXPECT_EQ(shape->GetMesh(), nullptr);
        // Strip starts increase; indices stay within the vertex data.
        const ZUNODynamicArray<int>& prims = shape->GetPrimitiveListIndices();
        // Equal neighbours are allowed, so an empty strip passes; only a step backwards fails.
        for (int p = 1; p < prims.GetSize(); ++p) EXPECT_LE(prims[p - 1], prims[p]);
        // A first quantization parameter of zero means lossless data, where vertices lie in
        // interleaved records and not behind an index list. The -1 marks that case for the
        // branches below.
        const int64_t vertices = shape->GetRepQuantizationParameters()[0] != 0
                                     ? (bytesMode ? shape->GetVertexBytesSize() / 12
                                                  : shape->GetVertexCoordinates().GetSize() / 3)
                                     : -1;
        if (vertices >= 0) {
          for (int v : shape->GetVertexIndexList()) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, vertices);
          }
          // The last entry closes the last strip, so it may equal the length of the index list but
          // not exceed it.
          if (!prims.IsEmpty()) {
            EXPECT_LE(prims[prims.GetSize() - 1], shape->GetVertexIndexList().GetSize());
          }
        } else if (!bytesMode && !prims.IsEmpty()) {
          // Lossless records: texture 2, colour 3, normal 3 floats before the coordinate.
          const int record = 3 + (shape->GetNormalBinding() != 0 ? 3 : 0) +
                             (shape->GetTextureCoordBinding() == 1 ? 2 : 0) + (shape->GetColorBinding() == 1 ? 3 : 0);
          // With normals alone a record is 6 floats; with texture and colour too it is 11. A
          // remainder means the record layout and the bindings disagree.
          EXPECT_EQ(shape->GetRawVertexData().GetSize() % record, 0);
          EXPECT_LE(prims[prims.GetSize() - 1], shape->GetRawVertexData().GetSize() / record);
        }
      }
      for (float f : shape->GetVertexCoordinates()) EXPECT_TRUE(std::isfinite(f));
    }
    // Counted once per element, after both modes.
    ++elements;
    ++perMajor[lod.major];
  });
  EXPECT_GT(elements, 0);
  // Indexing the map creates a zero for a version that never occurred, so a sample set without
  // that version fails here.
  EXPECT_GT(perMajor[8], 0);
  EXPECT_GT(perMajor[9], 0);
  EXPECT_GT(perMajor[10], 0);
}

// Every face of every sample LOD, served as the host takes it: indices name
// points, normals number them, meshes give triangle lists and JT 8 strips
// strip definitions; JT 8 faces once merged and once one per strip, with the
// same triangles either way.
TEST(ShapeLODSamples, EveryFaceKeepsItsIndicesInsideItsPoints) {
  JT_REQUIRE_SAMPLE(dir, ".");
  int faces = 0;
  ForEachSampleElement([&](const LodElement& lod) {
    // Slot 0 sums the merged run, slot 1 the run with one face per strip.
    int triangles[2] = {0, 0};
    for (bool merge : {true, false}) {
      // Meshes are served once, so slot 1 stays zero for them and the comparison after the loop is
      // limited to version 8.
      if (!merge && lod.major >= 9) continue;
      // Set before the shape is built and kept in scope until its last face has been served, so
      // reading and serving see the same setting.
      MergeSwitch merging(merge);
      std::unique_ptr<ZUNOJTReaderMemory> r(ReaderOver(lod));
      ZUNOJTShapeLODHandle shape(new ZUNOJTShapeLOD(lod.type, false));
      shape->Read(r.get());
      const bool meshed = shape->GetMesh() != nullptr;
      const bool hasNormals = !shape->GetVertexNormals().IsEmpty() || shape->GetNormalBinding() != 0;
      ZUNOJTIxoTriStripsHandle adapter;
      shape->GetMeshData(adapter);
      const int count = adapter->GetNumberOfFaces();
      for (int f = 0; f < count; ++f) {
        FaceArrays out;
        adapter->GetFaceFacets(f, out.points, out.normals, out.tessellation, out.texCoords, out.colours, 1.0);
        FaceRead face = ReadFace(out);
        // A face may yield nothing only if it belongs to a mesh and reports zero facets. For
        // version 8 each face must be made.
        ASSERT_TRUE(face.made || (meshed && shape->GetNumberOfFaceFacets(f) == 0)) << "face " << f;
        ExpectConsistent(face);
        if (!face.points.empty() && hasNormals) {
          EXPECT_EQ(face.normals.size(), face.points.size()) << "face " << f;
        }
        // Format 1 is a triangle list and 2 a strip definition.
        for (int format : face.formats) EXPECT_EQ(format, meshed ? 1 : 2) << "face " << f;
        triangles[merge ? 0 : 1] += face.TriangleCount();
        ++faces;
      }
    }
    if (lod.major < 9) {
      // Merging regroups strips into faces; the number of triangles must not change with it.
      EXPECT_EQ(triangles[0], triangles[1]);
    }
  });
  EXPECT_GT(faces, 0);
}

// The example block is one box of 12 triangles at every version and level.
TEST(ShapeLODSamples, ExampleBlockHoldsTwelveTriangles) {
  JT_REQUIRE_SAMPLE(dir, "pyopenjt/example_block_jt8.1.jt");
  for (const char* name : {"pyopenjt/example_block_jt8.1.jt", "pyopenjt/example_block_jt9.5.jt",
                           "pyopenjt/example_block_jt10.3.jt"}) {
    SCOPED_TRACE(name);
    const std::vector<LodElement> lods = ShapeLODElements(SamplesDir() / name);
    // One element for each of the three levels of detail.
    ASSERT_EQ(lods.size(), 3u);
    for (const LodElement& lod : lods) {
      std::unique_ptr<ZUNOJTReaderMemory> r = ReaderOver(lod);
      ZUNOJTShapeLOD shape(lod.type, false);
      shape.Read(r.get());
      if (lod.major == 8) {
        const ZUNODynamicArray<int>& strips = shape.GetPrimitiveListIndices();
        int triangles = 0;
        // A strip of n vertices makes n - 2 triangles, and neighbouring starts differ by n. Six
        // strips of four vertices, starting at 0, 4, 8 and so on up to a closing 24, give 6 * 2 =
        // 12.
        for (int i = 1; i < strips.GetSize(); ++i) triangles += strips[i] - strips[i - 1] - 2;
        EXPECT_EQ(triangles, 12);
        // 24 records of normal and coordinate.
        EXPECT_EQ(shape.GetRawVertexData().GetSize(), 24 * 6);
      } else {
        ASSERT_NE(shape.GetMesh(), nullptr);
        EXPECT_EQ(shape.GetMesh()->numVts(), 12);   // polygons
        EXPECT_EQ(shape.GetMesh()->numFaces(), 8);  // corners of the box
        EXPECT_EQ(shape.GetVertexCoordinates().GetSize(), 8 * 3);
        // Inside the point quantizer's ranges (100, 80, 60), within one 9-bit step.
        const float extent[3] = {100, 80, 60};
        // Coordinates are stored x, y, z in turn, so i % 3 picks the axis. The widest axis has the
        // largest step, 100 / 511 or about 0.196, which the tolerance of 0.2 just covers.
        for (int i = 0; i < shape.GetVertexCoordinates().GetSize(); ++i) {
          EXPECT_GE(shape.GetVertexCoordinates()[i], -0.2f) << i;
          EXPECT_LE(shape.GetVertexCoordinates()[i], extent[i % 3] + 0.2f) << i;
        }
      }
    }
  }
}

// The group-boundary edges of every sample mesh, checked against the
// polygons on each side (confirmed by hand on the example block: each of its
// six sides has the four box edges around it, each edge shared by two sides),
// and chained into polylines whose points all lie in the coordinates.
TEST(ShapeLODSamples, EdgesBoundTheirGroupsAndChainInsideTheCoordinates) {
  JT_REQUIRE_SAMPLE(dir, ".");
  int meshes = 0;
  int64_t shared = 0, alongHoles = 0;
  ForEachSampleElement([&](const LodElement& lod) {
    if (lod.major < 9) return;
    std::unique_ptr<ZUNOJTReaderMemory> r(ReaderOver(lod));
    ZUNOJTShapeLODHandle shape(new ZUNOJTShapeLOD(lod.type, false));
    shape->Read(r.get());
    ASSERT_NE(shape->GetMesh(), nullptr);
    const ZUNOJTDualVFMesh& mesh = *shape->GetMesh();
    ZUNODynamicArray<ZUNODynamicArray<uint64_t>> groups;
    shape->GetMesh()->GetEdges(groups);
    ASSERT_EQ(groups.GetSize(), mesh.GetFaceCount());

    // The polygons on each side of every mesh edge, by key.
    auto key = [](int a, int b) { return (uint64_t(std::min(a, b)) << 32) | uint64_t(std::max(a, b)); };
    // A key holds the smaller index in the high half and the larger in the low half, so edge 5-2
    // and edge 2-5 meet under one key. This table is built from the polygons alone, independently
    // of GetEdges().
    std::map<uint64_t, std::vector<int>> sides;
    // Walks the corners of each polygon; the modulo joins the last corner to the first. Edges with
    // a negative corner are left out.
    for (int v = 0; v < mesh.numVts(); ++v)
      for (int k = 0, n = mesh.valence(v); k < n; ++k)
        if (mesh.face(v, k) >= 0 && mesh.face(v, (k + 1) % n) >= 0)
          sides[key(mesh.face(v, k), mesh.face(v, (k + 1) % n))].push_back(v);
    std::map<uint64_t, int> listed;  // in how many group lists
    for (const auto& list : groups)
      for (uint64_t k : list) ++listed[k];

    const int64_t positions = shape->GetVertexCoordinates().GetSize() / 3;
    int bad = 0;
    for (int g = 0; g < groups.GetSize(); ++g)
      for (uint64_t k : groups[g]) {
        const int64_t a = int64_t(k >> 32), b = int64_t(k & 0xffffffffu);
        if (a >= positions || b >= positions) ++bad;
        // An edge without recorded sides gives an empty list here, so nothing is checked for it.
        for (int p : sides[k]) {
          const int h = mesh.vtxGrp(p);
          // The group's own polygon lies on one side by design; only the far side says something
          // new.
          if (h == g) continue;
          if (h >= 0) {
            ++shared;
            const ZUNODynamicArray<uint64_t>& across = groups[h];
            // The binary search relies on each group's keys being in ascending order. An unsorted
            // list would be reported as missing edges.
            if (!std::binary_search(across.begin(), across.end(), k)) ++bad;
          } else if (sides[k].size() == 2) {
            // The other polygon belongs to no group, so this group alone may list the edge, and
            // only once. Edges with more than two sides are exempt, as several groups may then
            // meet there.
            ++alongHoles;
            if (listed[k] != 1) ++bad;
          }
        }
      }
    EXPECT_EQ(bad, 0) << "edge keys outside the coordinates, missing across a group boundary or repeated along a hole";

    // Each polyline steps along its group's keys, each key taken once, and
    // every point is the coordinate of its vertex.
    std::vector<std::vector<std::vector<uint32_t>>> chains(static_cast<size_t>(groups.GetSize()));
    for (int g = 0; g < groups.GetSize(); ++g) {
      jt::ChainEdges(groups[g], chains[static_cast<size_t>(g)]);
      std::multiset<uint64_t> used;
      for (const auto& line : chains[static_cast<size_t>(g)]) {
        for (size_t i = 1; i < line.size(); ++i) used.insert(key(int(line[i - 1]), int(line[i])));
      }
      EXPECT_EQ(used, std::multiset<uint64_t>(groups[g].begin(), groups[g].end())) << "group " << g;
    }
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
    ZUNODynamicArray<int> starts;
    shape->GetEdgesData(lines, starts);
    ASSERT_EQ(starts.GetSize(), groups.GetSize());
    const ZUNODynamicArray<float>& c = shape->GetVertexCoordinates();
    int at = 0, wrong = 0;
    for (int g = 0; g < groups.GetSize(); ++g) {
      // Each start is the number of polylines before the group. Groups with 3, 0 and 2 lines start
      // at 0, 3 and 3, so an empty group shares its start with the next.
      EXPECT_EQ(starts[g], at);
      for (const auto& line : chains[static_cast<size_t>(g)]) {
        ASSERT_LT(at, lines.GetSize());
        const float* p = nullptr;
        int n = 0;
        lines[at++]->GetPoints(p, n);
        // GetPoints() counts points, not floats, so the pointer runs over three times n values
        // below.
        ASSERT_EQ(n, static_cast<int>(line.size()));
        for (uint32_t v : line)
          for (int i = 0; i < 3; ++i, ++p)
            if (*p != c[3 * int(v) + i]) ++wrong;
      }
    }
    // No polylines may be left over after the last group.
    EXPECT_EQ(at, lines.GetSize());
    EXPECT_EQ(wrong, 0);
    // GetEdgesData() leaves the shape without its mesh, so the reference taken above must not be
    // used after that call. All mesh queries therefore come before it.
    EXPECT_EQ(shape->GetMesh(), nullptr);
    ++meshes;
  });
  EXPECT_GT(meshes, 0);
  // Without these two, the checks on shared edges and holes could pass by never running.
  EXPECT_GT(shared, 0);
  EXPECT_GT(alongHoles, 0);
}

// Every sample mesh with its output prepared ahead serves the faces, facet
// colours and edge polylines its decoded mesh serves.
TEST(ShapeLODSamples, PreparedOutputServesWhatTheMeshServes) {
  JT_REQUIRE_SAMPLE(dir, ".");
  int meshes = 0;
  int64_t triangles = 0;
  ForEachSampleElement([&](const LodElement& lod) {
    if (lod.major < 9) return;
    // Both shapes are read from the same bytes; only the second is prepared, so a difference can
    // come only from the preparation.
    ZUNOJTShapeLODHandle shapes[2];
    for (ZUNOJTShapeLODHandle& shape : shapes) {
      std::unique_ptr<ZUNOJTReaderMemory> r(ReaderOver(lod));
      shape = ZUNOJTShapeLODHandle(new ZUNOJTShapeLOD(lod.type, false));
      shape->Read(r.get());
    }
    ZUNOJTShapeLOD& mesh = *shapes[0];
    ZUNOJTShapeLOD& prepared = *shapes[1];
    ASSERT_TRUE(prepared.PrepareOutput());
    ASSERT_EQ(prepared.GetFaceCount(), mesh.GetFaceCount());
    int differing = 0;
    // Facet counts, colours and face arrays are compared for exact equality, with no tolerance,
    // because both routes should give identical floats.
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
      if (prepared.GetNumberOfFaceFacets(f) != mesh.GetNumberOfFaceFacets(f)) ++differing;
      ZUNODynamicArray<float> colours[2];
      prepared.GetFacetColor(f, colours[0]);
      mesh.GetFacetColor(f, colours[1]);
      if (colours[0].std() != colours[1].std()) ++differing;
      FaceRead reads[2];
      for (int k = 0; k < 2; ++k) {
        FaceArrays out;
        shapes[k]->GetFaceMeshData(f, out.points, out.normals, out.tessellation, out.texCoords, out.colours, 1.0);
        reads[k] = ReadFace(out);
      }
      if (reads[0].points != reads[1].points || reads[0].normals != reads[1].normals ||
          reads[0].indices != reads[1].indices || reads[0].formats != reads[1].formats ||
          reads[0].texCoords != reads[1].texCoords || reads[0].colours != reads[1].colours)
        ++differing;
      // Summed so that the final check can tell a real comparison from one between empty faces.
      triangles += reads[1].TriangleCount();
    }
    EXPECT_EQ(differing, 0);
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines[2];
    ZUNODynamicArray<int> starts[2];
    // Edges come last because fetching them drops the mesh that the face calls on the unprepared
    // shape may still need.
    for (int k = 0; k < 2; ++k) shapes[k]->GetEdgesData(lines[k], starts[k]);
    EXPECT_EQ(starts[0].std(), starts[1].std());
    ASSERT_EQ(lines[0].GetSize(), lines[1].GetSize());
    for (int i = 0; i < lines[0].GetSize(); ++i) {
      const float *a = nullptr, *b = nullptr;
      int n = 0, m = 0;
      lines[0][i]->GetPoints(a, n);
      lines[1][i]->GetPoints(b, m);
      ASSERT_EQ(n, m);
      // Three floats per point; the lengths were asserted equal above, so the comparison stays
      // inside both arrays.
      EXPECT_TRUE(std::equal(a, a + 3 * n, b)) << "polyline " << i;
    }
    ++meshes;
  });
  EXPECT_GT(meshes, 0);
  EXPECT_GT(triangles, 0);
}
