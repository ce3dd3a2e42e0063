// Shape LOD faces for the host: JT 8 strips (lossless and lossy, merged or
// one per face), mesh groups, purged arrays, ImportEdges, and the tri-strip
// adapter over each kind of LOD.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ByteWriter.h"
#include "ElementWriter.h"
#include "FaceOutput.h"
#include "HandMesh.h"
#include "JTFormatConstants.h"
#include "MergeSwitch.h"
#include "ShapeLODAccess.h"
#include "ShapeLODWriter.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTVisualEntity.h"

namespace {

FaceRead Serve(ZUNOJTShapeLOD& lod, int face, double scale = 1.0) {
  FaceArrays out;
  lod.GetFaceMeshData(face, out.points, out.normals, out.tessellation, out.texCoords, out.colours, scale);
  return ReadFace(out);
}

FaceRead Serve(ZUNOJTIxoTriStrips& adapter, int face) {
  FaceArrays out;
  adapter.GetFaceFacets(face, out.points, out.normals, out.tessellation, out.texCoords, out.colours, 1.0);
  return ReadFace(out);
}

// Vertex v of the hand-built JT 8 data: coordinate (v, 10 + v, 20 + v),
// normal (0, 1, v), colour (v / 8, 0.5, 0.25), texture coordinate (v, -v).
std::vector<float> Coordinate(int v) { return {float(v), 10.0f + v, 20.0f + v}; }
std::vector<float> Normal(int v) { return {0.0f, 1.0f, float(v)}; }
std::vector<float> Colour(int v) { return {v / 8.0f, 0.5f, 0.25f}; }

std::vector<float> Join(const std::vector<int>& vertices, std::vector<float> (*of)(int)) {
  std::vector<float> out;
  for (int v : vertices) {
    std::vector<float> x = of(v);
    out.insert(out.end(), x.begin(), x.end());
  }
  return out;
}

// A JT 8 tri-strip element with `count` lossless records laid out as the
// bindings say (texture coordinate, colour, normal, coordinate), stored raw.
std::vector<uint8_t> LosslessJT8(uint8_t normal, uint8_t texture, uint8_t colour, const std::vector<int32_t>& strips,
                                 int count) {
  shapew::Body b(8);
  b.w().i16(1).i32(0).u8(0).u8(0).u8(0).u8(0).i16(2).i16(3);  // versions, binding attributes, quantization
  b.w().u8(normal).u8(texture).u8(colour).u8(0).u8(0).u8(0).u8(0);  // bindings; 0 bits per vertex: lossless
  b.packet(strips, shapew::kStride1);                                 // primitive list
  ByteWriter records;
  for (int v = 0; v < count; ++v) {
    if (texture == 1) records.f32(float(v)).f32(-float(v));
    if (colour == 1)
      for (float c : Colour(v)) records.f32(c);
    if (normal != 0)
      for (float c : Normal(v)) records.f32(c);
    for (float c : Coordinate(v)) records.f32(c);
  }
  b.w().i32(static_cast<int32_t>(records.size())).i32(-static_cast<int32_t>(records.size())).raw(records.bytes());
  return b.bytes();
}

ZUNOJTShapeLODHandle ReadJT8(const std::vector<uint8_t>& body) {
  ByteWriter w;
  w.raw(body);
  ZUNOJTReaderMemory r(w.allocCopy(), static_cast<int>(w.size()), 8, 1);
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(jt::kTriStripSetLODGuid, false));
  lod->Read(&r);
  EXPECT_EQ(r.Tell(), w.size());
  return lod;
}

// A JT 8 lossy LOD: four vertices (coordinates as above), normals unless
// `normals` is false, two strips over the index list {0, 1, 2, 2, 1, 3}.
ZUNOJTShapeLODHandle LossyJT8(bool normals) {
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(jt::kTriStripSetLODGuid, false));
  ZUNOJTShapeLODTestAccess::SetJT8Bindings(*lod, normals ? 1 : 0, 0, 0, 12);
  lod->GetPrimitiveListIndices() = {0, 3, 6};
  lod->GetVertexCoordinates().std() = Join({0, 1, 2, 3}, Coordinate);
  if (normals) lod->GetVertexNormals().std() = Join({0, 1, 2, 3}, Normal);
  lod->GetVertexIndexList() = {0, 1, 2, 2, 1, 3};
  return lod;
}

// A meshed LOD: two triangles in groups 0 and 1 over four positions, with
// coordinates, one normal per position and one colour per entry.
ZUNOJTShapeLODHandle MeshedLOD() {
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(jt::kTriStripSetLODGuid, false));
  ZUNOJTShapeLODTestAccess::SetMesh(*lod, BuildHandMesh({{{0, 1, 2}, 0}, {{1, 3, 2}, 1}}, 4));
  lod->GetVertexCoordinates().std() = Join({0, 1, 2, 3}, Coordinate);
  lod->GetVertexNormals().std() = Join({0, 1, 2, 3}, Normal);
  lod->GetVertexColors().std() = {0.2f, 0.4f, 0.6f, 1.0f, 0.0f, 0.5f, 0.1f, 0.1f, 0.1f, 0.3f, 0.3f, 0.3f};
  return lod;
}
}  // namespace

