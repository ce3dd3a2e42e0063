#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "MeshTestSupport.h"

namespace {
// Face-degree slots in a context no test polygon asks for (valence 5), so
// that the streams offer positions enough for the polygons' corners.
void spareDegrees(MeshStreamSet& s, int slots) { s.faceDegrees[6].push_back(slots); }

// One vertex of valence 3 whose first slot opens a face of degree `degree`
// (context 1).
MeshStreamSet OneVertex(int degree) {
  MeshStreamSet s;
  s.valences = {3};
  s.groups = {0};
  s.faceDegrees[1] = {degree};
  s.attrMasks[std::min(std::max(degree - 2, 0), 7)] = {1};
  return s;
}

// One triangle whose second slot is a split into the first face.
MeshStreamSet SplitAtSecondSlot(std::vector<int> faces, std::vector<int> positions) {
  MeshStreamSet s;
  s.valences = {3};
  s.groups = {0};
  s.faceDegrees[1] = {1};
  s.faceDegrees[0] = {0, 1};
  s.attrMasks[0] = {1, 1};
  s.splitFaces = std::move(faces);
  s.splitPositions = std::move(positions);
  spareDegrees(s, 1);
  return s;
}

using Expected = std::vector<std::pair<std::string, int>>;

// Every expected (source, line) is among the reports, as many times as listed.
void ExpectReported(const Expected& expected) {
  for (const auto& e : expected) {
    const std::vector<int> lines = Lines(e.first.c_str());
    const auto wanted = std::count(expected.begin(), expected.end(), e);
    EXPECT_GE(std::count(lines.begin(), lines.end(), e.second), wanted) << e.first << " line " << e.second;
  }
}

const char* kCodec = "ZUNOJTMeshCodec";
const char* kDecoder = "ZUNOJTMeshDecoder";
const char* kDriver = "ZUNOJTMeshCoderDriver";
}  // namespace

