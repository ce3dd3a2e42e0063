/*
 * Exercises the dual mesh and the bit vector that carries its wide attribute masks. In the dual, a
 * vertex stands for a polygon and a face gathers the slots around which attributes are shared; the
 * two sides refer to each other through separately written slots. Entities are created first, then
 * slots, groups and attributes are filled in. Only after that do ProcessFaceFacetsArray and
 * ProcessNormals derive the group lists and the attribute of each slot.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ZUNOJTDualVFMesh.h"

namespace {
// Collects the resolved attribute of each slot of face f, so that a whole face can be compared
// with one expected list.
std::vector<int> slotAttrs(const ZUNOJTDualVFMesh& m, int f) {
  std::vector<int> out;
  for (int s = 0; s < m.degree(f); ++s) out.push_back(m.slotAttr(f, s));
  return out;
}

// Adds one face with the given mask and attribute values.
int addFace(ZUNOJTDualVFMesh& m, int degree, uint64_t mask, std::vector<int> attrs) {
  // New faces are created at the next free index, which is the current face count.
  int f = m.numFaces();
  EXPECT_TRUE(m.newFace(f, degree, static_cast<int>(attrs.size()), mask));
  for (size_t i = 0; i < attrs.size(); ++i) EXPECT_TRUE(m.setFaceAttr(f, static_cast<int>(i), attrs[i]));
  return f;
}
}  // namespace

TEST(BitVec, GrowsReadsAndCopies) {
  ZUNOJTBitVec b;
  // An empty vector has no storage, and reading any bit from it gives false instead of failing.
  EXPECT_EQ(b.data(), nullptr);
  EXPECT_FALSE(b.test(0));
  b.set(69);  // grows to 70 bits
  EXPECT_EQ(b.size(), 70);
  EXPECT_TRUE(b.test(69));
  EXPECT_FALSE(b.test(68));
  EXPECT_FALSE(b.test(70));
  EXPECT_FALSE(b.test(-1));
  b.set(-3);  // names no bit
  EXPECT_EQ(b.size(), 70);
  ZUNOJTBitVec copy(b);
  b.resize(10);
  EXPECT_FALSE(b.test(69));
  b.resize(80);  // the dropped bit does not come back
  EXPECT_FALSE(b.test(69));
  EXPECT_TRUE(copy.test(69));
  // countSet(n) looks at the bits below n: bit 69 is counted for 70 but not for 69.
  EXPECT_EQ(copy.countSet(70), 1);
  EXPECT_EQ(copy.countSet(69), 0);
  ASSERT_NE(copy.data(), nullptr);
  EXPECT_TRUE(copy.data()[69]);
}

TEST(DualMesh, EmptySlotsAndSlotSearch) {
  ZUNOJTDualVFMesh m;
  ASSERT_TRUE(m.newFace(0, 3, 1, uint64_t{1}));
  ASSERT_TRUE(m.newVtx(0, 3));
  ASSERT_TRUE(m.newVtx(1, 3));
  EXPECT_EQ(m.findVtxSlot(0, -1), 0);
  // Counts down from the degree. As the next steps show, it drops by one on each write that
  // changes a slot's value, so it follows writes and not the number of slots still unset.
  EXPECT_EQ(m.emptyFaceSlots(0), 3);

  EXPECT_TRUE(m.setFaceVtx(0, 0, 0));
  EXPECT_EQ(m.findVtxSlot(0, -1), 1);
  EXPECT_EQ(m.emptyFaceSlots(0), 2);
  EXPECT_TRUE(m.setFaceVtx(0, 0, 0));  // same value: no change
  EXPECT_EQ(m.emptyFaceSlots(0), 2);
  EXPECT_TRUE(m.setFaceVtx(0, 0, 1));  // another vertex: lowered again
  EXPECT_EQ(m.emptyFaceSlots(0), 1);
  EXPECT_TRUE(m.setFaceVtx(0, 1, 0));
  EXPECT_EQ(m.emptyFaceSlots(0), 0);
  EXPECT_TRUE(m.setFaceVtx(0, 1, 1));  // the count stays at 0, never wraps
  EXPECT_EQ(m.emptyFaceSlots(0), 0);
  // The search reads the slots themselves: slot 2 is still unset although the counter has already
  // reached 0.
  EXPECT_EQ(m.findVtxSlot(0, -1), 2);
  EXPECT_TRUE(m.setFaceVtx(0, 2, 0));
  EXPECT_EQ(m.findVtxSlot(0, -1), -1);  // full face
  // Two slots hold vertex 1 at this point, and the search returns the first.
  EXPECT_EQ(m.findVtxSlot(0, 1), 0);
  EXPECT_EQ(m.findVtxSlot(0, 7), -1);

  // Writes the vertex side only; the face's own slots are set separately through setFaceVtx.
  EXPECT_TRUE(m.setVtxFace(1, 2, 0));
  EXPECT_EQ(m.findFaceSlot(1, 0), 2);
  EXPECT_EQ(m.findFaceSlot(1, -1), 0);
  EXPECT_EQ(m.findFaceSlot(5, 0), -1);
  EXPECT_EQ(m.face(1, 2), 0);
  EXPECT_EQ(m.vtx(0, 2), 0);
}

// Out-of-range reads give -1 for groups, vertices and faces, 0 for attributes, degrees and counts,
// and null for the mask vector. Out-of-range writes return false. The bounds are tested on both
// sides, at -1 and just past the end.
TEST(DualMesh, InvalidIndicesAnswerTheirInvalidValue) {
  ZUNOJTDualVFMesh m;
  ASSERT_TRUE(m.newVtx(0, 2));
  ASSERT_TRUE(m.setVtxGrp(0, 4));
  addFace(m, 2, 0b11, {5, 6});
  EXPECT_EQ(m.vtxGrp(0), 4);
  EXPECT_EQ(m.vtxGrp(-1), -1);
  EXPECT_EQ(m.vtxGrp(m.numVts()), -1);
  EXPECT_EQ(m.faceAttr(0, 1), 6);
  EXPECT_EQ(m.faceAttr(0, 2), 0);
  EXPECT_EQ(m.faceAttr(0, -1), 0);
  EXPECT_EQ(m.faceAttr(1, 0), 0);
  EXPECT_EQ(m.faceAttr(-1, 0), 0);
  EXPECT_EQ(m.face(0, 2), -1);
  EXPECT_EQ(m.face(1, 0), -1);
  EXPECT_EQ(m.vtx(0, -1), -1);
  EXPECT_EQ(m.vtx(3, 0), -1);
  EXPECT_EQ(m.valence(9), 0);
  EXPECT_EQ(m.degree(-1), 0);
  EXPECT_EQ(m.emptyFaceSlots(9), 0);
  EXPECT_EQ(m.numAttrs(9), 0);
  // Face 0 has degree 2, so its mask is held as a 64-bit number and there is no bit vector to
  // return.
  EXPECT_EQ(m.attrMaskV(0), nullptr);
  EXPECT_EQ(m.attrMask(0), 0b11u);
  EXPECT_FALSE(m.setVtxFace(0, 2, 0));
  EXPECT_FALSE(m.setVtxFace(1, 0, 0));
  EXPECT_FALSE(m.setFaceVtx(0, 2, 0));
  EXPECT_FALSE(m.setFaceAttr(0, 2, 1));
  EXPECT_FALSE(m.setVtxGrp(-1, 0));
  EXPECT_TRUE(m.isValidVtx(0));
  EXPECT_FALSE(m.isValidVtx(1));
  EXPECT_TRUE(m.isValidFace(0));
  EXPECT_FALSE(m.isValidFace(-1));
}

TEST(DualMesh, EntitySizesOutsideSixteenBits) {
  ZUNOJTDualVFMesh m;
  // Refused calls still use up their index: three refusals and one success leave four vertices,
  // and the refused ones have valence 0 and are not valid.
  EXPECT_FALSE(m.newVtx(0, 0));  // a polygon with no corner
  EXPECT_FALSE(m.newVtx(1, 65536));
  EXPECT_FALSE(m.newVtx(2, -1));
  EXPECT_TRUE(m.newVtx(3, 65535));
  EXPECT_EQ(m.numVts(), 4);  // every call still hands out its index
  EXPECT_EQ(m.valence(1), 0);
  EXPECT_FALSE(m.isValidVtx(1));
  EXPECT_EQ(m.valence(3), 65535);
  EXPECT_FALSE(m.newFace(0, 1 << 20, 0, uint64_t{0}));
  EXPECT_FALSE(m.newFace(1, 3, -1, uint64_t{0}));
  EXPECT_EQ(m.numFaces(), 2);
  EXPECT_EQ(m.degree(0), 0);
  EXPECT_FALSE(m.isValidFace(0));
  // Unlike a vertex, a face of degree 0 can be created, yet it still does not count as a valid
  // face.
  EXPECT_TRUE(m.newFace(2, 0, 0, uint64_t{0}));
  EXPECT_FALSE(m.isValidFace(2));
}

TEST(DualMesh, MaskFormFollowsDegree) {
  ZUNOJTDualVFMesh m;
  ZUNOJTBitVec small;
  small.set(1);
  small.set(70);  // beyond a 64-bit mask: dropped
  // Up to degree 64 the mask is stored as a number even when a bit vector is passed in: bit 1
  // becomes 0b10 and bit 70 has no place.
  ASSERT_TRUE(m.newFace(0, 64, 1, &small));
  EXPECT_EQ(m.attrMask(0), 0b10u);
  EXPECT_EQ(m.attrMaskV(0), nullptr);
  // From degree 65 on a bit vector is used. The 64-bit argument is carried over bit by bit, so
  // bits 0 and 63 are set and the count is 2.
  ASSERT_TRUE(m.newFace(1, 65, 2, uint64_t{0x8000000000000001}));
  ASSERT_NE(m.attrMaskV(1), nullptr);
  EXPECT_TRUE(m.attrMaskV(1)->test(0));
  EXPECT_TRUE(m.attrMaskV(1)->test(63));
  EXPECT_EQ(m.attrMaskV(1)->countSet(65), 2);
  ZUNOJTBitVec big;
  big.set(66);
  ASSERT_TRUE(m.newFace(2, 70, 1, &big));
  big.set(3);  // the mesh kept its own copy
  EXPECT_FALSE(m.attrMaskV(2)->test(3));
  EXPECT_TRUE(m.attrMaskV(2)->test(66));
  // A null mask is accepted and leaves the face with no bit set.
  ASSERT_TRUE(m.newFace(3, 80, 0, static_cast<const ZUNOJTBitVec*>(nullptr)));
  EXPECT_EQ(m.attrMaskV(3)->countSet(80), 0);
  // Without an index this sums the attributes of all faces: 1 + 2 + 1 + 0.
  EXPECT_EQ(m.numAttrs(), 4);
}

// The pass turns the group stored on each polygon into a list of polygons for each group. Groups
// {2, 0, 2, 0} give polygons 1 and 3 to group 0, none to group 1, and 0 and 2 to group 2. There
// are as many lists as the highest accepted group plus one, so a group number beyond the bound is
// left out instead of sizing the array.
TEST(DualMesh, ProcessFaceFacetsArrayListsEachGroup) {
  struct Case {
    const char* name;
    std::vector<int> groups;  // per polygon
    std::vector<std::vector<int>> lists;
  } cases[] = {
      {"groups 0 and 2", {2, 0, 2, 0}, {{1, 3}, {}, {0, 2}}},
      {"all without group", {-1, -1}, {}},
      {"no polygon", {}, {}},
      {"below -1 counts as none", {-5, 0}, {{1}}},
      {"beyond the group bound counts as none", {1, 2000000000, 0}, {{2}, {0}}},
      {"above the polygon count keeps its polygons", {3, 0}, {{1}, {}, {}, {0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTDualVFMesh m;
    for (size_t v = 0; v < c.groups.size(); ++v) {
      ASSERT_TRUE(m.newVtx(static_cast<int>(v), 3));
      ASSERT_TRUE(m.setVtxGrp(static_cast<int>(v), c.groups[v]));
    }
    m.ProcessFaceFacetsArray();
    ASSERT_EQ(m.groupFacets().GetSize(), static_cast<int>(c.lists.size()));
    for (size_t g = 0; g < c.lists.size(); ++g) EXPECT_EQ(m.groupFacets()[static_cast<int>(g)].std(), c.lists[g]);
  }

  // A second pass after fewer groups shrinks the lists.
  ZUNOJTDualVFMesh m;
  ASSERT_TRUE(m.newVtx(0, 3));
  ASSERT_TRUE(m.newVtx(1, 3));
  m.setVtxGrp(0, 1);
  m.ProcessFaceFacetsArray();
  EXPECT_EQ(m.groupFacets().GetSize(), 2);
  // Lowers the highest group from 1 to 0, so the next pass must drop the second list as well as
  // refill the first.
  m.setVtxGrp(0, 0);
  m.ProcessFaceFacetsArray();
  ASSERT_EQ(m.groupFacets().GetSize(), 1);
  EXPECT_EQ(m.groupFacets()[0].std(), std::vector<int>{0});
}

// Each set mask bit starts a run and takes the next attribute, which holds until the next set bit.
// With 0b0101 and {7, 9}, slots 0 and 1 get 7 and slots 2 and 3 get 9. Slots before the first set
// bit belong to the last run, since the slots form a ring: with 0b0110 slot 0 gets 9. A run
// without an attribute gives -1.
TEST(DualMesh, ProcessNormalsResolvesEachSlot) {
  struct Case {
    const char* name;
    int degree;
    uint64_t mask;
    std::vector<int> attrs;
    std::vector<int> expected;
  } cases[] = {
      {"0b0101", 4, 0b0101, {7, 9}, {7, 7, 9, 9}},
      {"0b0110: slot 0 continues the last run", 4, 0b0110, {7, 9}, {9, 7, 9, 9}},
      {"one attribute", 3, 0b001, {4}, {4, 4, 4}},
      {"every slot its own", 3, 0b111, {1, 2, 3}, {1, 2, 3}},
      {"no set bit", 3, 0, {}, {-1, -1, -1}},
      {"more set bits than attributes", 3, 0b111, {8}, {8, -1, -1}},
      {"degree 64 takes the 64-bit mask", 64, (uint64_t{1} << 63) | 1, {5, 6}, [] {
         // Bits 0 and 63 are set, so the first run covers slots 0 to 62 with 5 and slot 63 alone
         // gets 6.
         std::vector<int> v(64, 5);
         v[63] = 6;
         return v;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTDualVFMesh m;
    int f = addFace(m, c.degree, c.mask, c.attrs);
    EXPECT_EQ(m.slotAttr(f, 0), -1);  // nothing before the pass
    m.ProcessNormals();
    EXPECT_EQ(slotAttrs(m, f), c.expected);
  }

  // Degree 70: the bits come from the bit vector.
  ZUNOJTDualVFMesh m;
  ZUNOJTBitVec bits;
  bits.set(2);
  bits.set(68);
  ASSERT_TRUE(m.newFace(0, 70, 2, &bits));
  m.setFaceAttr(0, 0, 10);
  m.setFaceAttr(0, 1, 20);
  m.ProcessNormals();
  // Bits 2 and 68 give slots 2 to 67 the value 10. The second run covers 68 and 69, then wraps
  // round to slots 0 and 1 with 20.
  std::vector<int> expected(70, 10);
  expected[0] = expected[1] = 20;
  expected[68] = expected[69] = 20;
  EXPECT_EQ(slotAttrs(m, 0), expected);
  m.ProcessNormals();  // a second pass replaces the first
  EXPECT_EQ(slotAttrs(m, 0), expected);
}

TEST(DualMesh, ClearAndReserve) {
  ZUNOJTDualVFMesh m;
  m.ReserveVtxArray(10);
  // A negative reservation must be harmless; it creates no faces.
  m.ReserveFaceArray(-4);
  ASSERT_TRUE(m.newVtx(0, 3));
  ASSERT_TRUE(m.setVtxGrp(0, 0));
  // Degree 70 gives this face a bit vector, so clear also has to deal with that form of the mask.
  addFace(m, 70, 1, {1});
  m.ProcessFaceFacetsArray();
  m.ProcessNormals();
  EXPECT_TRUE(m.clear());
  EXPECT_EQ(m.numVts(), 0);
  EXPECT_EQ(m.numFaces(), 0);
  EXPECT_EQ(m.groupFacets().GetSize(), 0);
  EXPECT_EQ(m.valence(0), 0);
  ASSERT_TRUE(m.newVtx(0, 4));  // indices start again at 0
  EXPECT_EQ(m.valence(0), 4);
}

TEST(DualMesh, KnownFacesFollowSlotWrites) {
  ZUNOJTDualVFMesh m;
  ASSERT_TRUE(m.newVtx(0, 4));
  ASSERT_TRUE(m.newVtx(1, 2));
  // The faces get degrees 5, 0 and 7 so that each sum below shows which faces were counted.
  m.newFace(0, 5, 0, uint64_t{0});
  m.newFace(1, 0, 0, uint64_t{0});  // degree 0: not a valid face
  m.newFace(2, 7, 0, uint64_t{0});
  // Count is the number of the vertex's slots that name a valid face, and sum adds up the degrees
  // of those faces. In the third step both slots name face 0, which then counts twice: 5 + 5 = 10.
  // Clearing slot 0 in the fifth step leaves 1 and 5.
  struct Step {
    int slot, face;
    int count;
    int64_t sum;
  } steps[] = {
      {0, 0, 1, 5}, {1, 2, 2, 12}, {1, 0, 2, 10},  // overwritten: 7 out, 5 in
      {2, 1, 2, 10}, {0, -1, 1, 5}, {3, 9, 1, 5},  // face 9 does not exist (yet)
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.slot);
    ASSERT_TRUE(m.setVtxFace(0, s.slot, s.face));
    int count = -1;
    int64_t sum = -1;
    m.knownFaces(0, count, sum);
    EXPECT_EQ(count, s.count);
    EXPECT_EQ(sum, s.sum);
  }
  // Once faces up to 9 exist, the slot that named face 9 early counts.
  for (int f = 3; f <= 9; ++f) m.newFace(f, 3, 0, uint64_t{0});
  int count = 0;
  int64_t sum = 0;
  m.knownFaces(0, count, sum);
  // Slot 1 names face 0 with degree 5 and slot 3 names face 9 with degree 3, so the sum is 8.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(sum, 8);
  m.knownFaces(1, count, sum);
  EXPECT_EQ(count, 0);
  // Vertex 7 does not exist; both outputs are still written, as 0.
  m.knownFaces(7, count, sum);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(sum, 0);
}