TEST(ShapeLODFaces, LosslessStripsMergedAndOnePerFace) {
  struct Case {
    const char* name;
    uint8_t normal, texture, colour;
  } cases[] = {
      {"normals and colours", 1, 0, 1},
      {"coordinates only", 0, 0, 0},
      {"every group", 1, 1, 1},
      {"texture coordinates and colours", 0, 1, 1},
  };
  auto normalsOf = [](const Case& c, const std::vector<int>& vertices) {
    return c.normal ? Join(vertices, Normal) : std::vector<float>(3 * vertices.size(), 0.0f);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A strip of four vertices, then one of three.
    const std::vector<uint8_t> body = LosslessJT8(c.normal, c.texture, c.colour, {0, 4, 7}, 7);
    {
      MergeSwitch merge(true);
      ZUNOJTShapeLODHandle lod = ReadJT8(body);
      ASSERT_EQ(lod->GetFaceCount(), 1);
      FaceRead r = Serve(*lod, 0);
      EXPECT_EQ(r.points, Join({0, 1, 2, 3, 4, 5, 6}, Coordinate));
      EXPECT_EQ(r.normals, normalsOf(c, {0, 1, 2, 3, 4, 5, 6}));
      EXPECT_EQ(r.formats, (std::vector<int>{2, 2}));
      EXPECT_EQ(r.indices, (std::vector<std::vector<int>>{{0, 3, 6, 9}, {12, 15, 18}}));
      EXPECT_EQ(r.colours, c.colour ? Join({0, 4}, Colour) : std::vector<float>{});
      EXPECT_TRUE(r.texCoords.empty());
      EXPECT_EQ(r.TriangleCount(), 3);
      EXPECT_EQ(lod->GetNumberOfFaceFacets(0), -1);
    }
    {
      MergeSwitch merge(false);
      ZUNOJTShapeLODHandle lod = ReadJT8(body);
      ASSERT_EQ(lod->GetFaceCount(), 2);
      FaceRead first = Serve(*lod, 0), second = Serve(*lod, 1);
      EXPECT_EQ(first.points, Join({0, 1, 2, 3}, Coordinate));
      EXPECT_EQ(first.indices, (std::vector<std::vector<int>>{{0, 3, 6, 9}}));
      EXPECT_EQ(first.colours, c.colour ? Colour(0) : std::vector<float>{});
      EXPECT_EQ(second.points, Join({4, 5, 6}, Coordinate));
      EXPECT_EQ(second.normals, normalsOf(c, {4, 5, 6}));
      EXPECT_EQ(second.indices, (std::vector<std::vector<int>>{{0, 3, 6}}));
      EXPECT_EQ(second.colours, c.colour ? Colour(4) : std::vector<float>{});
    }
  }
}

TEST(ShapeLODFaces, ScaleMultipliesCoordinatesAsFloat) {
  MergeSwitch merge(true);
  ZUNOJTShapeLODHandle lod = ReadJT8(LosslessJT8(1, 0, 0, {0, 3}, 3));
  // Within the host tolerance of 1.0 the stored floats pass unchanged.
  EXPECT_EQ(Serve(*lod, 0, 1.0 + 1e-13).points, Join({0, 1, 2}, Coordinate));
  std::vector<float> scaled = Join({0, 1, 2}, Coordinate);
  for (float& x : scaled) x = x * static_cast<float>(0.001);
  FaceRead r = Serve(*lod, 0, 0.001);
  EXPECT_EQ(r.points, scaled);
  EXPECT_EQ(r.normals, Join({0, 1, 2}, Normal));

  ZUNOJTShapeLODHandle lossy = LossyJT8(true);
  std::vector<float> all = Join({0, 1, 2, 3}, Coordinate);
  for (float& x : all) x = x * 0.5f;
  EXPECT_EQ(Serve(*lossy, 0, 0.5).points, all);
}

TEST(ShapeLODFaces, LossyMergedConsumesTheIndexList) {
  for (bool normals : {true, false}) {
    SCOPED_TRACE(normals ? "normals" : "no normals");
    MergeSwitch merge(true);
    ZUNOJTShapeLODHandle lod = LossyJT8(normals);
    ASSERT_EQ(lod->GetFaceCount(), 1);
    FaceRead r = Serve(*lod, 0);
    EXPECT_EQ(r.points, Join({0, 1, 2, 3}, Coordinate));  // the whole arrays
    EXPECT_EQ(r.normals, normals ? Join({0, 1, 2, 3}, Normal) : std::vector<float>{});
    EXPECT_EQ(r.indices, (std::vector<std::vector<int>>{{0, 3, 6}, {6, 3, 9}}));
    EXPECT_EQ(r.formats, (std::vector<int>{2, 2}));
    EXPECT_TRUE(lod->GetVertexIndexList().IsEmpty());
    // Asked again: the points once more, but no strips are left.
    FaceRead again = Serve(*lod, 0);
    EXPECT_EQ(again.points.size(), 12u);
    EXPECT_TRUE(again.formats.empty());
  }
}

