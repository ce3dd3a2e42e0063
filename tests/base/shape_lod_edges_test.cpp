// Mesh edges as polylines: the chaining of one group's edge keys, a
// hand-built mesh through the shape LOD's edge output and the visual entity,
// and the ASCII STL text of strip faces.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FaceOutput.h"
#include "HandMesh.h"
#include "JTEdgeChains.h"
#include "JTStlText.h"
#include "ShapeLODAccess.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTVisualEntity.h"

namespace {
const _GUID kTriStrip = {0x10dd10ab, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}};

// The key of the edge between vertices a and b: the smaller in the high half.
uint64_t Key(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

using Lines = std::vector<std::vector<uint32_t>>;

Lines Chain(std::initializer_list<std::pair<uint32_t, uint32_t>> edges) {
  ZUNODynamicArray<uint64_t> keys;
  for (const auto& e : edges) keys.Add(Key(e.first, e.second));
  Lines out;
  jt::ChainEdges(keys, out);
  return out;
}

// Coordinates of position p: (p + 0.5, 10 + p, -p).
std::vector<float> Coordinates(int positions) {
  std::vector<float> c;
  for (int p = 0; p < positions; ++p) c.insert(c.end(), {p + 0.5f, 10.0f + p, -float(p)});
  return c;
}

std::vector<float> PointsOf(const std::vector<uint32_t>& vertices) {
  std::vector<float> c;
  for (uint32_t v : vertices) c.insert(c.end(), {v + 0.5f, 10.0f + v, -float(v)});
  return c;
}

// Group 0: triangle 0, 1, 2. Group 1: one triangle outside each of its
// edges (towards positions 3, 4 and 5). Group 2: triangle 6, 7, 8 alone.
// The boundary between groups 0 and 1 is the closed loop 0-1-2.
ZUNOJTShapeLODHandle TwoGroupLOD() {
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(kTriStrip, false));
  ZUNOJTShapeLODTestAccess::SetMesh(
      *lod, BuildHandMesh({{{0, 1, 2}, 0}, {{0, 3, 1}, 1}, {{1, 4, 2}, 1}, {{2, 5, 0}, 1}, {{6, 7, 8}, 2}}, 9));
  lod->GetVertexCoordinates().std() = Coordinates(9);
  return lod;
}

std::string StlText(int faces, const ZUNODynamicArray<ZUNODynamicArray<int>>& strips,
                    const ZUNODynamicArray<float>& coordinates, const ZUNODynamicArray<float>& normals) {
  std::FILE* f = std::tmpfile();
  if (!f) return "<no file>";
  jt::WriteStlText(f, faces, strips, coordinates, normals);
  std::string text(static_cast<size_t>(std::ftell(f)), '\0');
  std::rewind(f);
  const size_t got = std::fread(&text[0], 1, text.size(), f);
  std::fclose(f);
  text.resize(got);
  return text;
}

std::string Facet(const char* normal, std::initializer_list<const char*> vertices) {
  std::string s = std::string("\tfacet normal ") + normal + "\n\t\touter loop";
  for (const char* v : vertices) s += std::string("\n\t\t\tvertex ") + v;
  return s + "\n\t\tendloop\n\tendfacet\n";
}
}  // namespace