TEST(MeshHostileStreams, DecodeEndsInsideTheArraysAndReports) {
  struct Case {
    const char* name;
    MeshStreamSet streams;
    Expected expected;
  };
  std::vector<Case> cases;

  // The second polygon fills face 0's slot 1 and, walking round, its slot 0
  // again; slot 2 stays empty and no polygon is left for it.
  MeshStreamSet valencesEnd = OneVertex(3);
  valencesEnd.valences = {3, 3};
  valencesEnd.groups = {0, 0};
  valencesEnd.faceDegrees[0] = {1, 1};
  valencesEnd.attrMasks[0] = {1, 1};
  spareDegrees(valencesEnd, 1);
  cases.push_back({"valences end while a face has an empty slot", valencesEnd, {{kCodec, 120}}});

  MeshStreamSet splitEnds;
  splitEnds.valences = {3};
  splitEnds.faceDegrees[1] = {0};
  spareDegrees(splitEnds, 3);
  cases.push_back({"split-face stream ends at a split", splitEnds, {{kCodec, 150}, {kCodec, 150}, {kCodec, 150}}});
  cases.push_back({"split position -1", SplitAtSecondSlot({1}, {-1}), {{kCodec, 150}}});
  cases.push_back({"split position not below the degree", SplitAtSecondSlot({1}, {1}), {{kCodec, 150}}});
  cases.push_back({"split position stream ends", SplitAtSecondSlot({1}, {}), {{kCodec, 150}}});
  cases.push_back({"split face 0", SplitAtSecondSlot({0}, {0}), {{kDecoder, 118}}});
  cases.push_back({"split face above the queue", SplitAtSecondSlot({2}, {0}), {{kDecoder, 118}}});
  cases.push_back({"split face below -1", SplitAtSecondSlot({-3}, {0}), {{kDecoder, 110}, {kCodec, 150}}});
  cases.push_back({"split position below -1", SplitAtSecondSlot({1}, {-4}), {{kDecoder, 137}, {kCodec, 150}}});

  MeshStreamSet valenceZero;
  valenceZero.valences = {0, 3};
  cases.push_back({"valence 0", valenceZero, {{kDecoder, 60}, {kDriver, 44}}});
  MeshStreamSet valenceHuge;
  valenceHuge.valences = {70000};
  cases.push_back({"valence above 16 bits", valenceHuge, {{kDecoder, 60}}});
  MeshStreamSet valenceMax;
  valenceMax.valences = {INT_MAX};
  cases.push_back({"valence 2^31 - 1", valenceMax, {{kDecoder, 60}}});

  MeshStreamSet degreeHuge = OneVertex(INT_MAX);
  degreeHuge.valences = {3, 3};
  spareDegrees(degreeHuge, 6);
  cases.push_back({"degree above 16 bits", degreeHuge, {{kDecoder, 75}, {kDriver, 44}}});

  MeshStreamSet tooManyBits = OneVertex(1);
  tooManyBits.attrMasks[0] = {0b111};
  spareDegrees(tooManyBits, 2);
  cases.push_back({"more mask bits than slots", tooManyBits, {{kDecoder, 89}}});

  MeshStreamSet wordsShort;
  wordsShort.valences = {70};
  wordsShort.faceDegrees[7] = {70};
  wordsShort.highDegreeWords = {1, 0};  // three needed
  cases.push_back({"high-degree words end inside a mask", wordsShort, {{kDriver, 150}}});

  cases.push_back({"face slots beyond all polygon corners", OneVertex(70), {{kDecoder, 80}}});
  MeshStreamSet cornersBeyond = OneVertex(1);
  cornersBeyond.valences = std::vector<int>(100000, 3);  // what a few bytes of packet can hold
  cases.push_back({"polygon corners beyond all face slots", cornersBeyond, {{kDecoder, 65}, {kDriver, 44}}});

  // A real encoding with its last high-degree words cut off.
  MeshStreamSet bipyramidShort = EncodeTestMesh(Bipyramid(70)).streams;
  bipyramidShort.highDegreeWords.resize(bipyramidShort.highDegreeWords.size() - 2);
  cases.push_back({"high-degree words of a real mesh cut short", bipyramidShort, {{kDriver, 150}}});

  // Nothing is consumed when there is no valence: every stream is left over.
  MeshStreamSet leftovers;
  for (int c = 0; c < 8; ++c) {
    leftovers.faceDegrees[c] = {3};
    leftovers.attrMasks[c] = {1};
  }
  leftovers.groups = {0};
  leftovers.flags = {0};
  leftovers.highDegreeWords = {1};
  leftovers.splitFaces = {1};
  leftovers.splitPositions = {0};
  Expected allLeft;
  for (int c = 0; c < 8; ++c) allLeft.insert(allLeft.end(), {{kDriver, 41}, {kDriver, 42}});
  for (int line : {45, 46, 47, 48, 49}) allLeft.push_back({kDriver, line});
  cases.push_back({"streams left over", leftovers, allLeft});

  // Streams of one mesh mixed with another's.
  MeshStreamSet mixed = EncodeTestMesh(TorusGrid(4, 5)).streams;
  mixed.splitPositions = {7, 7};
  cases.push_back({"split positions of another mesh", mixed, {{kCodec, 150}}});
  MeshStreamSet mixedFaces = EncodeTestMesh(TorusGrid(4, 5)).streams;
  mixedFaces.splitFaces = {1, 1};
  cases.push_back({"split faces of another mesh", mixedFaces, {}});
  MeshStreamSet mixedValences = EncodeTestMesh(TorusGrid(4, 5)).streams;
  mixedValences.valences = EncodeTestMesh(Cube()).streams.valences;
  cases.push_back({"valences of another mesh", mixedValences, {}});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodeResult r = DecodeStreams(c.streams);
    ASSERT_NE(r.mesh, nullptr);  // the result is still handed out
    EXPECT_FALSE(r.reports.empty());
    ExpectReported(c.expected);
    const ZUNOJTDualVFMesh& m = *r.mesh;
    for (int f = 0; f < m.numFaces(); ++f)
      for (int s = 0; s < m.degree(f); ++s) EXPECT_LT(m.vtx(f, s), m.numVts());
    for (int v = 0; v < m.numVts(); ++v) {
      EXPECT_LE(m.valence(v), ZUNOJTDualVFMesh::kMaxSlots);
      for (int j = 0; j < m.valence(v); ++j) EXPECT_LT(m.face(v, j), m.numFaces());
    }
  }
}

TEST(MeshHostileStreams, GroupNumbersOutsideTheMeshMakeNoLists) {
  struct Case {
    const char* name;
    int group;
  } cases[] = {{"below -1", -7}, {"far above the polygon count", 1 << 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshStreamSet s;
    s.valences = {3};
    s.groups = {c.group};
    s.faceDegrees[1] = {1};
    s.faceDegrees[0] = {1, 1};
    s.attrMasks[0] = {1, 1, 1};
    DecodeResult r = DecodeStreams(s);
    ASSERT_NE(r.mesh, nullptr);
    EXPECT_EQ(r.mesh->groupFacets().GetSize(), 0);
  }
}