TEST(ShapeLODFaces, LossyOneStripPerFace) {
  MergeSwitch merge(false);
  for (bool normals : {true, false}) {
    SCOPED_TRACE(normals ? "normals" : "no normals");
    ZUNOJTShapeLODHandle lod = LossyJT8(normals);
    ASSERT_EQ(lod->GetFaceCount(), 2);
    FaceRead first = Serve(*lod, 0), second = Serve(*lod, 1);
    EXPECT_EQ(first.points, Join({0, 1, 2}, Coordinate));
    EXPECT_EQ(second.points, Join({2, 1, 3}, Coordinate));
    // Without normals every point gets (0, 0, 0) rather than a read outside the array.
    EXPECT_EQ(second.normals, normals ? Join({2, 1, 3}, Normal) : std::vector<float>(9, 0.0f));
    EXPECT_EQ(first.indices, (std::vector<std::vector<int>>{{0, 3, 6}}));
    EXPECT_EQ(second.indices, first.indices);
    EXPECT_EQ(lod->GetVertexIndexList().GetSize(), 6);
  }
}

TEST(ShapeLODFaces, BadPrimitiveListsAndIndicesCutStrips) {
  struct Case {
    const char* name;
    bool merge;
    bool lossy;
    std::vector<int> strips;
    std::vector<int> indexList;  // lossy only
    int face;
    std::vector<std::vector<int>> indices;
    int points;
  } cases[] = {
      {"a strip running backwards has no vertex", false, false, {0, 5, 2, 7}, {}, 1, {}, 0},
      {"a negative start cuts the strip at once", false, false, {-3, 2}, {}, 0, {}, 0},
      {"a strip past the records is cut at the last record", false, false, {0, 3, 1000000}, {}, 1, {{0, 3, 6, 9}}, 4},
      {"a huge end index with merging", true, false, {0, 2147483647}, {}, 0, {{0, 3, 6, 9, 12, 15, 18}}, 7},
      {"lossy index list shorter than the strip", false, true, {0, 5}, {0, 1, 2}, 0, {{0, 3, 6}}, 3},
      {"lossy index naming no coordinates", false, true, {0, 4}, {0, 1, 99, 2}, 0, {{0, 3}}, 2},
      {"lossy merged index naming no point", true, true, {0, 3, 6}, {0, 1, 2, 3, -1, 2}, 0, {{0, 3, 6}, {9}}, 7},
      {"lossy merged strip past the index list", true, true, {0, 3, 9}, {0, 1, 2, 3, 4}, 0, {{0, 3, 6}, {9, 12}}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MergeSwitch merge(c.merge);
    ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(jt::kTriStripSetLODGuid, false));
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6};
    if (c.lossy) {
      ZUNOJTShapeLODTestAccess::SetJT8Bindings(*lod, 1, 0, 0, 12);
      lod->GetVertexCoordinates().std() = Join(all, Coordinate);
      lod->GetVertexNormals().std() = Join(all, Normal);
      lod->GetVertexIndexList().std() = c.indexList;
    } else {
      ZUNOJTShapeLODTestAccess::SetJT8Bindings(*lod, 0, 0, 0, 0);
      lod->GetRawVertexData().std() = Join(all, Coordinate);  // seven coordinate-only records
    }
    lod->GetPrimitiveListIndices().std() = c.strips;
    FaceArrays out;
    lod->GetFaceMeshData(c.face, out.points, out.normals, out.tessellation, out.texCoords, out.colours, 1.0);
    FaceRead r = ReadFace(out);
    ASSERT_TRUE(r.made);
    EXPECT_EQ(r.indices, c.indices);
    EXPECT_EQ(static_cast<int>(r.points.size() / 3), c.points);
    ExpectConsistent(r);
    // The capacity hint never passes the vertex data that exist.
    EXPECT_LE(out.points->GetReservedFloats(), 3 * 7);
  }
}

