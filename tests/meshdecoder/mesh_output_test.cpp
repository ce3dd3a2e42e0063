// Dual mesh output to the host: groups as triangle lists, group colours and
// group-boundary edges, over hand-built meshes and vertex arrays.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FaceOutput.h"
#include "HandMesh.h"
#include "ZUNOJTDualVFMesh.h"

namespace {
// Vertex arrays with recognisable values: position f has the coordinates
// (10f, 10f + 1, 10f + 2) and the texture coordinates (f + 0.25, f + 0.5),
// attribute a the normal (100a, 100a + 1, 100a + 2), colour entry i the
// colour (i, i + 0.125, i + 0.75).
struct Arrays {
  ZUNODynamicArray<float> coords, normals, colours, uv;
  ZUNOJTDualVFMesh::VertexArrays view() const { return {coords, normals, colours, uv}; }
};

Arrays MakeArrays(int positions, int attributes, int colourEntries = 0, bool uv = false) {
  Arrays a;
  for (int f = 0; f < positions; ++f)
    for (int i = 0; i < 3; ++i) a.coords.Add(static_cast<float>(10 * f + i));
  for (int k = 0; k < attributes; ++k)
    for (int i = 0; i < 3; ++i) a.normals.Add(static_cast<float>(100 * k + i));
  for (int c = 0; c < colourEntries; ++c) {
    a.colours.Add(static_cast<float>(c));
    a.colours.Add(c + 0.125f);
    a.colours.Add(c + 0.75f);
  }
  if (uv)
    for (int f = 0; f < positions; ++f) {
      a.uv.Add(f + 0.25f);
      a.uv.Add(f + 0.5f);
    }
  return a;
}

FaceRead Serve(ZUNOJTDualVFMesh& mesh, int g, const Arrays* arrays, double scale = 1.0) {
  static const Arrays kNone;
  FaceArrays out;
  ZUNOJTDualVFMesh::VertexArrays view = (arrays ? *arrays : kNone).view();
  mesh.GetFaceTrianlges(g, out.points, out.normals, out.tessellation, out.texCoords, out.colours, scale,
                        arrays ? &view : nullptr);
  return ReadFace(out);
}

std::vector<float> PointsAt(const std::vector<int>& positions) {
  std::vector<float> v;
  for (int f : positions)
    for (int i = 0; i < 3; ++i) v.push_back(static_cast<float>(10 * f + i));
  return v;
}

std::vector<float> NormalsOf(const std::vector<int>& attributes) {
  std::vector<float> v;
  for (int a : attributes) {
    if (a < 0) {
      v.insert(v.end(), {1.0f, 0.0f, 0.0f});
      continue;
    }
    for (int i = 0; i < 3; ++i) v.push_back(static_cast<float>(100 * a + i));
  }
  return v;
}
}  // namespace

TEST(MeshOutput, TriangleListsOfOneGroup) {
  struct Case {
    const char* name;
    std::vector<HandPolygon> polygons;
    int positions;
    int attributes;                 // normals in the LOD
    std::vector<int> pointPositions;
    std::vector<int> pointAttributes;  // -1: the normal is (1, 0, 0)
    std::vector<int> indices;
  } cases[] = {
      {"one triangle", {{{0, 1, 2}}}, 3, 3, {0, 1, 2}, {0, 1, 2}, {0, 3, 6}},
      {"two triangles share two points", {{{0, 1, 2}}, {{1, 3, 2}}}, 4, 4, {0, 1, 2, 3}, {0, 1, 2, 3},
       {0, 3, 6, 3, 9, 6}},
      {"a position with two attributes gets two points",
       {{{0, 1, 2}, 0, {0, 1, 2}}, {{1, 3, 2}, 0, {5, 3, 2}}}, 4, 6, {0, 1, 2, 1, 3}, {0, 1, 2, 5, 3},
       {0, 3, 6, 9, 12, 6}},
      {"once mixed, the first attribute again gets a third point",
       {{{0, 1, 2}, 0, {0, 1, 2}}, {{1, 3, 2}, 0, {5, 3, 2}}, {{1, 4, 2}, 0, {1, 4, 2}}}, 5, 6,
       {0, 1, 2, 1, 3, 1, 4}, {0, 1, 2, 5, 3, 1, 4}, {0, 3, 6, 9, 12, 6, 15, 18, 6}},
      {"a four-corner polygon is fanned", {{{0, 1, 2, 3}}}, 4, 4, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 3, 6, 0, 6, 9}},
      {"a quad and a triangle", {{{0, 1, 2, 3}}, {{3, 2, 4}}}, 5, 5, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4},
       {0, 3, 6, 0, 6, 9, 9, 6, 12}},
      {"an empty slot is skipped", {{{0, -1, 1, 2}}}, 3, 3, {0, 1, 2}, {0, 1, 2}, {0, 3, 6}},
      {"a normal index outside the normals gives (1, 0, 0)", {{{0, 1, 2}, 0, {0, 1, 99}}}, 3, 3, {0, 1, 2},
       {0, 1, -1}, {0, 3, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ZUNOJTDualVFMesh> mesh(BuildHandMesh(c.polygons, c.positions));
    ASSERT_EQ(mesh->GetFaceCount(), 1);
    EXPECT_EQ(mesh->GetNumberOfFaceFacets(0), static_cast<int>(c.polygons.size()));
    Arrays arrays = MakeArrays(c.positions, c.attributes);
    FaceRead r = Serve(*mesh, 0, &arrays);
    ASSERT_TRUE(r.made);
    EXPECT_EQ(r.points, PointsAt(c.pointPositions));
    EXPECT_EQ(r.normals, NormalsOf(c.pointAttributes));
    ASSERT_EQ(r.formats, std::vector<int>{1});
    EXPECT_EQ(r.indices[0], c.indices);
    EXPECT_TRUE(r.texCoords.empty());
    EXPECT_TRUE(r.colours.empty());
    ExpectConsistent(r);
  }
}