TEST(EdgeChains, GroupKeysBecomePolylines) {
  struct Case {
    const char* name;
    Lines got, want;
  } cases[] = {
      {"a path", Chain({{1, 2}, {2, 3}, {3, 4}}), {{1, 2, 3, 4}}},
      // At 3 the edge towards the smaller vertex 2 comes first; 3-5 is not lost.
      {"a branch", Chain({{1, 3}, {2, 3}, {3, 5}}), {{1, 3, 2}, {3, 5}}},
      {"a closed loop", Chain({{1, 2}, {2, 3}, {1, 3}}), {{1, 2, 3, 1}}},
      {"no edges", Chain({}), {}},
      {"an isolated edge", Chain({{7, 4}}), {{4, 7}}},
      {"two chains", Chain({{1, 2}, {5, 6}, {2, 3}}), {{1, 2, 3}, {5, 6}}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(ShapeLODEdges, GroupsBecomePolylinesAndTheMeshGoes) {
  ZUNOJTShapeLODHandle lod = TwoGroupLOD();
  EdgeOutput out;
  out.starts.Add(5);  // the arrays are appended to
  lod->GetEdgesData(out.lines, out.starts);
  EXPECT_EQ(out.starts.std(), (std::vector<int>{5, 0, 1, 2}));
  const std::vector<float> loop = PointsOf({0, 1, 2, 0});
  EXPECT_EQ(out.Points(), (std::vector<std::vector<float>>{loop, loop}));
  for (const auto& line : out.lines) EXPECT_EQ(line->GetReservedFloats(), 12);  // exactly its length

  EXPECT_EQ(lod->GetMesh(), nullptr);
  EXPECT_EQ(lod->GetNumberOfFaceFacets(0), -1);
  EXPECT_EQ(lod->GetFaceCount(), 0);
  lod->GetEdgesData(out.lines, out.starts);  // taken once
  EXPECT_EQ(out.lines.GetSize(), 2);
  EXPECT_EQ(out.starts.GetSize(), 4);

  ZUNOJTShapeLODHandle plain(new ZUNOJTShapeLOD(kTriStrip, false));
  plain->GetVertexCoordinates().std() = Coordinates(3);
  EdgeOutput none;
  plain->GetEdgesData(none.lines, none.starts);
  EXPECT_TRUE(none.lines.IsEmpty());
  EXPECT_TRUE(none.starts.IsEmpty());
}

// A coordinate outside the array is never read: the point is left out, and
// a polyline left with fewer than two points is not handed out.
TEST(ShapeLODEdges, VerticesWithoutCoordinatesAreLeftOut) {
  struct Case {
    const char* name;
    int coordinates;  // floats kept
    std::vector<std::vector<float>> want;
  } cases[] = {
      {"position 2 cut short", 8, {PointsOf({0, 1, 0}), PointsOf({0, 1, 0})}},
      {"purged", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTShapeLODHandle lod = TwoGroupLOD();
    lod->GetVertexCoordinates().std().resize(static_cast<size_t>(c.coordinates));
    EdgeOutput out;
    lod->GetEdgesData(out.lines, out.starts);
    EXPECT_EQ(out.Points(), c.want);
    const int second = c.want.empty() ? 0 : 1;
    EXPECT_EQ(out.starts.std(), (std::vector<int>{0, second, 2 * second}));
    EXPECT_EQ(lod->GetMesh(), nullptr);
  }
}

TEST(ShapeLODEdges, VisualEntityAnswersFromTheEdges) {
  ZUNOJTOptions::ResetForTest();
  ZUNOJTOptions::Initialize();
  {
    ZUNOJTVisualEntity entity(TwoGroupLOD());
    entity.RaiseReference();
    EdgeOutput out;
    EXPECT_EQ(entity.GetVisualPolylines(out.lines, out.starts), 0u);
    EXPECT_EQ(out.lines.GetSize(), 2);
  }
  ZUNOJTOptions::_pImportEdges->SetValue(false);
  ZUNOJTShapeLODHandle lod = TwoGroupLOD();
  ZUNOJTVisualEntity entity(lod);
  entity.RaiseReference();
  EdgeOutput out;
  EXPECT_EQ(entity.GetVisualPolylines(out.lines, out.starts), 0x1000001u);
  EXPECT_TRUE(out.starts.IsEmpty());
  EXPECT_NE(lod->GetMesh(), nullptr);  // not asked for its edges
  ZUNOJTOptions::ResetForTest();
}

TEST(StlText, StripTrianglesAlternateAndNormalsAdd) {
  // Vertex v at (v, 2v, 0.5); normal (0, 0, 1) except vertex 2: (1, 0, 0).
  ZUNODynamicArray<float> coordinates, normals;
  for (int v = 0; v < 5; ++v) {
    coordinates.std().insert(coordinates.std().end(), {float(v), 2.0f * v, 0.5f});
    normals.std().insert(normals.std().end(), {v == 2 ? 1.0f : 0.0f, 0.0f, v == 2 ? 0.0f : 1.0f});
  }
  ZUNODynamicArray<ZUNODynamicArray<int>> strips;
  strips.Add(ZUNODynamicArray<int>{0, 1, 2, 3});
  strips.Add(ZUNODynamicArray<int>{4, 3, 9});  // vertex 9 has no data: its triangle is left out
  strips.Add(ZUNODynamicArray<int>{0, 1});      // too short for a triangle
  const std::string v0 = "0.000000 0.000000 0.500000", v1 = "1.000000 2.000000 0.500000",
                    v2 = "2.000000 4.000000 0.500000", v3 = "3.000000 6.000000 0.500000";
  const std::string want = "solid ShapeLod\n" +
                           Facet("1.000000 0.000000 2.000000", {v0.c_str(), v1.c_str(), v2.c_str()}) +
                           Facet("1.000000 0.000000 2.000000", {v2.c_str(), v1.c_str(), v3.c_str()}) + "endsolid";
  EXPECT_EQ(StlText(3, strips, coordinates, normals), want);
  EXPECT_EQ(StlText(0, strips, coordinates, normals), "solid ShapeLod\nendsolid");
  EXPECT_EQ(StlText(9, ZUNODynamicArray<ZUNODynamicArray<int>>(), coordinates, normals), "solid ShapeLod\nendsolid");
}
