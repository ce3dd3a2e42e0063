// What the scene graph allocates: its nodes, atoms and the atoms' texts come
// from the container's arena in a few blocks, not one allocation (or three)
// per object, and a map that stays empty allocates nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "JTMemory.h"
#include "SceneGraphElements.h"
#include "ZUNOHashMap.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTStringPropertyAtomData.h"

namespace {
const JTVersion kJT10{10, 0, "JT10"};
const _GUID kNoType{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

TEST(SceneGraphAllocation, EmptyMapAllocatesNothing) {
  testjt::StartCountingAllocations();
  {
    ZUNOHashMap<int, int> map(12, 0.75f);
    int out = 0;
    EXPECT_FALSE(map.Find(3, out));
    EXPECT_FALSE(map.Remove(3));
    EXPECT_EQ(map.GetSlotCount(), 17);
    map.Clear();
  }
  EXPECT_EQ(testjt::StopCountingAllocations(), 0u);
}

TEST(SceneGraphAllocation, ObjectsComeFromBlocks) {
  constexpr int kObjects = 2000;
  // The readers (an object and a copy of the bytes each) are made first.
  std::vector<std::unique_ptr<ZUNOJTReaderMemory>> atoms, nodes;
  for (int i = 0; i < kObjects; ++i) {
    atoms.push_back(MemReader(sg::StringAtom(kJT10, 0, u"component_" + std::u16string(20, u'a' + i % 26) + u".part;1"),
                              kJT10.major, kJT10.minor));
    ByteWriter w;
    GroupNode(w, kJT10, 0, {}, {});
    nodes.push_back(MemReader(w, kJT10));
  }
  ZUNOJTLSGData lsg;
  JTMemoryResetStats();
  for (int i = 0; i < kObjects; ++i) {
    lsg.ReadStringPropertyData(atoms[static_cast<size_t>(i)].get(), 1 + i);
    lsg.ReadGroupNodeData(nodes[static_cast<size_t>(i)].get(), kNoType, kObjects + 1 + i);
  }
  // Before the arena every atom took three allocations of its own and every node one.
  EXPECT_LT(JTMemoryGetStats().calls, 64u);
  auto* last = static_cast<ZUNOJTStringPropertyAtomData*>(lsg.FindPropertyAtomByID(kObjects));
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->Equal(u"component_" + std::u16string(20, u'a' + (kObjects - 1) % 26) + u".part;1"));
  EXPECT_NE(lsg.FindNodeByID(2 * kObjects), nullptr);
}

}  // namespace