TEST(MeshOutput, ScaleTextureCoordinatesAndMissingNormals) {
  std::unique_ptr<ZUNOJTDualVFMesh> mesh(BuildHandMesh({{{0, 1, 2}}, {{1, 3, 2}}}, 4));
  Arrays arrays = MakeArrays(4, 4, 0, true);
  for (double scale : {1.0, 1.0 + 1e-13}) {
    FaceRead r = Serve(*mesh, 0, &arrays, scale);
    EXPECT_EQ(r.points, PointsAt({0, 1, 2, 3}));
    EXPECT_EQ(r.texCoords, (std::vector<float>{0.25f, 0.5f, 1.25f, 1.5f, 2.25f, 2.5f, 3.25f, 3.5f}));
  }
  // Other scales multiply in double precision; normals stay as they are.
  FaceRead r = Serve(*mesh, 0, &arrays, 0.001);
  std::vector<float> points = PointsAt({0, 1, 2, 3}), uv = {0.25f, 0.5f, 1.25f, 1.5f, 2.25f, 2.5f, 3.25f, 3.5f};
  for (float& x : points) x = static_cast<float>(x * 0.001);
  for (float& x : uv) x = static_cast<float>(x * 0.001);
  EXPECT_EQ(r.points, points);
  EXPECT_EQ(r.texCoords, uv);
  EXPECT_EQ(r.normals, NormalsOf({0, 1, 2, 3}));

  // Texture coordinates are appended; a position without them gets zeros.
  FaceArrays out;
  out.texCoords = {9.0f};
  arrays.uv.Resize(2);
  ZUNOJTDualVFMesh::VertexArrays view = arrays.view();
  mesh->GetFaceTrianlges(0, out.points, out.normals, out.tessellation, out.texCoords, out.colours, 1.0, &view);
  EXPECT_EQ(out.texCoords, (std::vector<float>{9.0f, 0.25f, 0.5f, 0, 0, 0, 0, 0, 0}));

  // Without normals no normal is added.
  Arrays bare = MakeArrays(4, 0);
  FaceRead none = Serve(*mesh, 0, &bare);
  EXPECT_EQ(none.points.size(), 12u);
  EXPECT_TRUE(none.normals.empty());
  ExpectConsistent(none);
}

TEST(MeshOutput, GroupColourByPositionFacetColourByPolygon) {
  // Group 0: polygons 0 (positions 3, 4, 5) and 1 (0, 1, 2); polygon 2 in group 1.
  std::unique_ptr<ZUNOJTDualVFMesh> mesh(BuildHandMesh({{{3, 4, 5}}, {{0, 1, 2}}, {{0, 2, 6}, 1}}, 7));
  Arrays arrays = MakeArrays(7, 7, 7);
  EXPECT_EQ(Serve(*mesh, 0, &arrays).colours, (std::vector<float>{3, 3.125f, 3.75f}));  // first position of polygon 0
  EXPECT_EQ(Serve(*mesh, 1, &arrays).colours, (std::vector<float>{0, 0.125f, 0.75f}));  // first position of polygon 2
  ZUNODynamicArray<float> facet;
  ZUNOJTDualVFMesh::VertexArrays view = arrays.view();
  mesh->GetFacetColor(0, facet, &view);
  mesh->GetFacetColor(1, facet, &view);
  EXPECT_EQ(facet.std(), (std::vector<float>{0, 0.125f, 0.75f, 2, 2.125f, 2.75f}));  // polygons 0 and 2

  // A colour not wholly inside the colour array is not taken.
  Arrays shortColours = MakeArrays(7, 7, 3);
  shortColours.colours.Resize(8);
  EXPECT_TRUE(Serve(*mesh, 0, &shortColours).colours.empty());
  ZUNOJTDualVFMesh::VertexArrays shortView = shortColours.view();
  ZUNODynamicArray<float> none;
  mesh->GetFacetColor(1, none, &shortView);  // polygon 2: floats 6..8
  EXPECT_TRUE(none.IsEmpty());
  mesh->GetFacetColor(0, none, &shortView);  // polygon 0: floats 0..2
  EXPECT_EQ(none.GetSize(), 3);
}