TEST(ShapeLODFaces, FacesOutsideTheCountAndBytesMode) {
  MergeSwitch merge(false);
  ZUNOJTShapeLODHandle lod = ReadJT8(LosslessJT8(1, 0, 1, {0, 4, 7}, 7));
  for (int face : {-1, 2}) {
    SCOPED_TRACE(face);
    FaceArrays out;
    auto* kept = new ZUNODefaultVisualizationPointsArray(1);
    out.points = ZUNODefaultVisualizationPointsArrayHandle(kept);
    lod->GetFaceMeshData(face, out.points, out.normals, out.tessellation, out.texCoords, out.colours, 1.0);
    EXPECT_EQ(out.points.get(), kept);
    EXPECT_FALSE(out.tessellation.IsValid());
    EXPECT_TRUE(out.colours.IsEmpty());
  }
  {
    MergeSwitch on(true);
    EXPECT_FALSE(Serve(*lod, 1).made);
  }

  // Bytes mode: one face per strip, each empty (its vertex data are byte buffers).
  MergeSwitch on(true);
  ZUNOJTShapeLODHandle bytes(new ZUNOJTShapeLOD(jt::kTriStripSetLODGuid, true));
  bytes->GetPrimitiveListIndices() = {0, 4, 7};
  ASSERT_EQ(bytes->GetFaceCount(), 2);
  for (int face : {0, 1}) EXPECT_TRUE(IsEmptyFace(Serve(*bytes, face))) << face;
}

TEST(ShapeLODFaces, PurgedArraysGiveEmptyFaces) {
  for (bool merging : {true, false}) {
    SCOPED_TRACE(merging ? "merging" : "one strip per face");
    MergeSwitch merge(merging);
    for (ZUNOJTShapeLODHandle lod : {ReadJT8(LosslessJT8(1, 0, 1, {0, 4, 7}, 7)), LossyJT8(true)}) {
      ZUNOJTIxoTriStripsHandle adapter;
      lod->GetMeshData(adapter);
      adapter->PurgeVXData();
      for (int face = 0; face < adapter->GetNumberOfFaces(); ++face)
        EXPECT_TRUE(IsEmptyFace(Serve(*adapter, face))) << face;
    }
  }
  // A meshed LOD emptied by its visual entity keeps its mesh and gives empty groups.
  ZUNOJTShapeLODHandle meshed = MeshedLOD();
  ZUNOJTVisualEntity entity(meshed);
  entity.PurgeVertexNormalData();
  ASSERT_EQ(meshed->GetFaceCount(), 2);
  for (int face : {0, 1}) {
    EXPECT_TRUE(IsEmptyFace(Serve(*meshed, face))) << face;
    ZUNODynamicArray<float> colour;
    meshed->GetFacetColor(face, colour);
    EXPECT_TRUE(colour.IsEmpty());
  }
}

TEST(ShapeLODFaces, MeshGroupsAndImportEdges) {
  ZUNOJTOptions::ResetForTest();
  {
    // Without the option object edges count as wanted: the mesh stays.
    ZUNOJTShapeLODHandle lod = MeshedLOD();
    ASSERT_EQ(lod->GetFaceCount(), 2);
    EXPECT_EQ(lod->GetNumberOfFaceFacets(1), 1);
    FaceRead r = Serve(*lod, 1);
    EXPECT_EQ(r.points, Join({1, 3, 2}, Coordinate));
    EXPECT_EQ(r.normals, Join({1, 3, 2}, Normal));
    EXPECT_EQ(r.indices, (std::vector<std::vector<int>>{{0, 3, 6}}));
    EXPECT_EQ(r.colours, (std::vector<float>{1.0f, 0.0f, 0.5f}));  // the entry of position 1
    EXPECT_NE(lod->GetMesh(), nullptr);
  }
  ZUNOJTOptions::Initialize();
  ZUNOJTOptions::_pImportEdges->SetValue(false);
  ZUNOJTShapeLODHandle lod = MeshedLOD();
  EXPECT_EQ(Serve(*lod, 0).TriangleCount(), 1);
  EXPECT_NE(lod->GetMesh(), nullptr);
  EXPECT_EQ(Serve(*lod, 1).TriangleCount(), 1);  // the last group: the mesh goes
  EXPECT_EQ(lod->GetMesh(), nullptr);
  EXPECT_EQ(lod->GetFaceCount(), 0);  // the primitive-list count of a meshed LOD
  EXPECT_EQ(lod->GetNumberOfFaceFacets(0), -1);
  EXPECT_FALSE(Serve(*lod, 0).made);
  ZUNOJTOptions::ResetForTest();
}

TEST(ShapeLODFaces, TextureCoordinatesCopy) {
  ZUNOJTShapeLOD lod(jt::kTriStripSetLODGuid, false);
  lod.GetTextureCoordinates() = {1, 2, 3, 4};
  ZUNODynamicArray<float> out{9};
  lod.GetTextureCoordinates(out);
  EXPECT_EQ(out.std(), (std::vector<float>{1, 2, 3, 4}));
  out.Add(5);
  EXPECT_EQ(lod.GetTextureCoordinates().GetSize(), 4);
  lod.GetTextureCoordinates(lod.GetTextureCoordinates());  // its own array: unchanged
  EXPECT_EQ(lod.GetTextureCoordinates().GetSize(), 4);
}

