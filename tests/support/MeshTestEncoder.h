// Test-side encoder of topologically compressed meshes: turns a closed,
// consistently oriented polygon mesh into the symbol streams that regrow it,
// and the streams into the rep-data bytes (bit-length packets).
//
// It walks the mesh in the order the decoder grows it, with its own
// bookkeeping, and answers every decision from the known mesh. Anything the
// walk cannot express (an open or non-manifold mesh) throws
// std::runtime_error.
#pragma once
#include <cstdint>
#include <vector>

struct MeshStreamSet {
  std::vector<int> faceDegrees[8];
  std::vector<int> valences;
  std::vector<int> groups;
  std::vector<int> flags;
  std::vector<uint64_t> attrMasks[8];
  std::vector<uint32_t> highDegreeWords;
  std::vector<int> splitFaces;
  std::vector<int> splitPositions;
};

struct TestPolygonMesh {
  std::vector<std::vector<int>> polygons;  // corner positions, in order
  std::vector<int> groups;                 // per polygon; empty: all 0
  bool attributePerCorner = false;         // else one attribute per position
};

struct EncodedMesh {
  MeshStreamSet streams;
  std::vector<int> polygonOfVertex;  // decoded vertex i is this polygon
  std::vector<int> positionOfFace;   // decoded face f is this position
};

EncodedMesh EncodeTestMesh(const TestPolygonMesh& mesh);

// One version-2 Int32 packet, bit-length codec, fixed width; the values are
// written as Lag1 residuals when asked. JT 9 and JT 10 forms.
std::vector<uint8_t> EncodeBitLengthPacket(const std::vector<int>& values, int major, bool lag1 = false);

// The whole rep data in read order, hash included.
std::vector<uint8_t> EncodeRepData(const MeshStreamSet& streams, int major);

// The streams of a single triangle, written by hand.
MeshStreamSet OneTriangle();

// Sample meshes.
TestPolygonMesh Tetrahedron();
TestPolygonMesh Octahedron();
TestPolygonMesh Cube();  // quads
// Closed bipyramid: n triangles around each apex (apex degree n).
TestPolygonMesh Bipyramid(int n);
// Torus of rows x cols quads split into triangles (genus 1).
TestPolygonMesh TorusGrid(int rows, int cols);
