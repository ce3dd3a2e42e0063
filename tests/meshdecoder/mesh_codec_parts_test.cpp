#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>

#include "MeshTestSupport.h"
#include "ZUNOJTMeshDecoder.h"

TEST(MeshDecoderParts, FaceDegreeContext) {
  struct Case {
    const char* name;
    int valence;
    std::vector<int> slotDegrees;  // degree of the face in each slot; 0 makes a face of degree 0
    int expected;
  } cases[] = {
      {"valence 3, no known face", 3, {}, 1},
      {"valence 3, S = 6k", 3, {6}, 1},
      {"valence 3, S < 6k", 3, {5}, 0},
      {"valence 3, S > 6k", 3, {7}, 2},
      {"valence 3, two faces summing to 12", 3, {5, 7}, 1},
      {"a face of degree 0 is not known", 3, {0}, 1},
      {"valence 4, no known face", 4, {}, 4},
      {"valence 4, S < 4k", 4, {3}, 3},
      {"valence 4, S > 4k", 4, {5}, 5},
      {"valence 4, all faces degree 4", 4, {4, 4, 4, 4}, 4},
      {"valence 5", 5, {9}, 6},
      {"valence 6", 6, {}, 7},
      {"valence 1", 1, {}, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTDualVFMesh m;
    ASSERT_TRUE(m.newVtx(0, c.valence));
    for (size_t s = 0; s < c.slotDegrees.size(); ++s) {
      const int f = m.numFaces();
      m.newFace(f, c.slotDegrees[s], 0, uint64_t{0});
      ASSERT_TRUE(m.setVtxFace(0, static_cast<int>(s), f));
    }
    EXPECT_EQ(ZUNOJTMeshCoderDriver::FaceDegreeContext(0, &m), c.expected);
  }
  EXPECT_EQ(ZUNOJTMeshCoderDriver::FaceDegreeContext(0, nullptr), -1);
}

namespace {
// A decoder over a hand-made mesh: faces with the given empty-slot counts
// (degree 8 each), a queue and done flags.
std::unique_ptr<ZUNOJTMeshDecoder> QueueState(const std::vector<int>& empties, const std::vector<int>& queue,
                                              const std::vector<int>& done) {
  auto d = std::make_unique<ZUNOJTMeshDecoder>();
  auto* m = new ZUNOJTDualVFMesh;
  d->SetMesh(m);
  m->newVtx(0, 1);
  for (size_t f = 0; f < empties.size(); ++f) {
    m->newFace(static_cast<int>(f), 8, 0, uint64_t{0});
    for (int s = 0; s < 8 - empties[f]; ++s) m->setFaceVtx(static_cast<int>(f), s, 0);
  }
  d->ActiveFaces().std() = queue;
  for (int f : done) d->FaceDone().set(f);
  return d;
}

std::vector<int> Range(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(i);
  return v;
}
}  // namespace

TEST(MeshDecoderParts, NextActiveFace) {
  std::vector<int> window17(17, 5);
  window17[0] = 1;
  std::vector<int> window18(18, 5);
  window18[0] = window18[1] = 1;
  std::vector<int> after18 = Range(18);
  after18.erase(after18.begin() + 12);
  after18.erase(after18.begin() + 10);
  struct Case {
    const char* name;
    std::vector<int> empties, queue, done;
    int expected;
    std::vector<int> queueAfter;
  } cases[] = {
      {"fewest empty slots wins", {1, 3, 2}, {0, 1, 2}, {}, 0, {0, 1, 2}},
      {"a tie goes to the entry nearest the end", {2, 1, 1}, {0, 1, 2}, {}, 2, {0, 1, 2}},
      {"done entries at the end are dropped", {3, 2, 1}, {0, 1, 2}, {2}, 1, {0, 1}},
      {"more than 16 live entries from the end is not looked at", window17, Range(17), {}, 16, Range(17)},
      {"removed done entries widen the window", window18, Range(18), {10, 12}, 1, after18},
      {"all done", {1, 1}, {0, 1}, {0, 1}, -1, {}},
      {"empty queue", {}, {}, {}, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = QueueState(c.empties, c.queue, c.done);
    EXPECT_EQ(d->NextActiveFace(), c.expected);
    EXPECT_EQ(d->GetActiveFaces().std(), c.queueAfter);
  }
  ZUNOJTMeshDecoder noMesh;
  noMesh.ActiveFaces().std() = {0};
  EXPECT_EQ(noMesh.NextActiveFace(), -1);
}

TEST(MeshDecoderParts, SplitSymbols) {
  struct Case {
    const char* name;
    int symbol;
    int expected;
    std::vector<int> lines;
  } faces[] = {
      {"1 names the last entry", 1, 12, {}},
      {"3 names the first", 3, 10, {}},
      {"0", 0, -2, {118}},
      {"above the queue length", 4, -2, {118}},
      {"-1: none", -1, -1, {}},
      {"below -1", -2, -1, {110}},
  };
  for (const auto& c : faces) {
    SCOPED_TRACE(c.name);
    Zk_ErrMgr::ClearReports();
    ZUNOJTMeshCoderDriver driver;
    driver.GetStreams().splitFaces = {c.symbol};
    ZUNOJTMeshDecoder d;
    d.SetDriver(&driver);
    d.ActiveFaces().std() = {10, 11, 12};
    EXPECT_EQ(d.ioSplitFace(0, 0), c.expected);
    EXPECT_EQ(d.ioSplitFace(0, 0), -1);  // used up
    EXPECT_EQ(Lines("ZUNOJTMeshDecoder"), c.lines);
  }
  Case positions[] = {{"a position", 5, 5, {}}, {"-1", -1, -1, {}}, {"below -1", -9, -1, {137}}};
  for (const auto& c : positions) {
    SCOPED_TRACE(c.name);
    Zk_ErrMgr::ClearReports();
    ZUNOJTMeshCoderDriver driver;
    driver.GetStreams().splitPositions = {c.symbol};
    ZUNOJTMeshDecoder d;
    d.SetDriver(&driver);
    EXPECT_EQ(d.ioSplitPos(0, 0), c.expected);
    EXPECT_EQ(Lines("ZUNOJTMeshDecoder"), c.lines);
  }
  ZUNOJTMeshDecoder detached;
  EXPECT_EQ(detached.ioSplitFace(0, 0), -1);
  EXPECT_EQ(detached.ioSplitPos(0, 0), -1);
  EXPECT_EQ(detached.ioVtxInit(), -1);
  EXPECT_EQ(detached.ioFace(0, 0), -1);
}

TEST(MeshDecoderParts, HighDegreeMaskWords) {
  Zk_ErrMgr::ClearReports();
  ZUNOJTMeshCoderDriver driver;
  driver.GetStreams().highDegreeMaskWords = {0x80000001u, 0x00000002u, 0x00000001u, 0xFFFFFFFFu};
  ZUNOJTBitVec mask;
  driver.NextHighDegreeAttrMask(mask, 65);  // three words: bit 32w + b
  EXPECT_EQ(mask.size(), 65);
  EXPECT_EQ(mask.countSet(65), 4);
  for (int bit : {0, 31, 33, 64}) EXPECT_TRUE(mask.test(bit)) << bit;
  EXPECT_TRUE(Zk_ErrMgr::Reports().empty());

  driver.NextHighDegreeAttrMask(mask, 65);  // one word left: the rest stays clear
  EXPECT_EQ(mask.countSet(65), 32);
  EXPECT_FALSE(mask.test(32));
  EXPECT_EQ(Lines("ZUNOJTMeshCoderDriver"), std::vector<int>{150});

  driver.NextHighDegreeAttrMask(mask, 65);  // used up
  EXPECT_EQ(mask.size(), 0);
}

TEST(MeshDecoderParts, SymbolGettersAnswerTheirEndValue) {
  ZUNOJTMeshCoderDriver driver;
  auto& s = driver.GetStreams();
  s.faceDegrees[3] = {4};
  s.attrMasks[7] = {uint64_t{1} << 40};
  s.valences = {3};
  EXPECT_EQ(driver.NextFaceDegree(3), 4);
  EXPECT_EQ(driver.NextFaceDegree(3), -1);
  EXPECT_EQ(driver.NextFaceDegree(8), -1);
  EXPECT_EQ(driver.NextFaceDegree(-1), -1);
  EXPECT_EQ(driver.NextAttrMask(7), uint64_t{1} << 40);
  EXPECT_EQ(driver.NextAttrMask(7), 0u);
  EXPECT_EQ(driver.NextValence(), 3);
  EXPECT_EQ(driver.NextValence(), -1);
  EXPECT_EQ(driver.NextVtxGroup(), -1);
  EXPECT_EQ(driver.ValenceSymbolCount(), 1);
  EXPECT_EQ(driver.FaceDegreeSymbolCount(), 1);
}

// The walks around a completed vertex stop where a face does not hold the
// vertex they expect, instead of stepping to slot -2.
TEST(MeshDecoderParts, CompleteVtxStopsAtAFaceWithoutTheExpectedVertex) {
  Zk_ErrMgr::ClearReports();
  ZUNOJTMeshCoderDriver driver;  // no symbols: the remaining slots cannot be activated
  ZUNOJTMeshDecoder d;
  d.SetDriver(&driver);
  auto* m = new ZUNOJTDualVFMesh;
  d.SetMesh(m);
  m->newVtx(0, 3);  // v
  m->newVtx(1, 3);  // a, beside v in face 0
  m->newFace(0, 2, 0, uint64_t{0});
  m->newFace(1, 3, 0, uint64_t{0});
  m->newFace(2, 3, 0, uint64_t{0});
  m->setFaceVtx(0, 0, 0);
  m->setFaceVtx(0, 1, 1);
  for (int s = 0; s < 3; ++s) m->setVtxFace(0, s, s);  // faces 1 and 2 do not hold a
  d.CompleteVtx(0, 0);
  EXPECT_EQ(Lines("ZUNOJTMeshCodec"), (std::vector<int>{194, 217, 150, 231, 150, 231}));
  EXPECT_EQ(m->findVtxSlot(1, 0), -1);  // v was not placed anywhere by guesswork
  EXPECT_EQ(m->findVtxSlot(2, 0), -1);
}

// A neighbour that does not list the face gives no inference (its slot
// before -1 would be -2).
TEST(MeshDecoderParts, AddVtxToFaceSkipsANeighbourWithoutTheFace) {
  ZUNOJTMeshDecoder d;
  auto* m = new ZUNOJTDualVFMesh;
  d.SetMesh(m);
  m->newVtx(0, 3);
  m->newVtx(1, 3);
  m->newFace(0, 3, 0, uint64_t{0});
  m->setFaceVtx(0, 0, 1);  // vertex 1 sits in face 0, but its slots do not say so
  m->setFaceVtx(0, 2, 1);
  m->setVtxFace(0, 0, 0);
  d.AddVtxToFace(0, 0, 0, 1);
  EXPECT_EQ(m->vtx(0, 1), 0);
  EXPECT_EQ(m->face(0, 1), -1);
  EXPECT_EQ(m->face(0, 2), -1);
  d.AddVtxToFace(0, 0, 0, 3);  // a slot outside the face writes nothing
  d.AddVtxToFace(0, 5, 0, 1);
  EXPECT_EQ(m->vtx(0, 1), 0);
}

namespace {
// Feeds a valid vertex, then throws from the second face question.
class ThrowingCodec : public ZUNOJTMeshCodec {
public:
  int ioVtxInit() override {
    if (made_) return -1;
    made_ = true;
    GetMesh()->newVtx(0, 3);
    return 0;
  }
  int ioVtx(int, int) override { return -1; }
  int ioFace(int, int) override {
    if (++faces_ == 2) throw std::runtime_error("packet failed");
    GetMesh()->newFace(faces_ - 1, 5, 0, uint64_t{0});
    return faces_ - 1;
  }
  int ioSplitFace(int, int) override { return -1; }
  int ioSplitPos(int, int) override { return -1; }

private:
  bool made_ = false;
  int faces_ = 0;
};
}  // namespace

// The mesh under construction belongs to the codec until handed out, so an
// exception in the middle of a run frees it (checked by the leak sanitizer).
TEST(MeshDecoderParts, ExceptionDuringARunFreesThePartialMesh) {
  auto codec = std::make_unique<ThrowingCodec>();
  EXPECT_THROW(codec->Run(), std::runtime_error);
  ASSERT_NE(codec->GetMesh(), nullptr);
  EXPECT_EQ(codec->GetMesh()->numFaces(), 1);
  codec.reset();
}