TEST(TriStripAdapter, EmptyHandleMeshedLODAndPolygonSet) {
  ZUNOJTShapeLODHandle meshed = MeshedLOD();
  ZUNOJTShapeLODHandle polygonSet(new ZUNOJTShapeLOD(jt::kPolygonSetLODGuid, false));
  polygonSet->GetVertexCoordinates().std() = Join({0, 1, 2}, Coordinate);
  ZUNOJTIxoTriStripsHandle overMesh, overPolygons;
  meshed->GetMeshData(overMesh);
  polygonSet->GetMeshData(overPolygons);
  ZUNOJTIxoTriStripsHandle empty(new ZUNOJTIxoTriStrips(ZUNOJTShapeLODHandle(), true));
  struct Case {
    const char* name;
    ZUNOJTIxoTriStrips* adapter;
    bool triStrip;
    int faces, facetsOfFace0, triangles, colourFloats;
  } cases[] = {
      {"empty handle", empty.get(), true, 0, 0, 0, 0},
      {"meshed LOD", overMesh.get(), false, 2, 1, 1, 3},
      {"polygon set", overPolygons.get(), true, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.adapter->IsTriStrip(), c.triStrip);
    EXPECT_EQ(c.adapter->GetNumberOfFaces(), c.faces);
    EXPECT_EQ(c.adapter->GetNumberOfFaceFacets(0), c.facetsOfFace0);
    FaceRead r = Serve(*c.adapter, 0);
    EXPECT_EQ(r.TriangleCount(), c.triangles);
    ZUNODynamicArray<float> colour;
    c.adapter->GetFacetColor(0, colour);
    EXPECT_EQ(colour.GetSize(), c.colourFloats);

    // No strip data is handed out; the arrays stay as they were.
    ZUNODynamicArray<ZUNODynamicArray<int>> strips;
    strips.Add(ZUNODynamicArray<int>{1});
    ZUNODynamicArray<float> coordinates{2}, normals{3};
    EXPECT_EQ(c.adapter->GetTriStripData(strips, coordinates, normals).GetCode(), 0x1000001u);
    EXPECT_EQ(strips.GetSize(), 1);
    EXPECT_EQ(coordinates.std(), std::vector<float>{2});
    EXPECT_EQ(normals.std(), std::vector<float>{3});
  }
  // Purging through the adapter of a meshed LOD changes nothing.
  overMesh->PurgeVXData();
  EXPECT_EQ(meshed->GetVertexCoordinates().GetSize(), 12);
  overPolygons->PurgeVXData();
  EXPECT_TRUE(polygonSet->GetVertexCoordinates().IsEmpty());
}

namespace {
// Three groups over nine positions; polygon 1 uses attribute 8 at position
// 0, where polygon 0 uses 0, so position 0 makes two points in group 1.
ZUNOJTShapeLODHandle ThreeGroupLOD() {
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(jt::kTriStripSetLODGuid, false));
  ZUNOJTShapeLODTestAccess::SetMesh(
      *lod, BuildHandMesh({{{0, 1, 2}, 0}, {{0, 3, 1}, 1, {8, 3, 1}}, {{1, 4, 2}, 1}, {{2, 5, 0, 3}, 1}, {{6, 7, 8}, 2}},
                          9));
  for (int v = 0; v < 9; ++v) {
    for (float c : Coordinate(v)) lod->GetVertexCoordinates().Add(c);
    for (float c : Normal(v)) lod->GetVertexNormals().Add(c);
    for (float c : {0.1f * v, 0.5f, 0.25f}) lod->GetVertexColors().Add(c);
    for (float c : {float(v), -float(v)}) lod->GetTextureCoordinates().Add(c);
  }
  return lod;
}

void ExpectSameFace(const FaceRead& got, const FaceRead& want) {
  EXPECT_EQ(got.made, want.made);
  EXPECT_EQ(got.points, want.points);
  EXPECT_EQ(got.normals, want.normals);
  EXPECT_EQ(got.formats, want.formats);
  EXPECT_EQ(got.indices, want.indices);
  EXPECT_EQ(got.texCoords, want.texCoords);
  EXPECT_EQ(got.colours, want.colours);
}
}  // namespace