TEST(MeshOutput, GroupsOutsideTheMeshAndMissingDataGiveNoOutput) {
  // Groups 0 and 2 used: group 1 is empty.
  std::unique_ptr<ZUNOJTDualVFMesh> mesh(BuildHandMesh({{{0, 1, 2}}, {{1, 3, 2}, 2}}, 4));
  ASSERT_EQ(mesh->GetFaceCount(), 3);
  Arrays arrays = MakeArrays(4, 4, 4);
  for (int g : {-1, 1, 3}) {
    SCOPED_TRACE(g);
    FaceArrays out;
    ZUNODefaultVisualizationPointsArray* kept = new ZUNODefaultVisualizationPointsArray(1);
    out.points = ZUNODefaultVisualizationPointsArrayHandle(kept);
    ZUNOJTDualVFMesh::VertexArrays view = arrays.view();
    mesh->GetFaceTrianlges(g, out.points, out.normals, out.tessellation, out.texCoords, out.colours, 1.0, &view);
    EXPECT_EQ(out.points.get(), kept);
    EXPECT_FALSE(out.tessellation.IsValid());
    EXPECT_TRUE(out.colours.IsEmpty());
    mesh->GetFacetColor(g, out.colours, &view);
    EXPECT_TRUE(out.colours.IsEmpty());
  }
  EXPECT_EQ(mesh->GetNumberOfFaceFacets(1), 0);
  EXPECT_EQ(mesh->GetNumberOfFaceFacets(-1), -1);
  EXPECT_EQ(mesh->GetNumberOfFaceFacets(3), -1);
  EXPECT_FALSE(Serve(*mesh, 0, nullptr).made);  // no LOD

  // Emptied vertex arrays (a purged LOD): an empty face, nothing read.
  Arrays purged;
  FaceRead r = Serve(*mesh, 0, &purged);
  EXPECT_TRUE(IsEmptyFace(r));

  // Coordinates for positions 0 to 2 only: the second triangle is cut.
  Arrays cut = MakeArrays(4, 4);
  cut.coords.Resize(9);
  mesh.reset(BuildHandMesh({{{0, 1, 2}}, {{1, 3, 2}}}, 4));
  r = Serve(*mesh, 0, &cut);
  EXPECT_EQ(r.points, PointsAt({0, 1, 2}));
  EXPECT_EQ(r.indices, (std::vector<std::vector<int>>{{0, 3, 6}}));
  ExpectConsistent(r);
}

TEST(MeshOutput, GroupNumbersAboveThePolygonCountKeepTheirPolygons) {
  // A coarse level of a real file keeps group numbers far above its polygon count.
  std::unique_ptr<ZUNOJTDualVFMesh> mesh(BuildHandMesh({{{0, 1, 2}, 145}, {{1, 3, 2}, 0}}, 4));
  ASSERT_EQ(mesh->GetFaceCount(), 146);
  EXPECT_EQ(mesh->GetNumberOfFaceFacets(145), 1);
  EXPECT_EQ(mesh->GetNumberOfFaceFacets(7), 0);
  Arrays arrays = MakeArrays(4, 4);
  EXPECT_EQ(Serve(*mesh, 145, &arrays).TriangleCount(), 1);
  // Beyond the bound a number names no group.
  const int limit = ZUNOJTDualVFMesh::kGroupSlack + ZUNOJTDualVFMesh::kGroupsPerPolygon * 2;
  mesh.reset(BuildHandMesh({{{0, 1, 2}, limit}, {{1, 3, 2}, limit - 1}}, 4));
  EXPECT_EQ(mesh->GetFaceCount(), limit);
  EXPECT_EQ(mesh->GetNumberOfFaceFacets(limit - 1), 1);
}

TEST(MeshOutput, EdgesOnGroupBoundaries) {
  using Lists = std::vector<std::vector<uint64_t>>;
  auto edgesOf = [](ZUNOJTDualVFMesh& m) {
    ZUNODynamicArray<ZUNODynamicArray<uint64_t>> edges;
    m.GetEdges(edges);
    Lists out;
    for (const auto& list : edges) out.push_back(list.std());
    return out;
  };
  const uint64_t k12 = (uint64_t{1} << 32) | 2;
  // Two triangles in groups 0 and 1 sharing positions 1 and 2.
  std::unique_ptr<ZUNOJTDualVFMesh> mesh(BuildHandMesh({{{0, 1, 2}, 0}, {{1, 3, 2}, 1}}, 4));
  EXPECT_EQ(edgesOf(*mesh), (Lists{{k12}, {k12}}));
  EXPECT_EQ(edgesOf(*mesh), (Lists{{k12}, {k12}}));  // the records were freed and are built again
  // One group: no boundary.
  mesh.reset(BuildHandMesh({{{0, 1, 2}}, {{1, 3, 2}}}, 4));
  EXPECT_EQ(edgesOf(*mesh), (Lists{{}}));
}
