// Helpers shared by the mesh-decoder tests: feeding stream sets to the
// driver and checking a decoded mesh against the polygon mesh it encodes.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MeshTestEncoder.h"
#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTMeshCoderDriver.h"
#include "Zk_ErrMgr.h"

inline void LoadStreams(ZUNOJTMeshCoderDriver& driver, const MeshStreamSet& s) {
  ZUNOJTMeshCoderDriver::Streams& d = driver.GetStreams();
  for (int c = 0; c < 8; ++c) {
    d.faceDegrees[c].std() = s.faceDegrees[c];
    d.attrMasks[c].std() = s.attrMasks[c];
  }
  d.valences.std() = s.valences;
  d.groups.std() = s.groups;
  d.flags.std() = s.flags;
  d.highDegreeMaskWords.std() = s.highDegreeWords;
  d.splitFaces.std() = s.splitFaces;
  d.splitPositions.std() = s.splitPositions;
}

struct DecodeResult {
  std::unique_ptr<ZUNOJTDualVFMesh> mesh;
  std::vector<std::string> reports;
};

// Decodes through the driver seam with a clean assertion record.
inline DecodeResult DecodeStreams(const MeshStreamSet& s) {
  Zk_ErrMgr::ClearReports();
  ZUNOJTMeshCoderDriver driver;
  LoadStreams(driver, s);
  DecodeResult r;
  r.mesh.reset(driver.Decode());
  r.reports = Zk_ErrMgr::Reports();
  return r;
}

inline std::vector<int> Lines(const char* source) { return Zk_ErrMgr::Lines(source); }

// True when `expected` appears in `seq` read cyclically from some start.
inline bool IsRotation(const std::vector<int>& seq, const std::vector<int>& expected) {
  if (seq.size() != expected.size()) return false;
  if (seq.empty()) return true;
  for (size_t start = 0; start < seq.size(); ++start) {
    bool same = true;
    for (size_t i = 0; i < seq.size() && same; ++i) same = seq[(start + i) % seq.size()] == expected[i];
    if (same) return true;
  }
  return false;
}

// The decoded mesh is the encoded polygon mesh: every polygon with its
// corners in cyclic order, every position with its polygons in ring order
// (the polygon after P around x holds the edge from x to P's corner before
// x), groups, no empty slot, and attributes as the mesh asked for.
inline void ExpectSameMesh(const TestPolygonMesh& target, const EncodedMesh& enc, const ZUNOJTDualVFMesh& m) {
  const auto& polys = target.polygons;
  ASSERT_EQ(m.numVts(), static_cast<int>(polys.size()));
  ASSERT_EQ(m.numFaces(), static_cast<int>(enc.positionOfFace.size()));
  long valenceSum = 0, degreeSum = 0;
  for (int v = 0; v < m.numVts(); ++v) {
    const auto& poly = polys[enc.polygonOfVertex[v]];
    std::vector<int> corners;
    for (int j = 0; j < m.valence(v); ++j) {
      const int f = m.face(v, j);
      ASSERT_GE(f, 0);
      corners.push_back(enc.positionOfFace[f]);
    }
    EXPECT_TRUE(IsRotation(corners, poly)) << "polygon " << enc.polygonOfVertex[v];
    EXPECT_EQ(m.vtxGrp(v), target.groups.empty() ? 0 : target.groups[enc.polygonOfVertex[v]]);
    valenceSum += m.valence(v);
  }
  auto cornerBefore = [](const std::vector<int>& poly, int x) {
    for (size_t c = 0; c < poly.size(); ++c)
      if (poly[c] == x) return poly[(c + poly.size() - 1) % poly.size()];
    return -1;
  };
  auto holdsEdge = [](const std::vector<int>& poly, int a, int b) {
    for (size_t c = 0; c < poly.size(); ++c)
      if (poly[c] == a && poly[(c + 1) % poly.size()] == b) return true;
    return false;
  };
  std::vector<int> attrsSeen;
  for (int f = 0; f < m.numFaces(); ++f) {
    const int x = enc.positionOfFace[f];
    const int d = m.degree(f);
    EXPECT_EQ(m.emptyFaceSlots(f), 0);
    EXPECT_EQ(m.findVtxSlot(f, -1), -1);
    degreeSum += d;
    for (int s = 0; s < d; ++s) {
      const int v = m.vtx(f, s), w = m.vtx(f, (s + 1) % d);
      ASSERT_GE(v, 0);
      ASSERT_GE(w, 0);
      const auto& pv = polys[enc.polygonOfVertex[v]];
      EXPECT_TRUE(holdsEdge(polys[enc.polygonOfVertex[w]], x, cornerBefore(pv, x))) << "ring of position " << x;
    }
    // Attributes: one per position, or one per corner.
    std::vector<int> slots;
    for (int s = 0; s < d; ++s) slots.push_back(m.slotAttr(f, s));
    for (int a : slots) EXPECT_GE(a, 0);
    if (target.attributePerCorner) {
      for (int s = 1; s < d; ++s) EXPECT_EQ(slots[s], slots[s - 1] + 1);
    } else {
      for (int a : slots) EXPECT_EQ(a, slots[0]);
    }
    attrsSeen.insert(attrsSeen.end(), slots.begin(), slots.end());
  }
  EXPECT_EQ(valenceSum, degreeSum);
  EXPECT_EQ(m.numAttrs(), target.attributePerCorner ? static_cast<int>(degreeSum) : m.numFaces());
}