// Output prepared ahead (the mesh then freed) serves every face, facet
// colour and edge polyline the mesh itself serves, at any scale and after
// the vertex arrays change, as long as as many positions keep coordinates.
TEST(ShapeLODFaces, PreparedOutputServesWhatTheMeshServes) {
  struct Case {
    const char* name;
    void (*change)(ZUNOJTShapeLOD&);
  } cases[] = {
      {"arrays as read", [](ZUNOJTShapeLOD&) {}},
      {"normals cut to four", [](ZUNOJTShapeLOD& l) { l.GetVertexNormals().std().resize(12); }},
      {"no texture coordinates, colours cut",
       [](ZUNOJTShapeLOD& l) {
         l.GetTextureCoordinates() = ZUNODynamicArray<float>();
         l.GetVertexColors().std().resize(7);
       }},
      {"purged by the visual entity", [](ZUNOJTShapeLOD& l) { ZUNOJTVisualEntity(ZUNOJTShapeLODHandle(&l)).PurgeVertexNormalData(); }},
      {"one more float of coordinates", [](ZUNOJTShapeLOD& l) { l.GetVertexCoordinates().Add(7.0f); }},
  };
  ZUNOJTOptions::ResetForTest();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTShapeLODHandle mesh = ThreeGroupLOD(), prepared = ThreeGroupLOD();
    ASSERT_TRUE(prepared->PrepareOutput());
    EXPECT_EQ(prepared->GetMesh(), nullptr);
    EXPECT_TRUE(prepared->HasMeshFaces());
    EXPECT_EQ(prepared->PreparedIndexCount(), 3 * 6);
    EXPECT_FALSE(prepared->PrepareOutput());  // once
    c.change(*mesh);
    c.change(*prepared);
    ASSERT_EQ(prepared->GetFaceCount(), 3);
    ZUNOJTIxoTriStripsHandle adapter;
    prepared->GetMeshData(adapter);
    EXPECT_FALSE(adapter->IsTriStrip());
    for (int face = -1; face <= 3; ++face) {
      SCOPED_TRACE(face);
      EXPECT_EQ(prepared->GetNumberOfFaceFacets(face), mesh->GetNumberOfFaceFacets(face));
      ZUNODynamicArray<float> a, b;
      prepared->GetFacetColor(face, a);
      mesh->GetFacetColor(face, b);
      EXPECT_EQ(a.std(), b.std());
      for (double scale : {1.0, 2.5}) ExpectSameFace(Serve(*prepared, face, scale), Serve(*mesh, face, scale));
    }
    // A copy for another shape serves the same, and edges are taken once.
    ZUNOJTShapeLODHandle copy(prepared->CopyForAnotherShape());
    EXPECT_TRUE(prepared->IsChangedByOutput());
    ExpectSameFace(Serve(*copy, 1), Serve(*mesh, 1));
    ZUNOJTShapeLODHandle madeCopy(prepared->CopyForAnotherShape());  // its host arrays made ahead
    EXPECT_EQ(madeCopy->PrepareOutput(), std::string(c.name) != "purged by the visual entity");
    for (int face = 0; face < 3; ++face) ExpectSameFace(Serve(*madeCopy, face), Serve(*mesh, face));
    EdgeOutput edges[2];
    prepared->GetEdgesData(edges[0].lines, edges[0].starts);
    mesh->GetEdgesData(edges[1].lines, edges[1].starts);
    EXPECT_EQ(edges[0].starts.std(), edges[1].starts.std());
    EXPECT_EQ(edges[0].Points(), edges[1].Points());
    EXPECT_FALSE(edges[1].lines.IsEmpty() && std::string(c.name) == "arrays as read");
    EXPECT_FALSE(prepared->HasMeshFaces());
    EXPECT_EQ(prepared->GetFaceCount(), 0);
    EXPECT_EQ(copy->GetFaceCount(), 3);
  }
  // With fewer positions covered than when prepared, a group gives its
  // colour and empty arrays.
  ZUNOJTShapeLODHandle cut = ThreeGroupLOD();
  ASSERT_TRUE(cut->PrepareOutput());
  cut->GetVertexCoordinates().std().resize(12);
  FaceRead r = Serve(*cut, 1);
  EXPECT_TRUE(r.made);
  EXPECT_TRUE(r.points.empty() && r.normals.empty() && r.formats.empty() && r.texCoords.empty());
  EXPECT_EQ(r.colours, (std::vector<float>{0.0f, 0.5f, 0.25f}));  // position 0 starts polygon 1
  // Edges do not depend on the count: vertices without coordinates are left out.
  ZUNOJTShapeLODHandle cutMesh = ThreeGroupLOD();
  cutMesh->GetVertexCoordinates().std().resize(12);
  EdgeOutput edges[2];
  cut->GetEdgesData(edges[0].lines, edges[0].starts);
  cutMesh->GetEdgesData(edges[1].lines, edges[1].starts);
  EXPECT_EQ(edges[0].starts.std(), edges[1].starts.std());
  EXPECT_EQ(edges[0].Points(), edges[1].Points());

  // ImportEdges off: the prepared output goes with the last group, as the mesh would.
  ZUNOJTOptions::Initialize();
  ZUNOJTOptions::_pImportEdges->SetValue(false);
  ZUNOJTShapeLODHandle lod = ThreeGroupLOD();
  ASSERT_TRUE(lod->PrepareOutput());
  EXPECT_EQ(Serve(*lod, 1).TriangleCount(), 4);
  EXPECT_TRUE(lod->HasMeshFaces());
  EXPECT_EQ(Serve(*lod, 2).TriangleCount(), 1);
  EXPECT_FALSE(lod->HasMeshFaces());
  EXPECT_EQ(lod->GetFaceCount(), 0);
  EXPECT_FALSE(Serve(*lod, 0).made);
  ZUNOJTOptions::ResetForTest();
}

