/*
 * Checks decoding of well-formed symbol streams, from hand-written ones up to whole encoded
 * meshes. The decoded mesh is a dual: each polygon becomes a vertex whose valence is its corner
 * count, and each position becomes a face whose degree is the number of polygons meeting there.
 * Round trips encode a polygon mesh, decode its streams and compare the result with the source,
 * and a good decode must also leave no error report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "MeshTestSupport.h"
#include "ZUNOJTMeshDecoder.h"

namespace {
TestPolygonMesh TwoComponents() {
  TestPolygonMesh m = Tetrahedron();
  for (auto quad : Cube().polygons) {
    // Moves the cube past the tetrahedron's positions 0 to 3, so corner 0 becomes 4 and the two
    // solids share no position.
    for (int& p : quad) p += 4;
    m.polygons.push_back(quad);
  }
  return m;
}

TestPolygonMesh PerCorner(TestPolygonMesh m) {
  m.attributePerCorner = true;
  return m;
}
}  // namespace

TEST(MeshDecoder, OneTriangleStreams) {
  DecodeResult r = DecodeStreams(OneTriangle());
  ASSERT_NE(r.mesh, nullptr);
  const ZUNOJTDualVFMesh& m = *r.mesh;
  EXPECT_TRUE(r.reports.empty());
  ASSERT_EQ(m.numVts(), 1);
  EXPECT_EQ(m.valence(0), 3);
  EXPECT_EQ(m.vtxGrp(0), 0);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(m.face(0, s), s);
  ASSERT_EQ(m.numFaces(), 3);
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(m.degree(f), 1);
    EXPECT_EQ(m.vtx(f, 0), 0);
    EXPECT_EQ(m.faceAttr(f, 0), f);
    EXPECT_EQ(m.slotAttr(f, 0), f);
  }
  ASSERT_EQ(m.groupFacets().GetSize(), 1);
  EXPECT_EQ(m.groupFacets()[0].std(), std::vector<int>{0});
}

TEST(MeshDecoder, EmptyStreamsGiveAnEmptyMesh) {
  DecodeResult r = DecodeStreams(MeshStreamSet{});
  ASSERT_NE(r.mesh, nullptr);
  EXPECT_EQ(r.mesh->numVts(), 0);
  EXPECT_EQ(r.mesh->numFaces(), 0);
  EXPECT_TRUE(r.reports.empty());

  // This call bypasses DecodeStreams, so reports left from earlier decoding must be dropped first.
  Zk_ErrMgr::ClearReports();
  std::unique_ptr<ZUNOJTDualVFMesh> none(DecodeTopologicallyCompressedRepData(nullptr));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->numVts(), 0);
  EXPECT_TRUE(Zk_ErrMgr::Reports().empty());
}

// Degrees 64 and 70 straddle the width of a 64-bit attribute mask; 70 slots take three 32-bit
// words (32 + 32 + 6).
TEST(MeshDecoder, ClosedMeshesRoundTrip) {
  struct Case {
    const char* name;
    TestPolygonMesh mesh;
  } cases[] = {
      {"tetrahedron", Tetrahedron()},
      {"octahedron", Octahedron()},
      {"cube of quads in three groups", Cube()},
      {"cube, attribute per corner", PerCorner(Cube())},
      {"two components", TwoComponents()},
      {"degree 64 apexes, attribute per corner", PerCorner(Bipyramid(64))},
      {"degree 70 apexes", Bipyramid(70)},
      {"degree 70 apexes, attribute per corner", PerCorner(Bipyramid(70))},
      {"torus", TorusGrid(4, 5)},
      {"larger torus", TorusGrid(9, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EncodedMesh enc = EncodeTestMesh(c.mesh);
    DecodeResult r = DecodeStreams(enc.streams);
    ASSERT_NE(r.mesh, nullptr);
    // The streamed front() is evaluated only on failure, when the list has an entry.
    EXPECT_TRUE(r.reports.empty()) << r.reports.front();
    ExpectSameMesh(c.mesh, enc, *r.mesh);
  }
}