// A copy for another shape shares the prepared groups and edges, and its
// vertex arrays until it or the original writes one, but holds its own host
// arrays: a change to the arrays of one changes only its own output, and the
// copy serves everything after the original is gone.
TEST(ShapeLODFaces, CopyOfPreparedOutputStandsAlone) {
  struct Case {
    const char* name;
    void (*change)(ZUNOJTShapeLOD&);
  } cases[] = {
      {"purged by the visual entity", [](ZUNOJTShapeLOD& l) { ZUNOJTVisualEntity(ZUNOJTShapeLODHandle(&l)).PurgeVertexNormalData(); }},
      {"one more float of coordinates", [](ZUNOJTShapeLOD& l) { l.GetVertexCoordinates().Add(7.0f); }},
      {"normals cut to four", [](ZUNOJTShapeLOD& l) { l.GetVertexNormals().std().resize(12); }},
      {"coordinates, normals and texture coordinates taken and kept",
       [](ZUNOJTShapeLOD& l) {
         EXPECT_EQ(l.GetVertexCoordinates().GetSize(), 27);
         EXPECT_EQ(l.GetVertexNormals().GetSize(), 27);
         EXPECT_EQ(l.GetTextureCoordinates().GetSize(), 18);
       }},
      {"colours and texture coordinates replaced",
       [](ZUNOJTShapeLOD& l) {
         ZUNODynamicArray<float> colours, texture;
         colours.std().assign(27, 0.75f);
         texture.std().assign(18, 0.5f);
         l.GetVertexColors() = std::move(colours);
         l.GetTextureCoordinates() = std::move(texture);
       }},
  };
  ZUNOJTOptions::ResetForTest();
  for (const Case& c : cases)
    for (int who : {0, 1, 2}) {
      const bool changeOriginal = who != 1, changeCopy = who != 0;
      SCOPED_TRACE(std::string(c.name) + (who == 0 ? " (original)" : who == 1 ? " (copy)" : " (both)"));
      // What each serves: a LOD of its own with the same arrays (edges are taken once).
      ZUNOJTShapeLODHandle original = ThreeGroupLOD(), wants[2] = {ThreeGroupLOD(), ThreeGroupLOD()};
      if (changeOriginal) c.change(*wants[0]);
      if (changeCopy) c.change(*wants[1]);
      ASSERT_TRUE(original->PrepareOutput());
      ZUNOJTShapeLODHandle copy(original->CopyForAnotherShape());
      EXPECT_TRUE(copy->PrepareOutput());
      if (changeOriginal) c.change(*original);
      if (changeCopy) c.change(*copy);
      ZUNOJTShapeLOD& originalWants = *wants[0];
      ZUNOJTShapeLOD& copyWants = *wants[1];
      for (int face = 0; face < 3; ++face)
        for (double scale : {1.0, 2.5}) ExpectSameFace(Serve(*original, face, scale), Serve(originalWants, face, scale));
      EdgeOutput edges[2];
      original->GetEdgesData(edges[0].lines, edges[0].starts);
      original = ZUNOJTShapeLODHandle();
      for (int face = 0; face < 3; ++face)
        for (double scale : {1.0, 2.5}) ExpectSameFace(Serve(*copy, face, scale), Serve(copyWants, face, scale));
      copy->GetEdgesData(edges[1].lines, edges[1].starts);
      EdgeOutput want[2];
      originalWants.GetEdgesData(want[0].lines, want[0].starts);
      copyWants.GetEdgesData(want[1].lines, want[1].starts);
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(edges[k].starts.std(), want[k].starts.std());
        EXPECT_EQ(edges[k].Points(), want[k].Points());
      }
    }
}

// The vertex arrays of JT 8 strips, and the index list of merged lossy strips
// made ahead, are shared with the copies for other shapes until one of them
// takes one: each LOD serves what a LOD of its own would, whichever is
// changed or served first, and outlives the other.
TEST(ShapeLODFaces, CopiesShareTheIndexListOfMergedStrips) {
  MergeSwitch merge(true);
  struct Case {
    const char* name;
    void (*change)(ZUNOJTShapeLOD&);
  } cases[] = {
      {"as read", [](ZUNOJTShapeLOD&) {}},
      {"index list taken and kept",
       [](ZUNOJTShapeLOD& l) { EXPECT_EQ(l.GetVertexIndexList().GetSize(), l.RawVertexData().IsEmpty() ? 6 : 0); }},
      {"index list replaced", [](ZUNOJTShapeLOD& l) { l.GetVertexIndexList() = {3, 2, 1, 0, 1, 2}; }},
      {"purged by the visual entity", [](ZUNOJTShapeLOD& l) { ZUNOJTVisualEntity(ZUNOJTShapeLODHandle(&l)).PurgeVertexNormalData(); }},
      {"purged by the tri-strip adapter",
       [](ZUNOJTShapeLOD& l) {
         ZUNOJTIxoTriStripsHandle adapter;
         l.GetMeshData(adapter);
         adapter->PurgeVXData();
       }},
      {"coordinates replaced, normals taken and kept",
       [](ZUNOJTShapeLOD& l) {
         l.GetVertexCoordinates().std() = Join({3, 2, 1, 0}, Coordinate);
         EXPECT_EQ(l.GetVertexNormals().GetSize(), l.RawVertexData().IsEmpty() ? 12 : 0);
       }},
      {"raw records cut to five", [](ZUNOJTShapeLOD& l) { l.GetRawVertexData().std().resize(45); }},
  };
  for (bool lossy : {true, false})
    for (const Case& c : cases)
      for (int changed : {0, 1})
        for (int first : {0, 1}) {
          SCOPED_TRACE(std::string(lossy ? "lossy: " : "lossless: ") + c.name +
                       (changed ? " on the copy" : " on the original") +
                       (first ? ", copy served first" : ", original served first"));
          auto make = [lossy] { return lossy ? LossyJT8(true) : ReadJT8(LosslessJT8(1, 0, 1, {0, 4, 7}, 7)); };
          ZUNOJTShapeLODHandle lods[2], wants[2] = {make(), make()};
          lods[0] = make();
          EXPECT_EQ(lods[0]->PrepareOutput(), lossy);
          lods[1] = ZUNOJTShapeLODHandle(lods[0]->CopyForAnotherShape());
          EXPECT_EQ(lods[1]->PrepareOutput(), lossy);
          c.change(*lods[changed]);
          c.change(*wants[changed]);
          for (int k : {first, 1 - first}) {
            ExpectSameFace(Serve(*lods[k], 0), Serve(*wants[k], 0));
            EXPECT_TRUE(lods[k]->GetVertexIndexList().IsEmpty() || !lossy);
            lods[k] = ZUNOJTShapeLODHandle();
          }
        }
}

// Strips of a merged lossy face made ahead are what the face would make, and
// are taken only while the lists and the point count they came from stand.
TEST(ShapeLODFaces, PreparedMergedStripsServeWhatTheFaceMakes) {
  MergeSwitch merge(true);
  const std::vector<std::vector<int>> both = {{0, 3, 6}, {6, 3, 9}};
  struct Case {
    const char* name;
    void (*change)(ZUNOJTShapeLOD&);
    std::vector<std::vector<int>> indices;
  } cases[] = {
      {"lists as read", [](ZUNOJTShapeLOD&) {}, both},
      {"point 3 dropped: the second strip is cut",
       [](ZUNOJTShapeLOD& l) { l.GetVertexCoordinates().std().resize(9); }, {{0, 3, 6}, {6, 3}}},
      {"index list replaced", [](ZUNOJTShapeLOD& l) { l.GetVertexIndexList() = {3, 2, 1, 0, 1, 2}; },
       {{9, 6, 3}, {0, 3, 6}}},
      {"primitive list replaced", [](ZUNOJTShapeLOD& l) { l.GetPrimitiveListIndices() = {0, 6}; },
       {{0, 3, 6, 6, 3, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTShapeLODHandle lod = LossyJT8(true);
    ASSERT_TRUE(lod->PrepareOutput());
    EXPECT_FALSE(lod->HasMeshFaces());
    c.change(*lod);
    FaceRead r = Serve(*lod, 0);
    EXPECT_EQ(r.indices, c.indices);
    EXPECT_EQ(r.formats, std::vector<int>(c.indices.size(), 2));
    EXPECT_TRUE(lod->GetVertexIndexList().IsEmpty());
    EXPECT_TRUE(Serve(*lod, 0).formats.empty());  // consumed, as without them
  }
  // Nothing to make: lossless strips, one strip per face, bytes mode.
  EXPECT_FALSE(ReadJT8(LosslessJT8(1, 0, 1, {0, 4, 7}, 7))->PrepareOutput());
  {
    MergeSwitch perStrip(false);
    EXPECT_FALSE(LossyJT8(true)->PrepareOutput());
  }
  ZUNOJTShapeLODHandle bytes(new ZUNOJTShapeLOD(jt::kTriStripSetLODGuid, true));
  EXPECT_FALSE(bytes->PrepareOutput());
}
